#pragma once

#include "output/replay/InstantReplay.h"
#include "sources/AVFrameBundle.h"
#include "sources/FramePool.h"

#include <QObject>

#include <cstdint>
#include <optional>

namespace sorvane {

class IRenderBackend;
struct Texture;

/// Reads the program picture back from the graphics processor on every tick, and hands it to the streams, recorders,
/// replay and scopes. GUI thread only.
class ProgramFeed : public QObject {
    Q_OBJECT

public:
    /// Needs the back end's context current. @p revision is the compositor's count of changes to the texture.
    void capture(IRenderBackend& backend, const Texture& program, uint64_t revision, uint64_t tick);

    /// Empty before the first tick.
    FramePtr latestFrame() const { return m_frame; }

signals:
    /// The picture is the tick's own, or one tick old where the back end reads back one call late. Its `sequence` is
    /// the tick's number and its `ptsUs` the steady clock's time.
    /// A consumer may keep the frame in place of a copy; an unchanged picture comes with the same pixel buffer.
    /// Consumers are served in the order in which they connected, and must never wait.
    void frameReady(const sorvane::FramePtr& frame);

private:
    std::shared_ptr<AVFrameBundle> readBack(IRenderBackend& backend, const Texture& program, uint64_t revision);

    /// The replay keeps the newest pictures, fewer of them while the picture rests. What it gives back is kept for when
    /// the picture moves again: a fresh buffer, first touched here, costs the tick half its time in page faults. While
    /// the replay fills, the pool's own thread touches the next buffers first.
    FramePool m_pool{InstantReplay::kMaxFramesPerAngle, 2};
    FramePtr m_frame;
    std::optional<uint64_t> m_queuedRevision;
    std::optional<uint64_t> m_deliveredRevision;
};

} // namespace sorvane
