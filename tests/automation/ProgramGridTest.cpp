/*
 * Runs the programme grid against a clock that the tests set by hand, calling the slot check
 * directly instead of waiting for a timer. Triggered slots leave their labels in a list, which
 * shows what fired, how often and in which order. The grid is stored in one file that is read when
 * a scheduler is built, so a test of loading writes the file first and then makes a new scheduler.
 */
#include "automation/schedule/ProgramGridScheduler.h"
#include "core/Files.h"
#include "support/Log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSignalSpy>

#include <gmock/gmock.h>

namespace sorvane::test {
namespace {

using testing::ElementsAre;

// 2026-12-28 is a Monday.
const QDate kMonday{2026, 12, 28};

// The schedulers made here call back into the fixture for the time and to record labels, so they
// must not outlive it.
class ProgramGrid : public testing::Test {
protected:
    // A grid left by an earlier test would be loaded by the next scheduler. This removes a file
    // but not a folder of that name.
    void SetUp() override { QFile::remove(ProgramGridScheduler::gridFilePath()); }

    std::unique_ptr<ProgramGridScheduler> makeScheduler()
    {
        // The clock reads the member at each call, so assigning to it moves the scheduler's time.
        auto scheduler = std::make_unique<ProgramGridScheduler>(nullptr, [this] { return now; });
        QObject::connect(scheduler.get(), &ProgramGridScheduler::slotTriggered,
                         [this](const ProgramSlot& slot) { fired.append(slot.label); });
        return scheduler;
    }

    /// Checks once a second from @p from to @p until, as the timer would.
    void checkEverySecond(ProgramGridScheduler& scheduler, QDateTime from, const QDateTime& until)
    {
        // The end is included, and the clock is left one second past it for checks that follow.
        for (now = from; now <= until; now = now.addSecs(1))
            scheduler.checkSlots();
    }

    static void writeGrid(const QByteArray& text)
    {
        const QString path = ProgramGridScheduler::gridFilePath();
        QDir().mkpath(QFileInfo(path).absolutePath());
        ASSERT_TRUE(writeFileAtomically(path, text));
    }

    // The default start at 13:00 is thirty seconds after the time at which the fixture's clock
    // begins.
    static ProgramSlot slot(QString label, int day = ProgramSlot::kEveryDay, QString target = "1")
    {
        return {.dayOfWeek = day, .startTime = QTime(13, 0), .label = std::move(label), .target = std::move(target)};
    }

