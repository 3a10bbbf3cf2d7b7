/*
 * Tests how pictures become frames and come back, and when the memory behind them may be used
 * again. Frames hold straight-alpha RGBA with the bottom row first, while a QImage starts at the
 * top and may be premultiplied, so both conversions flip and one may divide. The pool, the lent
 * buffer and the identities share one rule: memory is written again only after its last holder has
 * let go. Tests recognise a buffer by its address, and a pointer kept after its frame is gone is
 * compared but not read through.
 */
#include "sources/FrameImage.h"
#include "sources/FramePool.h"
#include "sources/LentBuffer.h"
#include "sources/PictureIdentity.h"
#include "support/Clips.h"
#include "support/Matchers.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace sorvane {
namespace {

TEST(FrameImage, FramesAreStraightAlphaAndBottomRowFirst)
{
    const QColor glass(0, 100, 200, 128);
    // The formats differ in byte order and in how they store alpha, but must all give the same
    // frame.
    for (const auto format : {QImage::Format_RGBA8888, QImage::Format_ARGB32, QImage::Format_ARGB32_Premultiplied}) {
        const auto frame = frameFromImage(test::twoToneImage(Qt::red, glass, {5, 4}).convertToFormat(format));

        const uint8_t* first = frame->row(0);
        // Row 0 is the bottom of the picture, so it holds the lower colour. The tolerance covers
        // premultiplied rounding: a blue of 200 at alpha 128 is stored as 100 and comes back as
        // 199.
        EXPECT_THAT(QColor(first[0], first[1], first[2], first[3]), test::ColorNear(glass, 2));
        // Both ways back must turn the picture upright again. Column 1 exists even in the 2 x 2
        // sample.
        for (const QImage& upright : {imageFromFrame(*frame), sampleFrame(*frame, {2, 2})}) {
            EXPECT_EQ(upright.pixelColor(1, 0), QColor(Qt::red));
            EXPECT_THAT(upright.pixelColor(1, upright.height() - 1), test::ColorNear(glass, 2));
        }
    }
}

TEST(FrameImage, EveryPremultipliedPixelComesBackStraightAndRounded)
{
    // Every level of every alpha, in rows long enough for any width of vector, and a ragged end.
    QImage canvas(256 + 3, 256, QImage::Format_ARGB32_Premultiplied);
    // Pixels that the loop does not reach stay valid premultiplied values, with all channels zero.
    canvas.fill(Qt::transparent);
    for (int alpha = 0; alpha < 256; ++alpha) {
        auto* line = reinterpret_cast<QRgb*>(canvas.scanLine(alpha));
        // A premultiplied channel cannot exceed its alpha, so the levels stop there.
        for (int level = 0; level <= alpha; ++level)
            line[level] = qRgba(level, alpha - level, level / 2, alpha);
        // The last of the three extra columns gets a real value, so a conversion that leaves out
        // the end of a row is noticed.
        line[256 + 2] = qRgba(alpha, alpha, alpha, alpha);
    }
    const auto frame = frameFromImage(canvas);
    // Adding half the divisor rounds to the nearest value: level 1 at alpha 2 gives (255 + 1) / 2
    // = 128. Alpha 0 is kept away from the division.
    const auto straight = [](int channel, int alpha) { return alpha ? (channel * 255 + alpha / 2) / alpha : channel; };
    for (int alpha = 0; alpha < 256; ++alpha) {
        // Undoes the flip: alpha 0 was drawn in the top row, which is row 255 of the frame.
        const uint8_t* row = frame->row(frame->height - 1 - alpha);
        for (int x = 0; x < canvas.width(); ++x) {
            const QRgb in = reinterpret_cast<const QRgb*>(canvas.constScanLine(alpha))[x];
            const uint8_t* out = row + x * 4;
            ASSERT_EQ(std::vector<int>(out, out + 4),
                      (std::vector{straight(qRed(in), qAlpha(in)), straight(qGreen(in), qAlpha(in)),
                                   straight(qBlue(in), qAlpha(in)), qAlpha(in)}))
                << "alpha " << alpha << ", column " << x;
        }
    }
}

TEST(FramePool, RecyclesABufferOnlyOnceNobodyHoldsIt)
{
    FramePool pool;
    auto frame = pool.acquireFrame(4, 4);
    const uint8_t* pixels = frame->data.get();
    QImage view = frameView(*frame);

    frame.reset();
    const auto other = pool.acquireFrame(4, 4);
    // The frame is gone, but the view still holds its pixels, so the pool has to hand out other
    // memory.
    EXPECT_NE(other->data.get(), pixels);

    view = {};
    // The second frame is still held, so the buffer just released is the one that can come back.
    EXPECT_EQ(pool.acquireFrame(4, 4)->data.get(), pixels);
}

TEST(LentBuffer, IsFreeOnlyOnceItsLastHolderOnAnyThreadHasReadAndLetGo)
{
    LentBuffer buffer(std::make_shared<uint8_t[]>(64));
    EXPECT_FALSE(buffer.isLent());
    PixelBuffer data = buffer.lend();
    PixelBuffer copy = data;
    EXPECT_EQ(data.get(), buffer.get());
    data.reset();
    EXPECT_TRUE(buffer.isLent()) << "a copy of the frame's data still holds it";

    std::atomic<int> read = 0;
    // The copy moves into the thread, which makes the thread the last holder.
    std::thread reader([&read, copy = std::move(copy)]() mutable {
        // A relaxed store orders nothing between the threads, so it cannot hide a missing order in
        // the buffer's own mark.
        read.store(copy[0] + 1, std::memory_order_relaxed);
        copy.reset();
    });
    while (buffer.isLent())
        std::this_thread::yield();
    // Ordered after the reader's read by the mark alone: the race checker sees any other way of judging it free.
    buffer.get()[0] = 1;
    reader.join();
    // The array starts zeroed, so the reader stores 0 + 1. A 2 would mean that it had seen the
    // write made after the wait.
    EXPECT_EQ(read, 1);
}

/// Whether every page of the buffer has its memory.
bool isResident(const uint8_t* bytes, size_t size)
{
    const auto page = size_t(sysconf(_SC_PAGESIZE));
    // mincore needs an address at the start of a page, so the start is rounded down and the page
    // count up. With pages of 4096, 8192 bytes that begin 100 into a page touch three.
    const auto first = reinterpret_cast<uintptr_t>(bytes) / page * page;
    const size_t pages = (reinterpret_cast<uintptr_t>(bytes) + size - first + page - 1) / page;
    std::vector<unsigned char> states(pages);
    if (mincore(reinterpret_cast<void*>(first), pages * page, states.data()) != 0)
        return false;
    // The lowest bit alone tells whether a page is in memory; the others are not defined.
    return std::ranges::all_of(states, [](unsigned char state) { return (state & 1) != 0; });
}

/// Whether, of the next few buffers taken and held, as the replay holds its pictures, one comes with its memory.
bool givesAWarmBuffer(FramePool& pool, size_t bytes, int attempts)
{
    // Holding every buffer keeps used memory, which would be resident anyway, from coming round
    // again and passing for a warmed spare.
    std::vector<PixelBuffer> held{pool.acquire(bytes)};
    for (int attempt = 0; attempt < attempts; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        held.push_back(pool.acquire(bytes));
        if (isResident(held.back().get(), bytes))
            return true;
    }
    return false;
}

TEST(FramePool, KeepsItsSparesWarmWhileTheBuffersAreHeld)
{
    constexpr size_t kBytes = size_t(8) << 20;
    FramePool plain(8);
    // A pool built without the second argument serves as the control: if its buffers are resident
    // too, the check below would prove nothing.
    if (givesAWarmBuffer(plain, kBytes, 3))
        GTEST_SKIP() << "Fresh buffers come with their memory here";

    FramePool warming(8, 2);
    // Twenty attempts with 100 ms between them give the pool about two seconds to have a spare
    // ready.
    EXPECT_TRUE(givesAWarmBuffer(warming, kBytes, 20));
}

TEST(PictureIdentity, IsTheSameBufferInTheSameShapeAndHoldsIt)
{
    FramePool pool;
    AVFrameBundle frame{.data = pool.acquire(64 * 4 * 4), .width = 64, .height = 4};
    const PictureIdentity seen(frame);
    EXPECT_TRUE(seen.matches(frame));
    EXPECT_FALSE(PictureIdentity().matches(frame));
    EXPECT_FALSE(PictureIdentity().matches(AVFrameBundle{})) << "an empty identity is no frame's";

    // The same buffer read in another shape is another picture; a stride given as it was counted is the same.
    for (const auto& [width, height, stride, same] : {std::tuple{64, 4, 256, true},
                                                      {32, 8, 0, false},
                                                      {64, 2, 0, false},
                                                      {60, 4, 256, false},
                                                      {64, 4, 260, false}}) {
        // The copy shares the buffer, so its shape is all that can tell it from the original. 32 x
        // 8 even needs the same 1024 bytes, and 64 x 4 with stride 256 is the shape already seen.
        AVFrameBundle other = frame;
        other.width = width;
        other.height = height;
        other.stride = stride;
        EXPECT_EQ(seen.matches(other), same) << width << " x " << height << ", stride " << stride;
    }

    // Held by the identity, the buffer cannot come back from the pool for the next picture.
    const uint8_t* pixels = frame.data.get();
    frame.data.reset();
    EXPECT_NE(pool.acquire(64 * 4 * 4).get(), pixels);
    EXPECT_EQ(seen.pixels(), pixels);
}

TEST(AwaitedPicture, LetsTheBufferGoBackAndIsThenNoPicture)
{
    AVFrameBundle frame{.data = PixelBuffer(new uint8_t[16]), .width = 2, .height = 2};
    const AwaitedPicture awaited(frame);
    EXPECT_TRUE(awaited.held().matches(frame));
    // Lets go of the buffer's last holder. Unlike PictureIdentity, the awaited picture must not
    // keep the memory alive.
    frame.data.reset();
    EXPECT_TRUE(awaited.held().empty());
}

} // namespace
} // namespace sorvane
