#include "sources/media/MediaPlayer.h"

#include "sources/QueueBudgets.h"
#include "sources/UploadOffers.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace sorvane {
namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(8);
constexpr int64_t kSoundLeadUs = 500'000;

/// Time enough to open the next file unseen. Waiting pictures are what a playing clip costs in memory.
constexpr int64_t kPictureLeadUs = 150'000;
constexpr const QueueBudget& kWaiting = queueBudget(PictureQueueKind::ClipPictures);

/// A picture larger than full HD goes to the graphics processor this long before it is due, off the tick, which
/// would otherwise copy it there itself: about one picture ahead, with room for a poll and the upload. The first
/// pictures of a clip are left to the tick, which draws them while the clip starts.
constexpr int64_t kUploadLeadUs = 40'000;
constexpr uint64_t kPicturesBeforeUploadsAhead = 30;

} // namespace

MediaPlayer::MediaPlayer(Continuation continuation, TimeSource now)
    : m_continuation(std::move(continuation)), m_timeline(std::move(now))
{
}

void MediaPlayer::play(std::unique_ptr<MediaClip> clip)
{
    stop();
    m_clip = std::move(clip);
    if (!m_clip)
        return;
    const int64_t startUs = m_timeline.timeUs();
    beginRun(startUs);
    feedPicture(startUs);
    feedSound(startUs);
    m_timeline.setRunning(true);
    m_thread = std::jthread([this](const std::stop_token& stop) { decodeThreadFunc(stop); });
}

void MediaPlayer::stop()
{
    m_thread = {};
    m_timeline.reset(m_soundtrack.restart());
    m_clip.reset();
    m_paused = false;
}

void MediaPlayer::setPaused(bool paused)
{
    if (!m_thread.joinable())
        return;
    m_paused = paused;
    m_timeline.setRunning(!paused);
}

void MediaPlayer::decodeThreadFunc(const std::stop_token& stop)
{
    std::mutex mutex;
    std::condition_variable_any stopped;
    std::unique_lock lock(mutex);
    while (!stop.stop_requested() && !m_clip->isStill()) {
        const int64_t nowUs = m_timeline.timeUs();
        m_timeline.nudge(m_soundtrack.synchronise(nowUs));
        feedSound(nowUs);
        offerNextPicture(nowUs);
        if (!feedPicture(nowUs) && !continueAfterEnd(nowUs))
            stopped.wait_for(lock, stop, kPollInterval, [] { return false; });
    }
}

void MediaPlayer::beginRun(int64_t startUs)
{
    m_runStartUs = m_runEndUs = startUs;
    m_runHasSound = false;
    m_timeline.addRun(
        {.startUs = startUs, .durationUs = m_clip->durationUs(), .size = m_clip->size(), .fps = m_clip->fps()});
    if (!m_clip->hasPictures())
        m_timeline.addPicture({});
}

void MediaPlayer::feedSound(int64_t nowUs)
{
    while (const DecodedAudioFrame* sound = m_clip->peekSound()) {
        const int64_t dueUs = m_runStartUs + sound->ptsUs;
        if (dueUs > nowUs + kSoundLeadUs)
            return;
        m_soundtrack.place(*sound, dueUs, !m_runHasSound);
        m_runHasSound = true;
        m_runEndUs = std::max(m_runEndUs, m_soundtrack.endUs());
        m_clip->dropSound();
    }
}

bool MediaPlayer::feedPicture(int64_t nowUs)
{
    if (!m_timeline.needsPicture(nowUs + kPictureLeadUs, kWaiting.entries, kWaiting.bytes))
        return false;
    const auto picture = m_clip->takePicture(nowUs - m_runStartUs);
    if (!picture)
        return false;
    m_timeline.addPicture(*picture);
    m_runEndUs = std::max(m_runEndUs, m_runStartUs + picture->ptsUs + picture->durationUs);
    return true;
}

void MediaPlayer::offerNextPicture(int64_t nowUs)
{
    if (m_timeline.picturesShown() < kPicturesBeforeUploadsAhead)
        return;
    FramePtr next = m_timeline.nextPicture(nowUs + kUploadLeadUs);
    if (!next || next->pictureBytes() <= kFullHdPictureBytes || m_offered.held().matches(*next))
        return;
    m_offered = AwaitedPicture(*next);
    offerForUpload(std::move(next));
}

bool MediaPlayer::continueAfterEnd(int64_t nowUs)
{
    const bool isDue = m_clip->isFinished() && !m_clip->isStill() && m_runEndUs <= nowUs + kPictureLeadUs;
    if (!isDue || !m_continuation(m_clip))
        return false;
    // Picture and sound start each run together, so neither can drift from the other.
    beginRun(std::max(m_runEndUs, m_timeline.timeUs()));
    return true;
}

} // namespace sorvane
