#pragma once

#include "designer/model/Objects.h"

#include <QImage>

namespace sorvane::designer {

/// The text as a flat face with a stepped extrusion behind it, centred in a new image. GUI thread only.
QImage renderText3D(const Text3DObject& object, int width, int height);

} // namespace sorvane::designer
