/*
 * Converts pixels between Qt images and frames, turning premultiplied ARGB into straight RGBA and
 * flipping the rows on the way. frameFromImage() gets a buffer and lets copyImageToFrame() fill
 * it, which sends each 32-bit ARGB or RGB row through the AVX2 loop or the portable one; both must
 * give the same bytes. In the other direction frameView() shares the frame's memory,
 * imageFromFrame() turns that view upright, and sampleFrame() picks single pixels for a picture of
 * another size.
 */
#include "sources/FrameImage.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

#ifdef __x86_64__
#include <immintrin.h>
#endif

namespace sorvane {
namespace {

// Green and alpha stay in place while red and blue change places: 0xff112233 becomes 0xff332211,
// whose bytes in memory are 11 22 33 ff. The channels are not divided, so this alone is right only
// for clear and opaque pixels.
constexpr uint32_t argbToRgba(QRgb pixel)
{
    return qToLittleEndian((pixel & 0xff00ff00u) | ((pixel >> 16) & 0xffu) | ((pixel & 0xffu) << 16));
}

/// Unlike qUnpremultiply() it has no branch and no table, so a loop over it vectorises. It rounds exactly as
/// (channel × 255 + alpha / 2) / alpha does in integers: a true division of such small whole numbers never lands
/// close enough to a whole number to truncate the wrong way.
[[gnu::always_inline]] inline uint32_t premultipliedToRgba(QRgb pixel)
{
    const int alpha = int(qAlpha(pixel));
    const float divisor = float(std::max(alpha, 1)); // A clear pixel has no colour to divide.
    const float half = float(alpha >> 1);
    // With alpha 128 a channel of 64 gives (16,320 + 64) / 128 = 128. The limit of 255 catches a
    // channel larger than its alpha, which would otherwise spill into the neighbouring byte.
    const auto straight = [divisor, half](int channel) {
        return uint32_t(std::min(int((float(channel * 255) + half) / divisor), 255));
    };
    return qToLittleEndian(straight(qRed(pixel)) | straight(qGreen(pixel)) << 8 | straight(qBlue(pixel)) << 16 |
                           (pixel & 0xff000000u));
}

[[gnu::always_inline]] inline void convertPixels(const QRgb* in, uint32_t* out, int count)
{
    // Graphics are mostly clear or opaque, and a stretch of such pixels only needs reordering.
    constexpr int kStretch = 128;
    for (int start = 0; start < count; start += kStretch) {
        const int end = std::min(start + kStretch, count);
        uint32_t translucent = 0;
        for (int x = start; x < end; ++x) {
            out[x] = argbToRgba(in[x]);
            // Alpha 0 gives 1 and alpha 255 gives 256, and the mask clears both; an alpha from 1
            // to 254 leaves a bit set, as 128 gives 129 and then 128. One such pixel marks the
            // whole stretch.
            translucent |= ((in[x] >> 24) + 1) & 0xfeu;
        }
        if (!translucent)
            continue;
        // The second pass overwrites the whole stretch, which is harmless to its opaque pixels:
        // dividing by 255 gives their channels back unchanged.
        for (int x = start; x < end; ++x)
            out[x] = premultipliedToRgba(in[x]);
    }
}

#ifdef __x86_64__
/// premultipliedToRgba() of one channel of eight pixels.
[[gnu::target("avx2")]] inline __m256i straight(__m256i channel, __m256 half, __m256 divisor)
{
    const __m256 scaled = _mm256_add_ps(_mm256_mul_ps(_mm256_cvtepi32_ps(channel), _mm256_set1_ps(255.0f)), half);
    // The conversion truncates, as int() does in the portable version; a rounding one would give
    // other bytes.
    return _mm256_min_epi32(_mm256_cvttps_epi32(_mm256_div_ps(scaled, divisor)), _mm256_set1_epi32(0xff));
}

/// The same as convertPixels(), eight pixels at a time, with the same single-precision steps.
[[gnu::target("avx2")]] void convertPixelsWithAvx2(const QRgb* in, uint32_t* out, int count)
{
    const __m256i byte = _mm256_set1_epi32(0xff);
    const __m256i alphaBits = _mm256_set1_epi32(int(0xff000000u));
    const __m256i greenAndAlpha = _mm256_set1_epi32(int(0xff00ff00u));
    int x = 0;
    for (; x + 8 <= count; x += 8) {
        const __m256i pixels = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + x));
        const __m256i alpha = _mm256_srli_epi32(pixels, 24);
        const __m256i red = _mm256_and_si256(_mm256_srli_epi32(pixels, 16), byte);
        const __m256i blue = _mm256_and_si256(pixels, byte);
        const __m256i translucent =
            _mm256_and_si256(_mm256_add_epi32(alpha, _mm256_set1_epi32(1)), _mm256_set1_epi32(0xfe));
        __m256i result;
        // The shortcut is taken only if none of the eight pixels is translucent.
        if (_mm256_testz_si256(translucent, translucent)) {
            result = _mm256_or_si256(_mm256_and_si256(pixels, greenAndAlpha),
                                     _mm256_or_si256(red, _mm256_slli_epi32(blue, 16)));
        } else {
            const __m256 divisor = _mm256_cvtepi32_ps(_mm256_max_epi32(alpha, _mm256_set1_epi32(1)));
            const __m256 half = _mm256_cvtepi32_ps(_mm256_srli_epi32(alpha, 1));
            const __m256i green = _mm256_and_si256(_mm256_srli_epi32(pixels, 8), byte);
            result = _mm256_or_si256(
                _mm256_or_si256(straight(red, half, divisor), _mm256_slli_epi32(straight(green, half, divisor), 8)),
                _mm256_or_si256(_mm256_slli_epi32(straight(blue, half, divisor), 16),
                                _mm256_and_si256(pixels, alphaBits)));
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), result);
    }
    // The last pixels, at most seven, take the portable way: of 20 pixels the loop does 16 and
    // leaves 4.
    convertPixels(in + x, out + x, count - x);
}
#endif