    QDateTime now{kMonday, QTime(12, 59, 30)};
    QStringList fired;
};

TEST_F(ProgramGrid, AnArmedSlotFiresOnceInItsMinuteOnEachOfItsDays)
{
    const auto scheduler = makeScheduler();
    // The three slots share a start time but have different targets, because slots with the same
    // time and target count as one when they fire.
    scheduler->setSlots({slot("daily"), slot("tuesday", 2, "2"), slot("off", -1, "3")});
    ProgramSlot off = scheduler->slotList()[2];
    off.enabled = false;
    scheduler->updateSlot(2, off);
    scheduler->setArmed(true);

    // Sixty of these checks fall within 13:00, yet the daily slot fires once. Day 2 is Tuesday, so
    // that slot waits.
    checkEverySecond(*scheduler, {kMonday, QTime(12, 59, 0)}, {kMonday, QTime(13, 1, 30)});
    EXPECT_THAT(fired, ElementsAre("daily"));
    // The daily slot fires again, so having fired on Monday does not hold it back on the next day.
    checkEverySecond(*scheduler, {kMonday.addDays(1), QTime(13, 0, 0)}, {kMonday.addDays(1), QTime(13, 0, 59)});
    EXPECT_THAT(fired, ElementsAre("daily", "daily", "tuesday"));
}

TEST_F(ProgramGrid, SlotsDueInTheSameMinuteEachFireOnce)
{
    const auto scheduler = makeScheduler();
    // The third slot differs from the first only in day and label, and both are due on this
    // Monday. Neither difference makes it a separate slot, so only the first fires.
    scheduler->setSlots({slot("a", -1, "1"), slot("b", -1, "2"), slot("same key as a", 1, "1")});
    scheduler->setArmed(true);
    checkEverySecond(*scheduler, {kMonday, QTime(13, 0, 0)}, {kMonday, QTime(13, 0, 59)});
    EXPECT_THAT(fired, ElementsAre("a", "b"));
}

TEST_F(ProgramGrid, ArmingDuringTheMinuteFiresAtTheNextCheck)
{
    const auto scheduler = makeScheduler();
    scheduler->addSlot(slot("news"));
    checkEverySecond(*scheduler, {kMonday, QTime(13, 0, 0)}, {kMonday, QTime(13, 0, 40)});
    EXPECT_TRUE(fired.isEmpty());
    // The loop stopped at 13:00:40 and left the clock at 13:00:41, still in the slot's minute.
    // Checks made while disarmed must not have marked the slot as fired.
    scheduler->setArmed(true);
    scheduler->checkSlots();
    EXPECT_THAT(fired, ElementsAre("news"));
}

TEST_F(ProgramGrid, TheGridSurvivesARestartAndEveryChangeIsSavedFirst)
{
    {
        const auto scheduler = makeScheduler();
        QSignalSpy changes(scheduler.get(), &ProgramGridScheduler::gridChanged);
        // The file is looked for while the signal is being delivered, which proves that saving
        // comes before the announcement.
        QObject::connect(scheduler.get(), &ProgramGridScheduler::gridChanged,
                         [] { EXPECT_TRUE(QFile::exists(ProgramGridScheduler::gridFilePath())); });
        scheduler->addSlot({.dayOfWeek = 5,
                            .startTime = QTime(20, 45),
                            .label = "film",
                            .action = 1,
                            .target = "/media/film.mkv",
                            .enabled = false});
        scheduler->setArmed(true);
        // Arming twice changes nothing the second time. The removals and the update after it name
        // rows that do not exist, as the only row is 0. That leaves two changes: the added slot
        // and the first arming.
        scheduler->setArmed(true);
        scheduler->removeSlot(-1);
        scheduler->removeSlot(1);
        scheduler->updateSlot(3, {});
        EXPECT_EQ(changes.count(), 2);
        EXPECT_EQ(logCount("ProgramGrid: ARMED"), 1);
    }
    const auto reloaded = makeScheduler();
    EXPECT_TRUE(reloaded->isArmed());
    EXPECT_THAT(reloaded->slotList(), ElementsAre(ProgramSlot{.dayOfWeek = 5,
                                                              .startTime = QTime(20, 45),
                                                              .label = "film",
                                                              .action = 1,
                                                              .target = "/media/film.mkv",
                                                              .enabled = false}));
    const QJsonObject saved = QJsonDocument::fromJson(*readFile(ProgramGridScheduler::gridFilePath())).object();
    // The action is the number 1 in memory but a word in the file.
    EXPECT_EQ(saved["slots"][0]["action"], "media");
    EXPECT_EQ(saved["slots"][0]["startTime"], "20:45");
}

TEST_F(ProgramGrid, AFileIsReadLeniently)
{
    writeGrid(R"({"armed": true, "slots": [
        {"startTime": "25:00", "label": "bad time"},
        {"startTime": "07:30", "label": "defaults"},
        {"startTime": "08:00", "action": "Media", "dayOfWeek": "2", "enabled": 0}
    ]})");
    const auto scheduler = makeScheduler();
    EXPECT_TRUE(scheduler->isArmed());
    // The slot with an impossible time is dropped. In the last one the capital in "Media", the day
    // given as text and the 0 instead of a boolean are not accepted, so those fields keep their
    // defaults.
    EXPECT_THAT(scheduler->slotList(), ElementsAre(ProgramSlot{.startTime = QTime(7, 30), .label = "defaults"},
                                                   ProgramSlot{.startTime = QTime(8, 0)}));

    for (const QByteArray text : {"[1, 2]", "not json"}) {
        writeGrid(text);
        // The file is read on construction, so each text needs a new scheduler.
        const auto empty = makeScheduler();
        EXPECT_FALSE(empty->isArmed());
        EXPECT_TRUE(empty->slotList().isEmpty()) << text.constData();
    }
}

TEST_F(ProgramGrid, AGridThatCannotBeWrittenIsLoggedAndKeptInMemory)
{
    // A folder in the file's place refuses the write, whoever runs the test.
    QDir().mkpath(ProgramGridScheduler::gridFilePath());
    const auto scheduler = makeScheduler();
    QSignalSpy changes(scheduler.get(), &ProgramGridScheduler::gridChanged);
    scheduler->addSlot(slot("kept"));
    // The folder has to go here, because the set-up of the next test cannot remove it.
    QDir(ProgramGridScheduler::gridFilePath()).removeRecursively();
    // A failed write still announces the change, as the slot is in the grid even though it is not
    // on disk.
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(scheduler->slotList().size(), 1);
    EXPECT_TRUE(logged("ProgramGrid: cannot write " + ProgramGridScheduler::gridFilePath()));
}

} // namespace
} // namespace sorvane::test
