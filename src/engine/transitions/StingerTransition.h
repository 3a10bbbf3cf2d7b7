#pragma once

#include "engine/transitions/Transition.h"

#include <QString>

#include <memory>

namespace sorvane {

class StingerClip;

struct StingerConfig {
    QString path;
    float swapPoint = 0.5f; ///< The fraction of the clip at which the picture beneath it changes.
};

/// Plays a clip with alpha over the picture and cuts beneath it. It lasts as long as the clip; @p durationMs counts
/// only when the clip cannot be read, and the cut then happens uncovered. GUI thread only.
class StingerTransition : public Transition {
public:
    StingerTransition(int durationMs, const StingerConfig& config);
    ~StingerTransition() override;

    void advance(TimePoint now) override;
    void render(const Texture& from, const Texture& to, const Texture& target, IRenderBackend& backend) override;
    FramePtr cover() const override { return m_cover; }

private:
    enum class Phase { Opening, Playing, Uncovered };

    void awaitClip(TimePoint now);

    StingerConfig m_config;
    std::unique_ptr<StingerClip> m_clip;
    Phase m_phase = Phase::Opening;
    FramePtr m_cover;
};

} // namespace sorvane
