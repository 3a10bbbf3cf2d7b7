#pragma once

#include "sources/FrameImage.h"
#include "support/Wait.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QWebSocket>

/// A remote guest of the call server, as a browser on the guest page would be.
namespace sorvane::test {

/// A JPEG whose top half is @p top and bottom half @p bottom.
inline QByteArray twoToneJpeg(QSize size, const QColor& top, const QColor& bottom)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, size.width(), size.height() / 2, top);
    painter.fillRect(0, size.height() / 2, size.width(), size.height() - size.height() / 2, bottom);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 95);
    return bytes;
}

/// A guest's end of a call, recording what the server says.
struct GuestClient {
    /// @p origin is the page that a browser would name; none for a program.
    explicit GuestClient(quint16 port, const QString& origin = {}) : socket(origin)
    {
        QObject::connect(&socket, &QWebSocket::textMessageReceived, [this](const QString& text) { texts << text; });
        socket.open(QUrl(QString("ws://127.0.0.1:%1").arg(port)));
    }

    [[nodiscard]] bool connected()
    {
        return waitFor([this] { return socket.state() == QAbstractSocket::ConnectedState && !texts.isEmpty(); });
    }

    [[nodiscard]] bool receivedCount(qsizetype count)
    {
        return waitFor([this, count] { return texts.size() >= count; });
    }

    QWebSocket socket;
    QStringList texts;
};

} // namespace sorvane::test
