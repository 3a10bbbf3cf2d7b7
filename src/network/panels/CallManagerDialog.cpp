/*
 * Shows the guests of a call, their chat and the link that invites them. The CallSessionManager's
 * signals drive it: each guest source gets a list item and an entry in m_rows under that item's
 * pointer, and the two are added and removed together. Chat lines all pass through m_waitingChat
 * and flushChat, at once for the dialog's own lines and at most once a tick for guests' lines.
 * Buttons act on the selected row or ask the manager, whose signals then update the list.
 */
#include "network/panels/CallManagerDialog.h"

#include "core/OutsideText.h"
#include "widgets/Controls.h"
#include "widgets/Layout.h"
#include "widgets/Theme.h"

#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QNetworkInterface>
#include <QSplitter>
#include <QTextCursor>
#include <QTime>

#include <utility>

namespace sorvane {
namespace {

constexpr const char* kHostName = "Sorvane";
const QColor kConnectingColor{0xaa, 0xaa, 0xaa};
const QColor kLiveColor{0x88, 0xcc, 0x88};

// The object name lets a style sheet address the widget, for example as #copyLink. A width of 0
// leaves the sizing to the layout.
QPushButton* namedButton(const QString& text, const char* objectName, int fixedWidth = 0)
{
    QPushButton* result = button(text);
    result->setObjectName(objectName);
    if (fixedWidth > 0)
        result->setFixedWidth(fixedWidth);
    return result;
}

QLabel* namedLabel(const QString& text, const char* objectName)
{
    QLabel* label = plainLabel(text);
    label->setObjectName(objectName);
    return label;
}

QString clockTime()
{
    return QTime::currentTime().toString("hh:mm:ss");
}

} // namespace

// The manager may be null: the window then opens without guests, and typed chat shows only here.
// Guests who connected earlier are not listed until reloadGuests is called.
CallManagerDialog::CallManagerDialog(CallSessionManager* manager, SourceRegistry* registry, QWidget* parent)
    : QDialog(parent),
      m_manager(manager),
      m_registry(registry),
      m_inviteLabel(namedLabel(inviteUrl(), "inviteLink")),
      m_guestList(new QListWidget),
      m_chatLog(new QTextEdit),
      m_chatInput(new QLineEdit)
{
    m_chatTick.setSingleShot(true);
    m_chatTick.setInterval(kChatTick);
    // Restarts itself only while lines keep coming. A tick that finds nothing waiting lets the
    // timer stop, and queueChat may then show the next line at once.
    connect(&m_chatTick, &QTimer::timeout, this, [this] {
        if (!m_waitingChat.isEmpty()) {
            flushChat();
            m_chatTick.start();
        }
    });
    setWindowTitle("Pellora Call Manager");
    setMinimumSize(700, 480);
    resize(800, 550);
    buildUi();
    if (manager) {
        connect(manager, &CallSessionManager::sourceAdded, this, &CallManagerDialog::onSourceAdded);
        connect(manager, &CallSessionManager::sourceRemoved, this, &CallManagerDialog::onSourceRemoved);
        connect(manager, &CallSessionManager::chatMessageReceived, this, &CallManagerDialog::onChatReceived);
        connect(manager, &CallSessionManager::guestIdentified, this, &CallManagerDialog::onGuestIdentified);
    }
}

void CallManagerDialog::buildUi()
{
    setStyleSheet(theme::styleSheet("call-manager"));
    m_inviteLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_inviteLabel->setWordWrap(false);
    QPushButton* copy = namedButton("Copy Link", "copyLink", 90);
    QPushButton* refresh = namedButton("Refresh IP", "refreshIp", 80);
    connect(copy, &QPushButton::clicked, this, [this] { QApplication::clipboard()->setText(m_inviteLabel->text()); });
    connect(refresh, &QPushButton::clicked, this, &CallManagerDialog::onRefreshUrl);

    m_guestList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_guestList->setMinimumWidth(250);
    QPushButton* add = namedButton("Add to Scene", "addToScene");
    QPushButton* kick = namedButton("Disconnect", "disconnectGuest");
    connect(add, &QPushButton::clicked, this, &CallManagerDialog::onAddToScene);
    connect(kick, &QPushButton::clicked, this, &CallManagerDialog::onDisconnectGuest);

    m_chatLog->setReadOnly(true);
    // Each chat line is one block, so this limits the log to kChatHistory lines and drops the
    // oldest first.
    m_chatLog->document()->setMaximumBlockCount(kChatHistory);
    m_chatLog->setPlaceholderText("Messages will appear here...");
    m_chatInput->setPlaceholderText("Type a message...");
    QPushButton* send = namedButton("Send", "sendChat", 60);
    connect(m_chatInput, &QLineEdit::returnPressed, this, &CallManagerDialog::onSendChat);
    connect(send, &QPushButton::clicked, this, &CallManagerDialog::onSendChat);

    auto* splitter = new QSplitter(Qt::Horizontal);
    splitter->addWidget(
        panel(column({namedLabel("Connected Guests", "paneTitle"), grow(m_guestList), row({add, kick}, {.spacing = 4})},
                     {.spacing = 6, .margins = Margins(0, 0, 4, 0)})));
    splitter->addWidget(
        panel(column({namedLabel("Chat", "paneTitle"), grow(m_chatLog), row({grow(m_chatInput), send}, {.spacing = 4})},
                     {.spacing = 6, .margins = Margins(4, 0, 0, 0)})));
    splitter->setSizes({300, 400});

    QPushButton* close = namedButton("Close", "closeDialog", 70);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    QLabel* status =
        namedLabel("Call server ready. Share the invite link above with your remote guests.", "statusLine");

    setLayout(column({group("Invite Link — share with your guests",
                            row({grow(m_inviteLabel), copy, refresh}, {.spacing = 6, .margins = Margins(8, 12, 8, 8)})),
                      grow(splitter), row({grow(status), close})},
                     {.spacing = 8, .margins = Margins(10)}));
}

// Takes the first IPv4 address of the first interface that is up and is not loopback, in the
// system's order. When there is none, the link names the loopback address, which works only on
// this machine.
QString CallManagerDialog::inviteUrl()
{
    QString host = "127.0.0.1";
    for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces()) {
        const auto flags = interface.flags();
        if (flags.testFlag(QNetworkInterface::IsLoopBack) || !flags.testFlag(QNetworkInterface::IsUp))
            continue;
        const QList<QNetworkAddressEntry> entries = interface.addressEntries();
        const auto ipv4 = std::find_if(entries.begin(), entries.end(), [](const QNetworkAddressEntry& entry) {
            return entry.ip().protocol() == QAbstractSocket::IPv4Protocol;
        });
        if (ipv4 != entries.end()) {
            host = ipv4->ip().toString();
            break;
        }
    }
    return QString("http://%1:9088/call").arg(host);
}

