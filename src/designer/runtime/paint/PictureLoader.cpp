/*
 * Keeps the last picture of an object and looks for another only when the wanted path, its time or
 * its size differs. pictureFor() chooses between a sequence frame and the object's own file, and
 * refreshSequence() must run before a frame number is turned into a path.
 */
#include "designer/runtime/paint/PictureLoader.h"

#include "core/ImageFile.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include <algorithm>

namespace sorvane::designer {

/// Asked for every picture on every frame, and QFileInfo's times cost a time-zone conversion each.
PictureLoader::Version PictureLoader::Version::of(const QString& path)
{
    constexpr int64_t kNanosecondsPerSecond = 1'000'000'000;
    struct stat status {};
    // A missing file keeps zero time and size, so it equals itself on the next frame and is not
    // tried again until it appears.
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return {.path = path};
    return {.path = path,
            .changedNs = status.st_ctim.tv_sec * kNanosecondsPerSecond + status.st_ctim.tv_nsec,
            .size = status.st_size};
}

const QPixmap& PictureLoader::pictureFor(const ImageObject& object, const RenderState* state)
{
    const PropertyOverrides* overrides = state ? state->overridesFor(object.id) : nullptr;
    int frame = overrides ? overrides->imageFrame.value_or(-1) : -1;
    if (frame >= 0) {
        refreshSequence(object.imagePath);
        // A number past the end holds the last frame: 12 in a series of 10 gives 9. An empty
        // series gives -1, which means the object's own file.
        frame = std::min(frame, int(m_sequence.frames.size()) - 1);
    }

    const Version file = Version::of(frame >= 0 ? ImageSequenceLoader::framePath(m_sequence, frame) : object.imagePath);
    if (file != m_file) {
        m_file = file;
        // For -1 this gives null, and the object's own file is read below. The same step replaces
        // a frame that cannot be read.
        m_picture = ImageSequenceLoader::loadFrame(m_sequence, frame);
        if (m_picture.isNull() && !object.imagePath.isEmpty())
            m_picture = QPixmap::fromImage(readImageFile(object.imagePath));
    }
    return m_picture;
}

void PictureLoader::refreshSequence(const QString& seed)
{
    const Version folder = Version::of(QFileInfo(seed).path());
    // Adding, removing or renaming a file changes the folder's time, which makes the list stale.
    if (seed == m_sequence.seed && folder == m_folder)
        return;
    m_folder = folder;
    m_sequence = ImageSequenceLoader::discover(seed);
}

} // namespace sorvane::designer
