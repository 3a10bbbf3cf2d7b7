/*
 * Keeps what is logged through spdlog's default logger in one process-wide memory sink, where
 * tests can read, count and clear it. captureLog() comes first: it puts the sink behind the
 * default logger, and lines logged before that are not kept here.
 */
#include "support/Log.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <mutex>
#include <string>
#include <vector>

namespace sorvane::test {
namespace {

class MemorySink : public spdlog::sinks::base_sink<std::mutex> {
public:
    std::vector<std::string> lines()
    {
        // The base sink holds this same mutex while it calls sink_it_(), so another thread cannot
        // grow the vector during the copy.
        const std::scoped_lock lock(mutex_);
        return m_lines;
    }

    void clear()
    {
        const std::scoped_lock lock(mutex_);
        m_lines.clear();
    }

private:
    void sink_it_(const spdlog::details::log_msg& message) override
    {
        m_lines.push_back(fmt::format("{} {}", spdlog::level::to_string_view(message.level), message.payload));
    }

    void flush_() override {}

    std::vector<std::string> m_lines;
};

const std::shared_ptr<MemorySink>& memory()
{
    static const auto sink = std::make_shared<MemorySink>();
    return sink;
}

} // namespace

QStringList logLines()
{
    QStringList lines;
    for (const std::string& line : memory()->lines())
        lines << QString::fromStdString(line);
    return lines;
}

int logCount(const QString& text)
{
    return int(logLines().filter(text).size());
}

void clearLog()
{
    memory()->clear();
}

void captureLog()
{
    const auto console = std::make_shared<spdlog::sinks::stdout_sink_mt>();
    auto logger = std::make_shared<spdlog::logger>("test", spdlog::sinks_init_list{console, memory()});
    // At spdlog's default level, info, debug and trace messages would be dropped before they reach
    // a sink.
    logger->set_level(spdlog::level::trace);
    spdlog::set_default_logger(std::move(logger));
}

} // namespace sorvane::test
