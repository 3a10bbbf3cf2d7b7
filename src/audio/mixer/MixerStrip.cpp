/*
 * Builds one mixer card from rows of small controls and ties them to the audio engine. The
 * constructor only creates widgets and leaves their pointers in m_controls; connectTo then stores
 * the engine, and for a channel first shows the engine's values and then connects the controls
 * that write back to it. Values travel the other way through showSettings, which blocks signals,
 * and showLevels, which feeds meters, text and dot. A master card has no pan slider and a channel
 * card has no dot, so those pointers stay null and code shared by both kinds must allow for that.
 */
#include "audio/mixer/MixerStrip.h"

#include "audio/AudioEngine.h"
#include "audio/mixer/FaderScale.h"
#include "audio/mixer/MixerControls.h"
#include "audio/mixer/VuMeterWidget.h"
#include "core/Decibels.h"
#include "widgets/Layout.h"
#include "widgets/Theme.h"

#include <QSignalBlocker>

#include <algorithm>

namespace sorvane {
namespace {

using mixer::centredLabel;
using mixer::key;

constexpr int kMargin = 6;
constexpr int kBorder = 1;
// Counted with the ellipsis: a name of 12 characters stays whole, one of 13 keeps its first 11 and
// gains "…", which makes 12 again.
constexpr int kLongestName = 12;
constexpr int kPanSteps = 100;
// A linear amplitude, equal to -40 dB.
constexpr float kSignalThreshold = 0.01f;

/// What a channel's other rows leave of the panel's height when its scroll bar is shown.
constexpr int kShortestMeter = 70;

QString shortened(const QString& name)
{
    return name.size() > kLongestName ? name.left(kLongestName - 1) + "…" : name;
}

// Takes a linear level, so 0.5 reads "-6.0 dB". A level at or below kSilenceDb gets the infinity
// sign instead of a number.
QString levelText(float level)
{
    const float db = gainToDb(level);
    return db > kSilenceDb ? QString::number(db, 'f', 1) + " dB" : "∞ dB";
}

} // namespace

MixerStrip::MixerStrip(const QString& name, Kind kind, SourceId id, int number, QWidget* parent)
    : QFrame(parent), m_kind(kind), m_id(id)
{
    setObjectName("stripCard");
    // A dynamic property, so that a style sheet can tell the master's card from a channel's.
    setProperty("master", isMaster());
    setFixedWidth(kWidth);

    // With a fixed size, a new text on every tick does not lay the window out again.
    m_controls.dbLabel = centredLabel("level", "0.0 dB");
    // The border counts as well as the margin: 110 - 2 * (6 + 1) leaves 96 pixels.
    m_controls.dbLabel->setFixedSize(kWidth - 2 * (kMargin + kBorder), 16);

    // The label must exist before this call, which puts it in the layout. The widgets made here
    // have no parent until setLayout hands them to the strip.
    QVBoxLayout* rows = column({createHeader(name, number), grow(createMeterRow()), m_controls.dbLabel},
                               {.spacing = 4, .margins = kMargin});
    if (!isMaster())
        rows->addLayout(createPanRow());
    rows->addLayout(createButtonRow());
    rows->addWidget(createEffectButton());
    setLayout(rows);
}

// A channel whose number is below 1 gets neither dot nor badge, and m_controls.badge stays null;
// showChannel tests for that and adds no badge later.
QLayout* MixerStrip::createHeader(const QString& name, int number)
{
    QHBoxLayout* header = row({}, {.spacing = 4});
    if (isMaster()) {
        m_controls.signalDot = centredLabel("signalDot");
        m_controls.signalDot->setFixedSize(10, 10);
        m_controls.signalDot->setProperty("lit", true);
        header->addWidget(m_controls.signalDot);
    } else if (number >= 1) {
        m_controls.badge = centredLabel("badge", QString::number(number));
        m_controls.badge->setFixedSize(20, 16);
        header->addWidget(m_controls.badge);
    }
    m_controls.name = named("stripName", plainLabel(shortened(name)));
    header->addWidget(m_controls.name, 1);
    return header;
}

// Only the left meter keeps its scale. As the scale lies to the right of its bar, it ends up
// between the two bars and serves both.
QLayout* MixerStrip::createMeterRow()
{
    m_controls.leftMeter = named("leftMeter", new VuMeterWidget);
    m_controls.rightMeter = named("rightMeter", new VuMeterWidget);
    m_controls.rightMeter->setShowScale(false);
    // The slider starts at unity, position 100, which fits the "0.0 dB" that the label shows at
    // first. The top, 127, is (127 - 100) / 4.5 = +6 dB.
    m_controls.fader = named("fader", slider(0, fader::kMaximum, fader::kUnity, Qt::Vertical));
    m_controls.leftMeter->setMinimumHeight(kShortestMeter);
    m_controls.rightMeter->setMinimumHeight(kShortestMeter);
    return row({stretch(), m_controls.leftMeter, m_controls.rightMeter, gap(2), m_controls.fader, stretch()},
               {.spacing = 2});
}

QLayout* MixerStrip::createPanRow()
{
    m_controls.pan = named("pan", slider(-kPanSteps, kPanSteps, 0));
    // Ignored drops the slider's own preferred width, so it takes what the two side letters leave
    // and cannot push the row beyond the fixed card.
    m_controls.pan->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    return row({centredLabel("panSide", "L"), grow(m_controls.pan), centredLabel("panSide", "R")}, {.spacing = 3});
}

QLayout* MixerStrip::createButtonRow()
{
    m_controls.mute = key({.name = "mute", .text = "M", .toolTip = "Mute", .width = 26, .checkable = true});
    m_controls.solo = key({.name = "solo", .text = "S", .toolTip = "Solo", .width = 26, .checkable = true});
    m_controls.afv = key({.name = "afv",
                          .text = "AFV",
                          .toolTip = "Audio Follow Video — audio follows the video transition",
                          .width = 36,
                          .checkable = true});
    return row({m_controls.mute, m_controls.solo, m_controls.afv}, {.spacing = 2});
}

QWidget* MixerStrip::createEffectButton()
{
    if (isMaster()) {
        return key({.name = "limiter",
                    .text = "LIMITER",
                    .toolTip = "Master programme limiter — prevents clipping on output",
                    .height = 20,
                    .checkable = true});
    }
    QPushButton* effects =
        key({.name = "effects",
             .text = "FX",
             .toolTip = "Chaîne d'effets VST de la voie : ajoutez un compresseur, un EQ ou un de-esser"});
    // The id is read from the strip at the moment of the click, not copied when the button is
    // made.
    connect(effects, &QPushButton::clicked, this, [this] { emit effectRequested(m_id); });
    return effects;
}

// The handlers keep a reference to the engine, so it must outlive their use. Call this once per
// strip: a second call would add a second set of handlers. m_engine has to be set before
// connectChannel runs, because showSettings reads it.
void MixerStrip::connectTo(AudioEngine& engine)
{
    m_engine = &engine;
    if (!isMaster())
        return connectChannel(engine);
    connect(m_controls.fader, &QSlider::valueChanged, this,
            [&engine](int position) { engine.preMixer().programBus().volumeDb = fader::toDb(position); });
}

// AFV is reset by hand because showSettings does not touch it.
void MixerStrip::showChannel(const QString& name, int number)
{
    m_controls.name->setText(shortened(name));
    if (m_controls.badge)
        m_controls.badge->setText(QString::number(number));
    m_controls.afv->setChecked(false);
    showSettings();
}

// Without an engine, or when the engine does not know the id, the controls fall back to mute and
// solo off, unity gain and centred pan. The pan slider is used unchecked, so this is for channel
// strips only.
void MixerStrip::showSettings()
{
    const AudioPreMixer::Channel* channel = m_engine ? m_engine->preMixer().findChannel(m_id) : nullptr;
    // Silently: a volume between two fader positions must not be rounded by being shown.
    const QSignalBlocker blockers[] = {QSignalBlocker(m_controls.mute), QSignalBlocker(m_controls.solo),
                                       QSignalBlocker(m_controls.fader), QSignalBlocker(m_controls.pan)};
    m_controls.mute->setChecked(channel && channel->mute);
    m_controls.solo->setChecked(channel && channel->solo);
    m_controls.fader->setValue(channel ? fader::fromDb(channel->volumeDb) : fader::kUnity);
    m_controls.pan->setValue(channel ? qRound(channel->pan * kPanSteps) : 0);
}

void MixerStrip::connectChannel(AudioEngine& engine)
{
    showSettings();
    connect(m_controls.fader, &QSlider::valueChanged, this,
            [this, &engine](int position) { engine.setVolumeDb(m_id, fader::toDb(position)); });
    // The slider's -100 to 100 becomes -1 to 1; showSettings multiplies by the same kPanSteps to
    // get back.
    connect(m_controls.pan, &QSlider::valueChanged, this,
            [this, &engine](int position) { engine.setPan(m_id, float(position) / kPanSteps); });
    connect(m_controls.mute, &QPushButton::toggled, this, [this, &engine](bool on) { engine.setMute(m_id, on); });
    connect(m_controls.solo, &QPushButton::toggled, this, [this, &engine](bool on) { engine.setSolo(m_id, on); });
}

// The meters limit what they are given, the text does not: a level of 2.0 fills the bar and reads
// "6.0 dB".
void MixerStrip::showLevels(float left, float right)
{
    const float louder = std::max(left, right);
    m_controls.leftMeter->setLevel(left);
    m_controls.rightMeter->setLevel(right);
    m_controls.dbLabel->setText(levelText(isMaster() ? left : louder));
    if (m_controls.signalDot)
        theme::setStyleState(m_controls.signalDot, "lit", louder > kSignalThreshold);
}

} // namespace sorvane
