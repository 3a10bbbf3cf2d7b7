/*
 * Builds one input's audio controls and ties them to the engine. The controls first take the
 * channel's stored settings and are connected only afterwards, so opening the page sends nothing;
 * from then on a change goes from the control straight to the engine, and volume and pan also
 * update their labels. Without an engine the page shows a message instead and its control pointers
 * stay null.
 */
#include "ui/properties/AudioPage.h"

#include "audio/AudioEngine.h"
#include "core/Decibels.h"
#include "widgets/Controls.h"
#include "widgets/Layout.h"

#include <QCheckBox>
#include <QSignalBlocker>
#include <QSpinBox>

#include <cmath>

namespace sorvane {
namespace {

constexpr int kMaxDelayFrames = 48000;
constexpr int kPanDeadBand = 5;

// The cast drops the fraction: position 50 is a gain of 0.5, about -6.02 dB, and reads "-6 dB".
QString volumeText(int position)
{
    return QString("%1 dB").arg(int(AudioPage::volumeDb(position)));
}

} // namespace

AudioPage::AudioPage(const InputContext& context) : m_context(context)
{
    QVBoxLayout* layout = column({page::richLabel("<b>Paramètres Audio</b>")}, {.margins = 20});
    layout->setAlignment(Qt::AlignTop);
    if (context.audioEngine)
        layout->addLayout(buildControls());
    else
        layout->addWidget(plainLabel("Audio engine not available"));
    layout->addStretch();
    setLayout(layout);
}

float AudioPage::volumeDb(int position)
{
    return gainToDb(float(position) / 100.0f);
}

QString AudioPage::panText(int position)
{
    // Both limits belong to the centre: 5 reads "C" and 6 reads "R6". Only the text has this band;
    // the engine still gets 0.05 for position 5.
    if (position < -kPanDeadBand)
        return QString("L%1").arg(-position);
    if (position > kPanDeadBand)
        return QString("R%1").arg(position);
    return "C";
}

QLayout* AudioPage::buildControls()
{
    m_volume = slider(0, 100, 100);
    m_volumeLabel = plainLabel("0 dB");
    m_pan = slider(-100, 100, 0);
    m_panLabel = plainLabel("C");
    m_mute = new QCheckBox("Mute");
    m_solo = new QCheckBox("Solo");
    m_delay = spinBox({.min = 0, .max = kMaxDelayFrames, .suffix = " échantillons"});
    // Must come before the connections below, or each setValue() that changes a control would send
    // the channel's own settings back to the engine, with volume and pan rounded to slider steps.
    showChannel();

    AudioEngine* audio = m_context.audioEngine;
    const SourceId id = m_context.inputId;
    connect(m_volume, &QSlider::valueChanged, this, [this, audio, id](int v) {
        audio->setVolumeDb(id, volumeDb(v));
        m_volumeLabel->setText(volumeText(v));
    });
    connect(m_pan, &QSlider::valueChanged, this, [this, audio, id](int p) {
        audio->setPan(id, float(p) / 100.0f);
        m_panLabel->setText(panText(p));
    });
    connect(m_mute, &QCheckBox::toggled, this, [audio, id](bool on) { audio->setMute(id, on); });
    connect(m_solo, &QCheckBox::toggled, this, [audio, id](bool on) { audio->setSolo(id, on); });
    connect(m_delay, &QSpinBox::valueChanged, this, [audio, id](int frames) { audio->setDelay(id, frames); });

    return form({{"Volume", row({grow(m_volume), m_volumeLabel})},
                 {"Pan", row({grow(m_pan), m_panLabel})},
                 {" ", m_mute},
                 {" ", m_solo},
                 {"Retard", m_delay}},
                {.spacing = 10});
}

// Opening at full level and unmuted would let the first nudge send a quiet input to nearly full level.
void AudioPage::showChannel()
{
    // An input without a channel keeps the starting values given in buildControls().
    const auto* channel = m_context.audioEngine->preMixer().findChannel(m_context.inputId);
    if (!channel)
        return;
    // The slider ends at a gain of 1, so a channel at about +6 dB gives 200, is clamped to 100 and
    // reads "0 dB". The channel itself keeps its level until the slider moves.
    const int volume = int(std::lround(std::clamp(dbToGain(channel->volumeDb) * 100.0f, 0.0f, 100.0f)));
    m_volume->setValue(volume);
    m_volumeLabel->setText(volumeText(volume));
    const int pan = int(std::lround(std::clamp(channel->pan.load(), -1.0f, 1.0f) * 100.0f));
    m_pan->setValue(pan);
    m_panLabel->setText(panText(pan));
    m_mute->setChecked(channel->mute);
    m_solo->setChecked(channel->solo);
    m_delay->setValue(channel->delayFrames());
}

} // namespace sorvane
