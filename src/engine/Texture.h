#pragma once

#include <QSize>

#include <cstddef>
#include <cstdint>

namespace sorvane {

enum class TextureFormat { Rgba8 = 1 };

/// Names a picture on the graphics processor, bottom row first. It owns nothing, so copy it freely.
struct Texture {
    uint32_t handle = 0; ///< The OpenGL texture name, the same in every shared context.
    int width = 0;
    int height = 0;
    TextureFormat format = TextureFormat::Rgba8;

    bool isValid() const { return handle != 0 && width > 0 && height > 0; }
    QSize size() const { return {width, height}; }
    size_t byteSize() const { return size_t(width) * size_t(height) * 4; }

    bool operator==(const Texture&) const = default;
};

} // namespace sorvane
