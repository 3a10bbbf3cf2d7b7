#include "sources/media/PictureConverter.h"

#include "core/Painting.h"
#include "sources/media/MediaBudget.h"

extern "C" {
#include <libavutil/pixdesc.h>
}

#include <utility>

namespace sorvane {
namespace {

// swscale's SIMD code writes sixteen pixels at a time. In a shorter row it drops the last columns or spills over.
constexpr int kRowAlignment = 64;

constexpr std::pair<AVPixelFormat, AVPixelFormat> kFullRangeAliases[] = {
    {AV_PIX_FMT_YUVJ411P, AV_PIX_FMT_YUV411P}, {AV_PIX_FMT_YUVJ420P, AV_PIX_FMT_YUV420P},
    {AV_PIX_FMT_YUVJ422P, AV_PIX_FMT_YUV422P}, {AV_PIX_FMT_YUVJ440P, AV_PIX_FMT_YUV440P},
    {AV_PIX_FMT_YUVJ444P, AV_PIX_FMT_YUV444P},
};

/// A file that does not name its matrix follows the custom of its size.
int matrixOf(AVColorSpace space, int width, int height)
{
    if (space != AVCOL_SPC_UNSPECIFIED)
        return space;
    const bool highDefinition = width >= 1280 || height > 576;
    return highDefinition ? SWS_CS_ITU709 : SWS_CS_ITU601;
}

/// A palette may hold transparent colours, whatever the format says.
bool isOpaque(AVPixelFormat format)
{
    const AVPixFmtDescriptor* descriptor = av_pix_fmt_desc_get(format);
    return descriptor && (descriptor->flags & (AV_PIX_FMT_FLAG_ALPHA | AV_PIX_FMT_FLAG_PAL)) == 0;
}

} // namespace

ffmpeg::Scaler PictureConverter::makeScaler(Layout layout, QSize converted)
{
    if (!fitsPixelBudget(layout.width, layout.height))
        return nullptr;
    for (const auto& [alias, format] : kFullRangeAliases) {
        if (layout.format == alias) {
            layout.format = format;
            layout.range = AVCOL_RANGE_JPEG;
        }
    }

    // Asking for accurate rounding or full chroma would leave the SIMD path, at several times the cost.
    ffmpeg::Scaler scaler(sws_getContext(layout.width, layout.height, layout.format, converted.width(),
                                         converted.height(), AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr));
    if (scaler) {
        constexpr int kUnity = 1 << 16;
        const int* matrix = sws_getCoefficients(matrixOf(layout.space, layout.width, layout.height));
        sws_setColorspaceDetails(scaler.get(), matrix, layout.range == AVCOL_RANGE_JPEG, matrix, 1, 0, kUnity, kUnity);
    }
    return scaler;
}

std::optional<DecodedVideoFrame> PictureConverter::convert(const AVFrame& picture)
{
    const Layout layout{picture.width, picture.height, AVPixelFormat(picture.format), picture.colorspace,
                        picture.color_range};
    if (layout != m_layout) {
        m_layout = layout;
        m_converted = mediaBudget::convertedSize({picture.width, picture.height});
        m_scaler = makeScaler(layout, m_converted);
    }
    if (!m_scaler)
        return std::nullopt;

    DecodedVideoFrame frame{
        .width = m_converted.width(), .height = m_converted.height(), .opaque = isOpaque(layout.format)};
    frame.stride = FFALIGN(frame.width * 4, kRowAlignment);
    frame.data = m_pool.acquire(size_t(frame.stride) * size_t(frame.height));

    // Starting at the last row with a negative stride flips the picture for free.
    uint8_t* const planes[4] = {frame.data.get() + ptrdiff_t(frame.height - 1) * frame.stride};
    const int strides[4] = {-frame.stride};
    if (sws_scale(m_scaler.get(), picture.data, picture.linesize, 0, picture.height, planes, strides) <= 0)
        return std::nullopt;
    return frame;
}

} // namespace sorvane
