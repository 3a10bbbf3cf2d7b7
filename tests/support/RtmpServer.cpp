/*
 * Runs nginx with its RTMP module in a temporary folder, where each published stream is recorded
 * to a file whose growth a test can wait for.
 */
#include "support/RtmpServer.h"

#include "core/Files.h"
#include "support/Wait.h"

#include <QFileInfo>
#include <QTcpSocket>
#include <QUrl>

#include <gtest/gtest.h>

namespace sorvane::test {
namespace {

constexpr const char* kConfiguration = R"(
load_module /usr/lib/nginx/modules/ngx_rtmp_module.so;
daemon off;
master_process off;
pid nginx.pid;
error_log stderr crit;
events {}
rtmp {
    access_log off;
    server {
        listen %1;
        application live { live on; record all; record_path "%2"; }
    }
}
)";

} // namespace

RtmpServer::RtmpServer()
{
    const QUrl url(kUrl);
    const QString configuration = m_folder.filePath("nginx.conf");
    EXPECT_TRUE(
        writeFileAtomically(configuration, QString(kConfiguration).arg(url.authority(), m_folder.path()).toUtf8()));
    // Constructing the process starts it, so the configuration has to be written by now.
    m_server.emplace("/usr/sbin/nginx", QStringList{"-p", m_folder.path(), "-c", configuration, "-e", "stderr"});
    EXPECT_TRUE(waitFor([&] {
        QTcpSocket socket;
        socket.connectToHost(url.host(), quint16(url.port()));
        return socket.waitForConnected();
    })) << "The RTMP server does not listen";
}

bool RtmpServer::waitForBytes(const QString& key, qint64 bytes) const
{
    // A fresh QFileInfo each time, as one object would cache the size. A missing file counts as 0
    // bytes.
    return waitFor([&] { return QFileInfo(recording(key)).size() >= bytes; });
}

} // namespace sorvane::test
