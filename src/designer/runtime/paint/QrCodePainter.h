#pragma once

#include "designer/model/Objects.h"

#include <QPainter>
#include <QRectF>

namespace sorvane::designer {

/// The object's symbol with its quiet zone, as large as fits @p box. A payload too long to encode shows one module.
void paintQrCode(QPainter& painter, const QRectF& box, const QRCodeObject& object);

} // namespace sorvane::designer
