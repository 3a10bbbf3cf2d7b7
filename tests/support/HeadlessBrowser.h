#pragma once

#include "support/Process.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QSize>
#include <QStringList>
#include <QTemporaryDir>
#include <QWebSocket>

#include <map>

namespace sorvane::test {

/// The chromium program without a window, worked through its DevTools protocol: open a page, run script in it and
/// collect the script errors that it reports.
class HeadlessBrowser {
public:
    explicit HeadlessBrowser(QSize viewport = {1280, 800});
    ~HeadlessBrowser();

    /// Waits until the page has loaded.
    testing::AssertionResult open(const QString& url);

    /// The value of @p expression, awaited when it is a promise; undefined after an exception.
    QJsonValue evaluate(const QString& expression);

    /// Waits until @p expression is true in the page.
    testing::AssertionResult becomes(const QString& expression);

    /// Exceptions and console errors, as the browser reported them.
    const QStringList& scriptErrors() const { return m_errors; }

private:
    QJsonObject command(const QString& method, const QJsonObject& parameters = {});
    void receive(const QString& text);

    QTemporaryDir m_profile;
    ChildProcess m_process;
    QWebSocket m_socket;
    int m_nextId = 1;
    std::map<int, QJsonObject> m_replies;
    QStringList m_errors;
};

} // namespace sorvane::test
