#pragma once

#include "core/Time.h"
#include "sources/FFmpeg.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace sorvane {

/// Where packets go, and in which wrapping.
struct ContainerTarget {
    std::string muxer; ///< libavformat's name for it. Empty: guessed from the address.
    std::string url;
    std::vector<std::pair<const char*, const char*>> options;

    /// A file, even when its name looks like an address.
    static ContainerTarget file(std::string muxer, const std::string& path)
    {
        return {std::move(muxer), "file:" + path};
    }

    bool needsGlobalHeader() const;
    bool isFile() const { return url.starts_with("file:"); }
};

/// Writes encoded packets into a file or to a network peer. After one failure it refuses everything until it is
/// opened again, since a container with a hole in it cannot be continued. One thread at a time, but for setTimeout().
class ContainerWriter {
public:
    enum class Step { None, Allocate, Connect, Header, Packet, Trailer };

    struct Failure {
        Step step = Step::None;
        int code = 0;

        explicit operator bool() const { return step != Step::None; }
        std::string text() const { return ffmpeg::errorText(code); }
    };

    ContainerWriter() = default;
    ~ContainerWriter() { close(); }

    /// How long any one call may wait for the peer, also a call that is waiting already. Unlimited at first.
    void setTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }
    std::chrono::milliseconds timeout() const { return m_timeout; }

    /// Writes the header, with one stream for each of the open @p encoders.
    bool open(const ContainerTarget& target, std::span<const AVCodecContext* const> encoders);

    /// Consumes @p packet, whose times are in its encoder's time base.
    bool write(int stream, AVPacket& packet);

    /// Written with the trailer, by the containers that can.
    void addChapter(const std::string& title, std::chrono::microseconds start, std::chrono::microseconds end);

    /// Writes the trailer. False when anything failed since open().
    bool close();

    bool isOpen() const { return m_context != nullptr; }
    AVRational timeBase(int stream) const { return m_context->streams[stream]->time_base; }
    int64_t bytesWritten() const { return m_bytesWritten; }

    /// The first thing that went wrong since open() was called.
    Failure failure() const { return m_failure; }

private:
    struct FreeContext {
        void operator()(AVFormatContext* context) const;
    };

    static int hasTimedOut(void* writer);
    bool addStream(const AVCodecContext& encoder);
    bool writeHeader(const ContainerTarget& target);
    bool check(Step step, int code);

    std::unique_ptr<AVFormatContext, FreeContext> m_context;
    std::vector<AVRational> m_encoderTimeBases;
    int64_t m_bytesWritten = 0;
    Failure m_failure;
    std::atomic<TimePoint> m_callStart;
    std::atomic<std::chrono::milliseconds> m_timeout = std::chrono::milliseconds::max();
};

} // namespace sorvane
