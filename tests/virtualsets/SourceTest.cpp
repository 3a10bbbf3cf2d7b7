/*
 * Drives a virtual set through its setters and property keys, and reads back the camera, presets,
 * layers and schema. A move starts with selectZoom but gets on only when the manual clock has
 * advanced and a frame is pulled, so the tests advance, acquire, then look. Preset numbers given
 * to the set count from 1, while currentPreset and targetPreset count from 0. Further tests cover
 * sets bound to each other and saving to a folder.
 */
#include "SetFixture.h"
#include "support/Log.h"

#include <QJsonArray>

#include <gmock/gmock.h>

#include <chrono>

namespace sorvane {
namespace {

using namespace std::chrono_literals;
using test::logged;

struct VirtualSet : testing::Test, test::SetFixture {
    VirtualSet()
    {
        // The presets have to be in config before makeSet builds the set from it. Their cameras
        // differ from one another, so a test can tell by the camera which one was reached.
        config.zoomPresets[0] = {"Large", {0, 0, 1, 1, 1, 0, 0, 0}};
        config.zoomPresets[1] = {"Près", {0.4f, -0.2f, 2, 2, 2, 0, 0.2f, 0}};
        config.zoomPresets[2] = {"Moyen", {-0.4f, 0.2f, 1.5f, 1.5f, 1.5f, 0, 0, 0.4f}};
        set = makeSet();
    }

    VirtualSetCamera camera() const { return set->cameraState(); }

