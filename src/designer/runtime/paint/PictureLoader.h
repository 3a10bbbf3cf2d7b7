#pragma once

#include "designer/model/Objects.h"
#include "designer/runtime/RenderState.h"
#include "designer/runtime/paint/ImageSequenceLoader.h"

#include <QPixmap>

#include <cstdint>

namespace sorvane::designer {

/// Finds the picture that one image object shows. It decodes a file, or lists a folder, again only when that has
/// changed. GUI thread only.
class PictureLoader {
public:
    /// The current frame of the object's sequence when one is playing, else its file; null when unreadable.
    const QPixmap& pictureFor(const ImageObject& object, const RenderState* state);

private:
    /// Tells one version of a file or folder from the next.
    struct Version {
        QString path;
        int64_t changedNs = 0;
        int64_t size = 0;

        static Version of(const QString& path);
        bool operator==(const Version&) const = default;
    };

    void refreshSequence(const QString& seed);

    ImageSequence m_sequence;
    Version m_folder;
    Version m_file;
    QPixmap m_picture;
};

} // namespace sorvane::designer
