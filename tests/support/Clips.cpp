/*
 * Builds test pictures in two ways: lavfi graphs that ffmpeg encodes into files, and an image
 * painted in memory with the same halves.
 */
#include "support/Clips.h"

#include "support/Process.h"

#include <QFileInfo>
#include <QPainter>

#include <fmt/format.h>

namespace sorvane::test {

QString makeClip(const QString& fileName, const ClipRecipe& recipe)
{
    const QString path = QFileInfo(fileName).absoluteFilePath();
    QStringList arguments{"-nostdin", "-v", "error", "-y"};
    // Each non-empty graph becomes one more input, the picture before the sound.
    for (const QString& graph : {recipe.video, recipe.audio}) {
        if (!graph.isEmpty())
            arguments += {"-f", "lavfi", "-i", graph};
    }
    // Standing after the inputs, `-t` limits the output file instead of one input.
    arguments += {"-t", QString::number(recipe.seconds)};
    run("ffmpeg", arguments << recipe.encoding << path);
    return path;
}

QString twoToneVideo(const QString& top, const QString& bottom, QSize size, int fps)
{
    return QString::fromStdString(fmt::format("color={}:size={}x{}:rate={},drawbox=y=ih/2:h=ih/2:color={}:t=fill",
                                              top.toStdString(), size.width(), size.height(), fps,
                                              bottom.toStdString()));
}

QImage twoToneImage(const QColor& top, const QColor& bottom, QSize size)
{
    QImage image(size, QImage::Format_RGBA8888);
    image.fill(top);
    QPainter painter(&image);
    // Replaces pixels instead of blending, so a translucent bottom colour keeps its own alpha.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    // Only the top edge moves: at 64x36 the fill covers rows 18 to 35.
    painter.fillRect(image.rect().adjusted(0, size.height() / 2, 0, 0), bottom);
    return image;
}

} // namespace sorvane::test
