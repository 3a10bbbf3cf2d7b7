#pragma once

#include "engine/Texture.h"

#include <QImage>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QPointer>

#include <cstdint>
#include <memory>
#include <optional>

class QOpenGLFramebufferObject;

namespace sorvane {

class Engine;

/// Turns one of the compositor's textures into an image of the size wanted. GUI thread only.
///
/// On its own, it works in a shared context of its own, leaves none current, and every call waits for its copy.
///
/// Given the engine, it scales in the engine's context, where the copy follows the drawing of the texture and comes
/// before its next drawing without any waiting. A call then starts the copy of its picture and gives the picture that
/// the call before started, which the engine's tick has finished in the meantime; whoever shows the image calls
/// again, with the same picture, once the pictures stop coming.
class TextureGrabber {
public:
    TextureGrabber();
    explicit TextureGrabber(Engine& engine);
    ~TextureGrabber();

    /// Whether OpenGL is emulated on the processor.
    bool isSoftwareRenderer();

    /// Upright and opaque; null for an invalid texture or an empty size. Good until the next call. @p picture numbers
    /// what the texture shows: a call with the number of the last call does not copy again.
    const QImage& grab(const Texture& texture, QSize size, uint64_t picture);

    /// Whether the last image is older than the picture that the last call asked for.
    bool isBehind() const { return m_copying.has_value(); }

    /// Frees what lies in the engine's context, while it still runs.
    void release();

private:
    bool makeCurrent();
    /// Gives the framebuffer's texture the image's order of channels, in which it is read back.
    static void storeInImageOrder(const QOpenGLFramebufferObject& framebuffer);
    /// Starts scaling @p texture into the framebuffer, which must be current and of the right size.
    void copy(const Texture& texture, QSize size);
    /// Reads the framebuffer into the image.
    void readScaled();

    std::unique_ptr<QOffscreenSurface> m_surface; ///< With a context of its own.
    std::unique_ptr<QOpenGLContext> m_context;
    QPointer<Engine> m_engine;
    std::unique_ptr<QOpenGLFramebufferObject> m_scaled;
    QImage m_image;
    std::optional<uint64_t> m_copying; ///< The picture that the framebuffer is being given, if not in the image yet.
    uint64_t m_shown = 0;              ///< The picture in the image.
};

} // namespace sorvane
