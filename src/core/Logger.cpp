#include "core/Logger.h"

#include "core/PeerLog.h"

#include <QDir>
#include <QFile>

#include <spdlog/pattern_formatter.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

namespace sorvane {
namespace {

constexpr size_t kMaxFileBytes = size_t{5} * 1024 * 1024;
constexpr size_t kRotatedFiles = 3;

/// spdlog's own line, with the message escaped.
constexpr char kPattern[] = "[%Y-%m-%d %H:%M:%S.%e] [%n] [%^%l%$] %*";

/// The length of the UTF-8 character at @p at when it is one that ends a line or is not drawn, besides the ASCII
/// controls: a C1 control, a line or paragraph separator, or a format character (a bidirectional mark, embedding,
/// override or isolate, a zero-width space or joiner). 0 for any other.
size_t hiddenControlLength(std::string_view text, size_t at)
{
    const auto lead = quint8(text[at]);
    const size_t length = lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc0 ? 2 : 0;
    if (length == 0 || at + length > text.size())
        return 0;
    const QList<uint> codes = QString::fromUtf8(text.data() + at, qsizetype(length)).toUcs4();
    if (codes.size() != 1)
        return 0;
    switch (QChar::category(codes.front())) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return length;
    default:
        return 0;
    }
}

void appendEscape(std::string_view character, spdlog::memory_buf_t& out)
{
    const auto append = [&out](std::string_view text) { out.append(text.data(), text.data() + text.size()); };
    if (character.size() > 1) {
        const QList<uint> codes = QString::fromUtf8(character.data(), qsizetype(character.size())).toUcs4();
        return append(fmt::format("\\u{:04x}", codes.isEmpty() ? 0 : codes.front()));
    }
    switch (character.front()) {
    case '\n':
        return append("\\n");
    case '\r':
        return append("\\r");
    case '\t':
        return append("\\t");
    default:
        return append(fmt::format("\\x{:02x}", quint8(character.front())));
    }
}

/// The message, written so that it stays on its line and reads as it is: whoever logs it, a name from a peer among
/// its arguments must not start a line that passes for one of ours, nor send the terminal a command.
class EscapedMessage final : public spdlog::custom_flag_formatter {
public:
    void format(const spdlog::details::log_msg& message, const std::tm&, spdlog::memory_buf_t& out) override
    {
        const std::string_view text(message.payload.data(), message.payload.size());
        size_t plainFrom = 0;
        for (size_t at = 0; at < text.size();) {
            const auto byte = quint8(text[at]);
            const size_t length = byte < 0x20 || byte == 0x7f ? 1 : hiddenControlLength(text, at);
            if (length == 0) {
                ++at;
                continue;
            }
            out.append(text.data() + plainFrom, text.data() + at);
            appendEscape(text.substr(at, length), out);
            at += length;
            plainFrom = at;
        }
        out.append(text.data() + plainFrom, text.data() + text.size());
    }

    std::unique_ptr<custom_flag_formatter> clone() const override { return std::make_unique<EscapedMessage>(); }
};

spdlog::level::level_enum levelOf(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return spdlog::level::debug;
    case QtInfoMsg:
        return spdlog::level::info;
    case QtWarningMsg:
        return spdlog::level::warn;
    case QtCriticalMsg:
        return spdlog::level::err;
    case QtFatalMsg:
        return spdlog::level::critical;
    }
    return spdlog::level::warn;
}

/// Qt's own messages quote what they read, from files and from peers: they go through the same escaping. A peer can
/// make Qt repeat one, such as the image reader's for every broken picture, so each category is paced as a peer is.
void logQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    static PeerLog* const paced = new PeerLog; // never destroyed: Qt may still speak as the process ends
    const std::string_view category = context.category ? context.category : "";
    const std::string kind = fmt::format("{} {}", category, int(type));
    if (type == QtFatalMsg)
        Logger::get()->critical("Qt: {}", message);
    else if (category.empty() || category == "default")
        paced->logAs(kind, levelOf(type), "Qt: {}", message);
    else
        paced->logAs(kind, levelOf(type), "Qt: {}: {}", category, message);
    if (type == QtFatalMsg)
        Logger::get()->flush();
}

bool isWritable(const QDir& directory)
{
    QFile probe(directory.filePath(".sorvane_write_test"));
    return directory.mkpath(".") && probe.open(QIODevice::WriteOnly) && probe.remove();
}

spdlog::sink_ptr openFileSink(const QDir& directory)
{
    if (!isWritable(directory))
        return nullptr;
    try {
        const QByteArray path = QFile::encodeName(directory.absoluteFilePath("sorvane.log"));
        return std::make_shared<spdlog::sinks::rotating_file_sink_mt>(path.toStdString(), kMaxFileBytes, kRotatedFiles);
    } catch (const spdlog::spdlog_ex&) {
        return nullptr;
    }
}

} // namespace

void Logger::init(const QString& directory)
{
    auto console = std::make_shared<spdlog::sinks::stdout_color_sink_mt>();
    console->set_level(spdlog::level::debug);
    auto logger = std::make_shared<spdlog::logger>("sorvane", console);
    logger->set_level(spdlog::level::trace);
    logger->flush_on(spdlog::level::debug);

    const spdlog::sink_ptr file = openFileSink(QDir(QDir(directory).absolutePath()));
    if (file)
        logger->sinks().push_back(file);
    auto formatter = std::make_unique<spdlog::pattern_formatter>();
    formatter->add_flag<EscapedMessage>('*').set_pattern(kPattern);
    logger->set_formatter(std::move(formatter));
    if (!file)
        logger->warn("Logger: cannot write to '{}', logging to the console only", directory);
    spdlog::set_default_logger(std::move(logger));
    qInstallMessageHandler(logQtMessage);
}

std::shared_ptr<spdlog::logger> Logger::get()
{
    return spdlog::default_logger();
}

void Logger::shutdown()
{
    // The logger stays installed: worker threads may still have a last line to write. Qt's last words, said as its
    // objects go with the process, go to the terminal as Qt would write them.
    qInstallMessageHandler(nullptr);
    get()->flush();
}

} // namespace sorvane
