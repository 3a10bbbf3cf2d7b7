#include "app/monitors/ClockWidget.h"
#include "app/monitors/ProductionClocksPanel.h"
#include "app/monitors/TelestratorWidget.h"
#include "app/monitors/WaveformWidget.h"
#include "sources/FrameImage.h"
#include "support/Matchers.h"
#include "support/Wait.h"
#include "support/Widgets.h"

#include <QComboBox>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QtMath>

#include <gmock/gmock.h>

#include <cmath>

namespace sorvane {
namespace {

using test::click;
using testing::ElementsAre;

constexpr QRgb kLumaTrace = qRgb(0, 220, 60);

struct Bar {
    QRgb color;
    double luma; ///< From 0 to 1.
    int targetDegrees = -1;
};

constexpr Bar kBars[] = {
    {qRgb(255, 255, 255), 1.0},      {qRgb(191, 191, 0), 0.695, 167},
    {qRgb(0, 191, 191), 0.590, 283}, {qRgb(0, 191, 0), 0.536, 241},
    {qRgb(191, 0, 191), 0.213, 61},  {qRgb(191, 0, 0), 0.159, 103},
    {qRgb(0, 0, 191), 0.054, 347},   {qRgb(0, 0, 0), 0.0},
};

/// A scope whose levels 0 to 255 are one row apart, and whose parade panels are 160 wide.
struct Scope : testing::Test {
    static constexpr QSize kSize{482, 256};

    Scope()
    {
        scope.resize(kSize);
        scope.show();
    }

    void analyze(const QImage& picture)
    {
        const FramePtr frame = frameFromImage(picture);
        scope.analyzeFrame(frame->data.get(), frame->width, frame->height, 0);
    }

    void analyze(const QColor& color, QSize size)
    {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(color);
        analyze(picture);
    }

    QImage shown(ScopeMode mode)
    {
        scope.setMode(mode);
        return scope.grab().toImage();
    }

    /// How far above the bottom the trace lies in column @p x; -1 when there is none.
    static int traceLevel(const QImage& image, int x, QRgb trace)
    {
        for (int y = 0; y < image.height(); ++y) {
            if (image.pixel(x, y) == trace)
                return image.height() - 1 - y;
        }
        return -1;
    }

    static std::optional<QPoint> find(const QImage& image, QRgb color)
    {
        for (int x = 0; x < image.width(); ++x) {
            if (const int level = traceLevel(image, x, color); level >= 0)
                return QPoint(x, image.height() - 1 - level);
        }
        return {};
    }

    test::ManualTime time;
    WaveformWidget scope{nullptr, time.source()};
};

TEST_F(Scope, ColourBarsLandWhereTheyShouldOnAllThree)
{
    QImage picture(1920, 1080, QImage::Format_RGB32);
    for (int i = 0; i < 8; ++i)
        QPainter(&picture).fillRect(i * 240, 0, 240, 1080, kBars[i].color);
    analyze(picture);
    const QImage waveform = shown(ScopeMode::Waveform);
    const QImage parade = shown(ScopeMode::Parade);
    const QImage vectorscope = shown(ScopeMode::Vectorscope);
    const QPoint centre(241, 128);

    for (int i = 0; i < 8; ++i) {
        const Bar& bar = kBars[i];
        SCOPED_TRACE(i);
        EXPECT_NEAR(traceLevel(waveform, (i * 40 + 20) * kSize.width() / 320, kLumaTrace), bar.luma * 255, 1.0);

        const int x = i * 20 + 10;
        EXPECT_NEAR(traceLevel(parade, x, qRgb(220, 60, 60)), qRed(bar.color), 1);
        EXPECT_NEAR(traceLevel(parade, 161 + x, qRgb(60, 220, 60)), qGreen(bar.color), 1);
        EXPECT_NEAR(traceLevel(parade, 322 + x, qRgb(60, 80, 220)), qBlue(bar.color), 1);

        if (bar.targetDegrees < 0)
            continue;
        const std::optional<QPoint> point = find(vectorscope, bar.color);
        ASSERT_TRUE(point) << "A point must keep the colour of its pixel";
        const QLineF vector(centre, *point);
        EXPECT_NEAR(vector.angle(), bar.targetDegrees, 10);
        EXPECT_NEAR(vector.length() / 124, 0.8, 0.05);
    }
}

TEST_F(Scope, TakesAnySizeOfPictureButAtMostTenASecond)
{
    using namespace std::chrono_literals;
    scope.analyzeFrame(nullptr, 1920, 1080, 0);
    analyze(Qt::white, {1, 1});
    EXPECT_EQ(traceLevel(shown(ScopeMode::Waveform), 241, kLumaTrace), 255);
    EXPECT_EQ(shown(ScopeMode::Vectorscope).pixelColor(241, 128), QColor(Qt::white));

    time.advance(96ms);
    analyze(Qt::black, {1081, 1921});
    EXPECT_EQ(traceLevel(shown(ScopeMode::Waveform), 241, kLumaTrace), 255);

    time.advance(4ms);
    analyze(Qt::black, {1081, 1921});
    EXPECT_EQ(traceLevel(shown(ScopeMode::Waveform), 241, kLumaTrace), 0);
}

/// The second clock of the panel. No event loop runs, so it ticks only when the test says so.
struct ProductionClock : testing::Test {
    ProductionClock()
    {
        QObject::connect(&panel, &ProductionClocksPanel::clockValueChanged, [this](int index, const QString& value) {
            EXPECT_EQ(index, 1);
            values.append(value);
        });
    }

