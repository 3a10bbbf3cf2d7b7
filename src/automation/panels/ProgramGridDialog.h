#pragma once

#include "automation/schedule/ProgramSlot.h"

#include <QDialog>

class QCheckBox;
class QTableWidget;

namespace sorvane {

class ProgramGridScheduler;

/// Edits the weekly program grid. Every change goes straight to the scheduler, which saves it; the dialog keeps no
/// copy and has no Cancel. GUI thread only.
class ProgramGridDialog : public QDialog {
    Q_OBJECT

public:
    ProgramGridDialog(ProgramGridScheduler* scheduler, QWidget* parent = nullptr);

    static QString dayName(int dayOfWeek);

    /// The modal slot editor: true when the operator confirmed, with @p slot updated.
    static bool editSlot(QWidget* parent, ProgramSlot& slot, const QString& title);

public slots:
    void refresh();
    void onAddSlot();
    void onEditSlot();
    void onRemoveSlot();

private:
    ProgramGridScheduler* m_scheduler;
    QTableWidget* m_table;
    QCheckBox* m_armed;
};

} // namespace sorvane
