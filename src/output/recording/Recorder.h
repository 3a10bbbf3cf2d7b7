#pragma once

#include "core/Time.h"
#include "core/WorkQueue.h"
#include "output/recording/RecordingFile.h"
#include "sources/QueueBudgets.h"
#include "sources/SourceId.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <variant>
#include <vector>

namespace sorvane {

/// One running recording: the queue, the thread that encodes it, and the files that it fills. The owner's thread
/// pushes and finishes; the recorder's own thread encodes and closes the files.
class Recorder {
public:
    /// Half a second of 1080p at 60 frames a second: enough to ride out a busy moment. An encoder that stays behind
    /// costs this much memory and no more, and loses frames.
    static constexpr size_t kQueueBytes = queueBudget(PictureQueueKind::Recording).bytes;

    struct Picture {
        FramePtr frame;
        TimePoint captured;
        uint64_t number = 0;
        SourceId source = kNoSource; ///< None: the program.
    };

    Recorder(const RecordingConfig& config, std::vector<AudioTrackConfig> audioTracks);

    /// @p pathInUse: a take of ours still writes the file there, which is set aside even when it is empty.
    bool start(TimePoint now, bool pathInUse = false);

    /// Takes nothing more. The recorder's thread encodes what is still queued, then finishes every file, and
    /// isWhole() turns true. Returns at once.
    void finish(TimePoint now);
    bool isWhole() const { return m_whole; }

    /// Waits until the files are whole.
    void waitUntilWhole() { m_queue.finish(); }

    void push(Picture picture);
    void push(AudioBlock block);
    void addChapterMarker(ChapterMarker marker) { m_markers.push_back(std::move(marker)); }

    const RecordingConfig& config() const { return m_config; }
    uint64_t lastFrameNumber() const { return m_lastFrameNumber; }

    /// The take against the clock until @p now, or its end: the pictures still queued count as kept until they are
    /// lost, and once the files are whole the count is the files'. Owner's thread.
    TakeCount count(TimePoint now) const;

private:
    struct Ending {
        TimePoint time;
    };
    using Job = std::variant<Picture, AudioBlock, Ending>;

    void enqueue(Job job, size_t bytes);
    void run(const Picture& picture);
    void run(const AudioBlock& block) { m_program.write(block); }
    void run(const Ending& ending);
    void publish(const TakeCount& count);
    std::unique_ptr<RecordingFile> makeISORecorder(SourceId source, int width, int height) const;

    const RecordingConfig m_config;
    RecordingFile m_program;
    std::map<SourceId, std::unique_ptr<RecordingFile>> m_inputs;
    std::vector<ChapterMarker> m_markers;
    std::atomic<uint64_t> m_lastFrameNumber = 0;
    std::atomic<bool> m_whole = false;

    // Written by the recorder's thread, read by the owner's.
    std::atomic<int64_t> m_kept = 0; ///< With the picture in the thread's hands.
    mutable std::mutex m_countMutex;
    TakeCount m_published;

    // The owner's.
    std::optional<TimePoint> m_firstPicture;
    int64_t m_nextSlot = 0;
    int64_t m_landing = 0;      ///< The pictures that will have a slot in the file, unless writing it fails.
    bool m_landingKnown = true; ///< Until the queue drops one: which one it was decides where the next ones land.
    std::optional<TimePoint> m_end;
    bool m_behind = false;
    WorkQueue<Job> m_queue;
};

} // namespace sorvane
