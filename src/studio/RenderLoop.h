#pragma once

#include "core/Time.h"
#include "engine/Texture.h"

#include <QObject>
#include <QSize>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>

namespace sorvane {

class Engine;
class ProgramFeed;

/// The rate and the time are averages over the last half second or so.
struct RenderStatistics {
    QSize outputSize;
    double framesPerSecond = 0.0;
    double renderTimeMs = 0.0;
    size_t gpuMemoryBytes = 0;
};

/// What one tick of the show does, and the signals through which everything else takes part in it. They are emitted
/// in the order of their declaration. GUI thread only.
///
/// No tick starts until the last one has returned, so a handler must not open a modal dialog: queue that.
class RenderLoop : public QObject {
    Q_OBJECT

public:
    RenderLoop(Engine& engine, ProgramFeed& feed);

    /// Does nothing unless the engine runs.
    void tick();

    /// The number of the latest tick; the first is 1.
    uint64_t tickCount() const { return m_tickCount; }

    /// Calls @p action at the end of every @p period ticks, for as long as @p context lives.
    template <typename Action>
    void every(uint64_t period, const QObject* context, Action action)
    {
        connect(this, &RenderLoop::ticked, context, [period, action = std::move(action)](uint64_t tick) {
            if (tick % period == 0)
                action();
        });
    }

signals:
    /// Emitted only when the picture differs from the last one. The texture is good until the next such signal, and
    /// the revision names what it shows: preview and program have the same one when they look alike. An invalid
    /// texture announces the end of the engine.
    void previewChanged(const sorvane::Texture& texture, uint64_t revision);
    void programChanged(const sorvane::Texture& texture, uint64_t revision);

    /// Both pictures are drawn; the program feed is served next.
    void composited();
    void ticked(uint64_t tick);
    void statisticsUpdated(const sorvane::RenderStatistics& statistics);

private:
    using Picture = std::pair<Texture, uint64_t>; ///< With its revision.

    void announceChangedPictures();
    void measure(TimePoint tickStart);

    Engine& m_engine;
    ProgramFeed& m_feed;
    uint64_t m_tickCount = 0;
    Picture m_preview;
    Picture m_program;
    std::optional<TimePoint> m_measuringSince;
    double m_busyMs = 0.0;
};

} // namespace sorvane
