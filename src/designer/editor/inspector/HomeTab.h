#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QLineEdit;
class QSpinBox;

namespace sorvane::designer {

class DesignerObject;
struct InspectorContext;

/// The inspector's first tab: text and font, and the buttons that align, dock and reorder the object.
/// GUI thread only.
class HomeTab : public QWidget {
    Q_OBJECT

public:
    /// @p moveLayer takes the step through the siblings; the extremes send the layer to the back or the front.
    HomeTab(InspectorContext& context, const std::function<void(int)>& moveLayer, QWidget* parent = nullptr);

    void refresh(const DesignerObject& object);
    void reset();
    /// The text and the text style, as the commit writes them.
    void writeTo(DesignerObject& object) const;

    QLineEdit* textField() const { return m_text; }

    /// @p mode: 0 start, 1 centre, 2 end.
    void alignSelected(bool vertical, int mode);
    /// @p edge: 0 left, 1 top, 2 right, 3 bottom.
    void dockSelected(int edge);

private:
    void applyGeometryCommand(const QRectF& before, const QRectF& after, bool resize);

    InspectorContext& m_context;
    QLineEdit* m_text;
    QFontComboBox* m_font;
    QSpinBox* m_size;
    QCheckBox* m_bold;
    QCheckBox* m_italic;
    QCheckBox* m_underline;
    QCheckBox* m_strike;
    QComboBox* m_align;
    QCheckBox* m_autoWidth;
    QCheckBox* m_autoHeight;
};

} // namespace sorvane::designer
