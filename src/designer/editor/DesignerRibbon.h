#pragma once

#include <QString>

#include <functional>
#include <vector>

class QFrame;
class QToolButton;
class QWidget;

namespace sorvane::designer {

struct RibbonButton {
    QString glyph;
    QString text;
    QString tooltip;
    std::function<void()> action;
};

struct RibbonGroup {
    QString caption;
    std::vector<RibbonButton> buttons;
};

/// The band of large glyph buttons under the designer window's header, one captioned group after another. It
/// scrolls sideways in a window too narrow for it. GUI thread only.
QFrame* buildRibbon(const std::vector<RibbonGroup>& groups);

QToolButton* makeRibbonButton(QWidget* parent, const QString& glyph, const QString& text, const QString& tooltip);

} // namespace sorvane::designer
