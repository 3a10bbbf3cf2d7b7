/*
 * Gives the window tests a running main window, ways to add inputs, and checks on pictures and
 * tally. Picture checks end in awaitColor(), which reads the pixel again until it is near the
 * expected colour or the wait runs out, since a change takes time to reach the screen. Everything
 * about cards goes through strip(), which first delivers the window's queued calls. Places are
 * fractions of the picture, counted from its top left corner.
 */
#include "app/WindowFixture.h"

#include "app/monitors/MonitorPanel.h"
#include "app/monitors/TextureView.h"
#include "sources/ColorSource.h"
#include "sources/FrameImage.h"
#include "ui/inputs/InputSelectDialog.h"
#include "ui/strip/InputStripPanel.h"

#include <QListWidget>
#include <QScreen>

namespace sorvane::test {
namespace {

/// Wide enough for a colour that went through a video codec.
constexpr int kTolerance = 8;

QPoint pointIn(const QRect& area, QPointF place)
{
    return area.topLeft() + QPoint(int(place.x() * (area.width() - 1)), int(place.y() * (area.height() - 1)));
}

testing::AssertionResult awaitColor(const std::function<QColor()>& read, const QColor& expected)
{
    if (waitFor([&] { return isNear(read(), expected, kTolerance); }))
        return testing::AssertionSuccess();
    // Reads once more, so the message gives the colour after the wait ended.
    return testing::AssertionFailure() << "the picture shows " << testing::PrintToString(read());
}

} // namespace

std::ostream& operator<<(std::ostream& out, const Tally& tally)
{
    return out << "preview " << tally.preview << ", program " << tally.program;
}

void WindowFixture::SetUp()
{
    window.show();
    // programPixel() dereferences the latest frame without a check, so no test may start before
    // there is one.
    ASSERT_TRUE(waitFor([this] { return window.programFeed().latestFrame() != nullptr; }));
}

QStringList WindowFixture::names()
{
    QStringList listed;
    for (const auto& source : production().registry().listedSources())
        listed.append(source->displayName());
    return listed;
}

std::shared_ptr<ISource> WindowFixture::addColor(const QColor& color)
{
    const SourceId id = production().registry().nextId();
    // The source is named after the colour's hex code, such as #ff0000 for red, and tests look for
    // that name.
    const auto source = std::make_shared<ColorSource>(id, color.name().toStdString(), 64, 36, color);
    production().addSourceAsScene(source);
    return source;
}

void WindowFixture::addThroughDialog(InputType type, const std::function<void(InputSelectDialog&)>& fillIn)
{
    const auto watch = whenOpened<InputSelectDialog>([&](InputSelectDialog& dialog) {
        // The enum value serves as the row, so the order of InputType must match that of the
        // category list. The category is chosen first, because fillIn works on the page it brings
        // up.
        dialog.findChild<QListWidget*>("categoryList")->setCurrentRow(int(type));
        if (fillIn)
            fillIn(dialog);
        click(dialog, "Ajouter");
    });
    click(window, "+ Ajouter une entrée");
}

InputStripPanel& WindowFixture::strip() const
{
    // Delivers the calls queued for the window now, so that the strip reflects changes made just
    // before. The cast is needed because sendPostedEvents() takes a non-const receiver.
    QCoreApplication::sendPostedEvents(const_cast<MainWindow*>(&window), QEvent::MetaCall);
    return window.view().inputStrip();
}

AudioMixerPanel& WindowFixture::mixer() const
{
    // Called only for its side effect of delivering the queued calls.
    strip();
    return window.view().audioMixer();
}

InputThumbnailWidget& WindowFixture::card(int inputNumber) const
{
    // Inputs count from 1 and the list from 0, so input 1 is the card at index 0.
    return *strip().cards().at(inputNumber - 1);
}

Tally WindowFixture::tally() const
{
    // A side without a lit card keeps its default from Tally; if several cards were lit alike, the
    // last would win.
    Tally lit;
    for (const InputThumbnailWidget* shown : strip().cards()) {
        if (shown->tallyState() == TallyState::Preview)
            lit.preview = shown->inputNumber();
        if (shown->tallyState() == TallyState::Program)
            lit.program = shown->inputNumber();
    }
    return lit;
}

QColor WindowFixture::programPixel(QPointF place)
{
    const QImage upsideDown = frameView(*window.programFeed().latestFrame());
    // The frame's rows run from bottom to top, so the height is mirrored: a place at 0.1 from the
    // top is read at 0.9.
    return upsideDown.pixelColor(pointIn(upsideDown.rect(), {place.x(), 1.0 - place.y()}));
}

testing::AssertionResult WindowFixture::programShows(const QColor& color, QPointF place)
{
    return awaitColor([&] { return programPixel(place); }, color);
}

testing::AssertionResult WindowFixture::previewShows(const QColor& color, QPointF place)
{
    return viewShows(window.view().previewMonitor().view(), color, place);
}

testing::AssertionResult WindowFixture::tallyBecomes(Tally expected)
{
    if (waitFor([&] { return tally() == expected; }))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "the tally is " << tally();
}

testing::AssertionResult WindowFixture::viewShows(TextureView& view, const QColor& color, QPointF place)
{
    // Has the widget drawn into an image for every attempt, so it does not depend on what the
    // screen shows.
    return awaitColor([&] { return view.grab().toImage().pixelColor(pointIn(view.pictureRect(), place)); }, color);
}

testing::AssertionResult WindowFixture::screenShows(TextureView& view, const QColor& color, QPointF place)
{
    return awaitColor(
        [&] {
            // Unlike viewShows(), this takes a single pixel from the screen itself. The point is
            // converted from the view to its top-level window, since that window is the one
            // grabbed.
            const QPoint at = view.mapTo(view.window(), pointIn(view.pictureRect(), place));
            return view.screen()->grabWindow(view.window()->winId(), at.x(), at.y(), 1, 1).toImage().pixelColor(0, 0);
        },
        color);
}

void WindowFixture::runTicks(int count)
{
    // Counts from the present tick: at tick 40, a count of 3 waits for 43. Several ticks may pass
    // between two looks, hence the comparison with >=.
    const uint64_t last = window.renderLoop().tickCount() + count;
    ASSERT_TRUE(waitFor([&] { return window.renderLoop().tickCount() >= last; }));
}

} // namespace sorvane::test
