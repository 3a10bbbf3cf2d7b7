/*
 * Checks how the registry numbers its listed sources and how a scene reorders its layers,
 * including numbers and indices out of range.
 */
#include "engine/Scene.h"
#include "engine/SourceRegistry.h"
#include "support/FakeSource.h"

#include <gtest/gtest.h>

namespace sorvane {
namespace {

TEST(SourceRegistry, NumbersTheListedInputsByAscendingId)
{
    SourceRegistry registry;
    for (const SourceId id : {7, 1, 3, 5})
        registry.addSource(id, std::make_shared<test::FakeSource>(id));
    registry.source(1)->setListed(false);

    // With 1 unlisted, the inputs are 3, 5 and 7, counted from one, so source 7 is input 3.
    EXPECT_EQ(registry.idForInput(1), 3u);
    EXPECT_EQ(registry.inputNumber(7), 3);
    EXPECT_EQ(registry.inputNumber(1), -1);
    EXPECT_EQ(registry.idForInput(0), kNoSource);
    EXPECT_EQ(registry.idForInput(4), kNoSource);
    EXPECT_FALSE(registry.source(9));
    EXPECT_EQ(registry.size(), 4u);
}

TEST(Scene, MovesLayersAndIgnoresIndicesOutsideTheStack)
{
    Scene scene(1, "Plateau");
    for (const char* name : {"a", "b", "c"})
        scene.addLayer(std::make_shared<Layer>(1, name));

    // Moving "a" from 0 to 2 gives b, c, a. The two calls after it name places outside the stack
    // and must leave that order alone.
    scene.moveLayer(0, 2);
    scene.moveLayer(1, 3);
    scene.removeLayer(-1);

    std::string order;
    for (const auto& layer : scene.layers())
        order += layer->name;
    EXPECT_EQ(order, "bca");
}

} // namespace
} // namespace sorvane
