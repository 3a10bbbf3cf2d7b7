#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QString>

#include <optional>

namespace sorvane {

/// The contents of an ".svtitle" file.
struct TitleFile {
    static constexpr int kDefaultDurationMs = 500;

    int version = 1;
    int canvasW = 0; ///< For information: a reader keeps its own size.
    int canvasH = 0;
    QJsonArray elements; ///< As TitleLayout::elementsToJson() gives them.
    int inAnim = 0;
    int outAnim = 0;
    int durationMs = kDefaultDurationMs;

    QByteArray serialize() const;

    /// Nothing when @p contents is not JSON, with the parser's reason in @p error. Any JSON is a title.
    static std::optional<TitleFile> parse(const QByteArray& contents, QString* error = nullptr);
};

} // namespace sorvane