// For the dialog's own lines, which show without delay. Going through the same queue puts guests'
// lines that are still waiting in front, so the order of arrival is kept.
void CallManagerDialog::appendChat(const QString& line)
{
    m_waitingChat.append(line);
    flushChat();
}

// For lines from guests, who may send faster than the log can usefully be redrawn.
void CallManagerDialog::queueChat(const QString& line)
{
    m_waitingChat.append(line);
    // Drops the oldest lines beyond the limit: with kChatHistory + 2 waiting, the first two go.
    // The log would push them out anyway, and the queue stays bounded between ticks.
    if (m_waitingChat.size() > kChatHistory)
        m_waitingChat.remove(0, m_waitingChat.size() - kChatHistory);
    // The first line after a quiet tick shows at once; those that follow it wait for the tick's end.
    if (!m_chatTick.isActive()) {
        flushChat();
        m_chatTick.start();
    }
}

void CallManagerDialog::flushChat()
{
    // Names and messages come from guests: as rich text, or with line breaks of their own, they could pass for a
    // line of ours.
    QTextCursor cursor(m_chatLog->document());
    // Groups the insertions, so that the document is laid out once for the whole batch and not for
    // each line.
    cursor.beginEditBlock();
    cursor.movePosition(QTextCursor::End);
    // Empties the queue before the loop, so a line is not shown twice.
    for (const QString& line : std::exchange(m_waitingChat, {})) {
        // An empty document already has one block; a new one here would leave a blank first line.
        if (!m_chatLog->document()->isEmpty())
            cursor.insertBlock();
        cursor.insertText(line);
    }
    cursor.endEditBlock();
}

