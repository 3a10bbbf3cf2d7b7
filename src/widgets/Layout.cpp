#include "widgets/Layout.h"

#include <QScreen>

#include <algorithm>
#include <memory>

namespace sorvane {
namespace {

/// The least a window manager adds around a window: a title bar, and a thin border at the sides.
constexpr QSize kLeastFrame{8, 30};
/// What a title bar holds beside the title: an icon, three buttons and their margins.
constexpr int kTitleBarFurniture = 4 * 24 + 24;

/// What a window manager adds around @p window: as much as around the framed window that it belongs to, and at least
/// a title bar, since a window not yet shown has no frame to measure.
QSize frameAround(const QWidget& window)
{
    const QWidget* owner = window.parentWidget() ? window.parentWidget()->window() : nullptr;
    if (!owner || !owner->isVisible())
        return kLeastFrame;
    return kLeastFrame.expandedTo(owner->frameGeometry().size() - owner->geometry().size());
}

/// The left or top edge that keeps a span of @p length within [@p low, @p high), or at @p low when it cannot fit.
int within(int edge, int length, int low, int high)
{
    return std::max(low, std::min(edge, high - length));
}

void applyOptions(QLayout* layout, const LayoutOptions& options)
{
    if (options.spacing)
        layout->setSpacing(*options.spacing);
    if (options.margins)
        layout->setContentsMargins(*options.margins);
}

template <typename Box>
Box* box(std::initializer_list<LayoutItem> items, const LayoutOptions& options)
{
    auto* layout = new Box;
    applyOptions(layout, options);
    for (const LayoutItem& item : items) {
        if (item.widget)
            layout->addWidget(item.widget, item.stretch, item.alignment);
        else if (item.layout)
            layout->addLayout(item.layout, item.stretch);
        else if (item.gap > 0)
            layout->addSpacing(item.gap);
        else
            layout->addStretch(item.stretch);
    }
    return layout;
}

} // namespace

LayoutItem stretch(int factor)
{
    return grow({}, factor);
}

LayoutItem gap(int pixels)
{
    LayoutItem item;
    item.gap = pixels;
    return item;
}

LayoutItem grow(LayoutItem item, int factor)
{
    item.stretch = factor;
    return item;
}

LayoutItem aligned(QWidget* widget, Qt::Alignment alignment)
{
    LayoutItem item(widget);
    item.alignment = alignment;
    return item;
}

QHBoxLayout* row(std::initializer_list<LayoutItem> items, const LayoutOptions& options)
{
    return box<QHBoxLayout>(items, options);
}

QVBoxLayout* column(std::initializer_list<LayoutItem> items, const LayoutOptions& options)
{
    return box<QVBoxLayout>(items, options);
}

QFormLayout* form(std::initializer_list<FormRow> rows, const LayoutOptions& options)
{
    auto* layout = new QFormLayout;
    applyOptions(layout, options);
    for (const auto& [label, field] : rows) {
        const auto addRow = [&, &label = label](auto* content) {
            label.isEmpty() ? layout->addRow(content) : layout->addRow(label, content);
        };
        field.widget ? addRow(field.widget) : addRow(field.layout);
    }
    return layout;
}

QWidget* panel(QLayout* layout)
{
    auto* widget = new QWidget;
    widget->setLayout(layout);
    return widget;
}

QGroupBox* group(const QString& title, QLayout* layout)
{
    auto* box = new QGroupBox(title);
    box->setLayout(layout);
    return box;
}

QScrollArea* scrollPage(QWidget* content)
{
    auto* page = new QScrollArea;
    page->setFrameShape(QFrame::NoFrame);
    page->setWidgetResizable(true);
    page->setWidget(content);
    return page;
}

void clearLayout(QLayout* layout)
{
    while (layout->count() > 0) {
        const std::unique_ptr<QLayoutItem> item(layout->takeAt(0));
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        } else if (QLayout* nested = item->layout()) {
            clearLayout(nested);
        }
    }
}

void removeLater(QLayout* layout, QWidget* widget)
{
    layout->removeWidget(widget);
    widget->hide();
    widget->deleteLater();
}

void resizeWithinScreen(QWidget& window, QSize size)
{
    if (const QScreen* screen = window.screen())
        size = size.boundedTo(screen->availableGeometry().size() - frameAround(window));
    window.resize(size);
}

void makeRoomForTitle(QWidget& window)
{
    QFont bold = window.font();
    bold.setBold(true);
    const int width = QFontMetrics(bold).horizontalAdvance(window.windowTitle()) + kTitleBarFurniture;
    const QSize fitted = window.sizeHint();
    window.resize(std::max(fitted.width(), width), fitted.height());
}

void centreOver(QWidget& window, const QWidget& owner)
{
    const QWidget& over = *owner.window();
    QRect place(QPoint(), window.size() + frameAround(window));
    place.moveCenter(over.frameGeometry().center());
    if (const QScreen* screen = over.screen()) {
        const QRect room = screen->availableGeometry();
        place.moveTo(within(place.left(), place.width(), room.left(), room.left() + room.width()),
                     within(place.top(), place.height(), room.top(), room.top() + room.height()));
    }
    window.move(place.topLeft());
}

} // namespace sorvane
