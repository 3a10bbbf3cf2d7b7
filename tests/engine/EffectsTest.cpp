/*
 * Checks what the chroma key and the colour correction do to a picture, on the GPU and in plain
 * C++. One route uploads a picture, runs an effect into a second texture and reads the result
 * back; the other asks the software keyer for each pixel. Fixed values anchor the software keyer,
 * the shader is then held to it within one step per channel, and keying by rows is held to it
 * exactly. Other tests run a key inside a compositor and grade a flat colour with one parameter
 * changed at a time.
 */
#include "Studio.h"
#include "engine/effects/ChromaKeyManager.h"
#include "engine/effects/ColorCorrectionEffect.h"
#include "engine/effects/SoftwareKeyer.h"

#include <QRandomGenerator>

namespace sorvane::test {
namespace {

struct Effects : Studio {
    QImage applied(IEffect& effect, const QImage& picture)
    {
        const PooledTexture source = memory.acquire(picture.size());
        const PooledTexture target = memory.acquire(picture.size());
        // Texture rows run bottom up, so the picture goes in flipped and read() turns the result
        // upright again. The stride may come from the unflipped picture, because flipping changes
        // neither width nor format.
        backend.uploadTexture(*source, picture.mirrored().constBits(), int(picture.bytesPerLine()));
        effect.apply(*source, *target, backend);
        return read(*target);
    }
};

QImage keyedInSoftware(const ChromaKeySettings& settings, const QImage& picture)
{
    const FramePtr frame = frameFromImage(picture);
    const SoftwareKeyer keyer(settings);
    QImage keyed(picture.size(), QImage::Format_RGBA8888);
    for (int y = 0; y < frame->height; ++y) {
        for (int x = 0; x < frame->width; ++x) {
            const auto [red, green, blue, alpha] = keyer.pixel(*frame, x, y);
            keyed.setPixelColor(x, y, QColor(red, green, blue, alpha));
        }
    }
    // The keyer's y runs against the picture's rows, so the result is turned over to line up with
    // what applied() returns.
    return keyed.mirrored();
}

TEST(SoftwareKeyer, GivesKnownValues)
{
    // In the last case red turned by -120 degrees is blue, and half the saturation at lightness
    // one half leaves channels of 0.75 and 0.25, which truncate to 191 and 63. A keyBite of 0.2
    // gives red that the inverse key removes about a fifth of its alpha back, 50 of 255. With the
    // key disabled, an input alpha of 9 comes out opaque.
    const struct {
        ChromaKeySettings settings;
        QColor in;
        QColor out;
    } cases[] = {
        {{.enabled = true}, Qt::green, {44, 172, 44, 0}},
        {{.enabled = true}, {128, 128, 128}, {128, 128, 128}},
        {{.enabled = false}, {0, 255, 0, 9}, Qt::green},
        {{.enabled = true, .mode = KeyMode::Luma}, {128, 128, 128}, {128, 128, 128, 128}},
        {{.enabled = true, .mode = KeyMode::Luma, .lumaLow = 0.6f, .lumaHigh = 0.6f}, Qt::green, Qt::green},
        {{.enabled = true, .inverse = true, .keyBite = 0.2f}, Qt::red, {255, 0, 0, 50}},
        {{.enabled = true, .keyBite = 0.5f, .lightWrap = 0.5f}, Qt::red, {127, 127, 0, 127}},
        {{.enabled = true, .hueShift = -120, .saturation = 0.5f}, Qt::red, {63, 63, 191}},
    };
    // The picture is flat and three pixels square, so its middle pixel has only neighbours of its
    // own colour and feathering cannot mix in another.
    for (const auto& [settings, in, out] : cases)
        EXPECT_EQ(keyedInSoftware(settings, Studio::filled(in, {3, 3})).pixelColor(1, 1), out);
}

TEST_F(Effects, TheKeyShaderAgreesWithTheSoftwareKeyer)
{
    QImage noise = filled(Qt::black, {48, 32});
    // The fixed seed gives the same picture on each run, so a failing case can be repeated. QColor
    // ignores the alpha of a QRgb, which keeps the noise opaque.
    QRandomGenerator random(3);
    // The diagonal holds greys from 0 to 248 in steps of 8. They have no hue, and random colours
    // would hardly ever hit them.
    for (int y = 0; y < noise.height(); ++y) {
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixelColor(x, y, x == y ? QColor(x * 8, x * 8, x * 8) : QColor(QRgb(random.generate())));
    }

    std::vector<ChromaKeySettings> cases = {
        {.enabled = false},
        {.enabled = true, .antiAliasing = false},
        {.enabled = true, .edgeFeather = 0.5f, .antiAliasing = false},
        {.enabled = true, .inverse = true, .edgeFeather = 2.2f, .aaQuality = 3, .maskShrink = 3, .keyBite = 0.2f},
        {.enabled = true, .keyColorR = 1, .keyColorG = 0.2f, .aaQuality = 0, .hueShift = -100, .lightness = -0.1f},
        {.enabled = true, .mode = KeyMode::Luma, .lightWrap = 0.8f, .hueShift = 170, .saturation = 1.6f},
        {.enabled = true, .mode = KeyMode::Luma, .lumaLow = 0.6f, .lumaHigh = 0.4f},
        // Wide ramps, so that many pixels are half keyed, with spill taken from each channel in turn.
        {.enabled = true, .inverse = true, .keyColorB = 1, .tolerance = 0.1f, .smoothness = 0.5f, .maskShrink = -3},
        {.enabled = true, .keyColorR = 1, .keyColorG = 0.2f, .tolerance = 0.05f, .smoothness = 0.6f, .aaQuality = 3},
        {.enabled = true, .keyColorG = 0.8f, .tolerance = 0, .smoothness = 0.7f, .spillSuppress = 1, .keyBite = 0.2f},
        {.enabled = true, .tolerance = 0.1f, .smoothness = 0.5f, .lightWrap = 0.5f},
    };
    // A preset also switches the key on, so these default settings need no enabled flag.
    cases.emplace_back().presetGreen();
    cases.emplace_back().presetBlue();
    cases.emplace_back().presetGreenSoft();

    // One effect serves all the cases, so a value kept from an earlier case would show up as a
    // difference.
    ChromaKeyEffect effect;
    // Bound by reference, because the failure message works out the index of the case from its
    // address.
    for (const ChromaKeySettings& settings : cases) {
        static_cast<ChromaKeySettings&>(effect) = settings;
        // One truncates to bytes and the other rounds.
        EXPECT_EQ(differences(applied(effect, noise), keyedInSoftware(settings, noise), 1), 0)
            << &settings - cases.data();
    }
}

TEST(SoftwareKeyer, ARowKeysAsItsPixelsDo)
{
    QImage noise(37, 9, QImage::Format_RGBA8888);
    QRandomGenerator random(5);
    for (int y = 0; y < noise.height(); ++y) {
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixelColor(x, y, QColor(QRgb(random.generate())));
    }
    // Exact green is what the default settings key out completely; noise alone might not contain
    // it.
    noise.setPixelColor(3, 3, QColor(0, 255, 0));
    const FramePtr frame = frameFromImage(noise);
    // Gaps, neighbours, descending pairs and both edges of the row are mixed, so the keyer cannot
    // count on sorted or adjacent columns. The 23 entries also leave a remainder if they are taken
    // in groups of 2, 4 or 8.
    const std::vector<int> columns = {0, 3, 5, 36, 20, 21, 22, 1, 2, 8, 9, 4, 6, 7, 10, 11, 12, 35, 34, 30, 31, 33, 13};

    std::vector<ChromaKeySettings> cases = {
        {.enabled = false},
        {.enabled = true},
        {.enabled = true, .tolerance = 0, .smoothness = 0, .edgeFeather = 1.5f, .aaQuality = 3},
        {.enabled = true, .mode = KeyMode::Luma, .inverse = true, .aaQuality = 2, .keyBite = 0.1f},
        {.enabled = true, .mode = KeyMode::Luma, .lumaLow = 0.6f, .lumaHigh = 0.4f},
        // Wide ramps, so that many pixels are half keyed, with spill taken from each channel in turn.
        {.enabled = true, .inverse = true, .keyColorB = 1, .tolerance = 0.1f, .smoothness = 0.5f, .maskShrink = -3},
        {.enabled = true, .keyColorR = 1, .keyColorG = 0.2f, .tolerance = 0.05f, .smoothness = 0.6f, .aaQuality = 3},
        {.enabled = true, .keyColorG = 0.8f, .tolerance = 0, .smoothness = 0.7f, .spillSuppress = 1, .keyBite = 0.2f},
        {.enabled = true, .tolerance = 0.1f, .smoothness = 0.5f, .lightWrap = 0.5f},
    };
    cases.emplace_back().presetGreenSoft();
    for (const ChromaKeySettings& settings : cases) {
        const SoftwareKeyer keyer(settings);
        for (int row = 0; row < frame->height; ++row) {
            // keyRow gets a bare pointer, so the room for one result per column must exist
            // beforehand. Results follow the order of the list: keyed[3] belongs to column 36.
            std::vector<SoftwareKeyer::Rgba> keyed(columns.size());
            keyer.keyRow(*frame, row, columns, keyed.data());
            for (size_t i = 0; i < columns.size(); ++i)
                ASSERT_EQ(keyed[i], keyer.pixel(*frame, columns[i], row)) << &settings - cases.data() << " " << row;
        }
    }
}

TEST_F(Effects, AKeyFollowsItsParametersAndCostsNothingWhileOffOrUnchanged)
{
    QImage picture = filled(Qt::green);
    // One pixel is transparent before any keying, to show that the key does not make it opaque.
    picture.setPixelColor(0, 0, Qt::transparent);
    addLayer(*programScene, filled(Qt::blue));
    const Layer& layer = addLayer(*programScene, picture);

    ChromaKeyManager keys(compositor);
    EXPECT_EQ(keys.find(layer.sourceId), nullptr);
    ChromaKeyEffect* key = keys.effectFor(layer.sourceId);
    EXPECT_EQ(keys.effectFor(layer.sourceId), key);
    // The null scene is skipped, and the scene named twice still gets the effect once. Only the
    // layer with this source is touched, not the blue one below it.
    keys.attachToLayer(layer.sourceId, {programScene, nullptr, programScene});
    EXPECT_THAT(layer.effects, testing::ElementsAre(268435456 + layer.sourceId));
    EXPECT_TRUE(programScene->layerAt(0)->effects.empty());
    EXPECT_EQ(tick(), filled(Qt::blue)) << "what was transparent stays so";

    // The settings and pictures stay as they were since the last tick, so neither the key nor the
    // program is drawn again. The read-back inside tick() does not count as a pass.
    backend.passes = 0;
    tick();
    EXPECT_EQ(backend.passes, 0);

    // Switching the key off changes the picture, so the program is drawn once more, but the key
    // itself takes no pass.
    key->enabled = false;
    EXPECT_EQ(tick().pixelColor(9, 9), QColor(Qt::green));
    EXPECT_EQ(backend.passes, 1) << "the program picture alone";

    // The key was off until here; the preset turns it on again, so the blue layer shows through.
    key->presetGreen();
    EXPECT_EQ(tick().pixelColor(9, 9), QColor(Qt::blue));
    key->inverse = true;
    EXPECT_NE(tick().pixelColor(9, 9), QColor(Qt::blue));

    keys.remove(layer.sourceId);
    EXPECT_EQ(keys.find(layer.sourceId), nullptr);
    EXPECT_EQ(tick().pixelColor(9, 9), QColor(Qt::green));
}

TEST_F(Effects, EachColourCorrectionParameterDoesItsOwnJob)
{
    using Grade = ColorCorrectionEffect;
    // Each case starts from the colour 200, 100, 0. Contrast 0.5 halves the distance to the
    // middle, so 200 becomes 127.5 + 72.5 / 2, about 164. Gamma 2 takes the square root, so 100 of
    // 255 becomes 160. Saturation 0 leaves the weighted brightness, 0.2126 * 200 + 0.7152 * 100,
    // about 114.
    const struct {
        float Grade::*parameter;
        float value;
        QColor expected;
    } cases[] = {
        {&Grade::gamma, 1, {200, 100, 0}},        {&Grade::brightness, 0.2f, {251, 151, 51}},
        {&Grade::contrast, 0.5f, {164, 114, 64}}, {&Grade::saturation, 0, {114, 114, 114}},
        {&Grade::hue, 120, {0, 200, 100}},        {&Grade::gamma, 2, {226, 160, 0}},
        {&Grade::liftB, 0.2f, {200, 100, 51}},    {&Grade::midGammaG, 2, {200, 160, 0}},
        {&Grade::gainR, 0.5f, {100, 100, 0}},
    };
    // Copied rather than bound by reference, because the table is const and the expected alpha is
    // set here. The 77 must come through unchanged whatever the parameter does.
    for (auto [parameter, value, expected] : cases) {
        Grade effect;
        effect.*parameter = value;
        expected.setAlpha(77);
        EXPECT_THAT(applied(effect, filled({200, 100, 0, 77}, {4, 4})).pixelColor(1, 1), ColorNear(expected, 1));
    }
}

} // namespace
} // namespace sorvane::test
