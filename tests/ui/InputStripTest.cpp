/*
 * Runs the strip of input cards against a real registry, compositor and audio engine, with fake
 * sources for most inputs. Changing the registry leaves the cards as they are until rebuild()
 * brings them in line. Clicks on a card leave the strip as signals that carry the card's number.
 * Thumbnails are requested by updateThumbnails() and taken in by showMadeThumbnails(), so the
 * tests poll until none is in flight. Some tests also count paint and move events to show that
 * cards were left alone.
 */
#include "audio/AudioEngine.h"
#include "engine/GPUMemoryManager.h"
#include "engine/SceneCompositor.h"
#include "engine/SourceRegistry.h"
#include "engine/gl/OpenGLBackend.h"
#include "sources/MediaFileSource.h"
#include "support/Clips.h"
#include "support/FakeSource.h"
#include "support/Matchers.h"
#include "support/ScriptedPrompts.h"
#include "support/Wait.h"
#include "support/Widgets.h"
#include "ui/strip/InputStripPanel.h"
#include "ui/strip/InputThumbnailWidget.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>

#include <gmock/gmock.h>

namespace sorvane {
namespace {

using test::click;
using testing::ElementsAre;
using testing::IsEmpty;

// Delivers the event directly, with a global position that matches the local one. A menu that runs
// its own event loop keeps this call from returning until it is closed, which is why
// chooseFromMenu() closes it in its callback.
void rightClick(QWidget& widget)
{
    QContextMenuEvent event(QContextMenuEvent::Mouse, {5, 5}, widget.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&widget, &event);
}

struct InputStrip : testing::Test {
    InputStrip()
    {
        strip.setEngine(&registry, &compositor, &audio);
        // A width of 700 holds three cards. The tests of the scroll bar and of thumbnails outside
        // the view depend on that.
        strip.resize(700, strip.minimumHeight());
        strip.show();
    }

    // Sets the category before the rebuild, so the filter sees it at once. The card's number comes
    // from its place among the listed inputs and not from the id given here.
    std::shared_ptr<test::FakeSource> add(const std::string& name, const QString& category = {})
    {
        auto input = std::make_shared<test::FakeSource>(registry.nextId(), name);
        input->setCategory(category);
        registry.addSource(input->id(), input);
        strip.rebuild();
        return input;
    }

    /// One round, and the thumbnails it asked for shown.
    void refresh(size_t share = 0, size_t shares = 1)
    {
        strip.updateThumbnails(share, shares);
        settle();
    }

    void settle()
    {
        // Each poll first takes in what has been made and then asks whether anything is left.
        // ASSERT_TRUE returns from the function on failure, which is why this one has to be void.
        ASSERT_TRUE(test::waitFor([&] {
            strip.showMadeThumbnails();
            return strip.thumbnailsInFlight() == 0;
        }));
    }

    // Numbers start at 1 as in the titles, while cards() starts at 0.
    InputThumbnailWidget& card(int number) { return *strip.cards().at(size_t(number - 1)); }
    QComboBox& categoryBox() { return *strip.findChild<QComboBox*>(); }
    QPixmap picture(int number) { return card(number).findChild<QLabel*>("cardPicture")->pixmap(); }

    // The category must have a chip, since a search that finds nothing isn't handled. Buttons
    // without the property, such as those on the cards, compare as an empty string.
    QPushButton* chip(const QString& category)
    {
        const auto buttons = strip.findChildren<QPushButton*>();
        return *std::ranges::find(buttons, category, [](auto* b) { return b->property("category").toString(); });
    }

    // Filtered cards are hidden and not removed, so the titles that remain keep their numbers, as
    // in "4 Logo".
    QStringList shownTitles()
    {
        QStringList titles;
        for (const InputThumbnailWidget* each : strip.cards()) {
            if (each->isVisible())
                titles.append(each->findChild<QLabel*>("cardTitle")->text());
        }
        return titles;
    }

