#pragma once

#include "project/SnapshotManager.h"

#include <QWidget>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

namespace sorvane {

/// A small tool window with a row per snapshot slot: its name, when it was saved, Save and Restore. It only asks;
/// whoever holds it saves and restores. Ctrl+1 to Ctrl+9 and Ctrl+0 ask for slots 1 to 10 while it is the active
/// window. GUI thread only.
class SnapshotPanel : public QWidget {
    Q_OBJECT

public:
    /// @p manager must outlive the panel.
    SnapshotPanel(SnapshotManager* manager, QWidget* parent = nullptr);

    void refreshSlot(int slot);
    void refreshAll();

signals:
    void saveRequested(int slot);
    void restoreRequested(int slot);

public slots:
    void onSlotSaved(int slot) { refreshSlot(slot); }
    void onSlotRestored(int) {}

private:
    struct Row {
        QLabel* number;
        QLineEdit* name;
        QLabel* time;
        QPushButton* save;
        QPushButton* restore;
    };

    void buildUi();
    QWidget* buildHeader();
    QWidget* buildRows();
    void addShortcuts();

    SnapshotManager* m_manager;
    std::array<Row, SnapshotManager::kSlotCount> m_rows{};
};

} // namespace sorvane
