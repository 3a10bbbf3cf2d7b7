/*
 * Follows frame boundaries through a WebSocket's incoming bytes and calls back once when a header
 * lacks the mask bit. After each readyRead, look() works out which bytes were consumed and feeds
 * them to FrameMasks, which gathers headers, skips payloads and keeps its place between calls.
 */
#include "core/MaskedFrames.h"

#include <QAbstractSocket>

#include <algorithm>

namespace sorvane {
namespace {

constexpr quint8 kMaskBit = 0x80;
constexpr quint8 kLengthBits = 0x7f;
constexpr quint8 kLength16 = 126;
constexpr quint8 kLength64 = 127;
constexpr qsizetype kMaskBytes = 4;

/// The length of a frame's header once its first two bytes are known.
qsizetype headerLength(quint8 second)
{
    const quint8 length = second & kLengthBits;
    const qsizetype extended = length == kLength16 ? 2 : length == kLength64 ? 8 : 0;
    // A masked frame with length code 126 has 2 + 2 + 4 = 8 header bytes.
    return 2 + extended + ((second & kMaskBit) ? kMaskBytes : 0);
}

qint64 payloadLength(const QByteArray& header)
{
    const quint8 length = quint8(header[1]) & kLengthBits;
    if (length < kLength16)
        return length;
    const int bytes = length == kLength16 ? 2 : 8;
    qint64 value = 0;
    // Most significant byte first: 0x01, 0x00 gives 256.
    for (int i = 0; i < bytes; ++i)
        value = (value << 8) | quint8(header[2 + i]);
    return std::max<qint64>(value, 0);
}

} // namespace

bool FrameMasks::feed(QByteArrayView bytes)
{
    while (!bytes.isEmpty() && !m_unmasked) {
        if (m_payloadLeft > 0) {
            const qint64 skipped = std::min<qint64>(m_payloadLeft, bytes.size());
            m_payloadLeft -= skipped;
            bytes = bytes.sliced(skipped);
            continue;
        }
        m_header += bytes.front();
        bytes = bytes.sliced(1);
        // The second byte must be in before the header's full length can be worked out.
        if (m_header.size() < 2 || m_header.size() < headerLength(quint8(m_header[1])))
            continue;
        if (!(quint8(m_header[1]) & kMaskBit))
            m_unmasked = true;
        m_payloadLeft = payloadLength(m_header);
        m_header.clear();
    }
    return !m_unmasked;
}

MaskedFrames::MaskedFrames(QObject& socket, QAbstractSocket& transport, std::function<void()> letGo)
    : QObject(&socket), m_transport(&transport), m_letGo(std::move(letGo))
{
    transport.startTransaction();
    // After the WebSocket's own reading, which was connected first.
    connect(&transport, &QAbstractSocket::readyRead, this, &MaskedFrames::look);
}

void MaskedFrames::look()
{
    if (!m_transport || !m_transport->isOpen() || !m_transport->isTransactionStarted() || !m_letGo)
        return;
    const qint64 left = m_transport->bytesAvailable();
    m_transport->rollbackTransaction();
    // Rolling back makes the bytes read since the last start available again: 30 before and 100
    // after means 70 were taken.
    const qint64 taken = m_transport->bytesAvailable() - left;
    const bool masked = m_masks.feed(m_transport->peek(taken));
    // peek() left these bytes in place; unless skipped, the WebSocket would read them twice.
    m_transport->skip(taken);
    m_transport->startTransaction();
    // Emptied before the call, so a later or nested look() returns early.
    if (!masked)
        std::exchange(m_letGo, {})();
}

} // namespace sorvane