    std::shared_ptr<VirtualSetSource> set;
};

TEST_F(VirtualSet, AMoveEasesInAndOutOverItsDurationAndOnlyWhileFramesArePulled)
{
    set->selectZoom(2, 1000);
    const struct {
        std::chrono::milliseconds at;
        float eased;
    } steps[] = {{250ms, 0.125f}, {500ms, 0.5f}, {750ms, 0.875f}};
    auto elapsed = 0ms;
    for (const auto& step : steps) {
        // The steps hold moments since the move began, so the clock advances by the difference to
        // the one before.
        time.advance(step.at - elapsed);
        elapsed = step.at;
        set->acquireFrame();
        // At 250ms x is 0.4 * 0.125 = 0.05 and zoomX is 1.125. The current preset stays the old
        // one until the move has ended.
        EXPECT_NEAR(camera().x, 0.4f * step.eased, 1e-5) << step.at.count();
        EXPECT_NEAR(camera().zoomX, 1 + step.eased, 1e-5);
        EXPECT_EQ(set->currentPreset(), 0);
    }
    set->stop();
    time.advance(1s);
    EXPECT_EQ(set->acquireFrame(), nullptr);
    EXPECT_LT(set->moveProgress(), 1); // a stopped set does not move on
    // The second spent stopped counts once frames are pulled again: 1750ms have passed since the
    // move began, so the first frame ends it.
    set->start();
    set->acquireFrame();
    EXPECT_EQ(set->moveProgress(), 1);
    EXPECT_EQ(set->currentPreset(), 1);
    EXPECT_EQ(camera(), config.zoomPresets[1].camera);
}

TEST_F(VirtualSet, SelectingAPresetClampsItsNumberAndIgnoresTheOneAtRest)
{
    set->setProperty("cameraPanX", 0.7);
    set->selectZoom(1, 500); // already resting on it, although the camera was panned since
    EXPECT_EQ(set->moveProgress(), 1);
    EXPECT_FLOAT_EQ(camera().x, 0.7f);

    // 9 is clamped to preset 8, which reads as index 7, and 0 to preset 1, index 0. A duration of
    // 0 arrives without a frame being pulled.
    set->selectZoom(9, 0);
    EXPECT_EQ(set->currentPreset(), 7);
    set->selectZoom(0, 0);
    EXPECT_EQ(set->currentPreset(), 0);

    set->selectZoom(3, 1000);
    time.advance(100ms);
    set->acquireFrame();
    set->selectZoomNow(2); // a jump ends the move at once
    EXPECT_EQ(set->moveProgress(), 1);
    EXPECT_EQ(set->currentPreset(), 1);
    EXPECT_EQ(camera(), config.zoomPresets[1].camera);
}

TEST_F(VirtualSet, PropertiesFollowTheirKeysAndRanges)
{
    set->setProperty("cameraPosition", 2.5); // not whole: preset 1, where the camera rests
    EXPECT_EQ(set->moveProgress(), 1);
    set->setProperty("cameraPosition", 3);
    EXPECT_EQ(set->targetPreset(), 2);
    EXPECT_LT(set->moveProgress(), 1);
    // Text that is no number counts as 0, which the range raises to its minimum of 0.01. The move
    // ends there, and the preset it left stays the current one.
    set->setProperty("cameraZoom", "big"); // stops the move where it is
    EXPECT_EQ(set->moveProgress(), 1);
    EXPECT_EQ(set->currentPreset(), 0);
    EXPECT_FLOAT_EQ(camera().zoom, 0.01f);
    EXPECT_FLOAT_EQ(camera().zoomY, 0.01f);
    set->setProperty("cameraZoomX", 9);
    EXPECT_FLOAT_EQ(camera().zoomX, 5);
    // Setting zoomX through its key leaves zoom alone, whereas the preset setters work zoom out
    // anew.
    EXPECT_FLOAT_EQ(camera().zoom, 0.01f);
    set->setProperty("cameraRotateY", 7.5);
    // The angle is taken as it is, with no range, and the schema checked below does not list its
    // key.
    EXPECT_FLOAT_EQ(camera().rotateY, 7.5f);

    set->setProperty("layer.0.cropX2", 0.5);
    set->setProperty("layer.0.cropX1", 0.9); // each corner on its own
    // A value of the wrong type does not leave the layer as it was: it reads as false and hides
    // it.
    set->setProperty("layer.0.visible", 1);  // not a boolean
    set->setProperty("layer.2.zoomY", -3);
    set->setProperty("layer.1.chromaKeyEnabled", true);
    const VirtualSetLayer& back = set->config().layers[0];
    EXPECT_FLOAT_EQ(back.cropX1, 0.9f);
    EXPECT_FLOAT_EQ(back.cropX2, 0.5f);
    EXPECT_FALSE(back.visible);
    EXPECT_FLOAT_EQ(set->config().layers[2].zoomY, 0.01f);
    EXPECT_TRUE(set->config().layers[1].chromaKeyEnabled);

    const std::vector<VirtualSetLayer> before = set->config().layers;
    // Layers count from 0, so layer.3 is one past the last. The other keys have no index, no
    // number as index, an unknown field or a capital letter.
    for (const char* ignored : {"layer.3.x", "layer.x", "layer.a.x", "layer.0.name", "Layer.0.x", "layer..x"})
        set->setProperty(ignored, 0.3);
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_FLOAT_EQ(set->config().layers[i].x, before[i].x);

    const QJsonObject schema = set->propertySchema();
    // Five keys belong to the camera and thirteen to each of the three layers, 44 in all.
    EXPECT_EQ(schema.size(), 5 + 3 * 13);
    EXPECT_EQ(schema["layer.2.visible"].toObject(), (QJsonObject{{"type", "bool"}}));
    EXPECT_EQ(schema["cameraPosition"].toObject(), (QJsonObject{{"type", "int"}, {"min", 1}, {"max", 8}}));
    // The minimum is a float widened to double, so it is compared with 0.01f; the double 0.01
    // differs from it in the tenth decimal.
    EXPECT_DOUBLE_EQ(schema["layer.1.zoomX"]["min"].toDouble(), 0.01f);
    EXPECT_FALSE(schema.contains("cameraRotateY"));
}

TEST_F(VirtualSet, LayerAndPresetSettersTouchOnlyWhatTheyAreGiven)
{
    // The corners are given the wrong way round and come out sorted, unlike those set one at a
    // time by property.
    set->setLayerCrop(0, 0.8f, 0.9f, 0.2f, 0.1f);
    const VirtualSetLayer& back = set->config().layers[0];
    EXPECT_EQ((std::array{back.cropX1, back.cropY1, back.cropX2, back.cropY2}), (std::array{0.2f, 0.1f, 0.8f, 0.9f}));

    // What a file held beyond the ranges stays, unless it is the value edited.
    VirtualSetConfig wide = config;
    wide.layers[0].zoomX = 8;
    wide.zoomPresets[1].camera.zoomX = 8;
    auto other = std::make_shared<VirtualSetSource>(11, "Wide", wide, &registry);
    other->setLayerField(0, vset::LayerField::X, 3);
    EXPECT_FLOAT_EQ(other->config().layers[0].x, 2);
    EXPECT_FLOAT_EQ(other->config().layers[0].zoomX, 8);
    other->setZoomPresetField(2, vset::CameraField::ZoomY, 4);
    EXPECT_FLOAT_EQ(other->zoomPreset(2).camera.zoomX, 8);
    // zoom becomes the mean of the two axes: (8 + 4) / 2 = 6, with the 8 from the file left
    // unclamped.
    EXPECT_FLOAT_EQ(other->zoomPreset(2).camera.zoom, 6);

    set->setZoomPreset(2, {"", {9, 0, 7, 4, 2, 1, 2, 3}});
    // An empty name keeps the old one. In the camera x is cut from 9 to 2, and the zoom of 7 gives
    // way to the mean of 4 and 2, which is 3.
    EXPECT_EQ(set->zoomPreset(2).name, "Près");
    EXPECT_EQ(set->zoomPreset(2).camera, (VirtualSetCamera{2, 0, 3, 4, 2, 1, 2, 3}));
    // A number outside 1 to 8 gives a default preset here; it is not clamped as in selectZoom.
    EXPECT_EQ(set->zoomPreset(0), VirtualSetZoomPreset{});

    // The camera follows the preset it rests on.
    set->setZoomPreset(1, {"Large", {0.3f, 0, 1, 1, 1, 0, 0, 0}});
    EXPECT_FLOAT_EQ(camera().x, 0.3f);

    auto presets = std::array<VirtualSetZoomPreset, 8>{};
    presets[0] = {"Exact", {0, 0, 8, 8, 8, 0, 0, 0}};
    // Restoring takes the presets exactly, even a zoom of 8 that a setter would cut, and the
    // camera follows the preset it rests on.
    set->restoreZoomPresets(presets);
    EXPECT_EQ(set->zoomPreset(1), presets[0]);
    EXPECT_FLOAT_EQ(camera().zoomX, 8);
}

TEST_F(VirtualSet, RefusesItselfAndBreaksBindingLoops)
{
    test::clearLog();
    set->bindLayer(1, set->id());
    EXPECT_EQ(set->config().layers[1].boundSourceId, kNoSource);
    EXPECT_TRUE(logged("refusing to bind layer 1 to its own set (id=10)"));

    auto other = makeSet(11);
    // Each set is now the input of the other, so drawing either one asks for a frame of the other.
    set->bindLayer(1, other->id());
    other->bindLayer(1, set->id());
    const FramePtr frame = set->acquireFrame(); // must neither recurse nor deadlock
    ASSERT_TRUE(frame);
    EXPECT_TRUE(other->acquireFrame());
    // Nor while both move and draw ahead on threads of their own.
    set->selectZoom(2, 300);
    other->selectZoom(3, 300);
    // Twelve ticks come to about 200ms, less than the 300ms of the moves, so both sets are still
    // moving at every request.
    for (int tick = 0; tick < 12; ++tick) {
        time.advance(16667us);
        EXPECT_TRUE(set->acquireFrame());
        EXPECT_TRUE(other->acquireFrame());
    }
    EXPECT_EQ(set->category(), "Virtual Set");
    // The category is fixed, and setting another has no effect.
    set->setCategory("Autre");
    EXPECT_EQ(set->category(), "Virtual Set");
}

TEST_F(VirtualSet, SavesIntoTheFolderItCameFrom)
{
    EXPECT_FALSE(set->saveConfig()); // made in memory: no folder
    QTemporaryDir folder;
    config.directory = folder.path();
    auto saved = std::make_shared<VirtualSetSource>(12, "Saved", config, &registry);
    // This change exists only in memory until saveConfig writes it, so finding it after the reload
    // proves that it was saved.
    saved->setLayerPosition(0, 0.5f, 0.25f);
    ASSERT_TRUE(saved->saveConfig());
    VirtualSetConfig reloaded;
    ASSERT_TRUE(reloaded.load(folder.path()));
    EXPECT_FLOAT_EQ(reloaded.layers[0].x, 0.5f);
    // This preset also has an accented letter in its name, which must survive being written and
    // read.
    EXPECT_EQ(reloaded.zoomPresets[1], config.zoomPresets[1]);
}

} // namespace
} // namespace sorvane
