#pragma once

#include "output/recording/RecordingEngine.h"
#include "sources/FrameImage.h"
#include "support/HeldPipe.h"
#include "support/Wait.h"

#include <QImage>

namespace sorvane::test {

/// A main recording into @p pipe's FIFO at @p path, given a second of small pictures at 60 frames a second: more than
/// the pipe takes while it is held, so that the recorder is still writing when it is stopped.
inline bool startHeldTake(RecordingEngine& recording, ManualTime& time, const QString& path)
{
    const EncoderConfig small{.width = 160, .height = 90, .hwAccel = EncoderConfig::HwAccel::Software};
    if (!recording.startRecording({.outputPath = path.toStdString(), .container = "ts", .encoder = small}))
        return false;
    QImage picture(160, 90, QImage::Format_RGBX8888);
    picture.fill(Qt::darkCyan);
    for (uint64_t frame = 1; frame <= 60; ++frame, time.advance(std::chrono::microseconds(16'667)))
        recording.pushVideoFrame(frameFromImage(picture), frame);
    return true;
}

} // namespace sorvane::test
