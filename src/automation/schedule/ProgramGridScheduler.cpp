/*
 * Keeps a list of program slots in memory and in a JSON file, and compares it once a second with
 * the clock. The editing methods end in changed(), which saves first and signals afterwards. While
 * the grid is armed, the timer drives checkSlots(), which emits slotTriggered() and leaves the
 * playout itself to the receiver. The keys of the slots fired on the current date are kept in
 * memory only and prevent repeats within the minute.
 */
#include "automation/schedule/ProgramGridScheduler.h"

#include "core/Files.h"
#include "core/Logger.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

namespace sorvane {
namespace {

constexpr int kCheckIntervalMs = 1000;
// Used for the file and for slotKey() alike, so seconds are dropped in both.
const QString kTimeFormat = "HH:mm";

QJsonObject toJson(const ProgramSlot& slot)
{
    return {
        {"dayOfWeek", slot.dayOfWeek}, {"startTime", slot.startTime.toString(kTimeFormat)},
        {"label", slot.label},         {"action", slot.action == ProgramSlot::Media ? "media" : "input"},
        {"target", slot.target},       {"enabled", slot.enabled},
    };
}

// Only the start time is required: "25:00" or a missing time rejects the slot, while other missing
// fields take defaults. An action other than "media" is read as an input.
std::optional<ProgramSlot> slotFromJson(const QJsonObject& object)
{
    const QTime start = QTime::fromString(object.value("startTime").toString(), kTimeFormat);
    if (!start.isValid())
        return std::nullopt;
    // A missing day, or one that is not a number, means every day. A number such as 9 is kept and
    // matches no day.
    const QJsonValue day = object.value("dayOfWeek");
    return ProgramSlot{
        .dayOfWeek = day.isDouble() ? day.toInt() : ProgramSlot::kEveryDay,
        .startTime = start,
        .label = object.value("label").toString(),
        .action = object.value("action").toString() == "media" ? ProgramSlot::Media : ProgramSlot::Input,
        .target = object.value("target").toString(),
        .enabled = object.value("enabled").toBool(true),
    };
}

} // namespace

ProgramGridScheduler::ProgramGridScheduler(QObject* parent, Clock clock) : QObject(parent), m_clock(std::move(clock))
{
    // Without a readable file the grid starts empty and disarmed. The timer runs in either case;
    // checkSlots() looks at m_armed itself.
    load();
    connect(&m_checkTimer, &QTimer::timeout, this, &ProgramGridScheduler::checkSlots);
    m_checkTimer.start(kCheckIntervalMs);
}

QString ProgramGridScheduler::gridFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/program_grid.json";
}

// Two slots with the same minute, action and target share a key, so only one of them fires on that
// date. A changed label keeps the key, a changed target makes a new one.
QString ProgramGridScheduler::slotKey(const ProgramSlot& slot, const QDate& date)
{
    return QString("%1|%2|%3|%4")
        .arg(date.toString(Qt::ISODate), slot.startTime.toString(kTimeFormat), QString::number(slot.action),
             slot.target);
}

void ProgramGridScheduler::addSlot(const ProgramSlot& slot)
{
    m_slots.append(slot);
    changed();
}

void ProgramGridScheduler::removeSlot(int index)
{
    if (index < 0 || index >= m_slots.size())
        return;
    m_slots.removeAt(index);
    changed();
}

void ProgramGridScheduler::updateSlot(int index, const ProgramSlot& slot)
{
    if (index < 0 || index >= m_slots.size())
        return;
    m_slots[index] = slot;
    changed();
}

void ProgramGridScheduler::setSlots(const QList<ProgramSlot>& list)
{
    m_slots = list;
    changed();
}

void ProgramGridScheduler::setArmed(bool armed)
{
    // Setting the same state again neither writes the file nor signals. Arming does not clear the
    // fired keys, so disarming and arming within a minute repeats nothing.
    if (armed == m_armed)
        return;
    m_armed = armed;
    changed();
    Logger::get()->info("ProgramGrid: {}", armed ? "ARMED — automatic playout on" : "disarmed");
}

bool ProgramGridScheduler::save()
{
    QJsonArray slotArray;
    for (const ProgramSlot& slot : m_slots)
        slotArray.append(toJson(slot));
    const QJsonObject grid{{"armed", m_armed}, {"slots", slotArray}};

    const QString path = gridFilePath();
    // The folder may not exist yet on a first run.
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!writeFileAtomically(path, QJsonDocument(grid).toJson(QJsonDocument::Indented))) {
        Logger::get()->warn("ProgramGrid: cannot write {}", path.toStdString());
        return false;
    }
    return true;
}

// Replaces the grid only once the file has been read and holds a JSON object; otherwise the
// present grid stays. It does not emit gridChanged().
bool ProgramGridScheduler::load()
{
    const std::optional<QByteArray> contents = readFile(gridFilePath());
    if (!contents)
        return false;
    const QJsonDocument document = QJsonDocument::fromJson(*contents);
    if (!document.isObject())
        return false;

    const QJsonObject grid = document.object();
    m_armed = grid.value("armed").toBool(false);
    m_slots.clear();
    for (const QJsonValue value : grid.value("slots").toArray()) {
        // One unreadable slot is left out without rejecting the rest.
        if (std::optional<ProgramSlot> slot = slotFromJson(value.toObject()))
            m_slots.append(*slot);
    }
    Logger::get()->info("ProgramGrid: loaded {} slot(s), armed={}", m_slots.size(), m_armed);
    return true;
}

void ProgramGridScheduler::checkSlots()
{
    if (!m_armed || m_slots.isEmpty())
        return;
    const QDateTime now = m_clock();
    const QDate today = now.date();
    const QTime time = now.time();
    // A new date empties the set, so it never holds more than one day's keys. The null date at the
    // start makes the first check enter here too.
    if (today != m_firedDate) {
        m_firedDate = today;
        m_firedKeys.clear();
    }

    for (const ProgramSlot& slot : m_slots) {
        // A slot is due during its whole minute, and a missed minute is not made up: a grid armed
        // at 07:31 does not fire its 07:30 slot that day.
        const bool due = slot.enabled &&
                         (slot.dayOfWeek == ProgramSlot::kEveryDay || slot.dayOfWeek == today.dayOfWeek()) &&
                         slot.startTime.hour() == time.hour() && slot.startTime.minute() == time.minute();
        const QString key = slotKey(slot, today);
        if (!due || m_firedKeys.contains(key))
            continue;
        // Recorded before the signal, so a receiver that causes another check does not fire the
        // same slot again.
        m_firedKeys.insert(key);
        Logger::get()->info("ProgramGrid: firing slot '{}' (action={}, target='{}')", slot.label.toStdString(),
                            slot.action, slot.target.toStdString());
        // A copy: the receiver may change the grid.
        emit slotTriggered(ProgramSlot(slot));
        // Leaving here matters because the receiver may have changed m_slots, which the loop is
        // still walking. Of two different slots at 07:30, the second fires at the next check,
        // about a second later.
        return;
    }
}

// A failed save is only logged; the change stays in memory and is announced all the same.
void ProgramGridScheduler::changed()
{
    save();
    emit gridChanged();
}

} // namespace sorvane
