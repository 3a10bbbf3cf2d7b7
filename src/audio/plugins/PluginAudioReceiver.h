#pragma once

namespace sorvane {

/// An editor panel that shows live levels. Called on the GUI thread.
class PluginAudioReceiver {
public:
    virtual ~PluginAudioReceiver() = default;

    /// Linear peaks; 1.0 is full scale.
    virtual void onAudioLevels(float left, float right) = 0;
};

} // namespace sorvane
