#pragma once

#include <QBrush>
#include <QColor>
#include <QString>
#include <QVariant>

class QWidget;

/// The dark look: its colours, and the style sheets of resources/styles. GUI thread only.
namespace sorvane::theme {

inline constexpr QColor kWindow{0x1b, 0x1d, 0x22};
inline constexpr QColor kPage{0x24, 0x27, 0x30};
inline constexpr QColor kControl{0x2e, 0x32, 0x3c};
inline constexpr QColor kBorder{0x3a, 0x3f, 0x4b};
inline constexpr QColor kText{0xe8, 0xea, 0xed};
inline constexpr QColor kSecondaryText{0xa8, 0xad, 0xba};
inline constexpr QColor kDisabledText{0x6b, 0x70, 0x7c};
inline constexpr QColor kAccent{0x3d, 0x7a, 0xfc};
inline constexpr QColor kPreviewTally{0xd0, 0x70, 0x00};
inline constexpr QColor kProgramTally{0xcc, 0x33, 0x33};

/// Gives the whole application its style, font, palette and style sheet.
void applyToApplication();

/// The contents of resources/styles/<name>.qss.
QString styleSheet(const QString& name);

/// Sets a dynamic property that a style sheet selects on. The widget is restyled only when the value changes,
/// so this may be called on every tick.
void setStyleState(QWidget* widget, const char* property, const QVariant& value);

/// The pattern shown behind whatever may be transparent.
QBrush checkerboard(int squareSize = 6, const QColor& dark = {0x44, 0x44, 0x44},
                    const QColor& light = {0x66, 0x66, 0x66});

} // namespace sorvane::theme
