#include "core/PageOrigin.h"

#include <QSettings>
#include <QSysInfo>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace sorvane::test {
namespace {

using namespace pageOrigin;

TEST(PageOrigin, OnlyThePagesOfTheHostAndPortThatServedThemPass)
{
    struct Case {
        const char* origin;
        const char* host;
        bool own;
    };
    const Case cases[] = {
        {"", "10.0.0.5:9088", true},
        {"http://10.0.0.5:9088", "10.0.0.5:9088", true},
        {"http://Studio.LOCAL:9088", "studio.local:9088", true},
        {"http://[::1]:9088", "[::1]:9088", true},
        {"http://studio", "studio", true},
        {"http://studio:80", "studio", true},
        {"http://evil.example", "10.0.0.5:9088", false},
        {"http://evil.example:9088", "10.0.0.5:9088", false},
        {"http://10.0.0.5:9089", "10.0.0.5:9088", false},
        {"https://10.0.0.5:9088", "10.0.0.5:9088", false},
        {"null", "10.0.0.5:9088", false},
        {"file://", "10.0.0.5:9088", false},
        {"http://user@10.0.0.5:9088", "10.0.0.5:9088", false},
        {"http://10.0.0.5:9088/call", "10.0.0.5:9088", false},
        {"http://10.0.0.5:9088", "", false},
        {"http://10.0.0.5:9088", "10.0.0.5:9088/x", false},
    };
    for (const Case& test : cases)
        EXPECT_EQ(isOwnPage(test.origin, test.host), test.own) << test.origin << " to " << test.host;
}

TEST(PageOrigin, AWebSocketPeerComesFromThePagesOfItsHost)
{
    EXPECT_TRUE(isOwnPage("http://10.0.0.5:9088", "10.0.0.5", 9088));
    EXPECT_TRUE(isOwnPage("http://[::1]:9088", "::1", 9088));
    EXPECT_TRUE(isOwnPage("", "10.0.0.5", 9088));
    EXPECT_FALSE(isOwnPage("http://10.0.0.5:8090", "10.0.0.5", 9088));
    EXPECT_FALSE(isOwnPage("http://evil.example:9088", "10.0.0.5", 9088));
}

TEST(PageOrigin, ARequestMustNameThisMachineByAnAddressOrOneOfItsNames)
{
    const QStringList own{"studio", "studio.local", "regie.example"};
    struct Case {
        const char* host;
        bool own;
    };
    const Case cases[] = {
        {"", true},
        {"10.0.0.5:9088", true},
        {"127.0.0.1", true},
        {"[::1]:9088", true},
        {"[fe80::1]", true},
        {"localhost:9088", true},
        {"LocalHost.", true},
        {"studio:9088", true},
        {"STUDIO.local.:9088", true},
        {"regie.example", true},
        {"evil.example:9088", false},
        {"EVIL.example.", false},
        {"xn--stdio-kva.example", false},
        {"studio.evil.example", false},
        {"10.0.0.5.evil.example", false},
        {"studio:9088, evil.example:9088", false},
        {"studio/x", false},
        {"user@studio", false},
    };
    for (const Case& test : cases)
        EXPECT_EQ(isOwnHostHeader(test.host, own), test.own) << test.host;
    EXPECT_TRUE(isOwnHost("::1", own));
    EXPECT_FALSE(isOwnHost("evil.example", own));
}

TEST(PageOrigin, TheOwnNamesAreTheMachinesAndThoseTheOperatorLists)
{
    QSettings("Sorvane", "Sorvane").setValue(kHostNamesSetting, QStringList{"Regie.Example.", " studio-b "});
    const QStringList names = ownHostNames();
    QSettings("Sorvane", "Sorvane").remove(kHostNamesSetting);
    const QString machine = QSysInfo::machineHostName().toLower();
    EXPECT_TRUE(names.contains(machine)) << machine.toStdString();
    EXPECT_TRUE(names.contains(machine + ".local"));
    EXPECT_TRUE(names.contains("regie.example"));
    EXPECT_TRUE(names.contains("studio-b"));

    EXPECT_THAT(ownHostNames("Studio.Example.ORG."),
                testing::IsSupersetOf({"studio.example.org", "studio.example.org.local", "studio", "studio.local"}));
    EXPECT_THAT(ownHostNames("regie.local"), testing::IsSupersetOf({"regie", "regie.local"}));
}

TEST(PageOrigin, RequestLinesAndTheHeadersOfEveryRequestLookLikeHttp)
{
    for (const char* line : {"POST / HTTP/1.1", "GET /api/status?x=1 HTTP/1.0", "get / http/1.1",
                             "Host: 127.0.0.1:8099", "origin: http://evil.example", "Content-Type: text/plain",
                             "User-Agent: Mozilla/5.0", "Sec-Fetch-Mode: no-cors", "Accept-Language: fr"})
        EXPECT_TRUE(looksLikeHttp(line)) << line;
    for (const char* line : {"FUNCTION Cut", "FUNCTION PreviewInput Input=1", "TALLY", "SUBSCRIBE TALLY", "QUIT",
                             "FUNCTION SetText Value=Host:", "POST / HTTP/1.1 extra", "X-Custom: 1"})
        EXPECT_FALSE(looksLikeHttp(line)) << line;
}

} // namespace
} // namespace sorvane::test
