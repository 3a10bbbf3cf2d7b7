/*
 * Checks the live data sources (JSON file, HTTP feed, WebSocket) and the registry that runs them
 * for a template's fields. The fixture collects each reported value as "name=value", and tests
 * change the file or server and then wait for the updates that should follow. The servers run
 * locally within the test, and long poll intervals leave the timing of HTTP requests to explicit
 * calls of poll().
 */
#include "core/Files.h"
#include "designer/runtime/data/DataSourceRegistry.h"
#include "designer/runtime/data/HttpFeedDataSource.h"
#include "designer/runtime/data/JsonFileDataSource.h"
#include "designer/runtime/data/WebSocketDataSource.h"
#include "support/Log.h"
#include "support/Matchers.h"
#include "support/Wait.h"
#include "support/WebServer.h"

#include <QWebSocket>
#include <QWebSocketServer>

#include <gtest/gtest.h>

namespace sorvane::designer {
namespace {

using namespace std::chrono_literals;
using test::waitFor;
using test::WebServer;
using testing::ElementsAre;

class LiveData : public testing::Test {
protected:
    void record(const QString& name, const QVariant& value) { updates.append(name + '=' + value.toString()); }

    void start(DataSource& source)
    {
        // Connecting comes before start(), as a source may report values from within it. The
        // connection holds a bare pointer to the fixture, so a source must not outlive the test.
        QObject::connect(&source, &DataSource::fieldUpdated, std::bind_front(&LiveData::record, this));
        source.start();
    }

    /// Waits for @p count updates, and takes them.
    QStringList next(int count)
    {
        // All updates so far are taken, not just the number waited for, so a surplus one fails the
        // comparison. With a count of 0 there is no wait, and the values must have arrived during
        // start().
        EXPECT_TRUE(waitFor([&] { return updates.size() >= count; }));
        return std::exchange(updates, {});
    }

    static bool waitForLog(const QString& text)
    {
        return waitFor([&] { return test::logged(text); });
    }

