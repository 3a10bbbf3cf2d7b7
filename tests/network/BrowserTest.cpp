/*
 * Checks the browser source from its address and properties to the pixels it draws, and the dialog
 * that edits it. Pages come from a local web server or from files in the current directory, and
 * coloured blocks show at chosen points whether a page was drawn. Fetched pages arrive later and
 * are waited for, while local pages are drawn by the time start() returns. The log tells whether a
 * source navigated or resized.
 */
#include "NetworkTesting.h"
#include "network/BrowserSource.h"
#include "network/panels/BrowserConfigDialog.h"
#include "support/Log.h"
#include "support/WebServer.h"
#include "support/Widgets.h"

#include <QDir>
#include <QFile>
#include <QTcpServer>

namespace sorvane {
namespace {

using namespace test;

// What a frame shows wherever the page draws nothing.
constexpr QColor kPageBackground{0x11, 0x11, 0x11};

/// A page whose first table cell is a block of @p color, so that the frame shows whether it was drawn.
QByteArray blockPage(const char* color, const QByteArray& extra = {})
{
    // The full width and eight lines of text make the block large enough to cover the default
    // point 40, 40.
    return "<html><body><table width='100%' cellspacing='0' bgcolor='" + QByteArray(color) + "'><tr><td>" +
           QByteArray("page<br>").repeated(8) + "</td></tr></table>" + extra + "</body></html>";
}

QColor shownAt(BrowserSource& source, QPoint point)
{
    const FramePtr frame = source.acquireFrame();
    // Without a frame the colour is an invalid QColor.
    return frame ? pixelAt(*frame, point) : QColor();
}

[[nodiscard]] bool comesToShow(BrowserSource& source, const QColor& color, QPoint point = {40, 40})
{
    return waitFor([&] { return isNear(shownAt(source, point), color, 8); });
}

void writeFile(const QString& path, const QByteArray& contents)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A failed assertion here leaves only this helper; the calling test goes on and is still
    // marked as failed.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(contents);
}

void writeRedImage(const QString& path)
{
    QImage image(300, 300, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(path));
}

TEST(BrowserAddress, NamesTheFileOfAFileAddressOrAnExistingPath)
{
    writeFile("page.html", "x");
    // A file address counts as local whether or not the file exists, while a bare name must exist.
    // The slash before a drive letter is dropped, the one before home is kept, and after only two
    // slashes the rest is taken as a relative path.
    const struct {
        const char* url;
        std::optional<QString> path;
    } cases[] = {
        {"file:///C:/pages/a.html", "C:/pages/a.html"},
        {"file:///home/a/x.html", "/home/a/x.html"},
        {"file://pages/a.html", "pages/a.html"},
        {"page.html", "page.html"},
        {"https://example.org/", std::nullopt},
        {"missing.html", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [url, path] : cases)
        EXPECT_EQ(localPagePath(url), path) << url;
}

TEST(BrowserSource, ReportsAndEditsItsProperties)
{
    BrowserSource source(3, "Web 3", "https://example.org", 1920, 1080);
    const QJsonObject schema = source.propertySchema();
    EXPECT_EQ(schema["engineVersion"].toObject(),
              (QJsonObject{{"type", "string"}, {"label", "Version"}, {"value", "V115"}}));
    EXPECT_EQ(schema["fps"]["value"], 30);
    EXPECT_EQ(schema["disableGpu"]["value"], false);
    EXPECT_EQ(schema["mouseEnabled"]["label"], "Souris activée");
    EXPECT_EQ(schema.size(), 9);

    // Index 1 is V115 and index 0 is V103. The name must match in case, so "v103" changes nothing.
    source.setProperty("engineVersion", "v103");
    EXPECT_EQ(source.engineVersion(), 1);
    source.setProperty("engineVersion", "V103");
    EXPECT_EQ(source.engineVersion(), 0);
    // Values of the wrong type are ignored: a text is no width, and "yes" is no boolean.
    source.setProperty("width", "wide");
    source.setProperty("keyboardEnabled", "yes");
    EXPECT_EQ(source.frameWidth(), 1920);
    EXPECT_FALSE(source.keyboardEnabled());
    source.setProperty("fps", 100);
    // The rate is held between 1 and 60, whichever setter is used.
    EXPECT_EQ(source.fps(), 60);
    source.setFps(0);
    EXPECT_EQ(source.fps(), 1);

    source.resize(10, 10000);
    // The same size a second time is no change, so the log must hold one resize, with the size
    // brought into range.
    source.resize(10, 10000);
    EXPECT_EQ(source.info().width, 64);
    EXPECT_EQ(source.info().height, 4320);
    EXPECT_EQ(logCount("BrowserSource 'Web 3' resized to 64x4320"), 1);
}

/// Where no browser is installed, pages are fetched with curl and drawn as rich text.
class TextFallback : public testing::Test {
protected:
    QString address(const QString& path = "/") const { return "http://" + web.address() + path; }

    WebServer web;
};

TEST_F(TextFallback, DrawsAFetchedPageAndHandsOutTheSamePixelsUntilItChanges)
{
    web.body = blockPage("#00c000");
    BrowserSource source(4, "Web 4", address(), 640, 360);
    ASSERT_TRUE(source.start());
    EXPECT_TRUE(logged("no headless browser found"));
    EXPECT_TRUE(logged("no Chrome/Edge for CDP session, skipping."));
    EXPECT_TRUE(isNear(shownAt(source, {600, 340}), kPageBackground)); // "Loading..." at once
    ASSERT_TRUE(comesToShow(source, QColor(0x00, 0xc0, 0x00)));

    const FramePtr shown = source.acquireFrame();
    const uint64_t count = source.frameCount();
    for (int tick = 0; tick < 5; ++tick)
        source.onCaptureTick();
    EXPECT_EQ(source.acquireFrame(), shown);
    EXPECT_EQ(source.frameCount(), count);

    source.stop();
    // A stopped source gives out no frame, not even the last one drawn.
    EXPECT_FALSE(source.acquireFrame());
}

TEST_F(TextFallback, AFetchedPageCannotShowLocalFilesButALocalPageShowsItsOwn)
{
    writeRedImage(QDir::current().filePath("red.png"));
    // The same picture is named twice, relative to the page and by its full file address, so both
    // ways to a local file are tried.
    const QByteArray images = "<br><img src='red.png'><img src='" +
                              QUrl::fromLocalFile(QDir::current().filePath("red.png")).toEncoded() + "'>";
    web.body = blockPage("#00c000", images);
    BrowserSource fetched(5, "Web 5", address(), 640, 480);
    ASSERT_TRUE(fetched.start());
    // The block has to be there first, since the loading notice would show the bare background at
    // the lower point too.
    ASSERT_TRUE(comesToShow(fetched, QColor(0x00, 0xc0, 0x00)));
    EXPECT_TRUE(isNear(shownAt(fetched, {100, 400}), kPageBackground));

    writeFile("local.html", blockPage("#00c000", images));
    BrowserSource local(6, "Web 6", "local.html", 640, 480);
    ASSERT_TRUE(local.start());
    // No waiting is needed, as a local page is read and drawn within start().
    EXPECT_TRUE(isNear(shownAt(local, {100, 400}), Qt::red));
}

TEST_F(TextFallback, ShowsANoticeWhenTheFetchFailsAndNeverTakesTheAddressForAnOption)
{
    // curl would read an argument that begins with -o as the name of an output file. If the
    // address were passed that way, this file would appear.
    BrowserSource source(7, "Web 7", "-o/tmp/sorvane-taken-as-option", 640, 360);
    ASSERT_TRUE(source.start());
    // The first frame is the loading notice and the second the one about the failure.
    ASSERT_TRUE(waitFor([&] { return source.frameCount() >= 2; }));
    EXPECT_FALSE(QFile::exists("/tmp/sorvane-taken-as-option"));
}

TEST_F(TextFallback, NavigatingDuringAFetchShowsTheNewPage)
{
    QTcpServer silent; // accepts and never answers
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    BrowserSource source(8, "Web 8", QString("http://127.0.0.1:%1/").arg(silent.serverPort()), 640, 360);
    ASSERT_TRUE(source.start());
    // Once the connection is pending the first fetch is under way, and it cannot end by itself
    // because nobody answers.
    ASSERT_TRUE(waitFor([&] { return silent.hasPendingConnections(); }));

    // The body is set before navigating, because the fetch may reach the server at once.
    web.body = blockPage("#0000c0");
    source.navigate(address());
    ASSERT_TRUE(comesToShow(source, QColor(0x00, 0x00, 0xc0)));
    source.reload();
    EXPECT_TRUE(logged("navigating to " + address()));
}

TEST_F(TextFallback, NavigatingFromALocalPageFetchesAndBack)
{
    writeFile("local.html", blockPage("#c0c000"));
    BrowserSource source(9, "Web 9", "file://local.html", 640, 360);
    ASSERT_TRUE(source.start());
    ASSERT_TRUE(comesToShow(source, QColor(0xc0, 0xc0, 0x00)));

    web.body = blockPage("#00c0c0");
    source.navigate(address());
    ASSERT_TRUE(comesToShow(source, QColor(0x00, 0xc0, 0xc0)));
    source.navigate(QUrl::fromLocalFile(QDir::current().filePath("local.html")).toString());
    ASSERT_TRUE(comesToShow(source, QColor(0xc0, 0xc0, 0x00)));
}

TEST_F(TextFallback, ShrinksATallPageToTheFrameAndDrawsTheAddressForAnEmptyOne)
{
    // Sixty lines are far taller than 360 pixels. Shrinking keeps the proportions, so the red
    // table reaches the lower edge of the frame but no longer its right side, where the background
    // shows.
    writeFile("tall.html", "<html><body><table width='100%' cellspacing='0' bgcolor='#ff0000'><tr><td>" +
                               QByteArray("line<br>").repeated(60) + "</td></tr></table></body></html>");
    BrowserSource tall(10, "Web 10", "tall.html", 640, 360);
    ASSERT_TRUE(tall.start());
    EXPECT_TRUE(isNear(shownAt(tall, {40, 340}), Qt::red, 8));
    EXPECT_TRUE(isNear(shownAt(tall, {630, 40}), kPageBackground, 8));

    writeFile("empty.html", "");
    BrowserSource empty(11, "Web 11", "empty.html", 640, 360);
    ASSERT_TRUE(empty.start());
    const QImage image = imageFromFrame(*empty.acquireFrame());
    // Counts pixels of grey text along one row just above the middle. The tolerance of 40 lets in
    // the softened edges of letters, but not the background, which is 0x11 against 0x88.
    int grey = 0;
    for (int x = 0; x < image.width(); ++x)
        grey += isNear(image.pixelColor(x, image.height() / 2 - 14), QColor(0x88, 0x88, 0x88), 40);
    EXPECT_GT(grey, 0);
}

TEST(BrowserConfigDialog, EditsASourceAndNavigatesOnlyForANewAddress)
{
    BrowserSource source(12, "Web 12", "https://example.org/a", 1280, 720);
    source.setEngineVersion(0);
    BrowserConfigDialog editing(&source, nullptr);
    EXPECT_EQ(editing.windowTitle(), "Navigateur Web — Propriétés");
    EXPECT_EQ(editing.engineVersion(), 0);
    // The last spin box sits in a row that is offered only when sources are added, not when one is
    // edited.
    EXPECT_FALSE(editing.findChild<QFormLayout*>()->isRowVisible(editing.findChildren<QSpinBox*>().last()));

    // Spaces around the address are trimmed, so this is the address the source already has, and
    // applying it must neither navigate nor resize.
    editing.findChild<QLineEdit*>()->setText("  https://example.org/a  ");
    editing.applyTo(&source);
    EXPECT_FALSE(logged("navigating"));
    EXPECT_FALSE(logged("resized"));
    EXPECT_EQ(source.engineVersion(), 0);

    // Only the case of the path differs, which makes it another address.
    editing.findChild<QLineEdit*>()->setText("https://example.org/A");
    editing.findChildren<QSpinBox*>()[0]->setValue(1920);
    editing.applyTo(&source);
    EXPECT_TRUE(logged("navigating to https://example.org/A"));
    // The first spin box is the width; the height of 720 stays.
    EXPECT_EQ(logCount("resized to 1920x720"), 1);

    // Clearing resets the address alone: the width typed above is kept.
    click(editing, "Effacer");
    EXPECT_EQ(editing.url(), "https://");
    EXPECT_EQ(editing.instanceCount(), 1);
    EXPECT_EQ(editing.frameWidth(), 1920);

    const BrowserConfigDialog adding;
    EXPECT_EQ(adding.windowTitle(), "Navigateur Web");
    EXPECT_EQ(adding.url(), "https://");
    EXPECT_TRUE(adding.findChild<QFormLayout*>()->isRowVisible(adding.findChildren<QSpinBox*>().last()));
}

} // namespace
} // namespace sorvane
