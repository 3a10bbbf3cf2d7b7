#pragma once

#include "audio/AudioLevels.h"
#include "audio/mixer/MixerStrip.h"
#include "audio/mixer/VstInsertChainWidget.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <map>
#include <utility>
#include <vector>

class QHBoxLayout;
class QScrollArea;

namespace sorvane {

class AudioEngine;

/// The mixer under the inputs: lip-sync, a strip for each input, the master's inserts and the master strip.
/// The insert lists live only here; they are not saved and no sound passes through them. GUI thread only.
class AudioMixerPanel : public QWidget {
    Q_OBJECT

public:
    using Channels = std::vector<std::pair<SourceId, QString>>;

    explicit AudioMixerPanel(QWidget* parent = nullptr);

    /// Not owned. Only strips made from now on are connected to it, which the master's never is.
    void setEngine(AudioEngine* engine) { m_engine = engine; }

    /// Gives each channel a strip, in order, as new ones would show it.
    void setChannels(const Channels& channels);
    void updateMeters(const AudioLevels& levels);

    /// Asks for the lip-sync delay as a number. The slider stays where it is.
    void editLipSync();

    /// Lets the operator choose an effect for a source id, or for the master when @p channel is negative.
    void addVstToChain(int channel);

    int lipSyncMs() const { return m_lipSyncMs; }
    const QList<InsertSlot>& masterInserts() const { return m_masterInserts; }
    const std::map<SourceId, QList<InsertSlot>>& channelInserts() const { return m_channelInserts; }

private:
    void buildUi();
    QWidget* createLipSyncCard();
    void connectMasterInserts();
    MixerStrip* createStrip(const QString& name, MixerStrip::Kind kind, SourceId id, int number);
    /// Puts the strips into the layout in their order.
    void placeStrips();
    void applyLipSync();

    AudioEngine* m_engine = nullptr;
    int m_lipSyncMs = 0;
    QList<InsertSlot> m_masterInserts;
    std::map<SourceId, QList<InsertSlot>> m_channelInserts;

    QScrollArea* m_stripArea = nullptr;
    QHBoxLayout* m_stripLayout = nullptr;
    std::vector<MixerStrip*> m_strips;
    MixerStrip* m_masterStrip = nullptr;
    VstInsertChainWidget* m_masterInsertCard = nullptr;
};

} // namespace sorvane