    QStringList updates;
};

TEST(JsonPath, WalksObjectsAndArrays)
{
    const auto document = QJsonDocument::fromJson(R"([{"t": "a"}, {"t": null, "2": {"n": 100000}}])");
    EXPECT_EQ(resolveJsonPath(document, "[0].t"), "a");
    EXPECT_EQ(resolveJsonPath(document, "1.2[n]").toString(), "100000");
    // A null in the document is a valid value, unlike a path that leads nowhere.
    EXPECT_TRUE(resolveJsonPath(document, "1.t").isValid());
    EXPECT_EQ(resolveJsonPath(document, "").toList().size(), 2);
    for (const char* nowhere : {"[2].t", "[-1].t", "0.T", "0.t.x", "t"})
        EXPECT_FALSE(resolveJsonPath(document, nowhere).isValid()) << nowhere;
}

TEST_F(LiveData, AFileReportsWhatChangedHoweverItIsSaved)
{
    ASSERT_TRUE(writeFileAtomically("match.json", R"({"score": {"home": 2}, "clock": "12:00"})"));
    // An empty path means the field's own name. The path for away does not exist, so that field is
    // not reported at all.
    JsonFileDataSource source("match.json", {{"home", "score.home"}, {"clock", ""}, {"away", "score.away"}});
    start(source);
    EXPECT_THAT(next(0), ElementsAre("home=2", "clock=12:00"));

    ASSERT_TRUE(writeFileAtomically("match.json", R"({"score": {"home": 3}, "clock": "12:00"})"));
    EXPECT_THAT(next(1), ElementsAre("home=3"));

    QFile file("match.json");
    // The file is now rewritten in place, not replaced. Without a buffer the first half reaches
    // the disk by itself and has to be read as a parse error.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    file.write(R"({"clock": )");
    EXPECT_TRUE(waitForLog("JsonFileDataSource: parse error in match.json at offset"));
    file.write("null}");
    EXPECT_THAT(next(1), ElementsAre("clock="));
}

TEST(HttpFeed, TakesItsIntervalFromTheFragment)
{
    // Intervals below 5 s are raised to 5 s, and a fragment that is more than a poll number gives
    // the default of 300 s. The upper bound of 2147483 s is the most whole seconds that fit an int
    // in milliseconds.
    const std::pair<const char*, std::chrono::seconds> cases[] = {
        {"", 300s},
        {"#poll=3", 5s},
        {"#poll=600", 600s},
        {"#poll=10&x=1", 300s},
        {"#poll=3000000", 2147483s},
        {"#poll=99999999999", 5s},
    };
    for (const auto& [fragment, interval] : cases)
        EXPECT_EQ(HttpFeedDataSource(QString("http://host/feed") + fragment, {}).pollInterval(), interval) << fragment;
}

TEST_F(LiveData, AnHttpFeedKeepsItsValuesWhileTheServerFails)
{
    WebServer web;
    web.body = R"({"now": {"temp": 18.5}, "city": "Lyon"})";
    HttpFeedDataSource source("http://me:hunter2@" + web.address() + "/weather#poll=600",
                              {{"temp", "now.temp"}, {"city", ""}});
    start(source);
    EXPECT_THAT(next(2), ElementsAre("temp=18.5", "city=Lyon"));
    EXPECT_TRUE(web.lastRequest.startsWith("GET /weather HTTP"));
    EXPECT_TRUE(web.lastRequest.contains("Sorvane/1.0 (broadcast data feed)"));

    // The error reply carries valid JSON on purpose: its city must not be used. Later only temp is
    // reported, which shows that the failures did not clear the last good values.
    web.status = "503 Service Unavailable";
    web.body = R"({"city": "error"})";
    source.poll();
    EXPECT_TRUE(waitForLog("HttpFeed: fetch failed"));
    web.status = "200 OK";
    web.body = "<html>";
    source.poll();
    EXPECT_TRUE(waitForLog("is not valid JSON"));

    web.body = R"({"now": {"temp": 19}, "city": "Lyon"})";
    source.poll();
    EXPECT_THAT(next(1), ElementsAre("temp=19"));
    EXPECT_FALSE(test::logged("hunter2"));
}

TEST_F(LiveData, AnHttpFeedAsksAgainOnlyOnceItsSlowReplyIsIn)
{
    WebServer web;
    web.holding = true;
    web.body = R"({"score": "2-1"})";
    HttpFeedDataSource source("http://" + web.address() + "/score#poll=600", {{"score", ""}});
    start(source);
    ASSERT_TRUE(waitFor([&] { return web.requests == 1; }));

    // Ticks while the first request is still out: a second request could answer first and be overwritten by the
    // older reply.
    source.poll();
    source.poll();
    web.answerHeld(R"({"score": "1-1"})");
    EXPECT_THAT(next(1), ElementsAre("score=1-1"));

    source.poll();
    EXPECT_THAT(next(1), ElementsAre("score=2-1"));
    // The two polls made during the wait were dropped, not queued.
    EXPECT_EQ(web.requests, 2);
}

TEST_F(LiveData, RssAndAtomFeedsGiveTheirItemTitles)
{
    WebServer web;
    // The channel's own title is no item, and the empty title is skipped before counting, so
    // title[1] is B and title[2] does not exist. Spaces around a title go, and the line break
    // within B becomes one space.
    web.body = "<rss><title>News</title><item><title> A </title></item><item><title/></item>"
               "<item><title><![CDATA[B\r\n[System] C]]></title></item></rss>";
    HttpFeedDataSource source("http://" + web.address(), {{"none", "rss:title[2]"},
                                                          {"odd", "rss:x"},
                                                          {"all", "rss:titles"},
                                                          {"second", "rss:title[1]"},
                                                          {"first", "rss:first"}});
    start(source);
    EXPECT_THAT(next(3), ElementsAre("all=A  •  B [System] C", "second=B [System] C", "first=A"));

    web.body = "<rss><item><title>Cut short</title></item><item>";
    source.poll();
    EXPECT_TRUE(waitForLog("HttpFeed: RSS parse error"));

    web.body = R"(<feed xmlns="http://www.w3.org/2005/Atom"><title>News</title><entry><title>C</title></entry></feed>)";
    source.poll();
    EXPECT_THAT(next(2), ElementsAre("all=C", "first=C"));
}

TEST_F(LiveData, AWebSocketFeedComesBackWithItsServer)
{
    WebServer busy;
    busy.status = "503 Service Unavailable";
    busy.body = "Try later";
    // The port is read now because serverPort() gives 0 once the server is closed.
    const quint16 port = busy.server.serverPort();
    WebSocketDataSource source(QUrl("ws://" + busy.address()), {"score", "home"});
    start(source);
    ASSERT_TRUE(waitFor([] { return test::logCount("disconnected from") == 1; }));
    busy.server.close();
    ASSERT_TRUE(waitFor([] { return test::logCount("disconnected from") == 2; }));

    QWebSocketServer server("feed", QWebSocketServer::NonSecureMode);
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, port));
    ASSERT_TRUE(waitFor([&] { return server.hasPendingConnections(); }));
    std::unique_ptr<QWebSocket> peer(server.nextPendingConnection());
    // Malformed messages and unknown fields are passed over. An object's fields arrive in key
    // order, home before score, and the repeated score=3 is reported again, unlike in the file
    // source.
    for (const char* message : {"[1]", "nonsense", R"({"field": 7, "value": 1})", R"({"field": "away", "value": 1})",
                                R"({"field": "score", "value": 3})", R"({"score": 3, "away": 0, "home": "OL"})"})
        peer->sendTextMessage(message);
    EXPECT_THAT(next(3), ElementsAre("score=3", "home=OL", "score=3"));
    EXPECT_EQ(test::logCount("reconnecting"), 2) << "one retry for each failure";

