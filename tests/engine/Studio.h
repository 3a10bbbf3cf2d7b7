/*
 * Gives the engine tests a complete compositor that draws with real OpenGL but runs on a clock set
 * by hand. A test puts pictures into sources, hangs them as layers in the program or preview
 * scene, and calls tick(), which moves the clock, renders and reads the program back as an upright
 * image. The back end counts textures, uploads and passes on the way, so a test can also check how
 * much work a tick took.
 */
#pragma once

#include "engine/GPUMemoryManager.h"
#include "engine/SceneCompositor.h"
#include "engine/SourceRegistry.h"
#include "engine/gl/OpenGLBackend.h"
#include "support/FakeSource.h"
#include "support/GlContext.h"
#include "support/Matchers.h"
#include "support/Wait.h"

#include <QImage>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace sorvane::test {

/// The real back end, counting what it is asked to do.
struct CountingBackend : OpenGLBackend {
    Texture createTexture(int width, int height, TextureFormat format) override
    {
        ++creations;
        return OpenGLBackend::createTexture(width, height, format);
    }

    void uploadTexture(const Texture& texture, const uint8_t* pixels, int stride) override
    {
        ++uploads;
        OpenGLBackend::uploadTexture(texture, pixels, stride);
    }

    void uploadContent(const Texture& texture, const uint8_t* pixels, int stride, const QRect& content) override
    {
        ++uploads;
        OpenGLBackend::uploadContent(texture, pixels, stride, content);
    }

    // Each binding of a target counts as one pass.
    void bindFramebuffer(const Texture& target) override
    {
        ++passes;
        OpenGLBackend::bindFramebuffer(target);
    }

    int creations = 0;
    int uploads = 0;
    int passes = 0;
};

/// A compositor on a small canvas, with two empty scenes and a clock that the test moves.
struct Studio : testing::Test {
    static constexpr QSize kSize{160, 90};

    Studio()
    {
        EXPECT_TRUE(backend.initialize());
        // The scenes are declared after the compositor, yet already exist here, because member
        // initialisers run before the constructor body.
        compositor.setProgramScene(programScene);
        compositor.setPreviewScene(previewScene);
    }

    static QImage filled(const QColor& color, QSize size = kSize)
    {
        QImage image(size, QImage::Format_RGBA8888);
        image.fill(color);
        return image;
    }

    /// Opaque, and different in every pixel.
    static QImage gradient(int blue)
    {
        QImage image = filled(Qt::black);
        for (int y = 0; y < image.height(); ++y) {
            // Integer division still gives each column its own red, as 255 / 160 is more than one.
            // A side longer than 255 would repeat values.
            for (int x = 0; x < image.width(); ++x)
                image.setPixelColor(x, y, QColor(x * 255 / image.width(), y * 255 / image.height(), blue));
        }
        return image;
    }

    /// How many pixels differ by more than @p tolerance in some channel.
    static int differences(const QImage& a, const QImage& b, int tolerance = 0)
    {
        // Both pictures must have the same size, because b is read at the coordinates of a.
        EXPECT_EQ(a.size(), b.size());
        int count = 0;
        for (int y = 0; y < a.height(); ++y) {
            for (int x = 0; x < a.width(); ++x)
                count += !isNear(a.pixelColor(x, y), b.pixelColor(x, y), tolerance);
        }
        return count;
    }

    std::shared_ptr<FakeSource> addInput(const QImage& picture)
    {
        auto source = std::make_shared<FakeSource>(sources.nextId(), "Input", picture);
        sources.addSource(source->id(), source);
        return source;
    }

    // The scene shares ownership of the layer, so the reference stays good while the layer remains
    // in the scene, even when others are added.
    static Layer& addLayer(Scene& scene, SourceId sourceId)
    {
        scene.addLayer(std::make_shared<Layer>(sourceId, "Layer"));
        return *scene.layers().back();
    }

    Layer& addLayer(Scene& scene, const QImage& picture) { return addLayer(scene, addInput(picture)->id()); }

    /// Upright. Read twice, because a read-back delivers the one before it.
    QImage read(const Texture& texture)
    {
        QImage image(texture.size(), QImage::Format_RGBA8888);
        for (int i = 0; i < 2; ++i)
            EXPECT_TRUE(backend.readbackPixels(texture, image.bits(), int(image.bytesPerLine())));
        return image.mirrored();
    }

    /// Renders a tick that much later, and returns the program picture.
    QImage tick(int elapsedMs = 0)
    {
        // The clock moves before the render, so the picture is that of the new time. With 0 the
        // same moment is rendered again.
        time.advance(std::chrono::milliseconds(elapsedMs));
        compositor.renderTick();
        return read(compositor.programTexture());
    }

    QImage preview() { return read(compositor.previewTexture()); }

    // Order matters from here on: the back end needs the GL context, the memory manager needs the
    // back end, and the compositor refers to all of these. Destruction runs the other way, so the
    // context goes last.
    GlContext context;
    ManualTime time;
    CountingBackend backend;
    GPUMemoryManager memory{backend};
    SourceRegistry sources;
    SceneCompositor compositor{backend, memory, sources, kSize, time.source()};
    std::shared_ptr<Scene> programScene = std::make_shared<Scene>(1, "Program");
    std::shared_ptr<Scene> previewScene = std::make_shared<Scene>(2, "Preview");
};

} // namespace sorvane::test
