/*
 * Shows a texture in proportion by one of two routes, fixed at construction: a child OpenGL widget
 * draws it, or a grabber turns it into an image that paintEvent() paints. Both take their place
 * from pictureRect(), so the child's geometry, the partial updates and the bands around the
 * picture agree.
 */
#include "app/monitors/TextureView.h"

#include "app/monitors/TextureGrabber.h"
#include "app/monitors/TextureSurface.h"
#include "studio/Engine.h"

#include <QPainter>

namespace sorvane {
namespace {

/// Longer than a tick, so that a picture late by one is painted again only when the pictures have stopped.
constexpr int kCatchUpMs = 40;

} // namespace

TextureView::Route TextureView::fastestRoute()
{
    // The renderer is probed once, at the first call, and the answer holds for the rest of the
    // process.
    static const Route route = TextureGrabber().isSoftwareRenderer() ? Route::ReadBack : Route::OpenGL;
    return route;
}

TextureView::TextureView(const QColor& surround, Route route, QWidget* parent) : QWidget(parent), m_surround(surround)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (route == Route::ReadBack) {
        m_grabber = std::make_unique<TextureGrabber>();
        m_catchUp.setSingleShot(true);
        m_catchUp.setInterval(kCatchUpMs);
        connect(&m_catchUp, &QTimer::timeout, this, [this] { update(pictureRect()); });
    } else {
        m_surface = new TextureSurface(this);
        m_surface->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
}

TextureView::~TextureView() = default;

void TextureView::showTexture(const Texture& texture, uint64_t revision)
{
    const bool isSameSize = texture.size() == m_texture.size();
    m_texture = texture;
    // Without a revision the number still moves on, say from 7 to 8, because the grabber would not
    // copy again for a number it has just seen.
    m_picture = revision != 0 ? revision : m_picture + 1;
    // Another size moves the picture's edges, so the bands around it must be repainted too.
    if (!isSameSize) {
        placeSurface();
        update();
    }

    if (m_surface)
        m_surface->showTexture(texture);
    else
        update(pictureRect());
}

void TextureView::readBackWith(Engine& engine, std::shared_ptr<ScaledCopies> shared)
{
    if (!m_grabber)
        return;
    m_grabber = std::make_unique<TextureGrabber>(engine, std::move(shared));
    connect(&engine, &Engine::stopping, this, [this] { m_grabber->release(); });
}

QRect TextureView::pictureRect() const
{
    return fitInside(m_texture.size(), rect());
}

void TextureView::paintEvent(QPaintEvent*)
{
    const QRect picture = m_texture.isValid() ? pictureRect() : QRect();
    QPainter painter(this);
    // The widget is declared opaque, so every pixel must be painted here. An invalid texture
    // leaves an empty picture, and the surround covers everything.
    for (const QRect& band : QRegion(rect()) - picture)
        painter.fillRect(band, m_surround);
    if (!m_grabber)
        return;
    // The grab is in device pixels: at a ratio of 1.5, a picture of 400x225 is grabbed at 600x338.
    painter.drawImage(picture, m_grabber->grab(m_texture, picture.size() * devicePixelRatioF(), m_picture));
    // Each late paint restarts the timer, so it fires only after a pause. That repaint asks for
    // the same number again and so gets the copy still pending.
    if (m_grabber->isBehind())
        m_catchUp.start();
}

void TextureView::resizeEvent(QResizeEvent*)
{
    placeSurface();
}

void TextureView::placeSurface()
{
    if (m_surface)
        m_surface->setGeometry(pictureRect());
}

} // namespace sorvane
