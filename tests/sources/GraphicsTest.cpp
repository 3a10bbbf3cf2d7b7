/*
 * Checks sources that paint or load their own pictures, and that camera and screen capture fail
 * with a message. A test sets up a source, starts it, takes a frame and looks at its pixels;
 * boundsOf reduces a frame to the box around one colour, so that positions can be compared.
 * Sources that change with time are given a ManualTime, which the test advances itself, so results
 * depend on exact milliseconds and not on the speed of the machine. An unchanged picture is
 * expected to be the very same frame, not just an equal one.
 */
#include "SourceTesting.h"
#include "core/Files.h"
#include "sources/CameraSource.h"
#include "sources/ClockSource.h"
#include "sources/ColorSource.h"
#include "sources/ImageSource.h"
#include "sources/ScreenCaptureSource.h"
#include "sources/TickerSource.h"
#include "support/Log.h"

namespace sorvane {
namespace {

using namespace std::chrono_literals;
using namespace test;

/// The box around the opaque pixels of @p color.
QRect boundsOf(ISource& source, const QColor& color)
{
    // Needs a source that already gives frames. The image is upright, so y counts from the top.
    const QImage image = imageFromFrame(*source.acquireFrame());
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Uniting with a null rectangle gives the other one, so the first match starts the
            // box, and without a match the result stays null.
            if (isNear(image.pixelColor(x, y), color))
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

QJsonValue valueOf(const ISource& source, const QString& property)
{
    return source.propertySchema().value(property)["value"];
}

TEST(ColorSource, RepaintsOnlyForANewColourAndLeavesOldFramesAlone)
{
    ColorSource source(1, "colour", 16, 9, QColor(10, 20, 30, 40));
    ASSERT_TRUE(source.start());
    const FramePtr first = source.acquireFrame();
    source.setProperty("color", "nonsense");
    // A colour that cannot be read is ignored, without even a repaint.
    EXPECT_EQ(source.acquireFrame(), first);

    source.setProperty("color", "#00ff80");
    source.setProperty("name", "Vert");
    EXPECT_EQ(pixelOf(source, {15, 8}), QColor(0, 255, 128));
    // The old frame is still held here, so the repaint must have gone into other memory.
    EXPECT_EQ(frameView(*first).pixelColor(0, 0), QColor(10, 20, 30, 40));
    EXPECT_EQ(valueOf(source, "color"), "#00ff80");
    EXPECT_EQ(source.displayName(), "Vert");

    // Sizes out of range give way to a default instead of being allocated.
    EXPECT_EQ(ColorSource(2, "from a damaged project", 2'000'000'000, -1, Qt::red).width(), 1920);
}

TEST(ImageSource, KeepsItsAspectOnTransparentOrTakesItsOwnSize)
{
    twoToneImage(Qt::red, Qt::blue, {20, 20}).save("logo.png");
    ImageSource fitted(1, "logo", "logo.png", 160, 80);
    ASSERT_TRUE(fitted.start());
    // The 20 x 20 picture grows fourfold to the full height of 80 and is centred: (160 - 80) / 2 =
    // 40.
    EXPECT_EQ(boundsOf(fitted, Qt::red) | boundsOf(fitted, Qt::blue), QRect(40, 0, 80, 80));
    EXPECT_EQ(pixelOf(fitted, {80, 0}), Qt::red);
    EXPECT_EQ(pixelOf(fitted, {39, 40}).alpha(), 0);

    // With a height of 0 the picture keeps its own size, and the given width of 160 does not count
    // either.
    ImageSource own(2, "logo", "logo.png", 160, 0);
    ASSERT_TRUE(own.start());
    EXPECT_EQ(own.info().width, 20);

    // This file has the signature of a GIF but no picture, so it fails later than the missing file
    // does.
    ASSERT_TRUE(writeFileAtomically("broken.gif", "GIF89a"));
    for (const char* path : {"missing.png", "broken.gif"}) {
        ImageSource broken(3, "broken", path);
        EXPECT_FALSE(broken.start());
        EXPECT_EQ(broken.state(), SourceState::Error);
    }
}

TEST(ImageSource, PlaysAGifByItsDelaysAndRepeatsIt)
{
    // Five frames a second for 0.4 seconds make two frames of 200 ms, the first black and the
    // second negated to white. The upper-case ending must be recognised as well.
    const QString path = makeClip(
        "blink.GIF",
        {.video = "color=black:size=16x16:rate=5,negate=enable='eq(n,1)'", .seconds = 0.4, .encoding = {"-f", "gif"}});
    ManualTime time;
    ImageSource source(1, "blink", path, 0, 0, time.source());
    ASSERT_TRUE(source.start());
    // Two rounds through the two frames, so the second black shows the repeat.
    for (const QColor color : {Qt::black, Qt::white, Qt::black, Qt::white}) {
        EXPECT_THAT(pixelOf(source), ColorNear(color, 6));
        const FramePtr frame = source.acquireFrame();
        // One millisecond short of the delay the frame must still be the same; the next one brings
        // the change.
        time.advance(199ms);
        EXPECT_EQ(source.acquireFrame(), frame);
        time.advance(1ms);
    }
}

TEST(TickerSource, DrawsItsBandAndScrollsItsTextInFromTheRightByTheTime)
{
    ManualTime time;
    TickerSource ticker(1, "ticker", 600, 200, time.source());
    ticker.setText("HH\nHH");
    ticker.setScrollSpeed(10);
    ticker.setBandHeight(60);
    ticker.setBandY(30);
    // Qt reads eight digits with the alpha first, so this is blue at alpha 128.
    ticker.setProperty("bgColor", "#800000ff");
    ASSERT_TRUE(ticker.start());
    // The band's position counts from the bottom edge: 200 - 30 - 60 = 110.
    const QRect band(0, 110, 600, 60);
    EXPECT_EQ(boundsOf(ticker, QColor(0, 0, 255, 128)), band);
    EXPECT_EQ(boundsOf(ticker, QColor(0, 0, 0, 0)), QRect(0, 0, 600, 200));
    EXPECT_TRUE(boundsOf(ticker, Qt::white).isNull());

    time.advance(30 * 16ms);
    const QRect text = boundsOf(ticker, Qt::white);
    // Thirty steps of 16 ms at 10 pixels each move the text 300 pixels in from the right edge at
    // 600. The tolerance allows for the blank space beside the first letter.
    EXPECT_NEAR(text.left(), 300, 8);
    EXPECT_NEAR(text.center().y(), band.center().y(), 4);
    EXPECT_EQ(ticker.acquireFrame(), ticker.acquireFrame());

    time.advance(7 * 16ms);
    // Seven more steps make exactly 70 pixels, with no tolerance, since the same text is compared
    // with itself.
    EXPECT_EQ(boundsOf(ticker, Qt::white), text.translated(-70, 0));

    // Once it has left, it comes in again.
    time.advance(60 * 16ms);
    EXPECT_GT(boundsOf(ticker, Qt::white).left(), 300);
    ticker.setText("again");
    // A new text starts again beyond the right edge.
    EXPECT_TRUE(boundsOf(ticker, Qt::white).isNull());

    ticker.setBandHeight(1'000'000);
    // The height is cut to what remains above the band's lower edge: 200 - 30 = 170.
    EXPECT_EQ(boundsOf(ticker, QColor(0, 0, 255, 128)), QRect(0, 0, 600, 170));
    ticker.setBandY(1'000'000);
    EXPECT_TRUE(boundsOf(ticker, QColor(0, 0, 255, 128)).isNull());
}

TEST(ClockSource, CountsUpAndDown)
{
    // The mode may be given by name or by number. A timer rounds down, so 61,999 ms is 00:01:01,
    // while a countdown rounds up to the smallest unit shown: 59,999 ms left is 01:00, or 59.999
    // with milliseconds. It stops at zero, and 24 hours do not wrap round to 00.
    const struct {
        QJsonValue mode;
        qint64 durationMs;
        const char* format;
        std::chrono::milliseconds elapsed;
        const char* text;
    } cases[] = {
        {"timer", 0, "HH:mm:ss", 61'999ms, "00:01:01"},         {1, 0, "H 'h' mm", 25h + 5min, "25 h 05"},
        {"countdown", 60'000, "mm:ss", 1ms, "01:00"},           {"countdown", 60'000, "ss.zzz", 1ms, "59.999"},
        {"countdown", 60'000, "mm:ss", 59'999ms, "00:01"},      {2, 60'000, "mm:ss", 2min, "00:00"},
        {"countdown", 86'400'000, "HH:mm:ss", 0ms, "24:00:00"},
    };
    for (const auto& [mode, durationMs, format, elapsed, text] : cases) {
        ManualTime time;
        ClockSource clock(1, "clock", 400, 120, time.source());
        // The hour passes before the mode is set and must not be counted.
        time.advance(1h);
        clock.setProperty("mode", mode);
        // There is no such mode, so the one set before must stay.
        clock.setProperty("mode", 7);
        clock.setProperty("durationMs", durationMs);
        clock.setProperty("formatString", format);
        time.advance(elapsed);
        EXPECT_EQ(clock.displayText(), text);
    }
}

TEST(ClockSource, RepaintsWhenItsTextChangesAndNeverCutsItOff)
{
    ManualTime time;
    ClockSource clock(1, "clock", 400, 120, time.source());
    clock.setMode(ClockSource::Mode::Timer);
    clock.setProperty("fontSize", 300);
    clock.setProperty("textColor", "#ff0000");
    ASSERT_TRUE(clock.start());
    const QRect text = boundsOf(clock, Qt::red);
    // The font is far too large for a height of 120 and must be shrunk. The free pixel on each
    // side shows that nothing is cut off, and the width checked next that it is not shrunk more
    // than needed.
    EXPECT_TRUE(QRect(1, 1, 398, 118).contains(text));
    EXPECT_GT(text.width(), 350);

    const FramePtr zero = clock.acquireFrame();
    time.advance(999ms);
    EXPECT_EQ(clock.acquireFrame(), zero);
    time.advance(1ms);
    EXPECT_NE(frameView(*clock.acquireFrame()), frameView(*zero));
    clock.reset();
    // The pixels are compared, not the pointers, because a repaint may give a new frame with the
    // same picture.
    EXPECT_EQ(frameView(*clock.acquireFrame()), frameView(*zero));
}

TEST(CaptureSources, FailToStartAndSayWhy)
{
    EXPECT_TRUE(CameraSource::listDevices().empty());
    CameraSource camera(1, "camera", "device");
    ScreenCaptureSource screen(2, "screen", 0);
    for (ISource* source : std::initializer_list<ISource*>{&camera, &screen}) {
        EXPECT_FALSE(source->start());
        EXPECT_EQ(source->state(), SourceState::Error);
    }
    // One message from each of the two sources.
    EXPECT_EQ(logCount("on Linux"), 2);
}

} // namespace
} // namespace sorvane
