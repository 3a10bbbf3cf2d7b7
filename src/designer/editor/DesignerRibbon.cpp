/*
 * Builds a horizontal band of captioned button groups from plain descriptions and wraps it in a
 * scroll area. buildRibbon() asks makeRibbonGroup() for one frame per group, which gets its
 * buttons from makeRibbonButton() and wires each click to the entry's action. The width is settled
 * by the buttons' two size hints: the layout first shrinks them from the roomy one to the narrow
 * one, and only then does the area scroll.
 */
#include "designer/editor/DesignerRibbon.h"

#include "widgets/Controls.h"
#include "widgets/Layout.h"

#include <QApplication>
#include <QFrame>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

namespace sorvane::designer {
namespace {

constexpr int kRibbonHeight = 110;
/// A button's width where the window has room: 80 pixels inside its padding and border.
constexpr int kRoomyButtonWidth = 90;

/// As wide as kRoomyButtonWidth where the window has room, and no narrower than its glyph and text where it has not,
/// so that every group stays in view on a laptop screen.
class RibbonToolButton : public QToolButton {
public:
    using QToolButton::QToolButton;

    // A button whose own hint is 64 pixels wide prefers 90 and may shrink to 64; one that needs
    // 120 asks for 120 in both hints.
    QSize sizeHint() const override { return QToolButton::sizeHint().expandedTo({kRoomyButtonWidth, 0}); }
    QSize minimumSizeHint() const override { return QToolButton::sizeHint(); }
};

QIcon glyphIcon(const QString& glyph)
{
    QPixmap pixmap(64, 64);
    // At a ratio of 2 the 64 pixels span 32 logical units, hence the 32 by 32 rectangle below, and
    // the glyph stays sharp on dense screens. The ratio must be set before the painter is opened.
    pixmap.setDevicePixelRatio(2.0);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    QFont font = QApplication::font();
    font.setPixelSize(23);
    painter.setFont(font);
    painter.setPen(QColor("#e8e8f2"));
    painter.drawText(QRectF(0, 0, 32, 32), Qt::AlignCenter, glyph);
    return QIcon(pixmap);
}

QFrame* makeRibbonGroup(const RibbonGroup& group)
{
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(4);
    auto* frame = new QFrame;
    QLabel* caption = plainLabel(escapeMnemonics(group.caption));
    caption->setObjectName("ribbonCaption");
    caption->setAlignment(Qt::AlignCenter);
    frame->setLayout(column({caption, buttons}, {.spacing = 2, .margins = Margins(6, 0, 6, 0)}));
    for (const RibbonButton& entry : group.buttons) {
        QToolButton* button = makeRibbonButton(frame, entry.glyph, entry.text, entry.tooltip);
        // The connection keeps its own copy of the action, so the group descriptions may go once
        // the ribbon is built. With the frame as context, it ends when the frame is destroyed.
        QObject::connect(button, &QToolButton::clicked, frame, entry.action);
        buttons->addWidget(button);
    }
    return frame;
}

} // namespace

QToolButton* makeRibbonButton(QWidget* parent, const QString& glyph, const QString& text, const QString& tooltip)
{
    auto* button = new RibbonToolButton(parent);
    button->setText(text);
    button->setIcon(glyphIcon(glyph));
    button->setIconSize({32, 32});
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setToolTip(tooltip);
    button->setMinimumHeight(76);
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    button->setObjectName("ribbonBtn");
    button->setAutoRaise(false);
    button->setFocusPolicy(Qt::ClickFocus);
    return button;
}

QFrame* buildRibbon(const std::vector<RibbonGroup>& groups)
{
    auto* ribbon = new QFrame;
    ribbon->setObjectName("ribbon");
    ribbon->setFixedHeight(kRibbonHeight);
    auto* layout = new QHBoxLayout(ribbon);
    // The vertical margins leave 94 of the 110 pixels to a group. A button of 76 and the spacing
    // of 2 leave 16 for the caption.
    layout->setContentsMargins(14, 8, 14, 8);
    layout->setSpacing(4);
    for (size_t i = 0; i < groups.size(); ++i) {
        layout->addWidget(makeRibbonGroup(groups[i]));
        if (i + 1 < groups.size()) {
            auto* separator = new QFrame;
            separator->setObjectName("ribbonSeparator");
            separator->setFrameShape(QFrame::VLine);
            separator->setFrameShadow(QFrame::Plain);
            separator->setFixedWidth(1);
            layout->addWidget(separator);
        }
    }
    layout->addStretch();

    // A window narrower than all the groups scrolls them rather than squeezing the buttons into each other.
    auto* area = new QScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidget(ribbon);
    area->setFixedHeight(kRibbonHeight);
    QScrollBar* bar = area->horizontalScrollBar();
    // A visible bar takes its height from the viewport and would cut into the buttons, so the area
    // grows by that height while there is something to scroll and shrinks back when the range
    // returns to 0.
    QObject::connect(bar, &QScrollBar::rangeChanged, area, [area, bar](int, int maximum) {
        area->setFixedHeight(kRibbonHeight + (maximum > 0 ? bar->sizeHint().height() : 0));
    });
    return area;
}

} // namespace sorvane::designer
