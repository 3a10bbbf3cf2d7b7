/*
 * Compares the queue budgets in the code with the table on the architecture page, so that changing
 * one without the other fails, and checks how a queue counts its entries and bytes against a
 * budget. For each budget the matching table row is found by name, then its count and its rounded
 * size are compared with the constants.
 */
#include "sources/QueueBudgets.h"
#include "core/Files.h"
#include "sources/PictureQueue.h"

#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

namespace sorvane {
namespace {

/// The cells of the row of the architecture page's queue table whose first cell begins with @p name.
QStringList pageRow(std::string_view name)
{
    // A page that cannot be read and a row that is not there both give an empty list, so callers
    // must check the size before indexing.
    const std::optional<QByteArray> page = readFile(SORVANE_ARCHITECTURE_PAGE);
    if (!page)
        return {};
    // Only the beginning of the cell is compared and the first match wins, so no budget's name may
    // begin an earlier row that belongs to another.
    const QString start = "| " + QString::fromUtf8(name.data(), qsizetype(name.size()));
    for (const QString& line : QString::fromUtf8(*page).split('\n')) {
        if (line.startsWith(start)) {
            QStringList cells = line.split('|');
            // Splitting at the bars leaves an empty piece before the first and after the last;
            // both are dropped, so index 0 is the name.
            cells = cells.mid(1, cells.size() - 2);
            for (QString& cell : cells)
                cell = cell.trimmed();
            return cells;
        }
    }
    return {};
}

/// Whether a figure such as "249 MB" or "1.24 GB" gives @p bytes to its last digit.
bool roundsTo(const QString& figure, size_t bytes)
{
    const QRegularExpressionMatch match = QRegularExpression(R"(^(\d+)(?:\.(\d+))? ([MG])B$)").match(figure);
    if (!match.hasMatch())
        return false;
    const double unit = match.captured(3) == "G" ? 1e9 : 1e6;
    // The value of the last digit given: 10 MB for "1.24 GB", which therefore accepts 1.235 to
    // 1.245 GB. Without decimals it is the whole unit, so "249 MB" accepts 248,832,000 bytes.
    // Units are decimal.
    const double step = unit / std::pow(10.0, match.captured(2).size());
    const double given = (match.captured(1) + "." + match.captured(2)).toDouble() * unit;
    return std::abs(given - double(bytes)) <= step / 2;
}

TEST(QueueBudgets, TheArchitecturePageGivesTheFiguresOfTheCode)
{
    for (const QueueBudget& budget : kQueueBudgets) {
        const QStringList cells = pageRow(budget.name);
        ASSERT_GE(cells.size(), 3) << budget.name << " has no row under \"Queues of pictures\"";
        const QString atMost = cells[1];
        // Zero entries means that only bytes are limited, and the page then gives the count in
        // full HD pictures.
        const QString count = QString::number(budget.entries ? budget.entries : budget.bytes / kFullHdPictureBytes);
        // The space keeps a count of 12 from matching a cell that begins with 120.
        const QString unit = budget.entries ? " " : " full HD pictures' bytes";
        EXPECT_TRUE(atMost.startsWith(count + unit)) << budget.name << ": " << atMost.toStdString();
        EXPECT_TRUE(roundsTo(cells[2], budget.bytes)) << budget.name << ": " << cells[2].toStdString();
    }
}

struct Weighed {
    size_t weight = 0;
    size_t bytes() const { return weight; }
};

TEST(QueueBudgets, AQueueWeighsWhatItHoldsAsEntriesComeAndGo)
{
    const QueueBudget budget{.entries = 3, .bytes = 100};
    PictureQueue<Weighed> queue;
    EXPECT_TRUE(queue.hasRoom(budget));
    queue.push_back({60});
    queue.push_back({39});
    EXPECT_EQ(queue.bytes(), 99u);
    EXPECT_TRUE(queue.hasRoom(budget));
    // At 99 of 100 bytes there was still room, so an entry is let in without regard to its size
    // and may carry the queue over its limit, here to 101.
    queue.push_back({2});
    EXPECT_FALSE(queue.hasRoom(budget)) << "the bytes are spent";
    EXPECT_TRUE(queue.exceeds(budget));
    queue.pop_front();
    // 101 less the 60 of the oldest entry.
    EXPECT_EQ(queue.bytes(), 41u);
    EXPECT_FALSE(queue.exceeds(budget));
    // An entry without weight still takes the third and last place.
    queue.push_back({0});
    EXPECT_FALSE(queue.hasRoom(budget)) << "the entries are spent";
    queue.clear();
    EXPECT_EQ(queue.bytes(), 0u);
    EXPECT_TRUE(queue.hasRoom({.entries = 0, .bytes = 1})) << "a budget of bytes alone";
}

} // namespace
} // namespace sorvane
