#pragma once

#include "core/Time.h"
#include "engine/LayerTransform.h"
#include "sources/AVFrameBundle.h"
#include "sources/SourceId.h"

#include <algorithm>
#include <cmath>

namespace sorvane {

/// An input drawn over both program and preview, which fades when it comes and goes. GUI thread only.
class OverlayChannel {
public:
    static constexpr double kFadeMs = 300.0;

    SourceId sourceId = kNoSource;
    LayerTransform transform;
    FramePtr lastFrame; ///< What a cleared channel fades out with.

    bool isVisible() const { return m_visible; }

    /// Starts a fade from wherever the last one has got to.
    void setVisible(bool visible, TimePoint now)
    {
        m_startOpacity = fadeOpacity(now);
        m_targetOpacity = visible ? 1.0f : 0.0f;
        m_fadeStart = now;
        m_visible = visible;
    }

    float fadeOpacity(TimePoint now) const
    {
        const double done = std::clamp(millisecondsBetween(m_fadeStart, now) / kFadeMs, 0.0, 1.0);
        return std::lerp(m_startOpacity, m_targetOpacity, float(done));
    }

private:
    bool m_visible = true;
    float m_startOpacity = 0.0f;
    float m_targetOpacity = 0.0f;
    TimePoint m_fadeStart;
};

} // namespace sorvane
