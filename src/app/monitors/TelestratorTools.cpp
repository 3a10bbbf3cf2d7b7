/*
 * Connects a small window of controls to the drawing layer it is given. Tool, colour, width and
 * clearing go straight to the layer, and showing or closing the window switches drawing on or off.
 */
#include "app/monitors/TelestratorTools.h"

#include "app/monitors/ExclusiveButtons.h"
#include "app/monitors/TelestratorWidget.h"
#include "widgets/ColorButton.h"
#include "widgets/Controls.h"
#include "widgets/Layout.h"
#include "widgets/SliderRow.h"

namespace sorvane {

TelestratorTools::TelestratorTools(TelestratorWidget& layer, QWidget* parent)
    : QWidget(parent, Qt::Tool), m_layer(layer)
{
    setWindowTitle("Telestrator");

    // The index is cast to Tool, so the labels must keep the order of that enum.
    QLayout* tools = exclusiveButtons({"Pen", "Marker", "Arrow", "Rect", "Ellipse", "Eraser"}, this,
                                      [this](int tool) { m_layer.setTool(TelestratorWidget::Tool(tool)); });

    // Colour and width start from the layer's present values, so the controls agree with it from
    // the outset.
    auto* color = new ColorButton(layer.penColor(), "Pen Color", prompt::Alpha::Opaque);
    color->setText("Color");
    connect(color, &ColorButton::colorPicked, &layer, &TelestratorWidget::setPenColor);

    auto* width = new SliderRow({.min = 1, .max = 20, .value = layer.penWidth(), .valueWidth = 20});
    connect(width, &SliderRow::valueChanged, &layer, &TelestratorWidget::setPenWidth);

    QPushButton* clear = button("Clear", &layer, &TelestratorWidget::clear);
    setLayout(column({tools, row({color, grow(width), clear}, {.spacing = 10})}, {.spacing = 8, .margins = 8}));
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void TelestratorTools::showEvent(QShowEvent*)
{
    m_layer.setDrawingEnabled(true);
}

void TelestratorTools::closeEvent(QCloseEvent*)
{
    // A plain hide() sends no close event and so leaves drawing on.
    m_layer.setDrawingEnabled(false);
}

} // namespace sorvane
