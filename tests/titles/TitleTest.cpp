/*
 * Tests titles from their elements up to the editor window. The canvas tests feed it JSON, the
 * source tests step an animation one acquireFrame() at a time and look at pixels, and the designer
 * tests click, drag and type as an operator would. Files are written to relative paths, and file
 * prompts take their answers from test::prompts(), queued beforehand.
 */
#include "core/Files.h"
#include "sources/FrameImage.h"
#include "support/FrameReader.h"
#include "support/FullDisk.h"
#include "support/Matchers.h"
#include "support/ScriptedPrompts.h"
#include "support/Widgets.h"
#include "titles/TitleSource.h"
#include "titles/editor/TitleCanvas.h"
#include "titles/editor/TitleDesigner.h"

#include <QGraphicsItem>
#include <QGraphicsView>
#include <QJsonDocument>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <climits>
#include <thread>

namespace sorvane {
namespace {

using test::ColorNear;

QJsonArray parseArray(const char* text)
{
    return QJsonDocument::fromJson(text).array();
}

TEST(TitleCanvas, ElementsSurviveTheirJsonAndOddValuesTakeDefaults)
{
    // The channels of each colour differ, so one that is lost or swapped on the way breaks the
    // equality.
    const TitleElement element{TitleElementType(7), "Météo", {1.5, 2, 3, 4}, "Georgia",      12,
                               {1, 2, 3, 4},        true,    true,           Qt::AlignRight, {5, 6, 7, 8},
                               {9, 10, 11, 12},     3,       0.25,           "a.png",        9};
    // A fractional font size, a number for a bool and an unreadable colour each fall back to the
    // default, and an absent rectangle becomes 0, 0, 400, 80.
    EXPECT_EQ(titleElementFromJson(titleElementToJson(element)), element);
    EXPECT_EQ(titleElementFromJson({{"fontSize", 36.5}, {"bold", 1}, {"fillColor", "?"}}),
              (TitleElement{.rect = {0, 0, 400, 80}}));
}

TEST(TitleCanvas, HostileFileLeavesNoGhostsAndNoHugePictures)
{
    TitleCanvas canvas(320, 180);
    canvas.loadElements(parseArray(R"([{"id": 2147483647, "type": 1, "rectX": -1e6, "rectW": 1e9, "rectH": 1e9},
                                       {"id": 4}, {"id": 4, "rectW": -1e12}, 5])"));
    // The file already uses 2147483647, the largest int, so counting one further would overflow.
    EXPECT_EQ(canvas.addElement({}), INT_MAX);
    for (const QGraphicsItem* item : canvas.items())
        EXPECT_LE(item->boundingRect().width(), 322);

    // Two loaded elements share id 4. An item that was tracked only by its id could be lost there
    // and stay in the scene after this load.
    canvas.loadElements({});
    EXPECT_TRUE(canvas.items().isEmpty());
    EXPECT_EQ(canvas.addElement({}), 1);
}

// The picture is transparent but for a red block of 20 by 10 in the top left corner, so one pixel
// tells both how far it has moved and how far it has faded.
class TitleSourceTest : public testing::Test {
protected:
    TitleSourceTest()
    {
        QImage picture(100, 50, QImage::Format_RGBA8888);
        picture.fill(Qt::transparent);
        QPainter(&picture).fillRect(0, 0, 20, 10, Qt::red);
        title.setImage(picture);
        title.start();
    }

    // Returns the last of the frames it takes. The count must be at least 1, or there is no frame
    // to convert.
    QImage step(int count = 1)
    {
        FramePtr frame;
        while (count-- > 0)
            frame = title.acquireFrame();
        return imageFromFrame(*frame);
    }

