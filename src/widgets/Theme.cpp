/*
 * Sets up the application's look and hands out its pieces. The palette colours what Qt's style
 * paints by itself, and the style sheet "app" is laid over it. Widgets whose look depends on a
 * state carry it as a dynamic property, changed through a helper that has the sheet matched again.
 */
#include "widgets/Theme.h"

#include "core/Files.h"
#include "core/Logger.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QStyle>
#include <QWidget>

namespace sorvane::theme {
namespace {

QPalette darkPalette()
{
    QPalette palette(kControl, kWindow);
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::ToolTipText}) {
        // Without a group this sets the colour for disabled widgets too, so the line after it must
        // come second.
        palette.setColor(role, kText);
        palette.setColor(QPalette::Disabled, role, kDisabledText);
    }
    palette.setColor(QPalette::Base, QColor(0x14, 0x16, 0x1a));
    palette.setColor(QPalette::AlternateBase, kPage);
    palette.setColor(QPalette::ToolTipBase, kPage);
    palette.setColor(QPalette::PlaceholderText, kDisabledText);
    palette.setColor(QPalette::Highlight, kAccent);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, kAccent.lighter(125));
    return palette;
}

} // namespace

void applyToApplication()
{
    // Left to itself the font system takes emoji from Symbola, whose thin outlines are unreadable at this size.
    QFont::insertSubstitutions("Liberation Sans", {"DejaVu Sans", "Noto Color Emoji"});
    QFont font("Liberation Sans");
    font.setPixelSize(12);

    QApplication::setStyle("Fusion");
    QApplication::setFont(font);
    QApplication::setPalette(darkPalette());
    qApp->setStyleSheet(styleSheet("app"));
}

QString styleSheet(const QString& name)
{
    // A missing sheet is logged and gives an empty string, so the caller goes on without that
    // styling.
    const auto contents = readFile(":/styles/" + name + ".qss");
    if (!contents)
        Logger::get()->error("Theme: no style sheet named '{}'", name);
    return QString::fromUtf8(contents.value_or(QByteArray()));
}

void setStyleState(QWidget* widget, const char* property, const QVariant& value)
{
    if (widget->property(property) == value)
        return;
    widget->setProperty(property, value);
    // Qt does not match property selectors again when a property changes; unpolishing and
    // polishing makes it do so.
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}

QBrush checkerboard(int squareSize, const QColor& dark, const QColor& light)
{
    // Two squares each way make one period, 12 by 12 pixels for a square of 6; as a brush texture
    // the tile repeats.
    QImage tile(2 * squareSize, 2 * squareSize, QImage::Format_RGB32);
    tile.fill(dark);
    QPainter painter(&tile);
    painter.fillRect(squareSize, 0, squareSize, squareSize, light);
    painter.fillRect(0, squareSize, squareSize, squareSize, light);
    painter.end();
    return tile;
}

} // namespace sorvane::theme
