#include "core/Secrets.h"

#include <QRegularExpression>

#include <algorithm>
#include <functional>

namespace sorvane {

QString maskSecrets(QString text, QStringList knownSecrets)
{
    // In each pattern the first group is kept and the rest of the match is the secret.
    constexpr auto kAnyCase = QRegularExpression::CaseInsensitiveOption;
    static const QRegularExpression kPatterns[] = {
        QRegularExpression(R"((://)[^/\s]+(?=@))"),
        QRegularExpression(R"(((?:passphrase|streamid)=)[^&\s]+)", kAnyCase),
        QRegularExpression(R"((rtmp[a-z]*://[^/\s]+/(?:[^/?\s]+/)?+)[^/\s]\S*)", kAnyCase),
    };

    // Longest first, in case one secret contains another.
    std::ranges::sort(knownSecrets, std::greater{}, &QString::size);
    for (const QString& secret : std::as_const(knownSecrets)) {
        if (!secret.isEmpty())
            text.replace(secret, "****");
    }
    for (const QRegularExpression& pattern : kPatterns)
        text.replace(pattern, "\\1****");
    return text;
}

} // namespace sorvane