    TitleSource title{1, "Title 1", 100, 50};
};

TEST_F(TitleSourceTest, SlidesInFadesOutAndThenRests)
{
    title.setProperty("durationMs", 1000);
    // The 1000 ms take 30 steps and the first frame is step 0, so the 16th is halfway, with alpha
    // 127 of 255. By then kind 2 is 50 of 100 columns from its place, kind 4 is 25 of 50 rows
    // away, and kind 7 has not moved.
    for (const auto& [kind, halfway] : {std::pair{2, QPoint(50, 0)}, {4, QPoint(0, 25)}, {7, QPoint(0, 0)}}) {
        title.setProperty("inAnim", kind);
        title.setProperty("show", {});
        EXPECT_THAT(step(16).pixelColor(halfway), ColorNear(QColor(255, 0, 0, 127), 1)) << kind;
        EXPECT_EQ(step(15).pixelColor(0, 0), QColor(Qt::red));
    }

    title.setProperty("hide", {});
    EXPECT_EQ(step(31).pixelColor(0, 0).alpha(), 0);
    const FramePtr last = title.acquireFrame();
    EXPECT_EQ(title.acquireFrame(), last);
    // Three shows and one hide took 31 frames each, 124 in all. The next is number 125, and it is
    // handed out again while the title rests.
    EXPECT_EQ(last->sequence, 1u + 4 * 31);
}

TEST_F(TitleSourceTest, EachStepHoldsOnlyItsOwnPictureForAsLongAsItIsHeld)
{
    title.setProperty("durationMs", 1000);
    title.setProperty("inAnim", 2);
    title.show();
    std::vector<std::pair<FramePtr, QImage>> held;
    // Thirty steps, and the title at rest.
    for (int step = 0; step <= 30; ++step) {
        const FramePtr frame = title.acquireFrame();
        ASSERT_TRUE(frame->content);
        const QRect content = *frame->content;
        // The content rectangle counts rows from the bottom, QImage from the top: a block at row
        // 40 with height 10 starts at 50 - 40 - 10 = 0.
        const QRect inked(content.left(), 50 - content.top() - content.height(), content.width(), content.height());
        const QImage picture = imageFromFrame(*frame);

        QImage expected(picture.size(), picture.format());
        expected.fill(Qt::transparent);
        if (!inked.isEmpty()) {
            // The right edge cuts the block while it slides in: with its left side at 90, only 10
            // of the 20 columns remain.
            EXPECT_EQ(inked, QRect(inked.left(), 0, std::min(20, 100 - inked.left()), 10)) << step;
            QPainter painter(&expected);
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            // The alpha comes from the picture itself, so this compares place, shape and evenness,
            // not the speed of the fade.
            painter.fillRect(inked, QColor(255, 0, 0, picture.pixelColor(inked.topLeft()).alpha()));
        }
        EXPECT_EQ(picture, expected) << "nothing left behind by an earlier step, at step " << step;
        // Odd steps are let go of and may be drawn into again; even ones are kept to show that
        // they are not.
        if (step % 2 == 0)
            held.emplace_back(frame, picture);
    }
    for (const auto& [frame, picture] : held)
        EXPECT_EQ(imageFromFrame(*frame), picture) << "a later step drew into a frame still held";
}

TEST_F(TitleSourceTest, AStepIsDrawnIntoAgainOnlyOnceAReaderOnAnotherThreadHasLetGoOfIt)
{
    title.setProperty("durationMs", 1000);
    title.setProperty("inAnim", 2);
    title.show();
    FramePtr first = title.acquireFrame();
    title.acquireFrame(); // the title lets go of its first step as it hands out the next
    // Address and sum are taken now, because the frame moves to the reader below.
    const uint8_t* const pixels = first->data.get();
    const uint64_t drawn = test::pixelSum(*first);
    test::FrameReader reader(std::move(first));
    while (!reader.hasLetGo())
        std::this_thread::yield();

    EXPECT_EQ(title.acquireFrame()->data.get(), pixels) << "the step let go of is the one drawn into next";
    EXPECT_EQ(reader.sum(), drawn);
}

TEST_F(TitleSourceTest, HugeDurationIsSlowRatherThanInstant)
{
    title.setProperty("durationMs", INT_MAX);
    title.show();
    // Three steps are at most 100 ms of 2147483647, so nothing shows yet. A duration that
    // overflowed could look finished at once.
    EXPECT_EQ(step(3).pixelColor(0, 0).alpha(), 0);
}

TEST(TitleSource, PlaysATemplateFileAndFillsItsFields)
{
    ASSERT_TRUE(writeFileAtomically("t.svtitle", R"({"elements": [{"id": 1, "text": "{{name}} ignored", "fontSize": 12,
        "fillColor": "#0000ff", "rectW": 100, "rectH": 25}]})"));
    TitleSource title(1, "Title 1", 100, 50);
    title.start();
    EXPECT_FALSE(title.loadTemplate("missing.svtitle"));
    ASSERT_TRUE(title.loadTemplate("t.svtitle"));

    title.setField("name", "");

    const QImage picture = imageFromFrame(*title.acquireFrame());
    // Row 12 lies halfway down the 25 rows of the element, where any text still drawn would break
    // the blue.
    for (int x = 0; x < 100; ++x)
        ASSERT_EQ(picture.pixelColor(x, 12), QColor(Qt::blue));
    EXPECT_EQ(picture.pixelColor(50, 40).alpha(), 0);
}

