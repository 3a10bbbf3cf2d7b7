#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

/// Media made at test time by the ffmpeg program.
namespace sorvane::test {

struct ClipRecipe {
    QString video = "testsrc2=size=320x180:rate=30"; ///< A lavfi graph; empty for a clip without a picture.
    QString audio;                                   ///< A lavfi graph such as "sine=440"; empty for a silent clip.
    double seconds = 1.0;
    QStringList encoding = {"-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p"};
};

/// Writes the clip into the working folder, in the container that @p fileName asks for. Returns its absolute path.
QString makeClip(const QString& fileName, const ClipRecipe& recipe = {});

/// A lavfi graph whose upper and lower halves differ, which shows whether a picture arrives upright.
QString twoToneVideo(const QString& top, const QString& bottom, QSize size = {320, 180}, int fps = 30);

/// The same as a still picture.
QImage twoToneImage(const QColor& top, const QColor& bottom, QSize size = {64, 36});

} // namespace sorvane::test
