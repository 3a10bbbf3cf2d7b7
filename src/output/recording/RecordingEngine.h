#pragma once

#include "core/Time.h"
#include "output/recording/RecordingConfig.h"
#include "output/recording/RecordingFile.h"
#include "sources/AVFrameBundle.h"
#include "sources/SourceId.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sorvane {

class Recorder;

/// The two recorders of the program picture. The main one can split its file into parts and also carries per-input
/// files, sound tracks and chapters; the second writes one plain file. Each encodes on a thread of its own, and a push
/// only queues a reference, stamped with the time of the call. A stop returns at once: the recorder's thread encodes
/// what is queued and closes the files, which takes seconds after a slow encoder fell behind. GUI thread only.
class RecordingEngine {
public:
    using TakeCount = sorvane::TakeCount;

    explicit RecordingEngine(TimeSource now = steadyNow);

    /// Waits until every take is whole.
    ~RecordingEngine();

    /// False while it records already, or when the encoder or the file does not open. Creates no folder.
    bool startRecording(const RecordingConfig& config, std::vector<AudioTrackConfig> audioTracks = {});

    void stopRecording();
    bool isRecording() const { return m_main != nullptr; }

    /// Of the running main take, or else of the last one: its frame slots against the clock, those without a picture
    /// in its file, and its failure. Once the take is whole, the count is its file's.
    TakeCount mainTake() const;

    /// True while a stopped take is still being written: its file is whole once this is false.
    bool isFinishing() const;

    /// Waits until every stopped take is whole, as quitting must.
    void finishStoppedTakes();
    void pushVideoFrame(FramePtr frame, uint64_t frameNumber);

    /// Of the last frame that the main recorder took from its queue; 0 while it is idle.
    uint64_t lastFrameNumber() const;

    /// A frame for the input's own file. Later frames are scaled to the size of its first.
    void pushSourceVideoFrame(SourceId source, FramePtr frame, uint64_t frameNumber);

    /// Interleaved samples for one of the tracks that startRecording() was given.
    void pushAudio(int key, const float* samples, int framesPerChannel, int channels, int sampleRate);
    void addChapterMarker(std::string title);

    bool startSecondRecording(const RecordingConfig& config);
    void stopSecondRecording();
    bool isSecondRecording() const { return m_second != nullptr; }
    void pushSecondVideoFrame(FramePtr frame, uint64_t frameNumber);

private:
    bool start(std::shared_ptr<Recorder>& slot, const RecordingConfig& config, std::vector<AudioTrackConfig> tracks);
    void stop(std::shared_ptr<Recorder>& slot);
    bool isWritingTo(const std::string& path) const;
    void forgetWholeTakes();

    TimeSource m_now;
    std::shared_ptr<Recorder> m_main;
    std::shared_ptr<Recorder> m_second;
    std::vector<std::shared_ptr<Recorder>> m_finishing;
    std::shared_ptr<const Recorder> m_lastMainTake;
};

} // namespace sorvane
