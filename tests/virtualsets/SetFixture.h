#pragma once

#include "engine/SourceRegistry.h"
#include "sources/FrameImage.h"
#include "support/FakeSource.h"
#include "support/Wait.h"
#include "virtualsets/VirtualSetSource.h"

#include <QImage>

#include <gtest/gtest.h>

#include <memory>

namespace sorvane::test {

inline QImage solid(QSize size, const QColor& colour)
{
    QImage picture(size, QImage::Format_ARGB32);
    picture.fill(colour);
    return picture;
}

/// A picture whose top half is @p top and bottom half @p bottom, to tell which way up it is drawn.
inline QImage halves(QSize size, const QColor& top, const QColor& bottom)
{
    QImage picture = solid(size, bottom);
    picture.fill(bottom);
    for (int y = 0; y < size.height() / 2; ++y)
        for (int x = 0; x < size.width(); ++x)
            picture.setPixelColor(x, y, top);
    return picture;
}

/// What the set shows from its resting preset when everything is drawn afresh.
inline QImage uncached(VirtualSetSource& set)
{
    return imageFromFrame(*frameFromImage(set.renderPreview(set.currentPreset() + 1, {})));
}

/// Gives the set's drawing thread the rest of a tick, as the render loop does: until then a request is handed the frame
/// before.
inline void settle(const VirtualSetSource& set)
{
    ASSERT_TRUE(waitFor([&set] { return !set.isDrawingAhead(); }));
}

inline VirtualSetLayer stillLayer(const QImage& picture, QString name = "Still")
{
    VirtualSetLayer layer;
    layer.name = std::move(name);
    layer.image = picture;
    return layer;
}

/// A registry with one live camera, and a set of a background, a live window and a foreground band.
struct SetFixture {
    SetFixture()
    {
        camera->show(halves({64, 36}, Qt::red, Qt::yellow));
        registry.addSource(camera->id(), camera);

        VirtualSetLayer window = stillLayer(solid({8, 8}, Qt::gray), "Window");
        window.dynamic = true;
        window.zoomX = window.zoomY = 0.5f;
        window.x = -0.2f;
        VirtualSetLayer band = stillLayer(solid({16, 4}, QColor(255, 255, 255, 128)), "Band");
        band.zoomY = 0.2f;
        band.y = 0.2f;
        config.layers = {stillLayer(solid({32, 18}, Qt::blue), "Back"), window, band};
        config.name = "Studio";
    }

    std::shared_ptr<VirtualSetSource> makeSet(SourceId id = 10)
    {
        auto set = std::make_shared<VirtualSetSource>(id, "Studio", config, &registry);
        set->setClock(time.source());
        registry.addSource(id, set);
        set->start();
        return set;
    }

    SourceRegistry registry;
    std::shared_ptr<FakeSource> camera = std::make_shared<FakeSource>(registry.nextId(), "Camera");
    VirtualSetConfig config;
    ManualTime time;
};

} // namespace sorvane::test
