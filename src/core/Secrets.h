#pragma once

#include <QString>
#include <QStringList>

namespace sorvane {

/// @p text, a URL or a line that quotes some, made fit for a log or a label. Asterisks replace "user:password@",
/// the value of a "passphrase" or "streamid" parameter, whatever follows the application in an RTMP address (or its
/// only path segment) and each of @p knownSecrets.
/// Mask before cutting a text to length: half a secret is no longer recognised.
QString maskSecrets(QString text, QStringList knownSecrets = {});

} // namespace sorvane
