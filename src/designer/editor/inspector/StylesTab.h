#pragma once

#include <QColor>
#include <QWidget>

class QListWidget;
class QPushButton;
class QSpinBox;

namespace sorvane::designer {

class DesignerObject;
struct InspectorContext;

/// The inspector's third tab: colours, border and corners, and the style presets. GUI thread only.
class StylesTab : public QWidget {
    Q_OBJECT

public:
    explicit StylesTab(InspectorContext& context, QWidget* parent = nullptr);

    void refresh(const DesignerObject& object);
    void reset();
    void writeTo(DesignerObject& object) const;

    void rebuildPresetList();
    void applySelectedPreset();
    void savePresetFromSelection();
    void deleteSelectedPreset();

    /// "Mon style N", with the first N from the number of presets on that is not taken yet.
    static QString freePresetName();

private:
    InspectorContext& m_context;
    QPushButton* m_textButton;
    QPushButton* m_fillButton;
    QPushButton* m_borderButton;
    QSpinBox* m_borderWidth;
    QSpinBox* m_cornerRadius;
    QListWidget* m_presets;
    QColor m_textColor;
    QColor m_fillColor;
    QColor m_borderColor;
};

} // namespace sorvane::designer
