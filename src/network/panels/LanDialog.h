#pragma once

#include <QDialog>

class QListWidget;
class QPushButton;

namespace sorvane {

class LiveLAN;

/// The LAN panel: the machines found, and the switches for announcing this one, discovering others and the feed.
/// Each switch shows what it would do next, judged by what the LAN object does now. Modal. GUI thread only.
class LanDialog : public QDialog {
    Q_OBJECT

public:
    explicit LanDialog(LiveLAN& lan, QWidget* parent = nullptr);

private:
    void refreshHosts();
    void refreshButtons();

    LiveLAN& m_lan;
    QListWidget* m_hosts;
    QPushButton* m_broadcast;
    QPushButton* m_discovery;
    QPushButton* m_feed;
};

} // namespace sorvane
