#pragma once

#include "virtualsets/VirtualSetConfig.h"

#include <QPolygonF>
#include <QRectF>
#include <QSize>
#include <QSizeF>

#include <optional>

/// Where the layers of a virtual set land in its frame. The renderer and the preview's layer handles both place
/// layers through these, so a handle sits exactly on what it moves. Any thread.
namespace sorvane::vset {

inline constexpr QSize kFrameSize{1920, 1080};

/// The layer's rectangle in a frame of @p frame, y downwards, from the layer's offset and size and the camera's
/// pan and magnification. Rotations play no part.
QRectF layerRect(const VirtualSetLayer& layer, const VirtualSetCamera& camera, QSizeF frame = kFrameSize);

/// Whether any layer or camera rotation asks for the perspective path.
bool isTurned(const VirtualSetLayer& layer, const VirtualSetCamera& camera);

/// The layer's corners top-left, top-right, bottom-right, bottom-left after its own and the camera's rotations,
/// projected with a 45° vertical field of view onto the full-HD frame. Nothing when a corner is behind the eye or
/// the layer faces away.
std::optional<QPolygonF> projectQuad(const QRectF& rect, const VirtualSetLayer& layer, const VirtualSetCamera& camera);

/// The same for a plane of the frame's own size turned by @p degrees about its vertical centre line and seen from
/// further back by @p pushBack tenths of the viewing distance.
std::optional<QPolygonF> projectTurnedPlane(QSizeF frame, double degrees, double pushBack);

} // namespace sorvane::vset
