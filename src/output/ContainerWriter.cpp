/*
 * Wraps encoded packets in a container through libavformat. open() finds the format, adds one
 * stream per encoder, connects and writes the header; write() rescales packets and hands them
 * over; close() writes the trailer. Results go through check(), which keeps the first failure, and
 * write() refuses packets once one is set. open(), write() and close() each set m_callStart, from
 * which the interrupt callback measures the timeout.
 */
#include "output/ContainerWriter.h"

#include "core/OutputTarget.h"

extern "C" {
#include <libavutil/opt.h>
}

#include <QScopeGuard>

#include <algorithm>

namespace sorvane {
namespace {

const AVOutputFormat* formatOf(const ContainerTarget& target)
{
    return target.muxer.empty() ? av_guess_format(nullptr, target.url.c_str(), nullptr)
                                : av_guess_format(target.muxer.c_str(), nullptr, nullptr);
}

// Muxers flagged AVFMT_NOFILE do their own input and output, so pb must be neither opened nor
// closed for them.
bool ownsFile(const AVFormatContext& context)
{
    return !(context.oformat->flags & AVFMT_NOFILE);
}

} // namespace

bool ContainerTarget::needsGlobalHeader() const
{
    const AVOutputFormat* format = formatOf(*this);
    return format && (format->flags & AVFMT_GLOBALHEADER);
}

void ContainerWriter::FreeContext::operator()(AVFormatContext* context) const
{
    // After close() pb is already null and this does nothing; it matters when open() fails with
    // the connection made.
    if (ownsFile(*context))
        avio_closep(&context->pb);
    avformat_free_context(context);
}

bool ContainerWriter::open(const ContainerTarget& target, std::span<const AVCodecContext* const> encoders)
{
    close();
    m_failure = {};
    m_bytesWritten = 0;
    m_encoderTimeBases.clear();
    // One start time covers the rest of open(), so connecting and writing the header share a
    // single timeout.
    m_callStart = steadyNow();

    const AVOutputFormat* format = formatOf(target);
    AVFormatContext* context = nullptr;
    if (!check(Step::Allocate, format ? avformat_alloc_output_context2(&context, format, nullptr, target.url.c_str())
                                      : AVERROR_MUXER_NOT_FOUND))
        return false;
    m_context.reset(context);
    // The callback keeps this address. The atomic members rule out copying and moving the writer,
    // so the address stays valid as long as the context.
    m_context->interrupt_callback = {&ContainerWriter::hasTimedOut, this};
    // Whatever else the address says, it opens only what its own scheme needs: no descriptor, pipe or other protocol.
    // The muxers that open their own files and connections (HLS, DASH, RTSP) take the list from the context.
    if (!check(Step::Allocate, av_opt_set(m_context.get(), "protocol_whitelist",
                                          outputTarget::ffmpegProtocols(target.url).c_str(), 0))) {
        m_context.reset();
        return false;
    }

    if (!std::ranges::all_of(encoders, [this](const auto* encoder) { return addStream(*encoder); }) ||
        !writeHeader(target))
        m_context.reset();
    return isOpen();
}

bool ContainerWriter::write(int stream, AVPacket& packet)
{
    if (!m_context || m_failure)
        return false;
    // Read first, because av_interleaved_write_frame() takes over the packet and leaves it blank.
    const int size = packet.size;
    packet.stream_index = stream;
    // With an encoder base of 1/30 and a stream base of 1/90000, a pts of 2 becomes 6000.
    av_packet_rescale_ts(&packet, m_encoderTimeBases[size_t(stream)], timeBase(stream));
    m_callStart = steadyNow();
    if (!check(Step::Packet, av_interleaved_write_frame(m_context.get(), &packet)))
        return false;
    m_bytesWritten += size;
    return true;
}

void ContainerWriter::addChapter(const std::string& title, std::chrono::microseconds start,
                                 std::chrono::microseconds end)
{
    auto* chapter = m_context ? static_cast<AVChapter*>(av_mallocz(sizeof(AVChapter))) : nullptr;
    if (!chapter)
        return;
    int count = int(m_context->nb_chapters);
    *chapter = {.id = count, .time_base = {1, AV_TIME_BASE}, .start = start.count(), .end = end.count()};
    if (av_dynarray_add_nofree(&m_context->chapters, &count, chapter) < 0)
        return av_free(chapter);
    m_context->nb_chapters = unsigned(count);
    av_dict_set(&chapter->metadata, "title", title.c_str(), 0);
}

bool ContainerWriter::close()
{
    if (m_context) {
        m_callStart = steadyNow();
        check(Step::Trailer, av_write_trailer(m_context.get()));
        // Closed here rather than left to the deleter, so that an error in the last flush is
        // reported.
        if (ownsFile(*m_context))
            check(Step::Trailer, avio_closep(&m_context->pb));
        m_context.reset();
    }
    return !m_failure;
}

int ContainerWriter::hasTimedOut(void* writer)
{
    const auto& self = *static_cast<const ContainerWriter*>(writer);
    // Nonzero makes libavformat abort the blocking call. Comparing the elapsed time as a double
    // avoids adding the unlimited default to a time point, which would overflow.
    return millisecondsBetween(self.m_callStart, steadyNow()) > double(self.m_timeout.load().count());
}

bool ContainerWriter::addStream(const AVCodecContext& encoder)
{
    AVStream* stream = avformat_new_stream(m_context.get(), nullptr);
    if (!check(Step::Allocate, stream ? avcodec_parameters_from_context(stream->codecpar, &encoder) : AVERROR(ENOMEM)))
        return false;
    stream->time_base = encoder.time_base;
    if (encoder.codec_type == AVMEDIA_TYPE_VIDEO)
        stream->avg_frame_rate = encoder.framerate;
    // avformat_write_header() may replace the stream's time base, so write() needs the encoder's
    // own, kept here under the stream's index.
    m_encoderTimeBases.push_back(encoder.time_base);
    return true;
}

bool ContainerWriter::writeHeader(const ContainerTarget& target)
{
    AVDictionary* options = nullptr;
    const auto freeOptions = qScopeGuard([&] { av_dict_free(&options); });
    for (const auto& [name, value] : target.options)
        av_dict_set(&options, name, value, 0);
    // Set after the target's options, so it replaces an entry of the same name there. avio_open2()
    // takes out the options it uses and leaves the rest for the muxer.
    av_dict_set(&options, "protocol_whitelist", m_context->protocol_whitelist, 0);

    if (ownsFile(*m_context) && !check(Step::Connect, avio_open2(&m_context->pb, target.url.c_str(), AVIO_FLAG_WRITE,
                                                                 &m_context->interrupt_callback, &options)))
        return false;
    if (!check(Step::Header, avformat_write_header(m_context.get(), &options)))
        return false;
    if (!m_context->pb)
        return true;
    // A full disk shows only when the buffer goes out.
    avio_flush(m_context->pb);
    return check(Step::Header, m_context->pb->error);
}

bool ContainerWriter::check(Step step, int code)
{
    if (code < 0 && !m_failure)
        m_failure = {step, code};
    return code >= 0;
}

} // namespace sorvane
