/*
 * Runs one stream as steps on a worker queue: Connect prepares the encoder and opens the output,
 * Picture writes a frame, and Close tears down. start() and stop() change the state, set timeouts
 * and push steps, and leave the network and the encoder to the worker. The handlers answer whether
 * the worker goes on; each path that answers false has called finish(), which returns the state to
 * Idle. The state, the stop signal and the container's timeout are shared by both threads, so the
 * order in which they change matters.
 */
#include "output/streaming/StreamOutput.h"

#include "core/Files.h"
#include "core/Logger.h"
#include "core/OutputTarget.h"
#include "core/RetryRule.h"
#include "core/Secrets.h"
#include "output/streaming/HostLookup.h"
#include "sources/QueueBudgets.h"

#include <algorithm>

#include <malloc.h>

namespace sorvane {
namespace {

using namespace std::chrono_literals;

constexpr size_t kQueuedFrames = queueBudget(PictureQueueKind::StreamOutput).entries;
constexpr size_t kQueueBytes = queueBudget(PictureQueueKind::StreamOutput).bytes;
constexpr int kFramesPerLogLine = 300;
constexpr std::chrono::milliseconds kLongestReconnectDelay = 30s;
constexpr auto kStartTimeout = 3s;
constexpr auto kRunningTimeout = 10s;
constexpr auto kStopTimeout = 1s;

ContainerTarget targetFor(const StreamConfig& config)
{
    using enum StreamConfig::Protocol;
    switch (config.protocol) {
    case Rtmp:
        return {"flv", config.url, {{"flvflags", "no_duration_filesize"}}};
    case MpegTs:
        return {"mpegts", config.url};
    case Hls:
        return {"hls",
                config.url,
                {{"hls_time", "2"}, {"hls_list_size", "5"}, {"hls_segment_filename", "segment_%03d.ts"}}};
    case Rtsp:
        return {"rtsp", config.url};
    case Dash:
        return {"dash", config.url, {{"seg_duration", "2"}, {"window_size", "5"}}};
    }
    return {"flv", config.url};
}

QString masked(const std::string& url)
{
    return maskSecrets(QString::fromStdString(url));
}

} // namespace

StreamOutput::StreamOutput(std::string name, TimeSource now)
    : m_name(std::move(name)), m_now(std::move(now)), m_queue(kQueueBytes, kQueuedFrames)
{
}

StreamOutput::~StreamOutput()
{
    stop();
    waitUntilClosed();
}

bool StreamOutput::start(const StreamConfig& config)
{
    if (m_state != State::Idle)
        return false;
    m_queue.abort(); // Joins the thread of the last run, which has ended.
    // Idle is set shortly before the worker returns, so the join has to come before the fields
    // that it uses are rewritten.
    m_config = config;
    m_target = targetFor(config);
    m_windowBytes = 0;
    m_windowStart = m_now();
    m_stop.reset();
    m_writer.container().setTimeout(kStartTimeout);
    // Set before the Connect step is queued, because connect() moves to Running only from
    // Connecting.
    m_state = State::Connecting;
    m_queue.start([this](const Step& step) { return handle(step); });
    m_queue.push({.kind = Step::Kind::Connect}, 0);
    return true;
}

void StreamOutput::stop()
{
    State state = m_state;
    // The worker may change the state between the read and the exchange. A failed exchange reloads
    // it, so an output that has just become Running is still closed and an Idle one is left alone.
    while ((state == State::Connecting || state == State::Running) &&
           !m_state.compare_exchange_weak(state, State::Closing)) {
    }
    if (state != State::Connecting && state != State::Running)
        return;
    Logger::get()->info("StreamOutput '{}': stopping...", m_name);
    // Raised before the timeout is shortened, to pair with useTimeout(): if that looked too early
    // to see the stop, the short limit set here comes after its own and stands.
    m_stop.raise();
    m_writer.container().setTimeout(kStopTimeout);
    m_queue.push({.kind = Step::Kind::Close}, 0);
}

void StreamOutput::waitUntilClosed()
{
    if (m_state != State::Connecting && m_state != State::Running)
        m_queue.finish();
}

void StreamOutput::pushFrame(FramePtr frame, uint64_t frameNumber)
{
    if (m_state == State::Running && frame && frame->hasPicture()) {
        // Read before the frame is moved into the step, since the pointer cannot be relied on
        // afterwards.
        const size_t bytes = frame->pictureBytes();
        m_queue.push({.frame = std::move(frame), .captured = m_now(), .number = frameNumber}, bytes);
    }
}

bool StreamOutput::handle(const Step& step)
{
    switch (step.kind) {
    case Step::Kind::Connect:
        return connect();
    case Step::Kind::Picture:
        // Pictures still queued after a stop are passed over as handled, so the worker soon
        // reaches the Close step.
        return m_stop.isRaised() || run(step);
    case Step::Kind::Close:
        break;
    }
    finish();
    Logger::get()->info("StreamOutput '{}': stopped", m_name);
    return false;
}

bool StreamOutput::connect()
{
    const auto log = Logger::get();
    if (!m_writer.prepare(m_target, m_config.encoder)) {
        log->error("StreamOutput '{}': encoder init failed", m_name);
        finish();
        return false;
    }
    log->info("StreamOutput '{}': encoder ready ({})", m_name, m_writer.encoder().codecName());
    // A stop during the encoder's preparation ends the run here, before the output is opened.
    if (m_stop.isRaised()) {
        finish();
        return false;
    }
    if (!openOutput()) {
        log->error("StreamOutput '{}': failed to open output URL '{}'", m_name, masked(m_config.url));
        finish();
        return false;
    }
    log->info("StreamOutput '{}': connected to '{}'", m_name, masked(m_config.url));
    useTimeout(kRunningTimeout);
    State connecting = State::Connecting;
    m_state.compare_exchange_strong(connecting, State::Running); // A stop may have come meanwhile.
    // If a stop did come, the state stays Closing and the worker goes on to the Close step, which
    // does the teardown.
    return true;
}

bool StreamOutput::openOutput()
{
    // A file of the operator's, or one that an earlier run wrote, is kept under another name.
    if (const std::optional<QString> file = outputTarget::localFile(QString::fromStdString(m_config.url))) {
        // reconnect() comes through here too, so a file cut short by a failed write is set aside
        // and not overwritten.
        const std::optional<QString> earlier = setFileAside(*file);
        if (!earlier) {
            Logger::get()->error("StreamOutput: the earlier file '{}' cannot be renamed", *file);
            return false;
        }
        if (!earlier->isEmpty())
            Logger::get()->info("StreamOutput: the earlier file is now '{}'", *earlier);
    }
    if (!lookUpHost())
        return false;
    if (m_writer.open(m_target)) {
        const AVRational base = m_writer.container().timeBase(0);
        Logger::get()->info("StreamOutput: header written, stream time_base={}/{}", base.num, base.den);
        return true;
    }
    const ContainerWriter::Failure failure = m_writer.container().failure();
    if (failure.step == ContainerWriter::Step::Connect) {
        Logger::get()->error("StreamOutput: avio_open2 failed for '{}': {} ({})", masked(m_config.url), failure.text(),
                             failure.code);
    } else if (failure.step == ContainerWriter::Step::Header) {
        Logger::get()->error("StreamOutput: avformat_write_header failed: {} ({})", failure.text(), failure.code);
    }
    return false;
}

bool StreamOutput::lookUpHost()
{
    // The libraries ask the system's resolver for the host without a time limit and without a way to stop them: a
    // name server that does not answer is found out here first.
    const std::string host = hostToLookUp(m_config.url);
    if (host.empty())
        return true;
    // A first connection starts out with 3 s and a reconnection with 10 s, while a stop lowers the
    // limit to 1 s.
    const std::chrono::milliseconds timeout =
        std::min<std::chrono::milliseconds>(m_writer.container().timeout(), kRunningTimeout);
    // The deadline is taken from steadyNow() and not from m_now, because the lookup compares it
    // with steadyNow().
    switch (sorvane::lookUpHost(host, steadyNow() + timeout, m_stop)) {
    case HostLookup::Found:
    case HostLookup::NotFound:
        return true;
    case HostLookup::TimedOut:
        Logger::get()->error("StreamOutput: no answer for the host '{}' within {} ms", host, timeout.count());
        break;
    case HostLookup::Stopped:
        break;
    }
    return false;
}

bool StreamOutput::run(const Step& picture)
{
    const int64_t framesBefore = m_writer.framesWritten();
    const int64_t bytesBefore = m_writer.container().bytesWritten();
    if (m_writer.write(*picture.frame, picture.captured)) {
        countBytes(m_writer.container().bytesWritten() - bytesBefore, picture.captured);
        const int64_t frames = m_writer.framesWritten();
        // If a write succeeds without raising the count, the first test keeps the same line from
        // being logged again. The second picks frames 1, 301, 601 and so on.
        if (frames > framesBefore && frames % kFramesPerLogLine == 1) {
            Logger::get()->info("StreamOutput '{}': encoded frame {} (pts={}, {}x{}, bytes sent={})", m_name, frames,
                                picture.number, m_config.encoder.width, m_config.encoder.height, m_bytesSent);
        }
        return true;
    }

    Logger::get()->warn("StreamOutput '{}': encodeFrame failed at pts={}", m_name, picture.number);
    // The state stays Running during the attempts, so pushFrame() keeps queueing and recent
    // pictures are waiting after a reconnection. The picture that failed is not written again.
    m_writer.close();
    if (reconnect())
        return true;
    finish();
    return false;
}

void StreamOutput::countBytes(int64_t bytes, TimePoint now)
{
    m_bytesSent += bytes;
    m_windowBytes += bytes;
    if (now - m_windowStart < 1s)
        return;
    // Bits per millisecond equal kilobits per second: 250000 bytes in 1000 ms give 2000. The times
    // are those of capture, not of sending.
    m_kbps = double(m_windowBytes) * 8 / millisecondsBetween(m_windowStart, now);
    m_windowBytes = 0;
    m_windowStart = now;
}

bool StreamOutput::reconnect()
{
    const RetryRule rule{std::chrono::milliseconds(m_config.reconnectBaseDelayMs), kLongestReconnectDelay,
                         std::max(m_config.reconnectAttempts, 0)};
    for (int attempt = 0; rule.allows(attempt); ++attempt) {
        // A stop ends the wait early and the attempts with it; run() then finishes the stream.
        if (!m_stop.sleepUntil(steadyNow() + rule.delayBefore(attempt)))
            return false;
        // A fresh encoder starts on a key frame.
        if (m_writer.prepare(m_target, m_config.encoder) && openOutput())
            return true;
    }
    return false;
}

void StreamOutput::useTimeout(std::chrono::milliseconds timeout)
{
    // In this order, a stop that comes meanwhile still has the last word.
    m_writer.container().setTimeout(timeout);
    if (m_stop.isRaised())
        m_writer.container().setTimeout(kStopTimeout);
}

void StreamOutput::finish()
{
    m_writer.close();
    // The encoder's threads leave their freed frames in the allocator's arenas, which would keep them for good.
    malloc_trim(0);
    m_kbps = 0.0;
    // Comes last, because Idle lets start() begin a new run and makes isBusy() report that the
    // encoder is gone.
    m_state = State::Idle;
}

} // namespace sorvane
