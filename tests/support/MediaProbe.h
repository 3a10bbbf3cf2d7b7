#pragma once

#include <QImage>
#include <QJsonArray>
#include <QSize>
#include <QString>

#include <gtest/gtest.h>

/// What the ffprobe and ffmpeg programs make of a file that the code under test wrote.
namespace sorvane::test {

struct MediaInfo {
    QString format; ///< Such as "matroska,webm".
    double seconds = 0;
    QString videoCodec;
    QSize size;
    QString colorSpace;
    int frames = 0; ///< Those that decode.
    bool startsOnKeyFrame = false;
    QString audioCodec; ///< Empty without sound.
    QJsonArray chapters;
};

/// Fails the test when the file cannot be read.
MediaInfo probe(const QString& path);

/// Frame number @p index, upright, converted as its colour tags say.
QImage decodeFrame(const QString& path, int index = 0);

/// Whether @p picture looks like twoToneImage(top, bottom) after lossy coding.
testing::AssertionResult showsTwoTones(const QImage& picture, const QColor& top, const QColor& bottom);

} // namespace sorvane::test