class TitleDesignerTest : public testing::Test {
protected:
    TitleDesignerTest()
    {
        designer.show();
        // Clicks and view coordinates need a window that is really on screen.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&designer));
    }

    void useFile(const QString& buttonText, const QString& path)
    {
        test::prompts().paths.push_back({path});
        test::click(designer, buttonText);
    }

    void typeText(const QString& text)
    {
        for (auto* field : designer.findChildren<QLineEdit*>()) {
            if (field->placeholderText() == "Entrez votre texte...")
                QTest::keyClicks(field, text);
        }
    }

    TitleDesigner designer;
    // Found inside the designer, which owns them, so both must stay declared after it.
    TitleCanvas& canvas = *designer.findChild<TitleCanvas*>();
    QGraphicsView& view = *designer.findChild<QGraphicsView*>();
};

// The drag moves the element by 1000, -700, so what was at 720, 850 ends at 1720, 150. Its four
// mouse moves count as one elementsMoved. Deleting the element before loading proves that the
// final text and picture come from the file.
TEST_F(TitleDesignerTest, DraggedAndEditedTitleIsSavedReloadedAndHandedBack)
{
    const QSignalSpy moves(&canvas, &TitleCanvas::elementsMoved);
    test::click(designer, "🅳\nTexte");
    test::drag(*view.viewport(), view.mapFromScene(700, 850), view.mapFromScene(1700, 150));
    typeText("!");
    EXPECT_EQ(moves.size(), 1);

    useFile("💾\nEnregistrer", "show.svtitle");
    test::click(designer, "🗑\nSupprimer");
    EXPECT_TRUE(canvas.elements().empty());
    useFile("📂\nOuvrir", "show.svtitle");
    test::click(designer, "✓ Valider");

    ASSERT_EQ(canvas.elements().size(), 1u);
    EXPECT_EQ(canvas.elements()[0].text, "Lower Third Text!");
    EXPECT_EQ(canvas.elements()[0].fontFamily, "Arial");
    EXPECT_EQ(designer.result(), QDialog::Accepted);
    EXPECT_EQ(designer.resultImage().pixelColor(1720, 150).alpha(), 200);
    EXPECT_EQ(designer.resultImage().pixelColor(720, 850).alpha(), 0);
}

TEST_F(TitleDesignerTest, EditAfterALoadDoesNotOverwriteTheLoadedElement)
{
    ASSERT_TRUE(writeFileAtomically("other.svtitle", R"({"elements": [{"id": 1, "text": "loaded"}]})"));
    test::click(designer, "⬛\nRectangle");
    // Selects the rectangle, so that the typing below would reach the loaded element if the
    // selection outlived the load.
    designer.findChild<QListWidget*>()->setCurrentRow(0);

    useFile("📂\nOuvrir", "other.svtitle");
    typeText("x");

    EXPECT_EQ(canvas.elements().at(0).text, "loaded");
}

TEST_F(TitleDesignerTest, FileErrorsAreShownAndChangeNothing)
{
    ASSERT_TRUE(writeFileAtomically("cut.svtitle", R"({"elements": [)"));
    test::click(designer, "⬤\nEllipse");

    useFile("💾\nEnregistrer", "no/such/folder.svtitle");
    useFile("📂\nOuvrir", "missing.svtitle");
    useFile("📂\nOuvrir", "cut.svtitle");

    QStringList titles;
    for (const auto& message : test::prompts().messages)
        titles << message.title;
    EXPECT_EQ(titles, (QStringList{"Save Failed", "Load Failed", "Parse Error"}));
    EXPECT_EQ(canvas.elements().size(), 1u);
}

TEST_F(TitleDesignerTest, ASaveOnAFullDiskKeepsTheOldFileWhole)
{
    test::click(designer, "⬤\nEllipse");
    useFile("💾\nEnregistrer", "show.svtitle");
    const QByteArray before = readFile("show.svtitle").value();
    // Makes the second save differ from the first, so equal bytes afterwards show that none of it
    // reached the file.
    test::click(designer, "⬛\nRectangle");
    {
        const test::FullDisk full;
        useFile("💾\nEnregistrer", "show.svtitle");
    }
    ASSERT_EQ(test::prompts().messages.size(), 1u);
    EXPECT_EQ(test::prompts().messages[0].title, "Save Failed");
    EXPECT_EQ(readFile("show.svtitle"), before);
}

} // namespace
} // namespace sorvane
