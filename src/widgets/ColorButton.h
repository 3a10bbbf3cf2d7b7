#pragma once

#include "widgets/Prompts.h"

#include <QColor>
#include <QPushButton>

namespace sorvane {

/// A swatch that asks for another colour when clicked. GUI thread only.
class ColorButton : public QPushButton {
    Q_OBJECT

public:
    explicit ColorButton(const QColor& color, QString promptTitle = {}, prompt::Alpha alpha = prompt::Alpha::Editable,
                         QWidget* parent = nullptr);

    QColor color() const { return m_color; }

    /// Does not emit colorPicked().
    void setColor(const QColor& color);

signals:
    void colorPicked(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void pick();

    QColor m_color;
    QString m_promptTitle;
    prompt::Alpha m_alpha;
};

} // namespace sorvane
