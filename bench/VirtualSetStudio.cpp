/*
 * Builds the virtual set used for measuring, with generated pictures in place of image files.
 */
#include "VirtualSetStudio.h"

#include <QPainter>

namespace sorvane::bench {
namespace {

VirtualSetLayer layer(const QImage& image, float x, float y, float zoomX, float zoomY)
{
    VirtualSetLayer result;
    result.image = image;
    result.x = x;
    result.y = y;
    result.zoomX = zoomX;
    result.zoomY = zoomY;
    return result;
}

} // namespace

QImage studioPicture(QSize size, const QColor& colour)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    // The painter is a temporary, so it has finished before the image is returned. A translucent
    // colour is blended over the fill, which leaves this quarter more opaque.
    QPainter(&image).fillRect(QRect(QPoint(), size / 2), colour.darker());
    return image;
}

VirtualSetConfig studioConfig(SourceId camera)
{
    VirtualSetConfig config;
    VirtualSetLayer window = layer(studioPicture({16, 9}, Qt::gray), 0.1f, -0.05f, 0.55f, 0.55f);
    window.dynamic = true;
    window.boundSourceId = camera;
    window.chromaKeyEnabled = true;
    // The list copies window, so its key and camera binding must be set before this.
    config.layers = {
        layer(studioPicture({1920, 1080}, QColor(30, 40, 90)), 0, 0, 1, 1),
        window,
        layer(studioPicture({1920, 400}, QColor(120, 80, 40, 230)), 0, 0.32f, 1, 0.37f),
        layer(studioPicture({400, 200}, QColor(255, 255, 255, 200)), 0.38f, -0.38f, 0.15f, 0.13f),
        layer(studioPicture({1920, 120}, QColor(200, 20, 20, 220)), 0, 0.44f, 1, 0.11f),
    };
    // Index 1 is preset 2; preset 1, at index 0, keeps its defaults.
    config.zoomPresets[1].camera = {0.1f, 0.05f, 1.6f, 1.6f, 1.6f, 0, 0.15f, 0};
    return config;
}

} // namespace sorvane::bench
