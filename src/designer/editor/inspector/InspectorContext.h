#pragma once

#include <QColor>
#include <QString>

#include <functional>

class QGroupBox;
class QLayout;
class QPushButton;
class QWidget;

namespace sorvane::designer {

class DesignerObject;
class DesignerState;
class DesignerTemplate;

/// What the inspector's tabs share: the document, the flag raised while the panel fills its own widgets, and the
/// panel's write-back. GUI thread only.
struct InspectorContext {
    DesignerState* state = nullptr;
    QWidget* panel = nullptr;
    bool updating = false;
    std::function<void()> commit;  ///< Writes the home, format and styles fields into the selected object.
    std::function<void()> refresh; ///< Fills every tab from the selected object again.

    /// Null without a selection.
    DesignerObject* selectedObject() const;
    DesignerTemplate* document() const;

    /// Whether a commit may run now.
    bool canEdit() const { return !updating && selectedObject(); }

    /// Marks the document modified and announces the object's change.
    void objectChanged(const DesignerObject& object) const;
};

/// Raises the updating flag for its lifetime, and restores the former value.
class UpdatingScope {
public:
    explicit UpdatingScope(InspectorContext& context) : m_context(context), m_was(context.updating)
    {
        context.updating = true;
    }
    ~UpdatingScope() { m_context.updating = m_was; }
    UpdatingScope(const UpdatingScope&) = delete;
    UpdatingScope& operator=(const UpdatingScope&) = delete;

private:
    InspectorContext& m_context;
    bool m_was;
};

namespace inspector {

/// A titled box of the inspector; its rows go into @p layout.
QGroupBox* makeGroupBox(const QString& title, QLayout* layout);

/// A swatch button that shows the colour and its #aarrggbb code.
QPushButton* colorButton(int height);
void setColorButton(QPushButton* button, const QColor& color);

/// Asks for a colour; @p color is replaced and the button repainted unless the operator cancels.
void pickColor(QWidget* parent, QPushButton* button, QColor& color);

/// The item of @p combo whose data is @p value, or the first one.
void selectData(class QComboBox* combo, const QVariant& value);

} // namespace inspector
} // namespace sorvane::designer
