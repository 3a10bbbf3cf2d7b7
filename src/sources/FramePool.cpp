/*
 * Lends pixel buffers and takes them back for reuse once their last reader lets go. acquire()
 * takes an idle buffer from the shelf or allocates one, and the deleter that it attaches returns
 * the buffer if the pool still exists. Where spares are wanted, a thread of the shelf allocates
 * and touches them ahead of need. A buffer may still hold old pixels, so the borrower must write
 * all that it publishes.
 */
#include "sources/FramePool.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

namespace sorvane {
namespace {

constexpr size_t kSimdBytes = 64;
/// The smallest page the system hands out.
constexpr size_t kPageBytes = 4096;

struct AlignedDelete {
    void operator()(uint8_t* bytes) const { ::operator delete[](bytes, std::align_val_t{kSimdBytes}); }
};

using Storage = std::unique_ptr<uint8_t[], AlignedDelete>;

Storage allocate(size_t bytes)
{
    // The 64 bytes past the requested size belong to the buffer too, so a vector access that runs
    // slightly over the end stays inside the allocation.
    return Storage(static_cast<uint8_t*>(::operator new[](bytes + kSimdBytes, std::align_val_t{kSimdBytes})));
}

/// Writes a byte to every page, so that the system gives the buffer its memory now.
void touch(uint8_t* bytes, size_t size)
{
    for (size_t offset = 0; offset < size; offset += kPageBytes)
        bytes[offset] = 0;
    // The buffer need not begin on a page: its last one may lie beyond the last byte written.
    if (size > 0)
        bytes[size - 1] = 0;
}

} // namespace

/// The idle buffers, all of the size last asked for.
struct FramePool::Shelf {
    ~Shelf()
    {
        {
            // Under the lock the flag cannot change between the warmer's test and its sleep, where
            // the wake-up would be lost.
            const std::scoped_lock lock(mutex);
            stopping = true;
        }
        sparesWanted.notify_all();
        if (warmer.joinable())
            warmer.join();
    }

    Storage take(size_t bytes)
    {
        std::unique_lock lock(mutex);
        if (bytes != bufferBytes) {
            // Idle buffers of the old size are freed here; those still lent out are turned away by
            // putBack() when they return.
            idle.clear();
            bufferBytes = bytes;
        }
        Storage storage;
        if (!idle.empty()) {
            storage = std::move(idle.back());
            idle.pop_back();
        }
        if (idle.size() < spares) {
            // The thread starts at the first shortage, so a pool without spares never has one.
            if (!warmer.joinable())
                warmer = std::thread([this] { warmSpares(); });
            sparesWanted.notify_one();
        }
        // Allocating can be slow, so it happens outside the lock and does not hold up threads that
        // return buffers.
        lock.unlock();
        return storage ? std::move(storage) : allocate(bytes);
    }

    void putBack(Storage storage, size_t bytes)
    {
        const std::scoped_lock lock(mutex);
        if (bytes == bufferBytes && idle.size() < capacity)
            idle.push_back(std::move(storage));
    }

    void warmSpares()
    {
        std::unique_lock lock(mutex);
        while (true) {
            sparesWanted.wait(lock, [this] { return stopping || idle.size() < spares; });
            if (stopping)
                return;
            const size_t bytes = bufferBytes;
            lock.unlock();
            Storage storage = allocate(bytes);
            touch(storage.get(), bytes);
            lock.lock();
            // While the lock was open take() may have changed the size or putBack() filled the
            // shelf. Without this second test a buffer of the wrong size could be lent out.
            if (bytes == bufferBytes && idle.size() < capacity)
                idle.push_back(std::move(storage));
        }
    }

    // Guards the idle buffers, their size and the stop flag; the two limits are set by the pool's
    // constructor before the shelf is used.
    std::mutex mutex;
    std::condition_variable sparesWanted;
    size_t capacity = 0;
    size_t spares = 0;
    size_t bufferBytes = 0;
    bool stopping = false;
    std::vector<Storage> idle;
    std::thread warmer;
};

FramePool::FramePool(size_t maxIdleBuffers, size_t warmSpares) : m_shelf(std::make_shared<Shelf>())
{
    m_shelf->capacity = maxIdleBuffers;
    // With more spares than places the shelf could never hold enough, and the warmer would
    // allocate and discard without end.
    m_shelf->spares = std::min(warmSpares, maxIdleBuffers);
}

PixelBuffer FramePool::acquire(size_t bytes)
{
    // The weak pointer lets a buffer outlive its pool: if the shelf is gone, `storage` frees the
    // bytes at the end of the deleter.
    const auto recycle = [home = std::weak_ptr(m_shelf), bytes](uint8_t* pixels) {
        Storage storage(pixels);
        if (const auto shelf = home.lock())
            shelf->putBack(std::move(storage), bytes);
    };
    return {m_shelf->take(bytes).release(), recycle};
}

std::shared_ptr<AVFrameBundle> FramePool::acquireFrame(int width, int height)
{
    auto frame = std::make_shared<AVFrameBundle>();
    frame->width = width;
    frame->height = height;
    frame->stride = width * 4;
    // A frame of 1920 × 1080 has rows of 7,680 bytes and takes 8,294,400 bytes.
    frame->data = acquire(size_t(frame->stride) * size_t(height));
    return frame;
}

} // namespace sorvane
