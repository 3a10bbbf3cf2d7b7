/*
 * Checks the pixel effects on a small canvas, the blur behind them against a slow reference, and
 * the library of style presets. Effect tests go through applied(), which paints a white area and
 * runs the engine, and then look at single pixels. Preset tests share one library object and one
 * folder on disk, so their fixture empties both before each test.
 */
#include "Templates.h"
#include "core/Files.h"
#include "core/Painting.h"
#include "designer/runtime/StyleLibrary.h"
#include "designer/runtime/effects/Blur.h"
#include "designer/runtime/effects/EffectsEngine.h"
#include "support/Log.h"
#include "support/Matchers.h"

#include <QDir>
#include <QPainter>
#include <QRandomGenerator>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace sorvane::designer {
namespace {

using enum DesignerEffectKind;
using test::ColorNear;
using testing::ElementsAre;

/// A 200 x 80 image, white inside @p filled, after the effects.
QImage applied(const std::vector<EffectSpec>& effects, const QRect& filled = {0, 0, 200, 80})
{
    QImage image = makeCanvas({200, 80});
    // The temporary painter is gone at the end of this statement, so painting has ended before the
    // engine works on the image.
    QPainter(&image).fillRect(filled, Qt::white);
    EffectsEngine::instance().applyEffects(image, effects);
    return image;
}

/// One pass of the stack blur along @p step, straight from its definition.
QImage blurDirectly(const QImage& image, QPoint step, int radius, uint32_t multiplier, int shift)
{
    const int channels = image.depth() / 8;
    QImage result(image.size(), image.format());
    for (int y = 0; y < image.height(); ++y) {
        for (int i = 0; i < image.width() * channels; ++i) {
            // The weights fall off linearly and add up to (radius + 1)²; radius 1 gives 1, 2, 1.
            // Pixels beyond the border repeat the edge pixel, which keeps that total the same
            // everywhere.
            uint32_t sum = 0;
            for (int d = -radius; d <= radius; ++d) {
                const int x = std::clamp(i / channels + d * step.x(), 0, image.width() - 1);
                const uchar* row = image.scanLine(std::clamp(y + d * step.y(), 0, image.height() - 1));
                sum += uint32_t(radius + 1 - std::abs(d)) * row[x * channels + i % channels];
            }
            // The multiplication and shift replace a division by the total weight: for radius 1,
            // 512 / 2048 is 1/4. At radius 254 a white area gives 255 * 65025 * 259 = 4294576125,
            // which just fits into 32 bits.
            result.scanLine(y)[i] = uchar(sum * multiplier >> shift);
        }
    }
    return result;
}

TEST(Blur, MatchesTheDefinitionAndKeepsAFlatImage)
{
    const std::tuple<int, uint32_t, int> table[] = {{1, 512, 11}, {2, 456, 12}, {12, 388, 16}, {254, 259, 24}};
    QRandomGenerator random(1);
    for (const QImage::Format format : {QImage::Format_RGBA8888, QImage::Format_Alpha8}) {
        QImage noise(23, 14, format);
        std::generate_n(noise.bits(), noise.sizeInBytes(), [&] { return uchar(random.generate()); });
        for (const auto& [radius, multiplier, shift] : table) {
            QImage blurred = noise;
            blurImage(blurred, radius);
            // Rows come before columns; each pass rounds down, so the other order could give
            // different bytes.
            const QImage rows = blurDirectly(noise, {1, 0}, radius, multiplier, shift);
            EXPECT_EQ(blurred, blurDirectly(rows, {0, 1}, radius, multiplier, shift)) << radius;
        }
    }

    QImage flat(3, 3, QImage::Format_RGBA8888);
    flat.fill(QColor(255, 1, 128, 254));
    for (int radius = 0; radius < 300; ++radius) {
        QImage blurred = flat;
        blurImage(blurred, radius);
        ASSERT_EQ(blurred, flat) << radius;
    }
}

TEST(Effects, LeaveTheAlphaTheirParametersAskFor)
{
    // Left 0.25 of 200 pixels crops columns 0 to 49, so column 50 is the first one kept. Two crops
    // of 0.6 overlap and leave nothing. A skew of 0.5 widens the image by half its height, 200 +
    // 40 = 240, and its sign decides which side of the bottom row is empty. The mask radius of
    // 1000 is cut to 40, half the shorter side, so x = 42 lies past the corner.
    const struct {
        EffectSpec spec;
        QPoint at;
        int alpha;
        QSize size{200, 80};
    } cases[] = {
        {effect(Opacity, {{"alpha", 0.5}}), {5, 5}, 255},
        {effect(Crop, {{"left", 0.25}}), {49, 40}, 0},
        {effect(Crop, {{"left", 0.25}}), {50, 0}, 255},
        {effect(Crop, {{"left", 0.6}, {"right", 0.6}}), {100, 40}, 0},
        {effect(Crop, {{"feather", 10}}), {194, 40}, 128},
        {effect(Skew, {{"sx", 0.5}}), {10, 78}, 0, {240, 80}},
        {effect(Skew, {{"sx", -0.5}}), {10, 78}, 255, {240, 80}},
        {effect(Reflection), {5, 100}, 255, {200, 120}},
        {effect(Reflection), {5, 119}, 11, {200, 120}},
        {effect(Mask, {{"shape", "star"}}), {5, 5}, 0},
        {effect(Mask, {{"invert", true}}), {100, 40}, 0},
        {effect(Mask, {{"shape", "rect"}, {"softEdge", 300}}), {0, 0}, 255},
        {effect(Mask, {{"shape", "rounded"}, {"radius", 1000}}), {42, 1}, 255},
        {effect(Mask, {{"shape", "linear"}, {"angle", 90}}), {5, 0}, 81},
        {effect(Mask, {{"softEdge", 10}}), {27, 9}, 93},
    };
    for (const auto& [spec, at, alpha, size] : cases) {
        SCOPED_TRACE(QJsonDocument(spec.toJson()).toJson(QJsonDocument::Compact).toStdString());
        const QImage image = applied({spec});
        EXPECT_EQ(image.size(), size);
        EXPECT_NEAR(image.pixelColor(at).alpha(), alpha, 2);
    }
}

TEST(Effects, ShadowAndGlowLieUnderTheImageWithinItsBox)
{
    const QRect block(20, 20, 40, 40);
    // Offsets are cut toward zero, so 2.9 and -2.9 move the shadow by 2 and -2. It then covers x
    // 22 to 61 and y 18 to 57, and the pixels just beyond, 62 and 17, stay empty.
    const QImage shadow = applied({effect(Shadow, {{"ox", 2.9}, {"oy", -2.9}, {"blur", 0}})}, block);
    EXPECT_EQ(shadow.size(), QSize(200, 80));
    EXPECT_EQ(shadow.pixelColor(59, 20), QColor(Qt::white));
    EXPECT_EQ(shadow.pixelColor(61, 18), QColor(0, 0, 0, 169));
    EXPECT_EQ(shadow.pixel(62, 18) | shadow.pixel(61, 17), 0u);

    // The default glow reaches 12 pixels, from x = 19 down to 8. One pixel outside the block, 78
    // of the 169 blur weights fall on it, and 255 * 78 / 169 is about 117.
    const QImage glow = applied({effect(Glow, {{"color", "red"}})}, block);
    EXPECT_THAT(glow.pixelColor(19, 40), ColorNear(QColor(255, 0, 0, 117), 2));
    EXPECT_EQ(glow.pixel(7, 40), 0u);
}

TEST(Effects, WhatCannotBeAppliedIsSkippedAndTheRestStillApply)
{
    // Two rounds show that a warning is logged once and not again for each frame.
    for (int frame = 0; frame < 2; ++frame) {
        const QImage image = applied({{.kind = Mask, .enabled = false},
                                      effect(DesignerEffectKind(9)),
                                      effect(Skew, {{"sx", 1e308}}),
                                      effect(Shadow, {{"ox", 1e300}, {"oy", -1e300}, {"blur", 1e300}}),
                                      effect(Shadow, {{"ox", 500}}),
                                      effect(Reflection)});
        EXPECT_EQ(image, applied({effect(Reflection)}));
    }
    EXPECT_EQ(test::logCount("EffectsEngine: no implementation for kind=9"), 1);
    EXPECT_EQ(test::logCount("skew skipped"), 1);
}

class Styles : public testing::Test {
protected:
    Styles()
    {
        // The order matters: the folder is deleted first, so that reload() drops the presets of
        // earlier tests, and signals sent on the way are cleared last.
        folder.removeRecursively();
        library.reload();
        changes.clear();
    }

