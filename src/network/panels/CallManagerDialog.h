#pragma once

#include "network/CallSessionManager.h"

#include <QDialog>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QStringList>
#include <QTextEdit>
#include <QTimer>

#include <chrono>

namespace sorvane {

class SourceRegistry;

/// The operator's window onto guest calls: the invitation link, the guests with their state, putting one into a
/// scene or sending one away, and the chat with all of them. Modeless; it follows the guests while hidden.
/// GUI thread only.
class CallManagerDialog : public QDialog {
    Q_OBJECT

public:
    struct GuestRow {
        QPointer<QWebSocket> socket;
        std::shared_ptr<CallSource> source;
        SourceId id = kNoSource;
    };

    /// @p manager may be null. The registry is not used.
    CallManagerDialog(CallSessionManager* manager, SourceRegistry* registry, QWidget* parent = nullptr);

    /// The address guests open: this machine's first IPv4 address on the LAN, and the web server's port.
    static QString inviteUrl();

    /// The most lines that the chat log keeps: the oldest go first.
    static constexpr int kChatHistory = 500;
    /// The most characters of a guest's chat line that the log shows.
    static constexpr qsizetype kLongestChatLine = 500;
    /// Guests' lines reach the log at most once a tick, together, however fast they come.
    static constexpr std::chrono::milliseconds kChatTick{100};

    /// Adds a line to the chat log as plain text, whatever it contains, at once, after any guest lines still waiting.
    void appendChat(const QString& line);

    /// Lists the call server's guests afresh.
    void reloadGuests();

signals:
    void addSourceRequested(sorvane::SourceId sourceId);

public slots:
    void onSourceAdded(std::shared_ptr<sorvane::CallSource> source, const QString& guestName);
    void onSourceRemoved(sorvane::SourceId sourceId);
    void onGuestIdentified(QWebSocket* socket, const QString& name);
    void onChatReceived(const QString& guestName, const QString& message);
    void onSendChat();
    void onAddToScene();
    void onDisconnectGuest();
    void onRefreshUrl();

private:
    void buildUi();
    const GuestRow* currentRow() const;
    /// Queues a guest's line for the next tick, keeping the newest kChatHistory.
    void queueChat(const QString& line);
    void flushChat();

    QPointer<CallSessionManager> m_manager;
    SourceRegistry* m_registry;
    QLabel* m_inviteLabel;
    QListWidget* m_guestList;
    QTextEdit* m_chatLog;
    QLineEdit* m_chatInput;
    QHash<QListWidgetItem*, GuestRow> m_rows;
    QStringList m_waitingChat;
    QTimer m_chatTick;
};

} // namespace sorvane
