/*
 * Fetches one address on a timer and publishes fields from each reply. The constructor sorts the
 * bindings into feed and JSON ones and settles the interval; start() arms the timer and polls at
 * once. A finished reply goes through onReplyFinished() to parseRss(), parseJsonBody() or both,
 * with the same body. The active timer doubles as the running state, which poll() and
 * onReplyFinished() check before doing their work.
 */
#include "designer/runtime/data/HttpFeedDataSource.h"

#include "core/Logger.h"
#include "core/OutsideText.h"
#include "core/Secrets.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QUrl>
#include <QXmlStreamReader>

#include <algorithm>
#include <limits>
#include <utility>

namespace sorvane::designer {
namespace {

constexpr std::chrono::seconds kDefaultInterval(300);
constexpr std::chrono::seconds kShortestInterval(5);
constexpr std::chrono::seconds kLongestInterval(std::numeric_limits<int>::max() / 1000); // QTimer's limit
constexpr int kTransferTimeoutMs = 15000;

bool isItem(QStringView element)
{
    return element == u"item" || element == u"entry";
}

QStringList readItemTitles(QXmlStreamReader& reader)
{
    QStringList titles;
    bool insideItem = false;
    while (!reader.atEnd()) {
        reader.readNext();
        // Both tags of an item switch the flag, so the title of the channel or feed itself, which
        // stands outside the items, is not collected.
        if ((reader.isStartElement() || reader.isEndElement()) && isItem(reader.name()))
            insideItem = reader.isStartElement();
        else if (insideItem && reader.isStartElement() && reader.name() == u"title")
            titles.append(outsideText(reader.readElementText()).trimmed());
    }
    // A null QString equals an empty one, so this drops blank titles. Later indices count only the
    // titles that remain.
    titles.removeAll(QString());
    return titles;
}

QVariant selectTitles(const QStringList& titles, const QString& path)
{
    static const QRegularExpression kIndexed(R"(^rss:title\[(\d+)\]$)");
    if (path == u"rss:titles")
        return titles.join("  •  ");
    // first() needs a list that is not empty, which parseRss() checks beforehand.
    if (path == u"rss:first")
        return titles.first();
    const QRegularExpressionMatch match = kIndexed.match(path);
    const int index = match.captured(1).toInt();
    // "rss:title[2]" picks the third title. With fewer titles the result is invalid, and publish()
    // then leaves the field as it was.
    return match.hasMatch() && index < titles.size() ? QVariant(titles[index]) : QVariant();
}

} // namespace

HttpFeedDataSource::HttpFeedDataSource(QString url, const QList<DataBinding>& bindings, QObject* parent)
    : DataSource(fieldNamesOf(bindings), parent), m_url(std::move(url))
{
    // This tests sourcePath rather than path(), so a field without a path counts as JSON and is
    // looked up by name.
    for (const DataBinding& binding : bindings)
        (binding.sourcePath.startsWith(u"rss:") ? m_rssBindings : m_jsonBindings).append(binding);

    static const QRegularExpression kPollFragment(R"(^poll=(\d+)$)");
    const QUrl address(m_url);
    m_timer.setInterval(kDefaultInterval);
    if (const QRegularExpressionMatch match = kPollFragment.match(address.fragment()); match.hasMatch()) {
        const std::chrono::seconds wanted(match.captured(1).toInt());
        // "#poll=60" gives 60 seconds and "#poll=1" is raised to 5. The fragment is then cut from
        // the address; one of another form stays in it.
        m_timer.setInterval(std::clamp(wanted, kShortestInterval, kLongestInterval));
        m_url = address.toString(QUrl::RemoveFragment);
    }
    connect(&m_timer, &QTimer::timeout, this, &HttpFeedDataSource::poll);
}

void HttpFeedDataSource::start()
{
    if (m_timer.isActive())
        return;
    if (!m_manager) {
        m_manager = new QNetworkAccessManager(this);
        connect(m_manager, &QNetworkAccessManager::finished, this, &HttpFeedDataSource::onReplyFinished);
    }
    // The timer must run before the first poll(), which sends nothing while it is inactive.
    m_timer.start();
    poll();
}

void HttpFeedDataSource::stop()
{
    // A request under way is not aborted. Its reply is deleted unread, unless the source has been
    // started again by then.
    m_timer.stop();
}

void HttpFeedDataSource::poll()
{
    if (!m_timer.isActive() || m_inFlight)
        return;
    QNetworkRequest request{QUrl(m_url)};
    // Without a limit, a stalled request would keep m_inFlight set and hold back every later poll.
    request.setTransferTimeout(kTransferTimeoutMs);
    request.setHeader(QNetworkRequest::UserAgentHeader, "Sorvane/1.0 (broadcast data feed)");
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    m_inFlight = m_manager->get(request);
}

void HttpFeedDataSource::onReplyFinished(QNetworkReply* reply)
{
    // The reply is still emitting its signal here, so it is deleted later, from the event loop.
    reply->deleteLater();
    if (reply == m_inFlight)
        m_inFlight = nullptr;
    if (!m_timer.isActive())
        return;
    if (reply->error() != QNetworkReply::NoError) {
        Logger::get()->warn("HttpFeed: fetch failed for '{}': {}", maskSecrets(m_url),
                            maskSecrets(reply->errorString()));
        return;
    }
    const QByteArray body = reply->readAll();
    if (!m_rssBindings.isEmpty())
        parseRss(body);
    if (!m_jsonBindings.isEmpty())
        parseJsonBody(body);
}

void HttpFeedDataSource::parseJsonBody(const QByteArray& body)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError) {
        Logger::get()->warn("HttpFeed: '{}' is not valid JSON: {}", maskSecrets(m_url), error.errorString());
        return;
    }
    for (const DataBinding& binding : std::as_const(m_jsonBindings))
        publish(binding, resolveJsonPath(document, binding.path()));
}

void HttpFeedDataSource::parseRss(const QByteArray& body)
{
    QXmlStreamReader reader(body);
    const QStringList titles = readItemTitles(reader);
    // An error also ends the reading loop, so the titles may be incomplete; none are used and the
    // fields keep their values.
    if (reader.hasError()) {
        Logger::get()->warn("HttpFeed: RSS parse error for '{}': {}", maskSecrets(m_url), reader.errorString());
        return;
    }
    if (titles.isEmpty())
        return;
    for (const DataBinding& binding : std::as_const(m_rssBindings))
        publish(binding, selectTitles(titles, binding.sourcePath));
}

} // namespace sorvane::designer
