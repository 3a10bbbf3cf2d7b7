/*
 * Finds out whether a frame is opaque and, if not, which rectangle holds its visible pixels.
 * measureCoverage() tries the cheapest answer first: what the frame states itself, then the
 * opacity check, then a search inwards from the edges. Both pixel tests rest on foldAlpha(), which
 * combines a stretch of a row into one value.
 */
#include "engine/Coverage.h"

#include "core/ParallelRows.h"

#include <atomic>
#include <bit>
#include <cstring>
#include <functional>

namespace sorvane {
namespace {

constexpr uint32_t kAlphaMask = std::endian::native == std::endian::little ? 0xff000000 : 0x000000ff;

/// Has no early exit, so that the compiler vectorises it.
template <typename Fold>
uint32_t foldAlpha(const uint8_t* row, int begin, int end, uint32_t result, Fold fold)
{
    for (ptrdiff_t x = begin; x < end; ++x) {
        uint32_t pixel;
        std::memcpy(&pixel, row + x * 4, sizeof pixel);
        result = fold(result, pixel);
    }
    // Whole pixels are folded, and their colour is masked off only here. OR from 0 stays 0 only if
    // every alpha is 0, and AND from the mask keeps it only if every alpha is 255.
    return result & kAlphaMask;
}

bool isEmpty(const uint8_t* row, int begin, int end)
{
    return foldAlpha(row, begin, end, 0, std::bit_or()) == 0;
}

bool isOpaque(const AVFrameBundle& frame)
{
    // Reading a full-HD picture takes one core most of a millisecond, which the tick can use better.
    constexpr int kPixelsWorthSharing = 512 * 512;
    std::atomic<bool> opaque = true;
    const auto readRows = [&](int top, int bottom) {
        for (int y = top; y < bottom && opaque.load(std::memory_order_relaxed); ++y) {
            if (foldAlpha(frame.row(y), 0, frame.width, kAlphaMask, std::bit_and()) != kAlphaMask)
                opaque.store(false, std::memory_order_relaxed);
        }
    };
    if (frame.width * frame.height >= kPixelsWorthSharing)
        ParallelRows::shared().run(0, frame.height, readRows);
    else
        readRows(0, frame.height);
    return opaque;
}

} // namespace

Coverage measureCoverage(const AVFrameBundle& frame)
{
    if (frame.opaque)
        return Coverage::solid({frame.width, frame.height});
    const QRect whole(0, 0, frame.width, frame.height);
    // A rectangle as large as the frame does not tell whether the frame is opaque, so the pixels
    // are read in that case.
    if (frame.content && *frame.content != whole)
        return {*frame.content & whole};
    if (isOpaque(frame))
        return Coverage::solid({frame.width, frame.height});

    int first = 0;
    int last = frame.height - 1;
    while (first <= last && isEmpty(frame.row(first), 0, frame.width))
        ++first;
    if (first > last)
        return {};
    // Needs no bound, because row first is known to hold something.
    while (isEmpty(frame.row(last), 0, frame.width))
        --last;

    // Each row is read only outside the columns already known to hold something.
    int left = frame.width;
    int right = 0;
    for (int y = first; y <= last; ++y) {
        const uint8_t* row = frame.row(y);
        // In a frame 10 wide, a row filled from column 3 to 5 sets left to 3 and right to 6. A
        // later row with a pixel in column 7 moves right to 8, which makes the width 5.
        if (!isEmpty(row, 0, left)) {
            for (left = 0; isEmpty(row, left, left + 1);)
                ++left;
        }
        if (!isEmpty(row, right, frame.width)) {
            for (right = frame.width; isEmpty(row, right - 1, right);)
                --right;
        }
    }
    return {QRect(left, first, right - left, last - first + 1)};
}

} // namespace sorvane
