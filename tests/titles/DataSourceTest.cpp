/*
 * Checks how table files become rows and columns, and how the dialog shows them. The first test
 * writes each sample to a file, opens it and compares the whole table as one line of text. The
 * second works the dialog through its widgets with prepared answers, and lets the event loop run
 * until a changed file shows up.
 */
#include "core/Files.h"
#include "support/Log.h"
#include "support/Matchers.h"
#include "support/ScriptedPrompts.h"
#include "support/Wait.h"
#include "support/Widgets.h"
#include "titles/data/DataSourceManager.h"
#include "titles/editor/DataSourceDialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace sorvane {
namespace {

using enum DataSourceType;

/// The column names and then each row: cells between "|", lines between ";".
QString describe(const DataSource& source)
{
    QStringList lines{source.headers().join('|')};
    for (int row = 0; row < source.rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < source.columnCount(); ++column)
            cells << source.cell(row, column);
        lines << cells.join('|');
    }
    return lines.join(';');
}

TEST(DataSource, ReadsEachFormatAndWhatIsLeftOfDamagedFiles)
{
    const QString feedColumns = "title|link|description|pubDate|author";
    // The first CSV case drops the byte order mark and the blank line, joins a"b"c to abc, fills
    // short rows with empty cells and reads an unclosed quote to the end. In the JSON case
    // 9007199254740993 is 2^53 + 1, which a double cannot hold, so it must not pass through one.
    const struct {
        DataSourceType type;
        QByteArray contents;
        QString table;
        bool loads;
    } cases[] = {
        {Csv, "\xEF\xBB\xBFnom, score\r\n\"Léa, \"\"L\"\"\" ,3\r\n\r\na\"b\"c,\n\"open,x",
         "nom|score;Léa, \"L\"|3;abc|;open,x|", true},
        {GoogleSheets, "a\n1,2", "a;1", true},
        {Csv, " \n\n", "", false},
        {Json, R"({"data": 1, "items": [{"b": 9007199254740993, "a": "x"}, 4, {"c": true, "b": 0.1, "a": [1]}]})",
         "a|b|c;x|9007199254740993|;|0.1|true", true},
        {Json, R"({"rows": []})", "", false},
        {Json, R"([{"a": 1}, {"a")", "", false},
        {Xml, "<r><meta/><p><n>A<i>no</i></n></p><p><s>2</s><n>x</n><n>B</n></p></r>", "n|s;A|;B|2", true},
        {Xml, "<r><b><x>1</x></b><a><y>2</y></a></r>", "y;2", true},
        {Xml, "<r><p><n>A</n></p><p><n>B", "n;A", true},
        {Xml, "not xml", "", false},
        {Rss,
         "<rss><title>no</title><Item><title><![CDATA[U]]><b>n</b></title><PUBDATE>lundi</PUBDATE></Item>"
         "<item><link>l</link></item><item><title>cut",
         feedColumns + ";Un|||lundi|;|l|||", true},
        {Rss, "<rss/>", feedColumns, false},
        {DataSourceType(9), "a,b", "", false},
    };
    for (const auto& [type, contents, table, loads] : cases) {
        ASSERT_TRUE(writeFileAtomically("table", contents));
        DataSource source;
        const QSignalSpy changes(&source, &DataSource::dataChanged);

        // Opening and announcing are judged apart: a feed without items opens with its fixed
        // columns but emits no dataChanged.
        EXPECT_EQ(source.open("table", type), !table.isEmpty()) << contents.constData();
        EXPECT_EQ(describe(source), table);
        EXPECT_EQ(changes.size(), loads ? 1 : 0) << contents.constData();
        EXPECT_TRUE(source.cell(-1, 0).isEmpty() && source.cell(0, "unknown").isEmpty());
    }
    // The array cut off inside its second object is the parse error; {"rows": []} parses, but is
    // refused.
    EXPECT_EQ(test::logCount("DataSource/JSON: parse error"), 1);
    EXPECT_EQ(test::logCount("DataSource/JSON: no recognisable array"), 1);
}

TEST(DataSourceDialog, AddsASourceFollowsItsReloadsAndRemovesIt)
{
    DataSourceManager manager;
    DataSourceDialog dialog(&manager);
    // The path is queued before the click because the file prompt is answered during it.
    const auto add = [&](const QString& path) {
        dialog.findChild<QLineEdit*>()->setText(" scores ");
        dialog.findChild<QSpinBox*>()->setValue(1);
        test::prompts().paths.push_back({path});
        test::click(dialog, "...");
        test::click(dialog, "Add");
    };
    ASSERT_TRUE(writeFileAtomically("scores.csv", "team\nA\n"));

    add("scores.csv");
    // Fails under the same name, and must leave the source added before it in place.
    add("missing.csv");
    EXPECT_EQ(test::prompts().messages.at(0).title, "Open Failed");
    dialog.findChild<QListWidget*>()->setCurrentRow(0);
    ASSERT_TRUE(writeFileAtomically("scores.csv", "team\n" + QByteArray("B\n").repeated(250)));

    EXPECT_TRUE(
        test::waitFor([&] { return test::findByText<QLabel>(dialog, "Source: scores  |  250 rows, 1 columns"); }));
    // The label counts all 250 rows while the table stops at 200.
    EXPECT_EQ(dialog.findChild<QTableWidget*>()->rowCount(), 200);

    test::click(dialog, "-");
    EXPECT_FALSE(manager.contains("scores"));
    EXPECT_EQ(dialog.findChild<QTableWidget*>()->rowCount(), 0);
}

} // namespace
} // namespace sorvane
