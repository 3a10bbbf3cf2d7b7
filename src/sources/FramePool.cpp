#include "sources/FramePool.h"

#include <mutex>
#include <new>
#include <vector>

namespace sorvane {
namespace {

constexpr size_t kSimdBytes = 64;

struct AlignedDelete {
    void operator()(uint8_t* bytes) const { ::operator delete[](bytes, std::align_val_t{kSimdBytes}); }
};

using Storage = std::unique_ptr<uint8_t[], AlignedDelete>;

Storage allocate(size_t bytes)
{
    return Storage(static_cast<uint8_t*>(::operator new[](bytes + kSimdBytes, std::align_val_t{kSimdBytes})));
}

} // namespace

/// The idle buffers, all of the size last asked for.
struct FramePool::Shelf {
    Storage take(size_t bytes)
    {
        const std::scoped_lock lock(mutex);
        if (bytes != bufferBytes) {
            idle.clear();
            bufferBytes = bytes;
        }
        if (idle.empty())
            return allocate(bytes);
        Storage storage = std::move(idle.back());
        idle.pop_back();
        return storage;
    }

    void putBack(Storage storage, size_t bytes)
    {
        const std::scoped_lock lock(mutex);
        if (bytes == bufferBytes && idle.size() < capacity)
            idle.push_back(std::move(storage));
    }

    std::mutex mutex;
    size_t capacity = 0;
    size_t bufferBytes = 0;
    std::vector<Storage> idle;
};

FramePool::FramePool(size_t maxIdleBuffers) : m_shelf(std::make_shared<Shelf>())
{
    m_shelf->capacity = maxIdleBuffers;
}

PixelBuffer FramePool::acquire(size_t bytes)
{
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
    frame->data = acquire(size_t(frame->stride) * size_t(height));
    return frame;
}

} // namespace sorvane
