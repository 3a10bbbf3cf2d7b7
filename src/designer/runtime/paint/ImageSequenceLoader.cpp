/*
 * Turns the path of one numbered picture into the ordered list of its siblings, and decodes frames
 * of that list by index. discover() reads the folder once; framePath() and loadFrame() work from
 * the list it returned, so the caller decides when to list again. Decoded frames are shared
 * through QPixmapCache under their path.
 */
#include "designer/runtime/paint/ImageSequenceLoader.h"

#include "core/ImageFile.h"
#include "core/LogOnce.h"

#include <QDir>
#include <QFileInfo>
#include <QPixmapCache>
#include <QRegularExpression>

#include <map>

namespace sorvane::designer {
namespace {

/// Where the digits that end @p name begin.
qsizetype numberStart(const QString& name)
{
    // Gives 4 for "shot12", and the full length when the name does not end in a digit.
    qsizetype start = name.size();
    while (start > 0 && name[start - 1].isDigit())
        --start;
    return start;
}

QStringList siblingFrames(const QFileInfo& seed)
{
    const QString base = seed.completeBaseName();
    const qsizetype prefixLength = numberStart(base);
    // Without a final number there is no series, and discover() falls back to the seed alone.
    if (!seed.exists() || prefixLength == base.size())
        return {};

    // The prefix is escaped, so dots or brackets in a name match only themselves. For the seed
    // "walk_007.png" the pattern also takes "walk_8.PNG", since neither the count of digits nor
    // the case matters.
    const QRegularExpression pattern('^' + QRegularExpression::escape(base.left(prefixLength)) + R"((\d+)\.)" +
                                         QRegularExpression::escape(seed.suffix()) + '$',
                                     QRegularExpression::CaseInsensitiveOption);
    const QDir folder = seed.absoluteDir();
    // Sorting by value puts frame 2 before frame 10, which sorting by name would not. A multimap
    // keeps both "a_1" and "a_01", in the order of the listing.
    std::multimap<qint64, QString> byNumber;
    for (const QString& name : folder.entryList(QDir::Files | QDir::Readable, QDir::Name)) {
        if (pattern.match(name).hasMatch())
            byNumber.emplace(ImageSequenceLoader::frameNumber(name), folder.absoluteFilePath(name));
    }

    QStringList frames;
    for (const auto& [number, path] : byNumber)
        frames.append(path);
    return frames;
}

} // namespace

ImageSequence ImageSequenceLoader::discover(const QString& seed)
{
    if (seed.isEmpty())
        return {};
    const QFileInfo file(seed);
    const QStringList frames = siblingFrames(file);
    if (frames.size() > 1) {
        logOnce(spdlog::level::info,
                fmt::format("ImageSequenceLoader: {} frames discovered for seed '{}'", frames.size(), file.fileName()));
    }
    // The seed stays as it was given, because PictureLoader compares it with the object's path.
    return {.seed = seed, .frames = frames.isEmpty() ? QStringList{file.absoluteFilePath()} : frames};
}

QString ImageSequenceLoader::framePath(const ImageSequence& sequence, int index)
{
    // An index out of range gives an empty path; PictureLoader relies on this when it passes -1.
    return sequence.frames.value(index);
}

QPixmap ImageSequenceLoader::loadFrame(const ImageSequence& sequence, int index)
{
    const QString path = framePath(sequence, index);
    const QString key = "sorvane.designer.imgseq:" + path;
    QPixmap frame;
    if (path.isEmpty() || QPixmapCache::find(key, &frame))
        return frame;

    // QPixmap::load() would put a second copy in the same cache.
    frame = QPixmap::fromImage(readImageFile(path));
    // A failure is not cached, so the next call tries the file again.
    if (frame.isNull())
        warnOnce("ImageSequenceLoader: failed to load frame '{}'", path);
    else
        QPixmapCache::insert(key, frame);
    return frame;
}

qint64 ImageSequenceLoader::frameNumber(const QString& path)
{
    const QString base = QFileInfo(path).completeBaseName();
    return base.sliced(numberStart(base)).toLongLong();
}

} // namespace sorvane::designer
