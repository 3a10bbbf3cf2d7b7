#pragma once

#include <QPixmap>
#include <QString>
#include <QStringList>

namespace sorvane::designer {

struct ImageSequence {
    QString seed;
    QStringList frames; ///< Absolute paths in play order; empty only when the seed is.
};

/// Finds and loads a numbered series of pictures, given any one of them. GUI thread only.
class ImageSequenceLoader {
public:
    /// The files beside @p seed whose names differ from its own only in their final number; else the seed alone.
    static ImageSequence discover(const QString& seed);

    /// Empty when there is no such frame.
    static QString framePath(const ImageSequence& sequence, int index);

    /// Null when there is no such frame, or it cannot be read.
    static QPixmap loadFrame(const ImageSequence& sequence, int index);

    /// The number that ends the file's name; 0 when there is none.
    static qint64 frameNumber(const QString& path);
};

} // namespace sorvane::designer
