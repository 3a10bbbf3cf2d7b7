#pragma once

#include "titles/TitleElement.h"

#include <QGroupBox>

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QLineEdit;
class QSpinBox;

namespace sorvane {

class ColorButton;
class SliderRow;

/// The controls for the look of one title element. GUI thread only.
class TitlePropertiesPanel : public QGroupBox {
    Q_OBJECT

public:
    explicit TitlePropertiesPanel(QWidget* parent = nullptr);

    /// Fills the controls without emitting propertyChanged().
    void loadElementProperties(const TitleElement& element);

    /// Writes the controls into @p element. Its kind, rectangle, picture and id stay.
    void applyProperties(TitleElement& element) const;

signals:
    void propertyChanged();

private:
    QLayout* buildLayout();
    void connectSignals();

    /// Kept apart from the font list, which can only name installed fonts and would turn "Arial" into its substitute.
    QString m_fontFamily;

    QLineEdit* m_text;
    QFontComboBox* m_font;
    QSpinBox* m_fontSize;
    QCheckBox* m_bold;
    QCheckBox* m_italic;
    QComboBox* m_alignment;
    ColorButton* m_textColor;
    ColorButton* m_fillColor;
    ColorButton* m_borderColor;
    QSpinBox* m_borderWidth;
    SliderRow* m_opacity;
};

} // namespace sorvane
