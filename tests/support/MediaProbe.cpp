/*
 * Runs ffprobe and ffmpeg on a media file and turns their output into values that a test can
 * compare. probe() reads a JSON report, while decodeFrame() pipes one picture straight into a
 * QImage, which showsTwoTones() can then judge.
 */
#include "support/MediaProbe.h"

#include "support/Matchers.h"
#include "support/Process.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace sorvane::test {

MediaInfo probe(const QString& path)
{
    const QJsonDocument report = QJsonDocument::fromJson(
        run("ffprobe", {"-v", "error", "-of", "json", "-show_format", "-show_streams", "-show_chapters",
                        "-count_frames", "-show_entries", "packet=codec_type,flags", "file:" + path}));
    // When the report is no valid JSON, every lookup below yields an empty value and the fields
    // end up empty or zero.
    MediaInfo info;
    info.format = report["format"]["format_name"].toString();
    info.seconds = report["format"]["duration"].toString().toDouble();
    info.chapters = report["chapters"].toArray();
    for (const QJsonValue stream : report["streams"].toArray()) {
        if (stream["codec_type"] == "audio") {
            info.audioCodec = stream["codec_name"].toString();
        } else if (stream["codec_type"] == "video") {
            info.videoCodec = stream["codec_name"].toString();
            info.size = {stream["width"].toInt(), stream["height"].toInt()};
            info.colorSpace = stream["color_space"].toString();
            info.frames = stream["nb_read_frames"].toString().toInt();
        }
    }
    for (const QJsonValue packet : report["packets"].toArray()) {
        if (packet["codec_type"] == "video") {
            info.startsOnKeyFrame = packet["flags"].toString().startsWith('K');
            // Only the first video packet tells how the stream starts; later key frames must not
            // count.
            break;
        }
    }
    return info;
}

QImage decodeFrame(const QString& path, int index)
{
    // The backslash keeps ffmpeg from taking the comma as the end of the filter. Frames count from
    // 0, so index 2 gives "select=eq(n\,2)", the third frame.
    return QImage::fromData(
        run("ffmpeg", {"-v", "error", "-i", "file:" + path, "-vf", QString("select=eq(n\\,%1)").arg(index), "-frames:v",
                       "1", "-pix_fmt", "rgb24", "-c:v", "ppm", "-f", "image2pipe", "-"}));
}

testing::AssertionResult showsTwoTones(const QImage& picture, const QColor& top, const QColor& bottom)
{
    if (picture.isNull())
        return testing::AssertionFailure() << "there is no picture";
    // Tight enough to tell the BT.601 matrix from BT.709 on a saturated colour.
    constexpr int kTolerance = 8;
    // Samples the middle of each half, well away from the blurred border: at a height of 90, rows
    // 22 and 67.
    const QColor upper = picture.pixelColor(picture.width() / 2, picture.height() / 4);
    const QColor lower = picture.pixelColor(picture.width() / 2, picture.height() * 3 / 4);
    if (isNear(upper, top, kTolerance) && isNear(lower, bottom, kTolerance))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << upper.name().toStdString() << " above " << lower.name().toStdString();
}

} // namespace sorvane::test
