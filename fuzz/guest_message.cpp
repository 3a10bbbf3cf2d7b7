// Messages from a guest of a call, sent over a real WebSocket to the call server, and shown in the call manager: the
// first byte chooses a text or a binary message (pictures and sound), the rest is the message.

#include "network/CallSessionManager.h"
#include "network/panels/CallManagerDialog.h"

#include <QCoreApplication>
#include <QTextEdit>
#include <QWebSocket>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace sorvane;

namespace {

/// One server and one guest at a time. Each input is followed by a chat line of its own number, which the server
/// hands on only after everything sent before it. A text longer than any chat line closes the guest, which then
/// joins again. The server's clock moves on a minute before each input, so that the guest's pace never drops the
/// chat line that ends it.
struct Call {
    TimePoint now = steadyNow();
    CallSessionManager server{nullptr, [this] { return now; }};
    CallManagerDialog manager{&server, nullptr};
    QWebSocket guest;
    std::shared_ptr<CallSource> source;
    QString lastChat;
    int sent = 0;

    Call()
    {
        QObject::connect(&server, &CallSessionManager::sourceAdded, [this](std::shared_ptr<CallSource> added) {
            source = std::move(added);
            source->start();
        });
        QObject::connect(&server, &CallSessionManager::sourceRemoved, [this](SourceId) { source.reset(); });
        QObject::connect(&server, &CallSessionManager::chatMessageReceived,
                         [this](const QString&, const QString& message) { lastChat = message; });
        if (!server.listen(0))
            std::abort();
        join();
    }

    void join()
    {
        guest.open(QUrl(QString("ws://127.0.0.1:%1").arg(server.port())));
        waitFor([this] { return guest.state() == QAbstractSocket::ConnectedState && source; }, false);
    }

    template <typename Condition>
    void waitFor(Condition done, bool whileConnected = true)
    {
        while (!done()) {
            if (whileConnected && guest.state() == QAbstractSocket::UnconnectedState)
                std::abort(); // The server dropped the guest.
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
        }
    }

    void send(const QByteArray& message, bool binary)
    {
        now += std::chrono::minutes(1);
        if (binary) {
            guest.sendBinaryMessage(message);
        } else {
            const QString text = QString::fromUtf8(message);
            guest.sendTextMessage(text);
            if (text.size() > CallSessionManager::kMaxTextLength) {
                waitFor([this] { return guest.state() == QAbstractSocket::UnconnectedState && !source; }, false);
                join();
                return;
            }
        }
        const QString end = QString("end %1").arg(++sent);
        guest.sendTextMessage(callMessage({{"message", end}, {"type", "chat"}}));
        waitFor([&] { return lastChat == end; });
        manager.findChild<QTextEdit*>()->clear(); // or it grows for the whole run
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Call call;
    if (size == 0)
        return 0;
    call.send(QByteArray(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1)), data[0] & 1);
    return 0;
}
