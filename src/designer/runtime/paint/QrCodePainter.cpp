/*
 * Encodes the payload as a QR symbol and fills one square for each dark module, over an opaque
 * background and an optional border. The symbol and its quiet zone are scaled to the shorter side
 * of the box and centred in it.
 */
#include "designer/runtime/paint/QrCodePainter.h"

#include "core/LogOnce.h"
#include "designer/runtime/paint/PaintStyle.h"

#include <qrcodegen.hpp>

#include <algorithm>
#include <exception>
#include <optional>

namespace sorvane::designer {
namespace {

using qrcodegen::QrCode;

// Counted in modules, on each side of the symbol.
constexpr int kQuietZone = 4;

/// Neighbouring modules overlap by this much, so that no seam shows between them.
constexpr double kOverlap = 0.5;

std::optional<QrCode> encode(const QRCodeObject& object)
{
    constexpr QrCode::Ecc kLevels[] = {QrCode::Ecc::LOW, QrCode::Ecc::MEDIUM, QrCode::Ecc::QUARTILE, QrCode::Ecc::HIGH};
    // A negative value turns huge here, so the single upper bound below catches it as well and
    // medium is used.
    const auto level = size_t(object.errorCorrection);
    const QByteArray payload = object.payload.trimmed().toUtf8();
    try {
        // A blank payload is encoded as one space, so it still gives a regular symbol.
        return QrCode::encodeText(payload.isEmpty() ? " " : payload.constData(),
                                  level < std::size(kLevels) ? kLevels[level] : QrCode::Ecc::MEDIUM);
    } catch (const std::exception& error) {
        warnOnce("QRCode encode failed (len={}): {}", object.payload.size(), error.what());
        return std::nullopt;
    }
}

/// A scanner needs contrast, so neither colour may let the picture through.
QColor opaque(const QColor& color, Qt::GlobalColor whenClear)
{
    // Partly clear colours become solid in their own hue; only a fully clear one is replaced.
    return color.alpha() > 0 ? QColor(color.rgb()) : QColor(whenClear);
}

} // namespace

void paintQrCode(QPainter& painter, const QRectF& box, const QRCodeObject& object)
{
    const TextStyle& style = object.style;
    painter.fillRect(box, opaque(style.fillColor, Qt::white));
    if (hasBorder(style)) {
        // The pen is centred on its line, so half its width of inset keeps the whole border inside
        // the box.
        const double inset = style.borderWidth / 2.0;
        painter.setPen(borderPen(style));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(box.adjusted(inset, inset, -inset, -inset));
    }

    const std::optional<QrCode> symbol = encode(object);
    // Without a symbol the size of 1 keeps the arithmetic valid, and the loop fills that one
    // module.
    const int size = symbol ? symbol->getSize() : 1;
    // For 21 modules in a box of 290 the divisor is 29 and a module is 10 wide; the symbol then
    // starts 105 from the centre, which leaves 40 clear on each side.
    const double side = std::min(box.width(), box.height()) / (size + 2 * kQuietZone);
    const QPointF corner = box.center() - QPointF(side, side) * size / 2;

    painter.setPen(Qt::NoPen);
    painter.setBrush(opaque(style.borderColor, Qt::black));
    for (int row = 0; row < size; ++row) {
        for (int column = 0; column < size; ++column) {
            if (!symbol || symbol->getModule(column, row))
                painter.drawRect(
                    QRectF(corner + QPointF(column, row) * side, QSizeF(side + kOverlap, side + kOverlap)));
        }
    }
}

} // namespace sorvane::designer
