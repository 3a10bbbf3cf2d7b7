/*
 * Builds the mixer panel and keeps its strips in step with the channel list it is given.
 * setChannels() reuses, creates and drops strips, places them and sends the lip-sync delay again;
 * updateMeters() matches levels to strips by source id. The slider and the dialog both end in
 * m_lipSyncMs and applyLipSync(). Requests for effects end in addVstToChain(), which writes to the
 * master's list or to one kept by source id. While the engine is null, new strips stay unconnected
 * and no delay is sent.
 */
#include "audio/mixer/AudioMixerPanel.h"

#include "audio/AudioEngine.h"
#include "audio/mixer/MixerControls.h"
#include "audio/plugins/VstPluginEditorDialog.h"
#include "audio/plugins/VstSelectorDialog.h"
#include "widgets/Layout.h"
#include "widgets/Theme.h"

#include <QInputDialog>

#include <algorithm>

namespace sorvane {
namespace {

using mixer::centredLabel;

constexpr int kPanelHeight = 220;
constexpr int kSpacing = 3;
constexpr int kFramesPerMillisecond = 48;

/// Far above that of the gaps, which therefore only open once the strips and the insert card have their full width.
constexpr int kContentStretch = 200;

QWidget* withWidth(int width, QWidget* widget)
{
    widget->setFixedWidth(width);
    return widget;
}

QWidget* titleColumn()
{
    return withWidth(54, panel(column({centredLabel("mixerGlyph", "♪"), centredLabel("mixerTitle", "MIXEUR"),
                                       centredLabel("mixerSubtitle", "AUDIO"), stretch()},
                                      {.spacing = 2, .margins = 0})));
}

} // namespace

AudioMixerPanel::AudioMixerPanel(QWidget* parent) : QWidget(parent)
{
    // Must come first: connectMasterInserts() uses m_masterInsertCard, which is created here.
    buildUi();
    connectMasterInserts();
}

void AudioMixerPanel::buildUi()
{
    setObjectName("mixerRoot");
    // A QWidget subclass paints no style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(theme::styleSheet("audio-mixer"));
    setFixedHeight(kPanelHeight);

    m_stripLayout = row({}, {.spacing = kSpacing, .margins = 0});
    m_stripArea = named("stripArea", scrollPage(named("stripRow", panel(m_stripLayout))));
    m_stripArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_stripArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_masterInsertCard = new VstInsertChainWidget("INSERTS MASTER");
    // Made during construction, while m_engine is still null, so createStrip() connects it to
    // nothing.
    m_masterStrip = createStrip("MASTER", MixerStrip::Kind::Master, kNoSource, 0);

    setLayout(row(
        {
            titleColumn(),
            createLipSyncCard(),
            withWidth(1, named("separator", new QFrame)),
            grow(m_stripArea, kContentStretch),
            stretch(),
            grow(m_masterInsertCard, kContentStretch),
            stretch(),
            withWidth(2, named("masterSeparator", new QFrame)),
            m_masterStrip,
        },
        {.spacing = kSpacing, .margins = Margins(8, 6, 8, 6)}));
    setChannels({});
}

QWidget* AudioMixerPanel::createLipSyncCard()
{
    QLabel* value = centredLabel("syncValue", "0 ms");
    QSlider* delay = named("lipSync", slider(0, 1000, 0));
    connect(delay, &QSlider::valueChanged, this, [this, value](int milliseconds) {
        m_lipSyncMs = milliseconds;
        value->setText(QString::number(milliseconds) + " ms");
        applyLipSync();
    });

    auto* card = named("syncCard", new QFrame);
    card->setLayout(column({centredLabel("syncTitle", "LIP-SYNC"), value, delay,
                            centredLabel("syncHint", "Glisser pour caler"), stretch()},
                           {.spacing = 6, .margins = 8}));
    return withWidth(120, card);
}

void AudioMixerPanel::connectMasterInserts()
{
    // Checks an index from the card against the list as it is at that moment; one outside it is
    // ignored.
    const auto exists = [this](int index) { return index >= 0 && index < m_masterInserts.size(); };
    VstInsertChainWidget* card = m_masterInsertCard;
    // The card receives the list's address, and the handlers below change m_masterInserts itself.
    // After an append or a removal, setPlugins() is called on the card.
    card->attachPlugins(&m_masterInserts);

    connect(card, &VstInsertChainWidget::addRequested, this, [this] { addVstToChain(kMasterChannel); });
    connect(card, &VstInsertChainWidget::bypassToggled, this, [this, exists](int index, bool bypassed) {
        if (exists(index))
            m_masterInserts[index].bypassed = bypassed;
    });
    connect(card, &VstInsertChainWidget::removeRequested, this, [this, exists](int index) {
        if (!exists(index))
            return;
        m_masterInserts.removeAt(index);
        m_masterInsertCard->setPlugins();
    });
    connect(card, &VstInsertChainWidget::editRequested, this, [this, exists](int index) {
        if (exists(index))
            VstPluginEditorDialog(m_masterInserts[index].pluginId, m_engine, kMasterChannel, this).exec();
    });
}

MixerStrip* AudioMixerPanel::createStrip(const QString& name, MixerStrip::Kind kind, SourceId id, int number)
{
    auto* strip = new MixerStrip(name, kind, id, number);
    if (m_engine)
        strip->connectTo(*m_engine);
    // Queued: a remote command may replace the strips while the selector is open, and with them the button clicked.
    connect(
        strip, &MixerStrip::effectRequested, this, [this](SourceId channel) { addVstToChain(int(channel)); },
        Qt::QueuedConnection);
    return strip;
}

void AudioMixerPanel::setChannels(const Channels& channels)
{
    // A strip is a dozen styled widgets, and building every one anew held up the render tick whenever an input came
    // or went; when many left at once, the strips built for those still there filled the memory. A channel keeps its
    // strip, shown again as a new one would show it, and only the strips of channels that went are deleted.
    std::map<SourceId, MixerStrip*> previous;
    for (MixerStrip* strip : m_strips) {
        // createStrip() connects a strip once, when it is made, so one that has a different engine
        // is replaced, not reused.
        if (strip->engine() == m_engine)
            previous.emplace(strip->sourceId(), strip);
        else
            removeLater(m_stripLayout, strip);
    }

    m_strips.clear();
    for (size_t index = 0; index < channels.size(); ++index) {
        const auto& [id, name] = channels[index];
        const int number = int(index) + 1;
        MixerStrip* strip = nullptr;
        // Taking the strip out of the map means that, after the loop, the map holds the strips
        // whose channels are gone.
        if (auto kept = previous.extract(id)) {
            strip = kept.mapped();
            strip->showChannel(name, number);
        } else {
            strip = createStrip(name, MixerStrip::Kind::Channel, id, number);
        }
        m_strips.push_back(strip);
    }
    for (const auto& [id, strip] : previous)
        removeLater(m_stripLayout, strip);
    placeStrips();
    // Three strips have two gaps: 3 * (kWidth + 3) - 3. For none the sum is -3, hence the lower
    // bound of 0. The cap keeps kContentStretch from widening the area past its strips.
    m_stripArea->setMaximumWidth(std::max(int(m_strips.size()) * (MixerStrip::kWidth + kSpacing) - kSpacing, 0));
    applyLipSync();
}

// Moves a strip only when its index holds another widget or none. From A, B, C to C, A, B just C
// moves: once it is at 0, A and B already match. Going upwards, the places before the index are
// settled and stay so.
void AudioMixerPanel::placeStrips()
{
    for (int index = 0; index < int(m_strips.size()); ++index) {
        const QLayoutItem* item = m_stripLayout->itemAt(index);
        if (item && item->widget() == m_strips[size_t(index)])
            continue;
        m_stripLayout->removeWidget(m_strips[size_t(index)]);
        m_stripLayout->insertWidget(index, m_strips[size_t(index)]);
    }
}

void AudioMixerPanel::updateMeters(const AudioLevels& levels)
{
    m_masterStrip->showLevels(levels.masterPeakLeft, levels.masterPeakRight);
    for (MixerStrip* strip : m_strips) {
        const auto found = std::ranges::find(levels.channels, strip->sourceId(), &ChannelLevel::sourceId);
        // A strip that has no entry in the levels gets a default one, so its meter does not stay
        // at the last peaks.
        const ChannelLevel level = found == levels.channels.end() ? ChannelLevel() : *found;
        strip->showLevels(level.peakLeft, level.peakRight);
    }
}

// A lip-sync of 40 ms becomes 40 * 48 = 1920 frames for each strip's source. Without an engine the
// value waits in m_lipSyncMs for the next call that finds one.
void AudioMixerPanel::applyLipSync()
{
    if (!m_engine)
        return;
    for (const MixerStrip* strip : m_strips)
        m_engine->setDelay(strip->sourceId(), m_lipSyncMs * kFramesPerMillisecond);
}

void AudioMixerPanel::editLipSync()
{
    bool accepted = false;
    const int milliseconds = QInputDialog::getInt(this, "Lip-sync — décalage audio",
                                                  "Décalage audio en millisecondes.\n"
                                                  "Une valeur positive retarde le son : utile quand la voix arrive "
                                                  "avant l'image.\nLatence vidéo GPU typique : 30-50 ms.",
                                                  m_lipSyncMs, 0, 500, 5, &accepted);
    // Cancelling leaves the delay as it was. An accepted number holds until the slider next moves
    // and overwrites it.
    if (!accepted)
        return;
    m_lipSyncMs = milliseconds;
    applyLipSync();
}

void AudioMixerPanel::addVstToChain(int channel)
{
    VstSelectorDialog selector(this);
    if (selector.exec() != QDialog::Accepted || selector.selectedPluginId().isEmpty())
        return;

    // exec() has run an event loop, so the strip that asked may be gone by now; the channel number
    // was passed by value and still holds.
    const InsertSlot slot{selector.selectedPluginId()};
    if (channel < 0) {
        m_masterInserts.append(slot);
        m_masterInsertCard->setPlugins();
    } else {
        // The first effect for an id creates its list. setChannels() does not remove lists, so an
        // id that leaves and returns still has its effects.
        m_channelInserts[SourceId(channel)].append(slot);
    }
}

} // namespace sorvane
