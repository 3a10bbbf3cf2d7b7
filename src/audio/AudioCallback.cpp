/*
 * Mixes the registered inputs into the blocks that PortAudio asks for and passes the finished mix
 * to an optional tap. The GUI thread changes the input table and the tap, while the device's
 * thread copies the table at the start of each block and works from that copy. Two counters
 * replace locks: an odd table counter makes the block repeat its copy, and an odd block counter
 * tells the GUI thread to wait before it releases anything the block may still use.
 */
#include "audio/AudioCallback.h"

#include "core/Logger.h"
#include "core/RealtimeScheduling.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>
#include <utility>

namespace sorvane {
namespace {

/// Keeps a sequence counter odd for as long as it lives.
class BusyScope {
public:
    // A counter at 4 goes to 5 here and to 6 in the destructor. Two scopes on one counter must not
    // overlap, since the second would make it even while work goes on.
    explicit BusyScope(std::atomic<uint32_t>& sequence) : m_sequence(sequence) { ++m_sequence; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;
    ~BusyScope() { ++m_sequence; }

private:
    std::atomic<uint32_t>& m_sequence;
};

bool isBusy(uint32_t sequence)
{
    // Parity survives the overflow of the counter: 4294967295 is odd and is followed by 0.
    return sequence % 2 != 0;
}

bool succeeded(PaError result, const char* call)
{
    if (result != paNoError)
        Logger::get()->error("{} failed: {}", call, Pa_GetErrorText(result));
    return result == paNoError;
}

/// A last sample without a partner goes to both sides.
StereoPeak accumulate(std::span<const float> samples, float gain, std::span<float> mix, StereoPeak peak)
{
    // With a gain of 0.5, the samples 0.2, 0.4, 0.6 add 0.1 and 0.2 to the first frame and 0.3 to
    // both sides of the second. The mix must therefore have room for a whole last frame.
    for (size_t i = 0; i < samples.size(); i += kStereo) {
        const float left = samples[i] * gain;
        const float right = i + 1 < samples.size() ? samples[i + 1] * gain : left;
        mix[i] += left;
        mix[i + 1] += right;
        peak.include(left, right);
    }
    return peak;
}

void clampToFullScale(std::span<float> mix)
{
    // NaN is tested first because std::clamp would let it through: each comparison with it is
    // false.
    for (float& sample : mix)
        sample = std::isnan(sample) ? 0.0f : std::clamp(sample, -1.0f, 1.0f);
}

} // namespace

AudioCallback::~AudioCallback()
{
    // The device's thread works on this object, so the stream has to end before the members go.
    stop();
}

bool AudioCallback::start(int sampleRate, int framesPerBuffer)
{
    // A running stream keeps its rate and block size; the new arguments are ignored.
    if (m_stream)
        return true;
    m_sampleRate = sampleRate;
    m_framesPerBuffer = framesPerBuffer;

    if (!succeeded(Pa_Initialize(), "Pa_Initialize"))
        return false;

    PaStream* stream = nullptr;
    // A new stream brings a new thread that needs its own scheduling. Reset before the start,
    // because process() may run before Pa_StartStream() returns.
    m_scheduled = false;
    if (!succeeded(Pa_OpenDefaultStream(&stream, 0, kStereo, paFloat32, sampleRate, framesPerBuffer, process, this),
                   "Pa_OpenDefaultStream")) {
        // Each successful Pa_Initialize() needs one Pa_Terminate(), so the failures from here on
        // undo it and the one above does not.
        Pa_Terminate();
        return false;
    }
    if (!succeeded(Pa_StartStream(stream), "Pa_StartStream")) {
        Pa_CloseStream(stream);
        Pa_Terminate();
        return false;
    }

    // Set only after every step has succeeded, so a pointer that is not null means a stream that
    // stop() must close.
    m_stream = stream;
    Logger::get()->info("PortAudio stream started ({}Hz, {} frames/buffer)", sampleRate, framesPerBuffer);
    return true;
}

void AudioCallback::stop()
{
    if (!m_stream)
        return;
    if (isStreamActive())
        Pa_StopStream(m_stream);
    Pa_CloseStream(m_stream);
    m_stream = nullptr;
    Pa_Terminate();
    Logger::get()->info("PortAudio stream shut down");
}

bool AudioCallback::isStreamActive() const
{
    // PortAudio answers 1 for active, 0 for inactive and a negative number for an error, which
    // counts as inactive here.
    return m_stream && Pa_IsStreamActive(m_stream) == 1;
}

void AudioCallback::SourceSlot::assign(SourceId newId, std::shared_ptr<ISource> newOwner, float newGain, bool newMute)
{
    id = newId;
    owner = std::move(newOwner);
    source = owner.get();
    gain = newGain;
    mute = newMute;
    // The meter is not carried over, so an input never shows the peak of the one that had the slot
    // before.
    peak.store({});
}

void AudioCallback::registerSource(SourceId id, std::shared_ptr<ISource> source)
{
    if (indexOf(id))
        return;
    if (m_count == m_table.size()) {
        Logger::get()->error("AudioCallback: MAX_SOURCES ({}) reached, cannot register source {}", MAX_SOURCES, id);
        return;
    }
    // A block that copies the table meanwhile sees the counter change and starts its copy again,
    // so it never uses a half-filled slot.
    const BusyScope changing(m_tableSequence);
    m_table[m_count].assign(id, std::move(source), 1.0f, false);
    ++m_count;
}

void AudioCallback::unregisterSource(SourceId id)
{
    const std::optional<size_t> index = indexOf(id);
    if (!index)
        return;

    // The last slot fills the gap to keep the table dense: removing 5 from 5, 7, 9 leaves 9, 7. If
    // the removed input is itself the last, the slot is assigned to itself and then falls outside
    // the count.
    SourceSlot& hole = m_table[*index];
    SourceSlot& last = m_table[m_count - 1];
    // Keeps the input alive until this method returns, which is after the wait, as a block may
    // still be reading from its raw pointer.
    const std::shared_ptr<ISource> removed = std::move(hole.owner);
    {
        // This scope must close before the wait. A block that is copying the table spins until the
        // counter is even, and waiting for that block with the counter odd would never end.
        const BusyScope changing(m_tableSequence);
        hole.assign(last.id, std::move(last.owner), last.gain, last.mute);
        --m_count;
    }
    waitForBlockInProgress();
    // That block may have metered the removed input into the slot that its neighbour now has.
    hole.peak.store({});
}

void AudioCallback::setSourceGain(SourceId id, float gain)
{
    // One atomic word cannot be seen half changed, so the table counter is not needed. A block
    // uses the value that its copy picked up.
    if (const auto index = indexOf(id))
        m_table[*index].gain = gain;
}

void AudioCallback::setSourceMute(SourceId id, bool mute)
{
    if (const auto index = indexOf(id))
        m_table[*index].mute = mute;
}

float AudioCallback::sourceGain(SourceId id) const
{
    const auto index = indexOf(id);
    return index ? m_table[*index].gain.load() : 0.0f;
}

float AudioCallback::peakLeft(SourceId id) const
{
    const auto index = indexOf(id);
    return index ? m_table[*index].peak.left.load() : 0.0f;
}

float AudioCallback::peakRight(SourceId id) const
{
    const auto index = indexOf(id);
    return index ? m_table[*index].peak.right.load() : 0.0f;
}

void AudioCallback::setOutputTap(OutputTapFn function, void* userData)
{
    // Two words cannot change at once, and the old function must never get the new data.
    clearOutputTap();
    // The data goes first because mixBlock() takes a function that is not null as the sign that
    // the data is ready.
    m_tapUserData = userData;
    m_tapFunction = function;
}

void AudioCallback::clearOutputTap()
{
    if (!m_tapFunction.exchange(nullptr))
        return;
    // A block may have read the function just before the exchange and still need its data. The tap
    // must not call this itself, since its own block could then never finish.
    waitForBlockInProgress();
    m_tapUserData = nullptr;
}

std::optional<size_t> AudioCallback::indexOf(SourceId id) const
{
    // The index holds only until the next unregisterSource(), which may move another input into
    // the slot.
    for (size_t i = 0, count = m_count; i < count; ++i) {
        if (m_table[i].id == id)
            return i;
    }
    return std::nullopt;
}

void AudioCallback::waitForBlockInProgress() const
{
    // Polled, because being woken would cost the device's thread a system call.
    const uint32_t block = m_blockSequence;
    // Waits for one block at most: seen at 7, both 8 and 9 end the loop, since a later block
    // starts after the change and sees it. Without a block in progress the counter is even and
    // there is no wait.
    while (isBusy(block) && m_blockSequence == block)
        std::this_thread::sleep_for(std::chrono::microseconds(20));
}

int AudioCallback::process(const void*, void* output, unsigned long frameCount, const PaStreamCallbackTimeInfo*,
                           PaStreamCallbackFlags, void* userData)
{
    const std::span mix(static_cast<float*>(output), frameCount * kStereo);
    // The inputs are added to what the buffer holds, so it has to start from silence.
    std::ranges::fill(mix, 0.0f);
    if (auto* self = static_cast<AudioCallback*>(userData)) {
        // PortAudio calls back from a thread of its own, one per stream.
        if (!std::exchange(self->m_scheduled, true))
            scheduleSoundAheadOfTheTick();
        self->mixBlock(mix);
    }
    return paContinue;
}

size_t AudioCallback::takeSnapshot(std::array<Input, MAX_SOURCES>& inputs) const
{
    while (true) {
        // Read before and after the copy: if it was 6 and is 8 now, the table changed in between
        // and the copy is thrown away.
        const uint32_t sequence = m_tableSequence;
        if (isBusy(sequence))
            continue;
        const size_t count = m_count;
        for (size_t i = 0; i < count; ++i)
            inputs[i] = {m_table[i].source, m_table[i].gain, m_table[i].mute};
        if (m_tableSequence == sequence)
            return count;
    }
}

void AudioCallback::mixBlock(std::span<float> mix)
{
    // Must come before the copy is taken and last until the tap has returned. Otherwise the GUI
    // thread could release an input or the tap's data while they are in use.
    const BusyScope mixing(m_blockSequence);
    std::array<Input, MAX_SOURCES> inputs;
    const size_t count = takeSnapshot(inputs);

    StereoPeak master;
    for (size_t i = 0; i < count; ++i) {
        if (const std::optional<StereoPeak> peak = mixInput(inputs[i], mix)) {
            m_table[i].peak.store(*peak);
            master.include(peak->left, peak->right);
        }
    }
    m_masterPeak.store(master);
    // Comes after the meters, which may thus show more than 1.0, and before the tap, so that
    // stream and device get the same samples.
    clampToFullScale(mix);

    // Read once into a local, because the GUI thread may clear it between the test and the call.
    if (const OutputTapFn tap = m_tapFunction)
        tap(mix.data(), int(mix.size()), m_tapUserData);
}

/// Returns nothing when the input played nothing, which leaves its meter as it was.
std::optional<StereoPeak> AudioCallback::mixInput(const Input& input, std::span<float> mix)
{
    if (!input.source)
        return std::nullopt;

    // An input that is not heard is read all the same, or its sound would pile up and come late.
    const bool playing = input.source->state() == SourceState::Active && !input.source->isPaused();
    StereoPeak peak;
    size_t done = 0;
    while (done < mix.size()) {
        // A block larger than the scratch buffer is read in parts: 10000 floats are read as 8192
        // and then 1808.
        const size_t wanted = std::min(mix.size() - done, m_scratch.size());
        // The count is limited to what was asked for, so a source that reports more cannot lead
        // the mix past the scratch buffer.
        const size_t got = std::min(input.source->readAudio(m_scratch.data(), wanted), wanted);
        if (playing && !input.mute)
            peak = accumulate({m_scratch.data(), got}, input.gain, mix.subspan(done), peak);
        done += got;
        if (got < wanted)
            break;
    }
    // A muted input that plays returns a peak without any samples in it, which resets its meter. A
    // paused or inactive one returns nothing.
    return playing && done > 0 ? std::optional(peak) : std::nullopt;
}

} // namespace sorvane
