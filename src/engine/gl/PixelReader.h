#pragma once

#include <QOpenGLFunctions_3_3_Core>
#include <QSize>

#include <cstdint>

namespace sorvane {

/// Reads pictures back through two pixel-pack buffers: while one is being filled, the other is copied out.
/// GUI thread only, with the context current.
class PixelReader {
public:
    explicit PixelReader(QOpenGLFunctions_3_3_Core& gl);
    PixelReader(const PixelReader&) = delete;
    PixelReader& operator=(const PixelReader&) = delete;
    ~PixelReader();

    /// Queues the bound read framebuffer, once all drawing queued before is done, and delivers the picture queued
    /// before it; when there is none of this size, the new one.
    bool read(QSize size, uint8_t* pixels, int stride);

private:
    struct Buffer {
        GLuint name = 0;
        QSize size;
    };

    void fill(Buffer& buffer, QSize size);
    bool copyOut(const Buffer& buffer, uint8_t* pixels, int stride);

    QOpenGLFunctions_3_3_Core& m_gl;
    Buffer m_newer;
    Buffer m_older;
};

} // namespace sorvane