    QStringList names() const
    {
        QStringList result;
        for (const StylePreset& preset : library.presets())
            result.append(preset.name);
        return result;
    }

    QStringList files() const { return QDir(folder.path()).entryList(QDir::Files); }

    StyleLibrary& library = StyleLibrary::instance();
    QDir folder{StyleLibrary::userStylesDir()};
    QSignalSpy changes{&library, &StyleLibrary::libraryChanged};
};

TEST_F(Styles, BuiltInsAreProtected)
{
    library.savePreset({.name = "Sports Score"});
    library.removePreset("Sports Score");

    EXPECT_THAT(names(),
                ElementsAre("Glassmorphism Blue", "Lower Third Classic", "Neon Cyan", "News Banner", "Sports Score"));
    EXPECT_EQ(library.find("Sports Score")->effects.size(), 2u);
    EXPECT_TRUE(test::logged("cannot overwrite built-in preset 'Sports Score'"));
    EXPECT_TRUE(changes.isEmpty());
}

TEST_F(Styles, UserPresetsSurviveAReloadUnderSafeFileNames)
{
    const StylePreset preset{.name = "A/B: final?", .style = {.fontSize = 12}, .effects = {effect(Glow)}};
    // The second preset replaces the first of the same name, hence four signals but three files.
    for (const StylePreset& saved : {StylePreset{.name = preset.name}, preset, {.name = "../up"}, {.name = "///"}})
        library.savePreset(saved);
    EXPECT_THAT(files(), ElementsAre("_up.json", "AB final.json", "preset.json"));
    EXPECT_EQ(changes.size(), 4);

    library.reload();
    // User presets and built-ins are sorted together by name: "../up" and "///" come first.
    EXPECT_EQ(names().indexOf(preset.name), 2);
    EXPECT_EQ(library.find(preset.name)->toJson(), preset.toJson());
}

TEST_F(Styles, EachPresetKeepsToItsOwnFile)
{
    folder.mkpath(".");
    ASSERT_TRUE(writeFileAtomically(folder.filePath("ab.json"), R"({"name": "Mine"})"));
    ASSERT_TRUE(writeFileAtomically(folder.filePath("copy.json"), R"({"name": "Neon Cyan"})"));
    library.reload();
    EXPECT_EQ(library.find("Neon Cyan")->category, "Modern");

    // This name would also map to ab.json, which belongs to Mine, so the save is refused. Removing
    // "ab" does nothing either, since presets are found by name and not by file, and saving Mine
    // goes back to ab.json.
    library.savePreset({.name = "a:b"});
    EXPECT_TRUE(test::logged("StyleLibrary: cannot write"));
    EXPECT_FALSE(library.find("a:b"));
    library.removePreset("ab");
    library.savePreset({.name = "Mine"});
    EXPECT_THAT(files(), ElementsAre("ab.json", "copy.json"));

    library.removePreset("Mine");
    EXPECT_THAT(files(), ElementsAre("copy.json"));
}

TEST_F(Styles, AFailedSaveChangesNothing)
{
    // A folder of that name blocks the file, even for a user whom permissions would not stop.
    folder.mkpath("Blocked.json");
    library.savePreset({.name = "Blocked"});
    EXPECT_TRUE(test::logged("StyleLibrary: cannot write"));
    EXPECT_FALSE(library.find("Blocked"));
    EXPECT_TRUE(changes.isEmpty());
}

} // namespace
} // namespace sorvane::designer
