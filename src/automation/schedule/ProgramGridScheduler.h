#pragma once

#include "automation/schedule/ProgramSlot.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QSet>
#include <QTimer>

#include <functional>

namespace sorvane {

/// Keeps the weekly program grid and, while it is armed, announces each slot when its minute comes. The grid lives in
/// a file of the application-data folder, read at construction and rewritten after every change. GUI thread only.
///
/// Each slot fires at most once a day, even when several fall due in the same minute.
class ProgramGridScheduler : public QObject {
    Q_OBJECT

public:
    using Clock = std::function<QDateTime()>;

    /// @p clock gives the local date and time, checked once a second.
    explicit ProgramGridScheduler(QObject* parent = nullptr, Clock clock = &QDateTime::currentDateTime);

    static QString gridFilePath();

    /// What keeps a slot from firing twice on @p date. The label and the day are not part of it.
    static QString slotKey(const ProgramSlot& slot, const QDate& date);

    const QList<ProgramSlot>& slotList() const { return m_slots; }
    bool isArmed() const { return m_armed; }

    // An index outside the list is ignored. Every change is saved before gridChanged().
    void addSlot(const ProgramSlot& slot);
    void removeSlot(int index);
    void updateSlot(int index, const ProgramSlot& slot);
    void setSlots(const QList<ProgramSlot>& list);
    void setArmed(bool armed);

    bool save();
    bool load();

    /// Fires the first slot that is due and has not fired today.
    void checkSlots();

signals:
    void slotTriggered(const sorvane::ProgramSlot& slot);
    void gridChanged();

private:
    void changed();

    Clock m_clock;
    QList<ProgramSlot> m_slots;
    bool m_armed = false;
    QTimer m_checkTimer;

    QDate m_firedDate;
    QSet<QString> m_firedKeys; ///< Of m_firedDate.
};

} // namespace sorvane
