#pragma once

#include <QString>

namespace sorvane {

/// The most characters that a name from outside (a guest's, a machine's of the network) shows in a window.
inline constexpr qsizetype kLongestOutsideName = 64;

/// @p text from a peer, fit to show in a window on one line among our own: each run of line breaks and tabs becomes
/// one space, every other control character and every format character but the joiner of emoji (the bidirectional
/// marks, overrides and isolates, the zero-width spaces) is dropped.
/// Any thread.
QString outsideText(const QString& text);

/// outsideText() of a name, cut to @p longest characters at most, the last of them an ellipsis when it was longer.
QString outsideName(const QString& text, qsizetype longest = kLongestOutsideName);

} // namespace sorvane
