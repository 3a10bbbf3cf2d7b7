#pragma once

#include "sources/SourceId.h"
#include "virtualsets/VirtualSetConfig.h"

#include <QColor>
#include <QImage>
#include <QSize>

namespace sorvane::bench {

/// A plain picture whose upper left quarter is darker, so that a wrong placement shows.
QImage studioPicture(QSize size, const QColor& colour);

/// A full-HD studio of five layers: background, a keyed window on @p camera, a desk, a logo and a lower band. Preset 1
/// shows it whole, preset 2 looks closer at the window from a turned camera.
VirtualSetConfig studioConfig(SourceId camera);

} // namespace sorvane::bench