    void setDuration(int minutes, int seconds)
    {
        clock.findChildren<QSpinBox*>()[0]->setValue(minutes);
        clock.findChildren<QSpinBox*>()[1]->setValue(seconds);
    }

    void setMode(const QString& mode) { clock.findChild<QComboBox*>()->setCurrentText(mode); }

    QStringList tick(int count)
    {
        values.clear();
        for (int i = 0; i < count; ++i)
            clock.onTick();
        return values;
    }

    ProductionClocksPanel panel;
    ClockWidget& clock = *panel.findChildren<ClockWidget*>()[1];
    QStringList values;
};

TEST_F(ProductionClock, CountdownExpiresAtZeroAndReloadsOnTheNextStart)
{
    setDuration(99, 59);
    EXPECT_EQ(values.last(), "01:39:59");
    setDuration(0, 0);
    EXPECT_EQ(values.last(), "00:01");

    setDuration(0, 3);
    click(clock, "Start");
    setDuration(0, 9); // for the next run
    EXPECT_THAT(tick(2), ElementsAre("00:02", "00:01"));
    EXPECT_FALSE(clock.isExpired());
    EXPECT_THAT(tick(2), ElementsAre("00:00", "00:00"));
    EXPECT_TRUE(clock.isExpired() && clock.isRunning());

    click(clock, "Stop");
    click(clock, "Start");
    EXPECT_EQ(values.last(), "00:09");
    EXPECT_TRUE(clock.isRunning() && !clock.isExpired());
}

TEST_F(ProductionClock, ChangingTheModeStartsAfresh)
{
    click(clock, "Start");
    setMode("Countup");
    EXPECT_FALSE(clock.isRunning());
    EXPECT_THAT(tick(3600).mid(3598), ElementsAre("59:59", "01:00:00"));

    setMode("Time of Day");
    EXPECT_TRUE(test::findByText<QPushButton>(clock, "Reset")->isHidden());
    values.clear();
    ASSERT_TRUE(test::waitFor([this] { return !values.isEmpty(); }));
    EXPECT_TRUE(QTime::fromString(values.last(), "HH:mm:ss").isValid());

    setMode("Countdown");
    EXPECT_FALSE(clock.isRunning());
    EXPECT_EQ(values.last(), "01:00");
}

struct Telestrator : testing::Test {
    using Tool = TelestratorWidget::Tool;

    Telestrator()
    {
        monitor.resize(400, 400);
        layer.resize(300, 300);
        monitor.show();
        layer.setDrawingEnabled(true);
    }

    void draw(Tool tool, QPoint from, QPoint to)
    {
        layer.setTool(tool);
        test::drag(layer, from, to);
    }

    QImage drawing()
    {
        QImage image(300, 300, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        layer.render(&image, {}, {}, {});
        return image;
    }

    QWidget monitor;
    TelestratorWidget layer{&monitor};
};

TEST_F(Telestrator, EachToolLeavesItsMarkAndKeepsItThroughAResize)
{
    draw(Tool::Pen, {10, 10}, {200, 10});
    draw(Tool::Eraser, {100, 1}, {100, 30});
    draw(Tool::Marker, {10, 50}, {210, 50});
    draw(Tool::Arrow, {100, 100}, {200, 100});
    layer.setPenColor(Qt::blue);
    draw(Tool::Rect, {60, 250}, {10, 150});
    draw(Tool::Ellipse, {100, 150}, {200, 250});

    const QImage image = drawing();
    const std::tuple<const char*, QPoint, QColor> cases[] = {
        {"pen", {93, 10}, Qt::red},
        {"erased", {95, 10}, Qt::transparent},
        {"marker", {35, 57}, QColor(255, 0, 0, 60)},
        {"arrow head", {189, 104}, Qt::red},
        {"beside the shaft", {150, 104}, Qt::transparent},
        {"rectangle", {10, 200}, Qt::blue},
        {"inside the rectangle", {35, 200}, Qt::transparent},
        {"ellipse", {100, 200}, Qt::blue},
        {"beside the ellipse", {100, 150}, Qt::transparent},
    };
    for (const auto& [what, point, color] : cases)
        EXPECT_EQ(image.pixelColor(point), color) << what;

    layer.resize(350, 350);
    EXPECT_EQ(drawing(), image);
}

TEST_F(Telestrator, ClearDropsAlsoTheShapeBeingDragged)
{
    const QImage empty = drawing();
    draw(Tool::Pen, {10, 10}, {200, 10});
    layer.setTool(Tool::Rect);
    QTest::mousePress(&layer, Qt::LeftButton, {}, {20, 20});
    QTest::mouseMove(&layer, {80, 80});
    EXPECT_EQ(drawing().pixelColor(20, 50), QColor(Qt::red));

    layer.clear();
    QTest::mouseRelease(&layer, Qt::LeftButton, {}, {80, 80});
    layer.resize(350, 350);
    EXPECT_EQ(drawing(), empty);
}

} // namespace
} // namespace sorvane
