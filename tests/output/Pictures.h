#pragma once

#include "output/EncoderConfig.h"
#include "sources/FrameImage.h"
#include "support/Clips.h"
#include "support/MediaProbe.h"

#include <QRandomGenerator>

/// The small program picture of the output tests.
namespace sorvane::test {

inline constexpr QColor kTop{220, 30, 30};
inline constexpr QColor kBottom{30, 200, 40};
inline constexpr QSize kSmallSize{160, 90};

inline EncoderConfig smallEncoder()
{
    return {.width = kSmallSize.width(), .height = kSmallSize.height(), .hwAccel = EncoderConfig::HwAccel::Software};
}

inline FramePtr programFrame(QSize size = kSmallSize)
{
    return frameFromImage(twoToneImage(kTop, kBottom, size));
}

/// Hard to compress, for tests that need bytes.
inline FramePtr noiseFrame()
{
    QImage image(kSmallSize, QImage::Format_RGBX8888);
    QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(image.bits()), image.sizeInBytes() / 4);
    return frameFromImage(image);
}

/// Whether the file shows programFrame() upright and in its true colours.
inline testing::AssertionResult showsProgram(const QString& path, int frame = 0)
{
    return showsTwoTones(decodeFrame(path, frame), kTop, kBottom);
}

} // namespace sorvane::test
