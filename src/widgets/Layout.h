#pragma once

#include <QBoxLayout>
#include <QFormLayout>
#include <QGroupBox>
#include <QMargins>
#include <QScrollArea>
#include <QSize>
#include <QString>

#include <initializer_list>
#include <optional>

/// Layouts written in the shape of the window:
///
///     setLayout(column({
///         form({{"Nom :", m_name}, {"Couleur :", m_color}}),
///         row({stretch(), cancel, ok}, {.spacing = 8}),
///     }));
namespace sorvane {

/// One entry of a row or column: a widget, a nested layout or empty space.
struct LayoutItem {
    LayoutItem() = default;
    LayoutItem(QWidget* widget) : widget(widget) {}
    LayoutItem(QLayout* layout) : layout(layout) {}

    QWidget* widget = nullptr;
    QLayout* layout = nullptr;
    int stretch = 0;
    int gap = 0;
    Qt::Alignment alignment;
};

/// Left, top, right and bottom, or one number for all four.
struct Margins : QMargins {
    Margins(int all) : QMargins(all, all, all, all) {}
    Margins(int left, int top, int right, int bottom) : QMargins(left, top, right, bottom) {}
};

/// What is left out keeps the style's default.
struct LayoutOptions {
    std::optional<int> spacing;
    std::optional<Margins> margins;
};

struct FormRow {
    QString label; ///< Empty: the field spans both columns.
    LayoutItem field;
};

LayoutItem stretch(int factor = 1);
LayoutItem gap(int pixels);
LayoutItem grow(LayoutItem item, int factor = 1);
LayoutItem aligned(QWidget* widget, Qt::Alignment alignment);

QHBoxLayout* row(std::initializer_list<LayoutItem> items, const LayoutOptions& options = {});
QVBoxLayout* column(std::initializer_list<LayoutItem> items, const LayoutOptions& options = {});
QFormLayout* form(std::initializer_list<FormRow> rows, const LayoutOptions& options = {});

/// A plain widget around @p layout, for where a widget is needed.
QWidget* panel(QLayout* layout);
QGroupBox* group(const QString& title, QLayout* layout);

/// A frameless page that scrolls when @p content does not fit.
QScrollArea* scrollPage(QWidget* content);

/// Sizes the top-level @p window to @p size, or smaller where its screen has less room, so that no edge of a large
/// window, nor its title bar, opens out of reach on a small screen.
void resizeWithinScreen(QWidget& window, QSize size);

/// Sizes the top-level @p window to its contents, and wider where needed for a window manager's title bar to show its
/// whole title beside the icon and buttons it puts there.
void makeRoomForTitle(QWidget& window);

/// Places the top-level @p window, frame included, in the middle of the window of @p owner, and within its screen.
void centreOver(QWidget& window, const QWidget& owner);

/// Empties @p layout. Its widgets are hidden now and deleted later, so one of their own slots may call this.
void clearLayout(QLayout* layout);
/// Takes @p widget out of @p layout in the same way.
void removeLater(QLayout* layout, QWidget* widget);

} // namespace sorvane
