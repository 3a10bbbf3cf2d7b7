#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <optional>

namespace sorvane {

/// Where the pictures and style sheets that a page names may come from.
enum class PageResources {
    None,       ///< A fetched page: it must not reach into this machine's files.
    NextToFile, ///< A page read from disk: its own folder, as a browser would allow.
};

/// Draws rich text the way the text fallback shows a web page: white text on #111111, shrunk to the frame's height
/// when it is taller. An empty @p html draws the address in grey instead. GUI thread.
QImage renderPage(const QString& html, const QString& url, QSize size, PageResources resources,
                  const QString& pageFolder = {});

/// The file that an address names, when it names one: a "file://" address, or an existing local path.
/// "file:///C:/x" keeps its drive letter, "file:///srv/x" its leading slash, and "file://x" is relative.
std::optional<QString> localPagePath(const QString& url);

} // namespace sorvane
