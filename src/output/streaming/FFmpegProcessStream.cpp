/*
 * Keeps a live stream fed at a steady rate, whatever the pace of the program's pictures and sound.
 * A pushed frame replaces the one in a single slot; the pacer queues the slot's content on every
 * tick, and the queue's worker converts it and writes it to the child. Sound goes through the
 * aligner, which is steered by the time since the first queued picture, less the pictures dropped.
 * Stopping runs in a fixed order: the feeding threads end, the inputs close, and only then does
 * the reader thread reap the child.
 */
#include "output/streaming/FFmpegProcessStream.h"

#include "core/Logger.h"
#include "core/Painting.h"
#include "output/streaming/ChannelPicture.h"
#include "output/streaming/FFmpegCommand.h"
#include "sources/QueueBudgets.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <system_error>
#include <utility>

#include <poll.h>

namespace sorvane {
namespace {

using namespace std::chrono_literals;

constexpr size_t kQueuedFrames = queueBudget(PictureQueueKind::StreamingChannelPipe).entries;
constexpr size_t kQueueBytes = queueBudget(PictureQueueKind::StreamingChannelPipe).bytes;
constexpr auto kSoundInterval = 2ms;
constexpr size_t kShortestLine = 5;
constexpr size_t kLongestLine = 64 * 1024;
constexpr int kLongestError = 256;

/// Gives up after a moment, so that the caller can look whether it should stop.
bool waitUntilReady(int descriptor, short event)
{
    constexpr int kTimeoutMs = 20;
    pollfd request{.fd = descriptor, .events = event};
    return poll(&request, 1, kTimeoutMs) > 0;
}

// Reads errno, so it must directly follow the call whose result it judges.
bool isTransient(ssize_t result)
{
    return result < 0 && (errno == EAGAIN || errno == EINTR);
}

// "bitrate= 2500.7kbits/s" gives 2500. "bitrate=N/A" gives nothing, as does a line without the
// label.
std::optional<int> bitrateIn(std::string_view line)
{
    constexpr std::string_view kLabel = "bitrate=";
    const size_t label = line.find(kLabel);
    const size_t number = label == line.npos ? label : line.find_first_not_of(" \t", label + kLabel.size());
    double value = 0;
    if (number == line.npos || std::from_chars(&line[number], line.data() + line.size(), value).ec != std::errc())
        return std::nullopt;
    // Converting a double that does not fit an int is undefined; the comparison also turns away
    // infinity and NaN.
    return std::abs(value) < INT_MAX ? std::optional(int(value)) : std::nullopt;
}

} // namespace

FFmpegProcessStream::FFmpegProcessStream(int channel) : m_channel(channel), m_stdinWriter(kQueueBytes, kQueuedFrames) {}

FFmpegProcessStream::~FFmpegProcessStream()
{
    // stop() leaves the reader running, and it still uses the members, so it has to be joined
    // before they are destroyed. It is not joinable when no start succeeded.
    stop();
    if (m_stderrReader.joinable())
        m_stderrReader.join();
}

bool FFmpegProcessStream::start(const ProcessStreamConfig& config)
{
    // An active channel keeps its old configuration; the new one is ignored.
    if (m_active)
        return true;
    m_config = config;
    m_state = ProcessStreamState::Connecting;
    setLastError({});
    if (!launchProcess()) {
        m_state = ProcessStreamState::Error;
        return false;
    }

    // These flags must be set before the threads start: the reader runs only while m_active is
    // true, and sets m_finished itself at its end.
    m_stop.reset();
    m_active = true;
    m_finished = false;
    m_startTime = steadyNow();
    startStdinWriter();
    m_pacer = std::thread(&FFmpegProcessStream::videoPacerLoop, this);
    m_audioWriter = std::thread(&FFmpegProcessStream::audioWriterLoop, this);
    m_stderrReader = std::thread(&FFmpegProcessStream::stderrReaderLoop, this);
    Logger::get()->info("FFmpegProcessStream ch{}: started (pid={})", m_channel, m_process.pid());
    return true;
}

void FFmpegProcessStream::stop()
{
    // The exchange lets just one call through, since joining the threads a second time would
    // throw.
    if (!m_active.exchange(false))
        return;
    m_stop.raise();
    // The pacer is the only one to push pictures, so once it has ended nothing more enters the
    // queue that is aborted next.
    m_pacer.join();
    m_stdinWriter.abort();
    m_audioWriter.join();
    // Only now that nobody writes to them: a closed descriptor's number is soon another file's.
    m_process.closeInputs();
    // Lets the reader go on to reap(), which works on the same members as closeInputs(); the
    // signal keeps the two calls from overlapping.
    m_inputsClosed.raise();
}

void FFmpegProcessStream::pushVideoFrame(FramePtr frame)
{
    // The converter copies four bytes for each pixel, so a frame 1920 wide needs rows of at least
    // 7680 bytes.
    if (!m_active || !frame || !frame->hasPicture() || frame->bytesPerRow() / 4 < frame->width)
        return;
    const std::scoped_lock lock(m_frameMutex);
    // The replaced frame ends up in the parameter and is released after the lock.
    m_newestFrame.swap(frame);
    m_frameIsNew = true;
}

void FFmpegProcessStream::pushAudio(const float* samples, int count)
{
    if (m_active && samples && count > 0)
        m_sound.push({samples, size_t(count)});
}

ProcessStreamStatus FFmpegProcessStream::status() const
{
    // The counters are read one by one while other threads change them, so they may stem from
    // slightly different moments.
    ProcessStreamStatus status{
        .state = m_state,
        .fps = m_measuredFps,
        .bitrateKbps = m_bitrateKbps,
        .droppedFrames = m_droppedFrames,
        .duplicatedFrames = m_duplicatedFrames,
        .bytesWritten = m_bytesWritten,
        .uptimeMs = m_active ? int64_t(millisecondsBetween(m_startTime, steadyNow())) : 0,
        .audioBufferPercent = m_sound.fillPercent(),
        .queuedFrames = int(m_stdinWriter.size()),
    };
    const std::scoped_lock lock(m_errorMutex);
    status.lastError = m_lastError;
    return status;
}

bool FFmpegProcessStream::launchProcess()
{
    if (!fitsPixelBudget(m_config.outputWidth, m_config.outputHeight)) {
        Logger::get()->error("FFmpegProcessStream ch{}: unusable output size", m_channel);
        setLastError("unusable output size");
        return false;
    }
    const std::string fifoPath = audioFifoPath(m_channel);
    std::vector<std::string> command = ffmpegArguments(m_config, fifoPath);
    command.insert(command.begin(), resolveFfmpegPath(m_config.ffmpegPath));
    // The destination can carry secrets, so the command is masked before it is logged.
    Logger::get()->info("FFmpegProcessStream: launching: {} ", m_config.mask(fmt::to_string(fmt::join(command, " "))));

    const std::optional<std::string> failure = m_process.launch(command, fifoPath);
    if (failure)
        setLastError(*failure);
    return !failure;
}

void FFmpegProcessStream::startStdinWriter()
{
    ChannelPicture picture({m_config.outputWidth, m_config.outputHeight});
    // The converter moves into the callback because it keeps its pixels between calls, hence also
    // the mutable.
    m_stdinWriter.start([this, picture = std::move(picture)](const FramePtr& frame) mutable {
        if (!writeAll(picture.convert(*frame))) {
            // Ends the pacer and the sound writer as well. m_active stays true, so the reader goes
            // on until stop() or the end of the messages.
            m_stop.raise();
            return false;
        }
        if (m_state.exchange(ProcessStreamState::Live) != ProcessStreamState::Live)
            Logger::get()->info("FFmpegProcessStream ch{}: LIVE", m_channel);
        return true;
    });
}

void FFmpegProcessStream::videoPacerLoop()
{
    const std::chrono::nanoseconds period = 1'000'000'000ns / std::max(m_config.fps, 1);
    TimePoint windowStart = steadyNow();
    int ticks = 0;
    // The schedule is absolute: after a delay the missed ticks run back to back, and the stream keeps its length.
    for (TimePoint deadline = windowStart + period; m_stop.sleepUntil(deadline); deadline += period) {
        std::unique_lock lock(m_frameMutex);
        // A copy, so that the slot still holds the picture for the next tick if no newer one
        // arrives.
        FramePtr frame = m_newestFrame;
        if (!std::exchange(m_frameIsNew, false))
            ++m_duplicatedFrames;
        lock.unlock();

        ++ticks;
        if (const TimePoint now = steadyNow(); now - windowStart >= 1s) {
            m_measuredFps = std::exchange(ticks, 0);
            windowStart = now;
        }
        if (frame) {
            // Starts at the latest possible time, so the first tick with a picture sets it and
            // later ones leave it alone.
            m_firstFrameTime = std::min(m_firstFrameTime.load(), deadline);
            // Read before the call, because the move may empty the pointer before the other
            // argument is evaluated.
            const size_t bytes = frame->pictureBytes();
            m_droppedFrames += m_stdinWriter.push(std::move(frame), bytes);
        }
    }
}

/// How many floats of sound belong with the pictures that ffmpeg gets up to @p now; nothing before the first.
std::optional<int64_t> FFmpegProcessStream::picturePosition(TimePoint now) const
{
    const TimePoint first = m_firstFrameTime;
    if (now < first)
        return std::nullopt;
    // Dropped pictures shorten the stream, and the sound must shrink with them: 10 s with 15 drops
    // at 30 fps is 9.5 s, or 912000 floats at 48000 Hz in stereo. Multiplying by the channels last
    // keeps the position on a whole sample for all channels.
    const double seconds = millisecondsBetween(first, now) / 1000 - double(m_droppedFrames) / std::max(m_config.fps, 1);
    return int64_t(seconds * m_config.sampleRate) * m_config.channels;
}

void FFmpegProcessStream::audioWriterLoop()
{
    // A pipe takes this much as a whole or not at all, so a sample is never torn.
    static_assert(sizeof(SoundAligner::Chunk) <= PIPE_BUF);
    SoundAligner::Chunk chunk;
    bool holdsChunk = false;
    while (m_stop.sleepUntil(steadyNow() + kSoundInterval)) {
        const TimePoint now = steadyNow();
        const std::optional<int64_t> position = picturePosition(now);
        if (!position) {
            // Sound from before the first picture has nothing to go with.
            m_sound.discard();
            continue;
        }
        m_sound.follow(*position, now);
        while (holdsChunk || m_sound.nextChunk(chunk)) {
            // A full pipe keeps the chunk for the next round, ahead of newer sound. After any
            // other error it is given up.
            holdsChunk = isTransient(write(m_process.audioInput(), chunk.data(), sizeof chunk));
            if (holdsChunk)
                break;
        }
    }
}

// A pipe may take just part of a picture, so the rest is offered again. False means that bytes
// were left over, through an error or because m_stop was raised; only an error sets the state and
// the message.
bool FFmpegProcessStream::writeAll(std::span<const std::byte> bytes)
{
    while (!bytes.empty() && !m_stop.isRaised()) {
        const ssize_t written = write(m_process.videoInput(), bytes.data(), bytes.size());
        if (written > 0) {
            bytes = bytes.subspan(size_t(written));
            m_bytesWritten += written;
        } else if (isTransient(written)) {
            waitUntilReady(m_process.videoInput(), POLLOUT);
        } else {
            // Saved first, since the calls below may change errno.
            const int code = errno;
            const std::string reason = std::system_category().message(code);
            if (code == EPIPE || code == ECONNRESET)
                Logger::get()->warn("FFmpegProcessStream: stdin pipe closed by ffmpeg");
            else
                Logger::get()->error("FFmpegProcessStream: write({}) failed: {}", bytes.size(), reason);
            setLastError("pipe write failed: " + reason);
            m_state = ProcessStreamState::Error;
            return false;
        }
    }
    return bytes.empty();
}

void FFmpegProcessStream::stderrReaderLoop()
{
    readMessages();
    // The child may be dead long before stop(); until then its inputs are still in use by the
    // writers and must stay open.
    m_inputsClosed.wait();
    m_process.reap();
    m_state = ProcessStreamState::Idle;
    Logger::get()->info("FFmpegProcessStream ch{}: stopped", m_channel);
    // Set last, so that whoever sees isFinished() also finds the child reaped and the state idle.
    m_finished = true;
}

void FFmpegProcessStream::readMessages()
{
    std::string line;
    std::array<char, 4096> buffer;
    // Outlasts a failed writer, because a dying child's last words say why.
    while (m_active) {
        if (!waitUntilReady(m_process.errorOutput(), POLLIN))
            continue;
        const ssize_t count = read(m_process.errorOutput(), buffer.data(), buffer.size());
        if (isTransient(count))
            continue;
        // The messages have ended; the last line may have come without a line break.
        if (count <= 0)
            return parseStderrLine(line);
        for (const char character : std::span(buffer).first(size_t(count))) {
            // ffmpeg ends its progress lines with a carriage return. A line can span several
            // reads, so it is kept outside the loop; what exceeds kLongestLine is dropped up to
            // the next break.
            if (character == '\r' || character == '\n')
                parseStderrLine(std::exchange(line, {}));
            else if (line.size() < kLongestLine)
                line += character;
        }
    }
}

void FFmpegProcessStream::parseStderrLine(const std::string& line)
{
    if (line.size() < kShortestLine)
        return;
    if (line.find("error") != line.npos || line.find("Error") != line.npos) {
        // Masked before it is shortened: a secret cut in half might no longer be recognised.
        const QByteArray masked = m_config.mask(line).toUtf8();
        Logger::get()->warn("FFmpegProcessStream: ffmpeg stderr: {}", masked);
        setLastError(masked.left(kLongestError).toStdString());
    }
    // A line without a rate leaves the last known one in place.
    if (const std::optional<int> bitrate = bitrateIn(line))
        m_bitrateKbps = *bitrate;
}

void FFmpegProcessStream::setLastError(std::string text)
{
    // The GUI thread, the picture writer and the reader all set this text, while status() copies
    // it.
    const std::scoped_lock lock(m_errorMutex);
    m_lastError = std::move(text);
}

} // namespace sorvane
