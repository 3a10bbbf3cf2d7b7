#pragma once

#include "core/Time.h"
#include "core/WorkQueue.h"
#include "output/recording/RecordingFile.h"
#include "sources/SourceId.h"

#include <atomic>
#include <map>
#include <memory>
#include <variant>
#include <vector>

namespace sorvane {

/// One running recording: the queue, the thread that encodes it, and the files that it fills.
/// One thread at a time.
class Recorder {
public:
    /// Half a second of 1080p at 60 frames a second: enough to ride out a busy moment. An encoder that stays behind
    /// costs this much memory and no more, and loses frames.
    static constexpr size_t kQueueBytes = 30 * kFullHdPictureBytes;

    struct Picture {
        FramePtr frame;
        TimePoint captured;
        uint64_t number = 0;
        SourceId source = kNoSource; ///< None: the program.
    };

    Recorder(const RecordingConfig& config, std::vector<AudioTrackConfig> audioTracks);

    bool start(TimePoint now);

    /// Encodes what is still queued, then finishes every file.
    void stop(TimePoint now);

    void push(Picture picture);
    void push(AudioBlock block);
    void addChapterMarker(ChapterMarker marker) { m_markers.push_back(std::move(marker)); }

    const RecordingConfig& config() const { return m_config; }
    uint64_t lastFrameNumber() const { return m_lastFrameNumber; }

private:
    using Job = std::variant<Picture, AudioBlock>;

    void enqueue(Job job, size_t bytes);
    void run(const Picture& picture);
    void run(const AudioBlock& block) { m_program.write(block); }
    std::unique_ptr<RecordingFile> makeISORecorder(SourceId source, int width, int height) const;

    const RecordingConfig m_config;
    RecordingFile m_program;
    std::map<SourceId, std::unique_ptr<RecordingFile>> m_inputs;
    std::vector<ChapterMarker> m_markers;
    std::atomic<uint64_t> m_lastFrameNumber = 0;
    int64_t m_droppedFrames = 0;
    WorkQueue<Job> m_queue;
};

} // namespace sorvane
