#include "core/PageOrigin.h"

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

} // namespace
} // namespace sorvane::test
