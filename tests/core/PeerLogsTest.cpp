/*
 * Floods the per-address loggers with refusals under a clock that the test moves by hand, then
 * bounds how many lines and bytes reached the log.
 */
#include "core/PeerLogs.h"
#include "support/Log.h"

#include <gtest/gtest.h>

namespace sorvane::test {
namespace {

TEST(PeerLogs, AFloodOfRefusalsFromManyAddressesWritesAFewShortLinesForEach)
{
    TimePoint now{};
    PeerLogs logs([&] { return now; });
    // Written out in full just once, this origin would already break the bound of 100,000 bytes,
    // so the total also shows that the quoted text is shortened.
    const QString longOrigin = "http://" + QString(100'000, 'a') + ".example";
    for (int second = 0; second < 3; ++second, now += std::chrono::seconds(1)) {
        for (int refusal = 0; refusal < 3'000; ++refusal) {
            const QHostAddress peer(QString("10.0.0.%1").arg(10 + refusal % 30));
            logs.of(peer).warn("HttpServer: GET / from a page of '{}' refused", quoted(longOrigin));
        }
    }
    qsizetype bytes = 0;
    for (const QString& line : logLines())
        bytes += line.toUtf8().size();
    EXPECT_LE(logLines().size(), 30 * (int(PeerLog::kBurst) + 3));
    EXPECT_LT(bytes, 100'000);

    // Beyond the table, the others share one pacing.
    clearLog();
    // Every address warns only once, so a pacing of its own for each would write all 1,000 lines.
    for (int peer = 0; peer < 1'000; ++peer)
        logs.of(QHostAddress(QString("10.1.%1.%2").arg(peer / 250).arg(peer % 250))).warn("refused");
    EXPECT_LE(logCount("refused"), int((PeerLogs::kMostPeers + 1) * PeerLog::kBurst));
}

} // namespace
} // namespace sorvane::test
