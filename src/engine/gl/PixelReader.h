#pragma once

#include <QOpenGLFunctions_3_3_Core>
#include <QSize>

#include <cstdint>

namespace sorvane {

class CopyThreads;

/// Reads pictures back. GUI thread only, with the context current.
///
/// A graphics card copies through two pixel-pack buffers: while one is being filled, the other is copied out, so that
/// nobody waits for the card. A renderer that draws on the processor has finished by the time it is asked, and a
/// buffer in between would only cost a second copy of every picture, so there the picture goes straight to the caller,
/// read by helper threads where it is given some.
class PixelReader {
public:
    enum class Route { Queued, Immediate };

    /// The @p helpers, if any, must outlive the reader.
    PixelReader(QOpenGLFunctions_3_3_Core& gl, Route route, CopyThreads* helpers = nullptr);
    PixelReader(const PixelReader&) = delete;
    PixelReader& operator=(const PixelReader&) = delete;
    ~PixelReader();

    Route route() const { return m_route; }

    /// Reads @p texture, which the bound read framebuffer shows, once all drawing queued before is done. Queued, it
    /// delivers the picture queued before it, or the new one when there is none of this size; immediate, always the
    /// new one.
    bool read(uint32_t texture, QSize size, uint8_t* pixels, int stride);

private:
    struct Buffer {
        GLuint name = 0;
        QSize size;
    };

    void fill(Buffer& buffer, QSize size);
    bool copyOut(const Buffer& buffer, uint8_t* pixels, int stride);
    bool readNow(uint32_t texture, QSize size, uint8_t* pixels, int stride);

    QOpenGLFunctions_3_3_Core& m_gl;
    const Route m_route;
    Buffer m_newer;
    Buffer m_older;
    CopyThreads* const m_helpers;
};

} // namespace sorvane
