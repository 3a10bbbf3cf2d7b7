#pragma once

#include "sources/SourceId.h"

#include <QColor>
#include <QImage>
#include <QString>

#include <array>
#include <vector>

namespace sorvane {

/// Where the camera of a virtual set stands. Pan in output widths and heights, magnification about the output
/// centre (1 = none), rotations about the output centre in radians.
struct VirtualSetCamera {
    float x = 0;
    float y = 0;
    float zoom = 1; ///< The mean of zoomX and zoomY.
    float zoomX = 1;
    float zoomY = 1;
    float rotateX = 0;
    float rotateY = 0;
    float rotateZ = 0;

    bool operator==(const VirtualSetCamera&) const = default;
};

struct VirtualSetZoomPreset {
    QString name;
    VirtualSetCamera camera;

    bool operator==(const VirtualSetZoomPreset&) const = default;
};

/// One picture of a set, or one window that shows a live input.
struct VirtualSetLayer {
    QString name;
    QString imagePath; ///< Relative to the set's folder.
    QImage image;
    float x = 0;     ///< Offset of the centre from the output centre, in output widths; positive to the right.
    float y = 0;     ///< In output heights; positive downwards.
    float zoomX = 1; ///< Width as a fraction of the output width.
    float zoomY = 1;
    float cropX1 = 0; ///< The part of the picture shown, as fractions of its size.
    float cropY1 = 0;
    float cropX2 = 1;
    float cropY2 = 1;
    float rotateX = 0; ///< Radians.
    float rotateY = 0;
    float rotateZ = 0;
    QString uvMapPath;
    QImage uvMap; ///< ARGB32, not premultiplied.
    bool dynamic = false;

    // Never stored in the file.
    bool visible = true;
    SourceId boundSourceId = kNoSource;
    bool chromaKeyEnabled = false;
    QColor chromaKeyColor{0, 255, 0};
    float chromaKeyTolerance = 0.3f;
    bool chromaKeySpill = true;
};

/// The description of one virtual set: the "config.xml" of its folder, with the pictures it names. A plain value;
/// GUI thread only.
struct VirtualSetConfig {
    static constexpr int kMaxLayers = 10;
    static constexpr int kPresetCount = 8;

    QString directory; ///< As given to load().
    QString name;      ///< The folder's name.
    std::vector<VirtualSetLayer> layers;
    std::array<VirtualSetZoomPreset, kPresetCount> zoomPresets;

    /// Reads @p folder's config.xml. True when it was read without error and described at least one layer.
    bool load(const QString& folder);

    /// Writes config.xml into @p folder, or into `directory` when that is empty. The old file stays as it was
    /// unless the new one was written whole.
    bool saveToDirectory(const QString& folder = {}) const;
};

} // namespace sorvane