    void search(const QString& text)
    {
        // The watcher has to exist before the click, because the search dialog may hold up the
        // click until it is closed. Return confirms the text.
        const auto watch = test::whenOpened<QDialog>([&](QDialog& dialog) {
            dialog.findChild<QLineEdit*>()->setText(text);
            QTest::keyClick(dialog.findChild<QLineEdit*>(), Qt::Key_Return);
        });
        strip.findChild<QPushButton*>("searchButton")->click();
    }

    void chooseFromMenu(int number, const QString& entry)
    {
        const auto watch = test::whenOpened<QMenu>([&](QMenu& menu) {
            test::trigger(menu, entry);
            menu.close();
        });
        rightClick(card(number));
    }

    // Members are destroyed in reverse order, so the strip goes first, while the registry,
    // compositor and audio engine it points to still exist. Keep it last.
    SourceRegistry registry;
    OpenGLBackend backend;
    GPUMemoryManager memory{backend};
    SceneCompositor compositor{backend, memory, registry};
    AudioEngine audio{&registry};
    InputStripPanel strip;
};

TEST_F(InputStrip, NumbersTheListedInputsAndShowsInertPlaceholdersWithoutAny)
{
    // An unlisted input gets no card, so the strip counts as empty and shows two placeholders.
    // Their buttons send nothing, and a category filter hides them as well.
    add("Hidden")->setListed(false);
    strip.rebuild();
    EXPECT_THAT(shownTitles(), ElementsAre("1 Blank", "2 Blank"));
    const QSignalSpy go(&strip, &InputStripPanel::inputGoClicked);
    click(card(1), "GO");
    EXPECT_THAT(go, IsEmpty());
    chip("Aqua")->click();
    EXPECT_THAT(shownTitles(), IsEmpty());
    chip("All")->click();

    // This name has 16 characters and is shown whole. The next has 17 and is cut to 14 characters
    // plus two dots, which makes 16 again.
    add("Sixteen letters!");
    add("Seventeen letters");
    EXPECT_THAT(shownTitles(), ElementsAre("1 Sixteen letters!", "2 Seventeen lett.."));
    click(card(1), "GO");
    EXPECT_THAT(go, ElementsAre(QVariantList{1}));
}

TEST_F(InputStrip, RelaysEachButtonWithItsInputNumber)
{
    add("One");
    add("Two");
    // The signals are named by string so that one loop can cover different signatures. The order
    // matters at the end: the click on the open lock locks the card, and its button then bears the
    // closed one.
    const std::tuple<QString, const char*, QVariantList> cases[] = {
        {"GO", SIGNAL(inputGoClicked(int)), {2}},
        {"Cut", SIGNAL(inputCutClicked(int)), {2}},
        {"×", SIGNAL(inputCloseClicked(int)), {2}},
        {"⚙", SIGNAL(inputGearClicked(int)), {2}},
        {"7", SIGNAL(inputOverlayClicked(int, int)), {2, 7}},
        {"▶", SIGNAL(inputPlayClicked(int)), {2}},
        {"↺", SIGNAL(inputLoopToggled(int, bool)), {2, true}},
        {"Audio", SIGNAL(inputAudioClicked(int)), {2}},
        {"▢", SIGNAL(inputMonitorClicked(int)), {2}},
        {"🔓", SIGNAL(inputLockToggled(int, bool)), {2, true}},
        {"🔒", SIGNAL(inputLockToggled(int, bool)), {2, false}},
    };
    for (const auto& [text, signal, arguments] : cases) {
        const QSignalSpy spy(&strip, signal);
        click(card(2), text);
        EXPECT_THAT(spy, ElementsAre(arguments)) << signal;
    }

    const QSignalSpy menu(&strip, &InputStripPanel::inputOverlayContextMenuRequested);
    rightClick(*test::findByText<QPushButton>(card(1), "3"));
    EXPECT_THAT(menu, ElementsAre(QVariantList{1, 3}));
}

TEST_F(InputStrip, RebuildRestoresWhatTheCardsShowed)
{
    const auto locked = add("Locked");
    const auto clip = std::make_shared<MediaFileSource>(registry.nextId(), "Clip", "clip.mp4");
    registry.addSource(clip->id(), clip);
    locked->setLocked(true);
    clip->setLoop(true);
    audio.addSource(locked->id());
    audio.setMute(locked->id(), true);
    // The compositor counts overlay channels from 0 and the cards count them from 1, so channels 0
    // and 2 light the buttons 1 and 3.
    compositor.setOverlayChannelSource(0, clip->id());
    compositor.setOverlayChannelSource(2, clip->id());
    strip.setActiveInputs(1, 2);
    strip.rebuild();

    EXPECT_EQ(card(1).tallyState(), TallyState::Preview);
    EXPECT_EQ(card(2).tallyState(), TallyState::Program);
    EXPECT_TRUE(card(1).isMuted() && !card(2).isMuted());
    EXPECT_TRUE(card(2).isLooping() && !card(1).isLooping());
    for (int channel = 1; channel <= 8; ++channel) {
        EXPECT_FALSE(card(1).isOverlayActive(channel));
        EXPECT_EQ(card(2).isOverlayActive(channel), channel == 1 || channel == 3);
    }
    // A lock disables the buttons that would change what is on air or remove the input, but
    // playback stays available.
    for (const QString text : {"GO", "Cut", "×", "1", "8"})
        EXPECT_FALSE(test::findByText<QPushButton>(card(1), text)->isEnabled()) << text.toStdString();
    EXPECT_TRUE(test::findByText<QPushButton>(card(1), "▶")->isEnabled());

    // Input 1 is now in both roles at once. The header is painted into an image because its pixels
    // tell which colour was chosen.
    strip.setActiveInputs(1, 1);
    const QImage header = card(1).findChild<QWidget*>("cardHeader")->grab().toImage();
    EXPECT_EQ(header.pixelColor(150, 2), QColor("#cc3333"));
}

/// Counts the events of the given types that reach the widgets it watches.
struct EventCount : QObject {
    // Qt drops an event filter when the filter object is destroyed, so the widgets may outlive the
    // counter.
    EventCount(const std::vector<QWidget*>& widgets, std::initializer_list<QEvent::Type> types) : types(types)
    {
        for (QWidget* widget : widgets)
            widget->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        count += int(std::ranges::count(types, event->type()));
        // Returning false passes the event on, so counting doesn't change how the widgets behave.
        return false;
    }

