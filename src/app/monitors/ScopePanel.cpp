/*
 * Puts a row of mode buttons above one scope and hands it the frames that arrive while the panel
 * is visible.
 */
#include "app/monitors/ScopePanel.h"

#include "app/monitors/ExclusiveButtons.h"
#include "app/monitors/WaveformWidget.h"
#include "widgets/Layout.h"

namespace sorvane {

ScopePanel::ScopePanel(QWidget* parent) : QWidget(parent), m_scope(new WaveformWidget)
{
    // The button's index is cast straight to ScopeMode, so the labels must stay in the order of
    // its values.
    QLayout* modes = exclusiveButtons({"Waveform", "Vectorscope", "Parade"}, this,
                                      [this](int mode) { m_scope->setMode(ScopeMode(mode)); });
    setLayout(column({row({modes, stretch()}), grow(m_scope)}, {.spacing = 4, .margins = 4}));
}

void ScopePanel::showFrame(const AVFrameBundle& frame)
{
    if (isVisible())
        m_scope->analyzeFrame(frame.data.get(), frame.width, frame.height, frame.bytesPerRow());
}

} // namespace sorvane
