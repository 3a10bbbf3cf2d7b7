#include "engine/gl/PixelReader.h"

#include "engine/gl/CopyThreads.h"

#include <cstring>
#include <utility>

namespace sorvane {
namespace {

ptrdiff_t rowBytes(QSize size)
{
    return ptrdiff_t(size.width()) * 4;
}

} // namespace

PixelReader::PixelReader(QOpenGLFunctions_3_3_Core& gl, Route route, CopyThreads* helpers)
    : m_gl(gl), m_route(route), m_helpers(helpers)
{
    m_gl.glGenBuffers(1, &m_newer.name);
    m_gl.glGenBuffers(1, &m_older.name);
}

PixelReader::~PixelReader()
{
    m_gl.glDeleteBuffers(1, &m_newer.name);
    m_gl.glDeleteBuffers(1, &m_older.name);
}

bool PixelReader::read(uint32_t texture, QSize size, uint8_t* pixels, int stride)
{
    if (m_route == Route::Immediate)
        return readNow(texture, size, pixels, stride);
    std::swap(m_newer, m_older);
    fill(m_newer, size);
    const bool delivered = copyOut(m_older.size == size ? m_older : m_newer, pixels, stride);
    m_gl.glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    return delivered;
}

void PixelReader::fill(Buffer& buffer, QSize size)
{
    m_gl.glBindBuffer(GL_PIXEL_PACK_BUFFER, buffer.name);
    if (buffer.size != size)
        m_gl.glBufferData(GL_PIXEL_PACK_BUFFER, rowBytes(size) * size.height(), nullptr, GL_STREAM_READ);
    buffer.size = size;
    // Once another framebuffer has been bound, the software renderer can copy a texture whose drawing its threads
    // have not finished, and a busy machine then gets the texture's previous picture. The copy needs that drawing
    // done in any case, and with the software renderer waiting for it here costs nothing measurable.
    m_gl.glFinish();
    m_gl.glReadPixels(0, 0, size.width(), size.height(), GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
}

bool PixelReader::readNow(uint32_t texture, QSize size, uint8_t* pixels, int stride)
{
    if (stride % 4 != 0) {
        // OpenGL counts the length of a row in whole pixels; any other stride takes the way through a buffer.
        fill(m_newer, size);
        const bool delivered = copyOut(m_newer, pixels, stride);
        m_gl.glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
        return delivered;
    }
    // Straight into memory as into a buffer: the drawing queued before must be done first, as fill() explains.
    m_gl.glFinish();
    if (m_helpers) {
        m_helpers->read(texture, size, pixels, stride);
        return true;
    }
    m_gl.glPixelStorei(GL_PACK_ROW_LENGTH, stride / 4);
    m_gl.glReadPixels(0, 0, size.width(), size.height(), GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    m_gl.glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    return true;
}

bool PixelReader::copyOut(const Buffer& buffer, uint8_t* pixels, int stride)
{
    m_gl.glBindBuffer(GL_PIXEL_PACK_BUFFER, buffer.name);
    const auto* mapped = static_cast<const uint8_t*>(m_gl.glMapBuffer(GL_PIXEL_PACK_BUFFER, GL_READ_ONLY));
    if (!mapped)
        return false;

    const ptrdiff_t row = rowBytes(buffer.size);
    if (stride == row) {
        std::memcpy(pixels, mapped, size_t(row * buffer.size.height()));
    } else {
        for (ptrdiff_t y = 0; y < buffer.size.height(); ++y)
            std::memcpy(pixels + y * stride, mapped + y * row, size_t(row));
    }
    return m_gl.glUnmapBuffer(GL_PIXEL_PACK_BUFFER) == GL_TRUE;
}

} // namespace sorvane
