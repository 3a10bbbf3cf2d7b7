/*
 * Runs the three LAN switches and the host list as a thin view over one LiveLAN object. A click
 * reads the current state, calls the matching start or stop, then rewrites the captions from the
 * state that results. The list is rebuilt whole at construction, on either host signal and after a
 * discovery click. Closing the dialog stops none of the three services.
 */
#include "network/panels/LanDialog.h"

#include "core/OutsideText.h"
#include "network/LiveLAN.h"
#include "widgets/Controls.h"
#include "widgets/Layout.h"
#include "widgets/Theme.h"

#include <QListWidget>

namespace sorvane {
namespace {

constexpr const char* kAnnouncedName = "Sorvane";
constexpr int kFeedFps = 30;

} // namespace

// Keeps a reference, so the LiveLAN object has to outlive the dialog. The widgets start without a
// parent and pass to the dialog through setLayout().
LanDialog::LanDialog(LiveLAN& lan, QWidget* parent)
    : QDialog(parent),
      m_lan(lan),
      m_hosts(new QListWidget),
      m_broadcast(button({})),
      m_discovery(button({})),
      m_feed(button({}))
{
    setWindowTitle("LiveLAN");
    setMinimumWidth(400);
    QLabel* heading = plainLabel("LiveLAN — low-latency LAN streaming");
    heading->setObjectName("heading");
    setStyleSheet(theme::styleSheet("lan-dialog"));
    m_hosts->setFixedHeight(120);
    QPushButton* close = button("Close");

    connect(m_broadcast, &QPushButton::clicked, this, [this] {
        // The cast to void drops the start's result and gives both arms of the conditional one
        // type.
        m_lan.isBroadcasting() ? m_lan.stopBroadcast() : void(m_lan.startBroadcast(kAnnouncedName, LiveLAN::kFeedPort));
        refreshButtons();
    });
    connect(m_discovery, &QPushButton::clicked, this, [this] {
        m_lan.isDiscovering() ? m_lan.stopDiscovery() : m_lan.startDiscovery();
        refreshButtons();
        refreshHosts();
    });
    connect(m_feed, &QPushButton::clicked, this, [this] {
        m_lan.isFeeding() ? m_lan.stopFeed() : void(m_lan.startFeed(1920, 1080, kFeedFps));
        refreshButtons();
    });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(&m_lan, &LiveLAN::hostDiscovered, this, &LanDialog::refreshHosts);
    connect(&m_lan, &LiveLAN::hostLost, this, &LanDialog::refreshHosts);

    setLayout(column({heading, m_hosts, row({m_broadcast, m_discovery, m_feed}), row({stretch(), close})}));
    refreshHosts();
    refreshButtons();
}

void LanDialog::refreshHosts()
{
    m_hosts->clear();
    for (const auto& [name, address] : m_lan.hosts())
        m_hosts->addItem(QString("%1  (%2)").arg(outsideName(name), address.toString()));
}

void LanDialog::refreshButtons()
{
    // A start can fail: the label follows the state, not the click.
    m_broadcast->setText(m_lan.isBroadcasting() ? "Stop Broadcast" : "Start Broadcast");
    m_discovery->setText(m_lan.isDiscovering() ? "Stop Discovery" : "Start Discovery");
    m_feed->setText(m_lan.isFeeding() ? "Stop Feed" : "Start Feed");
}

} // namespace sorvane
