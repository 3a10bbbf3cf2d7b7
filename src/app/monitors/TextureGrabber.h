#pragma once

#include "engine/Texture.h"

#include <QImage>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QPointer>

#include <cstdint>
#include <memory>
#include <vector>

class QOpenGLFramebufferObject;

namespace sorvane {

class Engine;

/// Scaled copies of the compositor's textures, each with the image that it is read back into. Grabbers given the same
/// copies scale a picture that several of them show at one size only once, so their picture numbers must name the
/// same picture for all of them, as the compositor's revisions do. GUI thread only; every call needs the context of
/// the copies current.
class ScaledCopies {
public:
    struct Copy {
        std::unique_ptr<QOpenGLFramebufferObject> framebuffer;
        QImage image;
        uint64_t picture = 0;
        bool isRead = false;
    };

    ScaledCopies();
    ~ScaledCopies();

    /// The copy of @p picture at @p size, if one has been started.
    std::shared_ptr<Copy> find(uint64_t picture, QSize size) const;
    /// A copy of @p size that nobody holds, to copy into.
    std::shared_ptr<Copy> take(QSize size);
    /// Forgets them all; a copy still held goes with its last holder.
    void clear() { m_copies.clear(); }

private:
    std::vector<std::shared_ptr<Copy>> m_copies;
};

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
    /// Without @p shared copies, it keeps its own.
    explicit TextureGrabber(Engine& engine, std::shared_ptr<ScaledCopies> shared = nullptr);
    ~TextureGrabber();

    /// Whether OpenGL is emulated on the processor.
    bool isSoftwareRenderer();

    /// Upright and opaque; null for an invalid texture or an empty size. Good until the next call. @p picture numbers
    /// what the texture shows: a call with the number of the last call does not copy again.
    const QImage& grab(const Texture& texture, QSize size, uint64_t picture);

    /// Whether the last image is older than the picture that the last call asked for.
    bool isBehind() const { return m_pending != nullptr; }

    /// Frees what lies in the engine's context, while it still runs.
    void release();

private:
    using Copy = ScaledCopies::Copy;

    bool makeCurrent();
    /// The copy of @p picture, found among the copies or started. Needs the context current.
    std::shared_ptr<Copy> copyOf(const Texture& texture, QSize size, uint64_t picture);
    /// Starts scaling @p texture into @p copy, which must have the size wanted.
    static void scale(const Texture& texture, Copy& copy);
    /// Reads the copy into its image, unless that has been done.
    static void readBack(Copy& copy);

    std::unique_ptr<QOffscreenSurface> m_surface; ///< With a context of its own.
    std::unique_ptr<QOpenGLContext> m_context;
    QPointer<Engine> m_engine;
    std::shared_ptr<ScaledCopies> m_copies;
    std::shared_ptr<Copy> m_shown;   ///< Read back; its image is the one given.
    std::shared_ptr<Copy> m_pending; ///< Started for the picture that the last call asked for, if not yet shown.
};

} // namespace sorvane
