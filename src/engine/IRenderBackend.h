#pragma once

#include "engine/LayerTransform.h"
#include "engine/Texture.h"
#include "sources/PictureIdentity.h"

#include <QRect>
#include <QSize>

#include <cstdint>
#include <memory>
#include <string>

namespace sorvane {

using ProgramId = uint32_t;
inline constexpr ProgramId kNoProgram = 0;

/// What the caller knows about a quad. Each fact lets the back end leave out work.
struct QuadHints {
    bool opaque = false;    ///< Every pixel of the texture has full alpha.
    bool overBlack = false; ///< Draw as if on black, whatever the target holds.
};

/// The drawing operations that the engine needs of a graphics processor. Rectangles are in pixels, counted from the
/// bottom left. GUI thread only, always with the context current that initialize() was called in.
class IRenderBackend {
public:
    virtual ~IRenderBackend() = default;

    virtual bool initialize() = 0;
    virtual void shutdown() = 0;

    /// Its content is undefined. Invalid when no texture of that size can be had.
    virtual Texture createTexture(int width, int height, TextureFormat format = TextureFormat::Rgba8) = 0;
    virtual void destroyTexture(const Texture& texture) = 0;

    /// Frees what was set up to draw into the texture; the texture stays.
    virtual void invalidateFramebuffer(const Texture& texture) = 0;

    /// Replaces the whole texture by RGBA rows that lie @p stride bytes apart.
    virtual void uploadTexture(const Texture& texture, const uint8_t* pixels, int stride) = 0;

    /// The same for rows that are transparent black outside @p content: only that part of them is read.
    virtual void uploadContent(const Texture& texture, const uint8_t* pixels, int stride, const QRect& content) = 0;

    /// A texture that holds all of @p picture, because it was uploaded before anyone asked, or null. It is only read,
    /// and stays as it is while the pointer returned lives.
    virtual std::shared_ptr<const Texture> takeEarlyUpload(const PictureIdentity& /*picture*/) { return nullptr; }

    /// Makes all of @p target the place where clear() and drawTexturedQuad() draw.
    virtual void bindFramebuffer(const Texture& target) = 0;

    /// Leaves the context fit for other users, and what was drawn visible to the contexts shared with it.
    virtual void unbindFramebuffer() = 0;

    /// Confines drawing to @p area until the next call or the next bindFramebuffer().
    virtual void setClip(const QRect& area) = 0;
    virtual void clear(float red, float green, float blue, float alpha) = 0;

    /// Blends a straight-alpha texture over the target.
    virtual void drawTexturedQuad(const Texture& texture, const LayerTransform& transform, QuadHints hints = {}) = 0;

    /// Fills @p target with the output of a program that reads @p source as `uTexture`.
    virtual void renderWithProgram(ProgramId program, const Texture& source, const Texture& target) = 0;

    /// Queues a copy of the texture, once the drawing queued before it is done, and delivers the one queued by the
    /// previous call, so that nobody waits for the copy. The first call, and the first after a change of size, wait
    /// and deliver their own, and so does every call where readsBackAtOnce().
    /// False, with @p pixels untouched, for an invalid texture, no buffer or a stride shorter than a row.
    virtual bool readbackPixels(const Texture& texture, uint8_t* pixels, int stride) = 0;

    /// Whether readbackPixels() delivers the picture it was called for, because waiting for it costs nothing.
    virtual bool readsBackAtOnce() const = 0;

    virtual uint32_t nativeHandle(const Texture& texture) const = 0;

    /// Built from the two shader files on first use, and kept. kNoProgram when that failed.
    virtual ProgramId loadProgram(const std::string& vertexFile, const std::string& fragmentFile) = 0;

    /// Chooses the program that the two uniform setters address.
    virtual void useProgram(ProgramId program) = 0;
    virtual void setUniformFloat(const char* name, float value) = 0;
    virtual void setUniformInt(const char* name, int value) = 0;

    /// Fills @p target with the output of a program that reads `uFrom`, `uTo` and `uProgress`.
    virtual void drawTransition(ProgramId program, const Texture& from, const Texture& to, const Texture& target,
                                float progress) = 0;

    virtual bool isInitialized() const = 0;
};

} // namespace sorvane
