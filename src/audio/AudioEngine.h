#pragma once

#include "audio/AudioCallback.h"
#include "audio/AudioLevels.h"
#include "audio/AudioPreMixer.h"
#include "sources/SourceId.h"

#include <optional>

namespace sorvane {

class SourceRegistry;

/// The program's sound: which inputs are mixed, their settings, and their levels. GUI thread only.
///
/// Volume and mute reach what is heard and streamed. Pan, solo, bus routing and delay are kept in the pre-mixer, which
/// is not in the signal path. Inputs and settings do not depend on the engine running, and unknown ids are ignored.
class AudioEngine {
public:
    explicit AudioEngine(SourceRegistry* registry) : m_registry(registry) {}
    ~AudioEngine();

    bool start(int sampleRate, int framesPerBuffer);
    void stop();
    bool isRunning() const { return m_running; }

    void addSource(SourceId id);
    void removeSource(SourceId id);

    /// Returns the linear gain; only minus infinity gives 0. A volume without a finite gain is refused: it changes
    /// nothing and returns nothing, so that every caller can say so.
    std::optional<float> setVolumeDb(SourceId id, float volumeDb);

    /// From -1 (left) to 1 (right).
    void setPan(SourceId id, float pan);
    void setMute(SourceId id, bool mute);
    void setSolo(SourceId id, bool solo);
    void setBusMask(SourceId id, int mask);
    void setDelay(SourceId id, int frames);

    AudioLevels levels() const;

    /// Where the settings are read back: `preMixer().findChannel(id)`.
    AudioPreMixer& preMixer() { return m_preMixer; }
    const AudioPreMixer& preMixer() const { return m_preMixer; }

    /// For single peaks and for the streaming tap.
    AudioCallback& callback() { return m_callback; }
    const AudioCallback& callback() const { return m_callback; }

private:
    AudioPreMixer m_preMixer;
    AudioCallback m_callback;
    SourceRegistry* m_registry;
    bool m_running = false;
};

} // namespace sorvane
