#pragma once

#include <QByteArray>
#include <QString>

#include <spdlog/spdlog.h>

#include <memory>
#include <string_view>

namespace sorvane {

/// The process-wide logger. Any thread may log, except the audio callback.
class Logger {
public:
    /// Logs to the console and to "sorvane.log" in @p directory, which is created when missing.
    /// A directory that cannot be written leaves the console alone, with a warning. Each message stays on its line:
    /// line breaks, control characters and the characters that are not drawn (the marks that reorder text, zero-width
    /// spaces) are written as escapes, such as "\n". Qt's
    /// own messages are logged the same way from then on.
    static void init(const QString& directory);

    /// Never empty: before init() this is spdlog's default logger.
    static std::shared_ptr<spdlog::logger> get();

    static void shutdown();
};

} // namespace sorvane

template <>
struct fmt::formatter<QByteArray> : fmt::formatter<std::string_view> {
    auto format(const QByteArray& bytes, fmt::format_context& context) const
    {
        return fmt::formatter<std::string_view>::format({bytes.constData(), size_t(bytes.size())}, context);
    }
};

template <>
struct fmt::formatter<QString> : fmt::formatter<QByteArray> {
    auto format(const QString& text, fmt::format_context& context) const
    {
        return fmt::formatter<QByteArray>::format(text.toUtf8(), context);
    }
};
