#pragma once

#include <QString>

#include <optional>
#include <string>
#include <string_view>

namespace sorvane {

/// Where a peer from outside (the HTTP port, a script) may send a stream or a recording, and which FFmpeg protocols an
/// output may open. Any thread.
///
/// A stream goes to a network address of a scheme that stream outputs speak, or to a local file; a recording only to a
/// local file. A target is judged on exactly the string that will be opened, so one that holds a control character is
/// refused. A local file is judged by what it names, its links followed: it must end in the output's suffix, and
/// if it exists, be a regular file (which the output sets aside before it writes). A link that leads nowhere counts as
/// the file that it would create. Everything else that FFmpeg would open (descriptors, pipes, devices, FIFOs, folders
/// and its other protocols) is refused, since it would hand the program's own sockets, logs, settings and recordings
/// to the peer.
namespace outputTarget {

/// Why a peer's path, address or name cannot be taken as it stands: it holds a NUL, another control character or an
/// invisible format character. The system opens a path only up to its first NUL, so such a string would pass every
/// rule on the whole text and then open another file; the other control characters have no place in a file name, an
/// address or a name either, and a format character (a right-to-left override, a zero-width space) makes one read as
/// another.
std::optional<QString> controlCharacterRefusal(const QString& text);

/// Why a peer may not stream to @p url, or nothing when it may. A local file must end in @p fileSuffix, such as ".flv".
/// A network address must name a port from 1 to 65535 if it names one, and may set in its query only the options that
/// the program sets or documents for its protocol: none that binds a local address or port or listens.
std::optional<QString> streamRefusal(const QString& url, const QString& fileSuffix);

/// Why a peer may not record to @p path, a path or a "file:" URL, or nothing when it may.
std::optional<QString> recordingRefusal(const QString& path, const QString& fileSuffix);

/// The path of the local file that FFmpeg writes for @p url, or nothing for a network address.
std::optional<QString> localFile(const QString& url);

/// @p path without its "file:" scheme, if it has one.
QString withoutFileScheme(const QString& path);

/// The FFmpeg protocols that writing to @p url may open, those that its own protocol opens underneath included, as
/// FFmpeg's "protocol_whitelist" option takes them. Empty for an address of a scheme that no output speaks.
std::string ffmpegProtocols(std::string_view url);

} // namespace outputTarget
} // namespace sorvane
