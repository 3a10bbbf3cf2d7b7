#include "core/Logger.h"

#include <QDir>
#include <QFile>

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

namespace sorvane {
namespace {

constexpr size_t kMaxFileBytes = size_t{5} * 1024 * 1024;
constexpr size_t kRotatedFiles = 3;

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

    if (auto file = openFileSink(QDir(QDir(directory).absolutePath())))
        logger->sinks().push_back(std::move(file));
    else
        logger->warn("Logger: cannot write to '{}', logging to the console only", directory);
    spdlog::set_default_logger(std::move(logger));
}

std::shared_ptr<spdlog::logger> Logger::get()
{
    return spdlog::default_logger();
}

void Logger::shutdown()
{
    // The logger stays installed: worker threads may still have a last line to write.
    get()->flush();
}

} // namespace sorvane
