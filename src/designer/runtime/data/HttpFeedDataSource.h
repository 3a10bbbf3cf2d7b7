#pragma once

#include "designer/runtime/data/DataSource.h"

#include <QPointer>
#include <QTimer>

#include <chrono>

class QNetworkAccessManager;
class QNetworkReply;

namespace sorvane::designer {

/// Polls one address for a JSON document or for the titles of an RSS or Atom feed. Lives on the GUI thread.
class HttpFeedDataSource : public DataSource {
    Q_OBJECT

public:
    /// A "#poll=N" at the end of @p url sets the interval in seconds.
    HttpFeedDataSource(QString url, const QList<DataBinding>& bindings, QObject* parent = nullptr);

    DataSourceKind kind() const override { return DataSourceKind::HttpFeed; }
    void start() override;
    void stop() override;

    /// Sends one request, if the source runs and its previous request has finished: a slow reply is never
    /// overtaken by a newer one and then applied over it.
    void poll();
    std::chrono::milliseconds pollInterval() const { return m_timer.intervalAsDuration(); }

private:
    void onReplyFinished(QNetworkReply* reply);
    void parseJsonBody(const QByteArray& body);
    void parseRss(const QByteArray& body);

    QString m_url;
    QList<DataBinding> m_jsonBindings;
    QList<DataBinding> m_rssBindings;
    QNetworkAccessManager* m_manager = nullptr;
    QPointer<QNetworkReply> m_inFlight;
    QTimer m_timer; ///< Active while the source runs.
};

} // namespace sorvane::designer