// Builds the list anew from the manager's sessions. As it goes through onSourceAdded, each listed
// guest also gets a "connected" line in the chat.
void CallManagerDialog::reloadGuests()
{
    if (!m_manager)
        return;
    // clear() deletes the items whose pointers are the keys of m_rows, so both must be emptied
    // together.
    m_guestList->clear();
    m_rows.clear();
    for (const CallSessionManager::GuestSession& guest : m_manager->guests()) {
        if (!guest.source)
            continue;
        onSourceAdded(guest.source, guest.guestName);
        // A name beginning with "Guest " counts as not yet identified, and its row stays at
        // [CONNECTING].
        if (!guest.guestName.startsWith("Guest "))
            onGuestIdentified(guest.socket, guest.guestName);
    }
}

void CallManagerDialog::onSourceAdded(std::shared_ptr<CallSource> source, const QString& guestName)
{
    if (!source)
        return;
    const QString shownName = outsideName(guestName);
    // Passing the list to the constructor also appends the item to it.
    auto* item = new QListWidgetItem(QString("[CONNECTING] %1").arg(shownName), m_guestList);
    item->setForeground(kConnectingColor);
    // Read before the pointer is moved into the row. In the braces below, socket() is likewise
    // evaluated before the move, because a braced list is evaluated from left to right.
    const SourceId id = source->info().id;
    m_rows.insert(item, {source->socket(), std::move(source), id});
    appendChat(QString("[System] %1 connected.").arg(shownName));
}

// Finds the row by its socket and replaces the text; a socket without a row changes nothing.
void CallManagerDialog::onGuestIdentified(QWebSocket* socket, const QString& name)
{
    for (int index = 0; index < m_guestList->count(); ++index) {
        QListWidgetItem* item = m_guestList->item(index);
        const auto row = m_rows.constFind(item);
        if (row != m_rows.constEnd() && row->socket == socket) {
            item->setText(QString("[LIVE] %1").arg(outsideName(name)));
            item->setForeground(kLiveColor);
            return;
        }
    }
}

void CallManagerDialog::onSourceRemoved(SourceId sourceId)
{
    for (int index = 0; index < m_guestList->count(); ++index) {
        QListWidgetItem* item = m_guestList->item(index);
        const auto row = m_rows.constFind(item);
        if (row != m_rows.constEnd() && row->id == sourceId) {
            // The row goes first, while its key still points to a live item. A key left behind
            // could match a later item created at the same address.
            m_rows.erase(row);
            // takeItem only hands the item over, so it is deleted here. The loop must end now, as
            // the later indexes have shifted.
            delete m_guestList->takeItem(index);
            break;
        }
    }
    // Written whether or not a row matched.
    appendChat("[System] A guest disconnected.");
}

void CallManagerDialog::onChatReceived(const QString& guestName, const QString& message)
{
    // One arg() call with all three values fills the places in a single pass. With chained calls,
    // a guest named "%3" would have the message put into the name.
    queueChat(QString("[%1] %2: %3").arg(clockTime(), outsideName(guestName), outsideName(message, kLongestChatLine)));
}

// Blank text sends nothing and stays in the field. Sent text is shown directly, not by way of
// onChatReceived.
void CallManagerDialog::onSendChat()
{
    const QString text = m_chatInput->text().trimmed();
    if (text.isEmpty())
        return;
    m_chatInput->clear();
    if (m_manager)
        m_manager->sendChat(kHostName, text);
    appendChat(QString("[%1] %2: %3").arg(clockTime(), kHostName, text));
}

// Null when nothing is selected. The pointer leads into m_rows, so it must not be used after the
// rows change.
const CallManagerDialog::GuestRow* CallManagerDialog::currentRow() const
{
    const auto row = m_rows.constFind(m_guestList->currentItem());
    return row == m_rows.constEnd() ? nullptr : &row.value();
}

void CallManagerDialog::onAddToScene()
{
    const GuestRow* row = currentRow();
    if (!row)
        return;
    // Copied before the signal: a slot may change the list, after which neither the row nor the
    // current item can be relied on. The text includes its state, as in '[LIVE] Ann'.
    const QString text = m_guestList->currentItem()->text();
    emit addSourceRequested(row->id);
    appendChat(QString("[System] '%1' added to scene.").arg(text));
}

// Removes nothing from the list itself; the row goes when the manager emits sourceRemoved.
void CallManagerDialog::onDisconnectGuest()
{
    const GuestRow* row = currentRow();
    if (row && m_manager)
        m_manager->disconnectGuest(row->socket);
}

// The link is otherwise worked out only when the dialog is created, so a change of network shows
// after this.
void CallManagerDialog::onRefreshUrl()
{
    m_inviteLabel->setText(inviteUrl());
}

} // namespace sorvane