void convertPremultipliedRow(const QRgb* in, uint32_t* out, int count)
{
#ifdef __x86_64__
    // Only the AVX2 functions are compiled for that instruction set, so the processor must be
    // asked before they are called.
    if (__builtin_cpu_supports("avx2"))
        return convertPixelsWithAvx2(in, out, count);
#endif
    convertPixels(in, out, count);
}

} // namespace

std::shared_ptr<AVFrameBundle> frameFromImage(const QImage& image, FramePool* pool)
{
    if (image.isNull())
        return nullptr;
    // Without a pool a temporary one lends the buffer, which outlives it and is freed on its last
    // release.
    auto frame = pool ? pool->acquireFrame(image.width(), image.height())
                      : FramePool().acquireFrame(image.width(), image.height());
    copyImageToFrame(image, image.rect(), *frame);
    return frame;
}

void copyImageToFrame(const QImage& image, const QRect& area, AVFrameBundle& frame)
{
    // RGB32 keeps 0xff in its alpha byte, so its pixels pass through the opaque shortcut.
    const bool isArgb = image.format() == QImage::Format_ARGB32_Premultiplied || image.format() == QImage::Format_RGB32;
    const QImage source = isArgb ? image : image.convertToFormat(QImage::Format_RGBA8888);
    // Clipping to both the image and the frame keeps the loop within either buffer. If nothing is
    // left, bottom lies above top and no row is copied.
    const QRect bounds = area & image.rect() & QRect(0, 0, frame.width, frame.height);

    for (int y = bounds.top(); y <= bounds.bottom(); ++y) {
        const auto* in = reinterpret_cast<const uint32_t*>(source.constScanLine(y)) + bounds.left();
        // In a frame 1080 rows high, image row 0 goes to frame row 1079 and image row 1079 to
        // frame row 0.
        uint8_t* row = frame.data.get() + ptrdiff_t(frame.height - 1 - y) * frame.bytesPerRow();
        auto* out = reinterpret_cast<uint32_t*>(row) + bounds.left();
        if (isArgb)
            convertPremultipliedRow(in, out, bounds.width());
        else
            std::memcpy(out, in, size_t(bounds.width()) * 4);
    }
}

QImage frameView(const AVFrameBundle& frame)
{
    if (!frame.hasPicture())
        return {};
    // The view owns a shared pointer on the heap, and Qt calls this when the last QImage sharing
    // the pixels goes, so the buffer is not recycled under it.
    const auto release = [](void* pixels) { delete static_cast<PixelBuffer*>(pixels); };
    // row() returns const bytes, so QImage treats them as read-only and copies them before a
    // write; a published frame stays unchanged.
    return QImage(frame.row(0), frame.width, frame.height, frame.bytesPerRow(), QImage::Format_RGBA8888, release,
                  new PixelBuffer(frame.data));
}

QImage imageFromFrame(const AVFrameBundle& frame)
{
    const QImage view = frameView(frame);
    return view.mirrored();
}

QImage sampleFrame(const AVFrameBundle& frame, QSize size)
{
    if (!frame.hasPicture() || size.isEmpty())
        return {};
    // Takes the source pixel under the middle of each target pixel: 4 columns from 16 read columns
    // 2, 6, 10 and 14. The result stays below `to` for each index below `from`, and 64 bits keep
    // the product from overflowing.
    const auto centreOf = [](int index, int from, int to) { return int((2 * int64_t(index) + 1) * to / (2 * from)); };

    // The columns are the same for each row, so their divisions are done once.
    std::vector<int> columns(size_t(size.width()));
    for (int x = 0; x < size.width(); ++x)
        columns[size_t(x)] = centreOf(x, size.width(), frame.width);

    QImage image(size, QImage::Format_RGBA8888);
    for (int y = 0; y < image.height(); ++y) {
        const uint8_t* in = frame.row(frame.height - 1 - centreOf(y, size.height(), frame.height));
        uint8_t* out = image.scanLine(y);
        for (const int column : columns) {
            std::memcpy(out, in + ptrdiff_t(column) * 4, 4);
            out += 4;
        }
    }
    return image;
}

} // namespace sorvane