    test::clearLog();
    peer->abort();
    ASSERT_TRUE(waitFor([&] { return server.hasPendingConnections(); }));
    peer.reset(server.nextPendingConnection());
    peer->sendTextMessage(R"({"score": 4})");
    EXPECT_THAT(next(1), ElementsAre("score=4"));
    // A successful connection starts the count of attempts afresh.
    EXPECT_TRUE(test::logged("reconnecting (attempt 1)"));

    source.stop();
    // The one entry comes from abort(); a deliberate stop() is not logged as a lost connection.
    EXPECT_EQ(test::logCount("disconnected from"), 1);
}

TEST(WebSocketFeed, WaitsTwiceAsLongEachTimeUpToHalfAMinute)
{
    // The delay is 500 ms * 2^n: 16 s for 5, and 32 s cut to 30 s for 6. For 1000 the power itself
    // would overflow, so it has to be bounded first.
    EXPECT_EQ(WebSocketDataSource::reconnectDelay(0), 500ms);
    EXPECT_EQ(WebSocketDataSource::reconnectDelay(5), 16s);
    EXPECT_EQ(WebSocketDataSource::reconnectDelay(6), 30s);
    EXPECT_EQ(WebSocketDataSource::reconnectDelay(1000), 30s);
}

TEST_F(LiveData, TheRegistryRunsOneSourceForEachReference)
{
    ASSERT_TRUE(writeFileAtomically("data.json", R"({"a": 1, "b": 2})"));
    const std::vector<TemplateField> schema{
        {.name = "b", .sourceKind = DataSourceKind::JsonFile, .sourceRef = "data.json"},
        {.name = "unset", .sourceKind = DataSourceKind::JsonFile},
        {.name = "sheet", .sourceKind = DataSourceKind(2), .sourceRef = "data.json"},
        {.name = "web", .sourceKind = DataSourceKind::HttpFeed, .sourceRef = "http://127.0.0.1:1"},
        {.name = "push", .sourceKind = DataSourceKind::WebSocket, .sourceRef = "ws://127.0.0.1:1"},
        {.name = "a", .sourceKind = DataSourceKind::JsonFile, .sourceRef = "data.json"},
    };
    DataSourceRegistry registry;
    const auto drain = [&] { return registry.drainPending([this](auto name, auto value) { record(name, value); }); };

    registry.start(schema);
    // Six fields make three sources: a and b share data.json, unset has no reference, and kind 2
    // is logged and skipped.
    EXPECT_EQ(test::logCount("DataSourceRegistry: starting"), 3);
    EXPECT_TRUE(test::logged("starting kind=1 ref='data.json' (2 fields)"));
    EXPECT_TRUE(test::logged("source kind 2 for field 'sheet' not yet implemented"));

    // Starting again replaces the running sources together with their waiting values, so two
    // updates are drained and not four.
    registry.start(schema);
    EXPECT_EQ(drain(), 2);
    EXPECT_THAT(updates, ElementsAre("b=2", "a=1"));

    registry.start(schema);
    registry.stopAll();
    EXPECT_EQ(drain(), 0);
}

} // namespace
} // namespace sorvane::designer