    std::vector<QEvent::Type> types;
    int count = 0;
};

/// Returns once the window of @p marker has laid out and painted all that was waiting. A window paints everything
/// that is due in one pass, so whatever was still to be painted comes with a fresh mark on one of its widgets.
void waitForPendingPaints(QWidget& marker)
{
    // Layout requests are posted events. Delivering them first lets the repaints they cause join
    // the pass awaited below, and the counter starts afterwards so that a paint among them can't
    // end the wait early.
    QCoreApplication::sendPostedEvents();
    const EventCount painted({&marker}, {QEvent::Paint});
    marker.update();
    ASSERT_TRUE(test::waitFor([&] { return painted.count > 0; }));
}

TEST_F(InputStrip, CardsStayPutAndUnpaintedWhenAnotherBringsTheScrollBarOrTakesItAway)
{
    // Three cards fit this strip; a fourth needs the scroll bar.
    for (const std::string name : {"One", "Two", "Three"})
        add(name);
    // The category box serves as marker because it shares the window with the cards but isn't one
    // of the widgets being counted.
    waitForPendingPaints(categoryBox());
    const QWidget& bar = *strip.findChild<QScrollArea*>()->horizontalScrollBar();
    ASSERT_FALSE(bar.isVisible());
    std::vector<QWidget*> cards;
    std::vector<QWidget*> buttons;
    std::vector<QRect> placed;
    for (int number = 1; number <= 3; ++number) {
        cards.push_back(&card(number));
        placed.push_back(card(number).geometry());
        for (QPushButton* button : card(number).findChildren<QPushButton*>())
            buttons.push_back(button);
    }
    // Each card is painted again where its picture is reset, and nowhere else.
    const EventCount moves(cards, {QEvent::Move, QEvent::Resize});
    const EventCount paints(buttons, {QEvent::Paint});

    const auto fourth = add("Four");
    ASSERT_TRUE(test::waitFor([&] { return bar.isVisible(); }));
    waitForPendingPaints(categoryBox());
    registry.removeSource(fourth->id());
    strip.rebuild();
    ASSERT_TRUE(test::waitFor([&] { return !bar.isVisible(); }));
    // Counts are read after this wait, since a repaint that was still due would otherwise go
    // unnoticed.
    waitForPendingPaints(categoryBox());

    EXPECT_EQ(moves.count, 0);
    EXPECT_EQ(paints.count, 0);
    for (int number = 1; number <= 3; ++number)
        EXPECT_EQ(card(number).geometry(), placed[size_t(number - 1)]) << number;
}

TEST_F(InputStrip, ACardThatOutlivesItsInputShowsOnlyTheNextOne)
{
    const auto first = add("First");
    add("Second");
    first->setLocked(true);
    first->show(test::twoToneImage(Qt::red, Qt::blue, {64, 36}));
    audio.addSource(first->id());
    audio.setMute(first->id(), true);
    strip.rebuild();
    refresh();
    // The loop state is set on the card by a click, so a card reused for another input has to drop
    // it explicitly.
    click(card(1), "↺");
    // Makes sure that there is something to forget; otherwise the checks after the removal would
    // pass on an untouched card.
    ASSERT_TRUE(card(1).isLocked() && card(1).isMuted() && card(1).isLooping() && !picture(1).isNull());

    // Its input goes while a thumbnail of its newest picture is being made.
    first->show(test::twoToneImage(Qt::green, Qt::blue, {64, 36}));
    // No settle() here, so the thumbnail is still on its way when the input goes. Card 1 then
    // stands for the second input, and the late result must not land on it.
    strip.updateThumbnails();
    registry.removeSource(first->id());
    strip.rebuild();
    settle();
    EXPECT_THAT(shownTitles(), ElementsAre("1 Second"));
    EXPECT_FALSE(card(1).isLocked() || card(1).isMuted() || card(1).isLooping());
    EXPECT_TRUE(picture(1).isNull());
    const QSignalSpy go(&strip, &InputStripPanel::inputGoClicked);
    click(card(1), "GO");
    EXPECT_THAT(go, ElementsAre(QVariantList{1}));
}

TEST_F(InputStrip, FiltersByCategoryAndByName)
{
    add("Camera Left", "Rouge");
    add("Camera Right", "rouge");
    add("News", "Ticker");
    add("Logo", "Rouge");

    // The second click falls on a chip that is already checked and must not switch the filter off.
    chip("Rouge")->click();
    chip("Rouge")->click();
    EXPECT_TRUE(chip("Rouge")->isChecked());
    EXPECT_EQ(categoryBox().currentText(), "Rouge");
    // The comparison of categories heeds case: "rouge" on Camera Right doesn't match "Rouge".
    EXPECT_THAT(shownTitles(), ElementsAre("1 Camera Left", "4 Logo"));

    // The search ignores case and outer spaces and is combined with the category, which leaves one
    // of the two cameras. The rebuild must keep both filters.
    search("  CAMERA ");
    strip.rebuild();
    EXPECT_THAT(shownTitles(), ElementsAre("1 Camera Left"));

    search({});
    categoryBox().setCurrentText("Ticker");
    // With Ticker chosen in the box, the All chip is the one checked, although the cards are still
    // filtered.
    EXPECT_TRUE(chip("All")->isChecked() && !chip("Rouge")->isChecked());
    EXPECT_THAT(shownTitles(), ElementsAre("3 News"));
}

TEST_F(InputStrip, FilterClearsWhenItsCustomCategoryVanishes)
{
    const auto guest = add("Guest");
    add("Logo");
    // Answers two prompts. The empty second answer must leave the category from the first in
    // place.
    test::prompts().texts = {"Duplex", ""};
    chooseFromMenu(1, "Custom...");
    chooseFromMenu(1, "Custom...");
    EXPECT_EQ(guest->category(), "Duplex");
    categoryBox().setCurrentText("Duplex");
    EXPECT_THAT(shownTitles(), ElementsAre("1 Guest"));

    // This takes the last input out of Duplex. The category goes with it, and the filter falls
    // back to All so that the strip doesn't stay empty.
    chooseFromMenu(1, "Cameras");
    EXPECT_EQ(categoryBox().currentText(), "All");
    EXPECT_THAT(shownTitles(), ElementsAre("1 Guest", "2 Logo"));
}

TEST_F(InputStrip, ThumbnailsAreUprightAndMadeOnlyForNewPicturesInView)
{
    const auto first = add("First");
    std::shared_ptr<test::FakeSource> last;
    for (int i = 0; i < 5; ++i)
        last = add("Other");
    first->show(test::twoToneImage(Qt::red, Qt::blue, {1920, 1080}));
    // Scaled to a height of 80, a picture of 1 by 4000 would be about 0.02 pixels wide. The
    // thumbnail must still be one pixel wide.
    last->show(test::twoToneImage(Qt::green, Qt::green, {1, 4000}));
    auto* scroller = strip.findChild<QScrollArea*>();
    ASSERT_TRUE(test::waitFor([&] { return card(6).x() > strip.width(); }));
    EXPECT_LE(card(1).geometry().bottom(), scroller->viewport()->height());

    refresh();
    const QPixmap shown = picture(1);
    // A picture of 1920 by 1080 at a height of 80 is 142.2 wide, cut to 142. Red near the top and
    // blue near the bottom show that it isn't upside down.
    EXPECT_EQ(shown.size(), QSize(142, 80));
    EXPECT_EQ(shown.toImage().pixelColor(70, 5), QColor(Qt::red));
    EXPECT_EQ(shown.toImage().pixelColor(70, 75), QColor(Qt::blue));
    EXPECT_EQ(last->acquisitions, 0);

    refresh();
    first->show({});
    refresh();
    // The cache key identifies a pixmap's content, so an equal key means that the thumbnail was
    // neither made again for the same picture nor cleared by an empty one.
    EXPECT_EQ(picture(1).cacheKey(), shown.cacheKey());

    scroller->ensureWidgetVisible(&card(6));
    refresh();
    EXPECT_EQ(picture(6).size(), QSize(1, 80));
}

TEST_F(InputStrip, CallsThatShareARoundEachRefreshTheirOwnCards)
{
    std::vector<std::shared_ptr<test::FakeSource>> inputs;
    for (int i = 0; i < 3; ++i) {
        inputs.push_back(add("Input"));
        inputs.back()->show(test::twoToneImage(Qt::red, Qt::blue, {64, 36}));
    }
    const auto acquisitions = [&] {
        std::vector<int> counts;
        for (const auto& input : inputs)
            counts.push_back(input->acquisitions);
        return counts;
    };

    // The second of two shares covers the cards at index 1, 3 and so on, which here is card 2
    // alone. Share 0 then takes cards 1 and 3, so each input is read once in the whole round.
    refresh(1, 2);
    EXPECT_THAT(acquisitions(), ElementsAre(0, 1, 0));
    EXPECT_TRUE(picture(1).isNull());
    EXPECT_FALSE(picture(2).isNull());
    refresh(0, 2);
    EXPECT_THAT(acquisitions(), ElementsAre(1, 1, 1));
    EXPECT_FALSE(picture(3).isNull());
}

TEST(InputCard, OwnMenuReportsTheChosenAction)
{
    InputThumbnailWidget card(4, "Logo");
    const QSignalSpy actions(&card, &InputThumbnailWidget::contextActionRequested);
    card.setLocked(true);
    // The card is used without a strip. It is locked, so its menu offers to unlock, and the signal
    // carries a fixed word in place of the visible label.
    rightClick(card);
    test::trigger(card, "🔓 Déverrouiller");
    EXPECT_THAT(actions, ElementsAre(QVariantList{4, "unlock"}));
}

} // namespace
} // namespace sorvane
