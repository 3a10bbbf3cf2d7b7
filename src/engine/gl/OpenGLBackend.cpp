/*
 * Draws, uploads and reads back textures in the current OpenGL context, with its state held in a
 * Device from a successful initialize() to shutdown(). Drawing starts with bindFramebuffer(),
 * which sets the target, the clip and the fixed state that later calls rely on, and ends with
 * unbindFramebuffer(). Opaque pictures that land on whole pixels are copied, while others go
 * through a shader. Uploads and drawing meet in a record of what each upload left in its texture,
 * which lets uploadContent() clear little and which bindFramebuffer() discards.
 */
#include "engine/gl/OpenGLBackend.h"

#include "core/Logger.h"
#include "engine/LayerGeometry.h"
#include "engine/gl/CopyThreads.h"
#include "engine/gl/EarlyUploads.h"
#include "engine/gl/PixelReader.h"
#include "engine/gl/ShaderManager.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions_3_3_Core>
#include <QOpenGLVersionFunctionsFactory>
#include <QRegion>

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <utility>

namespace sorvane {
namespace {

/// Helpers that copy pictures for a renderer that draws on the processor. Four come near the memory's bandwidth;
/// more would only share it.
constexpr int kCopyThreads = 4;
/// Below this, the helpers would save less than it costs to wait for the drawing before.
constexpr int kLeastPixelsToShare = 512 * 512;

// Null both for a count of 0 and for helpers that did not get ready, so that the rest of the code
// tests one pointer.
std::unique_ptr<CopyThreads> startCopyThreads(int count)
{
    auto threads = count > 0 ? std::make_unique<CopyThreads>(count) : nullptr;
    return threads && threads->isReady() ? std::move(threads) : nullptr;
}

} // namespace

// Looks for the name anywhere in the string, with its case: "llvmpipe (LLVM, 256 bits)" counts,
// and a name with neither word is taken for a graphics card.
bool drawsOnProcessor(QByteArrayView renderer)
{
    return renderer.contains("llvmpipe") || renderer.contains("softpipe");
}

/// Everything that lives in the OpenGL context, from initialize() to shutdown().
struct OpenGLBackend::Device {
    Device(QOpenGLFunctions_3_3_Core& functions, PixelReader::Route readBack, int copyThreads);
    ~Device();

    GLuint createSampler(GLint filter);
    GLuint framebufferOf(const Texture& texture);
    void bindTexture(GLuint unit, const Texture& texture, GLuint sampler);
    void copy(const Texture& texture, const QRect& area, QPoint offset);
    /// Rows lie @p stride bytes apart; @p area lies within the texture.
    void upload(const Texture& texture, const uint8_t* pixels, int stride, const QRect& area);
    void clearToTransparent(const Texture& texture, const QRegion& area);
    /// Draws into the texture being drawn into again, after a detour to another.
    void resumeDrawing();
    void drawQuad();

    QOpenGLFunctions_3_3_Core& gl;
    ShaderManager shaders;
    // Declared before the reader, which is built with a pointer to these helpers and so must also
    // be destroyed before them.
    std::unique_ptr<CopyThreads> copiers; ///< For a renderer that draws on the processor.
    std::shared_ptr<EarlyUploads> early;  ///< With the copiers.
    PixelReader reader;
    QOpenGLShaderProgram* composite = nullptr;
    QOpenGLShaderProgram* compositeResampled = nullptr;
    GLuint vertexArray = 0; ///< Empty: the vertex shaders derive the corners from gl_VertexID.
    GLuint nearest = 0;
    GLuint linear = 0;
    GLint maxTextureSize = 0;
    // By texture handle, filled by framebufferOf(). An entry must go when its texture does, since
    // OpenGL hands out names again.
    std::unordered_map<uint32_t, GLuint> framebuffers;
    /// Where the textures last written by an upload, and not drawn into since, may be other than transparent. Any
    /// other texture may hold anything anywhere.
    std::unordered_map<uint32_t, QRect> uploaded;

    // The size last refused by createTexture(), kept so that the same request is logged once and
    // not on each try.
    QSize refusedSize;
    // The program that useProgram() set last; without one, the uniform setters do nothing.
    ProgramId program = kNoProgram;
    Texture target;
    // In pixels of the target and never outside it; the scissor rectangle follows it, and copy()
    // applies it by hand.
    QRect clip;
};

OpenGLBackend::Device::Device(QOpenGLFunctions_3_3_Core& functions, PixelReader::Route readBack, int copyThreads)
    : gl(functions), copiers(startCopyThreads(copyThreads)), reader(functions, readBack, copiers.get())
{
    if (copiers)
        early = std::make_shared<EarlyUploads>();
    // Either program may come back null, which initialize() checks before it keeps the Device.
    composite = shaders.program("composite.vert", "composite.frag");
    compositeResampled = shaders.program("composite.vert", "composite_resampled.frag");
    gl.glGenVertexArrays(1, &vertexArray);
    nearest = createSampler(GL_NEAREST);
    linear = createSampler(GL_LINEAR);
    gl.glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize);
}

OpenGLBackend::Device::~Device()
{
    for (const auto& [texture, framebuffer] : framebuffers)
        gl.glDeleteFramebuffers(1, &framebuffer);
    gl.glDeleteSamplers(1, &nearest);
    gl.glDeleteSamplers(1, &linear);
    gl.glDeleteVertexArrays(1, &vertexArray);
}

// A sampler object overrides the texture's own parameters, so one texture can be drawn with either
// filter without being changed. Clamping keeps the opposite edge from bleeding in where linear
// filtering reaches past the border.
GLuint OpenGLBackend::Device::createSampler(GLint filter)
{
    GLuint sampler = 0;
    gl.glGenSamplers(1, &sampler);
    gl.glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, filter);
    gl.glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, filter);
    gl.glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return sampler;
}

/// May change the read binding, but never where drawing goes.
GLuint OpenGLBackend::Device::framebufferOf(const Texture& texture)
{
    // A handle seen for the first time gets an entry of 0, which glGenFramebuffers never returns
    // and which therefore means not made yet.
    GLuint& framebuffer = framebuffers[texture.handle];
    if (framebuffer == 0) {
        gl.glGenFramebuffers(1, &framebuffer);
        gl.glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
        gl.glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture.handle, 0);
    }
    return framebuffer;
}

// Leaves the unit active, and uploads bind their texture to the active unit. Callers that use two
// units bind unit 0 last for that reason. A sampler of 0 puts the texture's own parameters back in
// force.
void OpenGLBackend::Device::bindTexture(GLuint unit, const Texture& texture, GLuint sampler)
{
    gl.glActiveTexture(GL_TEXTURE0 + unit);
    gl.glBindTexture(GL_TEXTURE_2D, texture.handle);
    gl.glBindSampler(unit, sampler);
}

// Copies without scaling or blending; offset is where the texture's top left pixel lands in the
// target. With an offset of (100, 50), an area of 1280 x 720 there and a clip of 800 x 600 from
// the origin, 700 x 550 pixels go from (0, 0) to (100, 50).
void OpenGLBackend::Device::copy(const Texture& texture, const QRect& area, QPoint offset)
{
    const QRect to = area & clip;
    if (to.isEmpty())
        return;
    const QRect from = to.translated(-offset);

    // Without the scissor test a software renderer turns this into a plain memory copy.
    gl.glDisable(GL_SCISSOR_TEST);
    gl.glBindFramebuffer(GL_READ_FRAMEBUFFER, framebufferOf(texture));
    // A full-HD picture has 2,073,600 pixels and is shared out, while one of 400 x 300 has 120,000
    // and is blitted here.
    if (copiers && to.width() * to.height() >= kLeastPixelsToShare) {
        // What was drawn into either texture must be there before the helpers copy.
        gl.glFinish();
        copiers->copy(texture.handle, target.handle, from, to);
    } else {
        gl.glBlitFramebuffer(from.x(), from.y(), from.x() + from.width(), from.y() + from.height(), to.x(), to.y(),
                             to.x() + to.width(), to.y() + to.height(), GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    // Clears and shader quads are held to the clip by this test alone, so it must be on again when
    // the copy is done.
    gl.glEnable(GL_SCISSOR_TEST);
}

// The pixels pointer stands for the texture's top left pixel even when only a part goes up: with a
// stride of 7680, an area at (100, 50) is read from byte 50 * 7680 + 100 * 4 = 384,400.
void OpenGLBackend::Device::upload(const Texture& texture, const uint8_t* pixels, int stride, const QRect& area)
{
    gl.glBindTexture(GL_TEXTURE_2D, texture.handle);
    // OpenGL counts the length of a row in whole pixels; any other stride goes up row by row.
    const int rowsAtOnce = stride % 4 == 0 ? area.height() : 1;
    gl.glPixelStorei(GL_UNPACK_ROW_LENGTH, stride / 4);
    for (int y = area.top(); y <= area.bottom(); y += rowsAtOnce) {
        gl.glTexSubImage2D(GL_TEXTURE_2D, 0, area.left(), y, area.width(), rowsAtOnce, GL_RGBA, GL_UNSIGNED_BYTE,
                           pixels + ptrdiff_t(y) * stride + ptrdiff_t(area.left()) * 4);
    }
    // The setting belongs to the context and would skew the next upload by code that expects rows
    // without gaps.
    gl.glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
}

void OpenGLBackend::Device::clearToTransparent(const Texture& texture, const QRegion& area)
{
    gl.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebufferOf(texture));
    gl.glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    for (const QRect& part : area) {
        gl.glScissor(part.x(), part.y(), part.width(), part.height());
        gl.glClear(GL_COLOR_BUFFER_BIT);
    }

    resumeDrawing();
    // The loop moved the scissor rectangle, and drawing into the target must be held to its clip
    // again.
    gl.glScissor(clip.x(), clip.y(), clip.width(), clip.height());
}

void OpenGLBackend::Device::resumeDrawing()
{
    // With no target bound, drawing belongs to the context's default framebuffer, which for a
    // widget need not be number 0.
    const GLuint drawing =
        target.isValid() ? framebufferOf(target) : QOpenGLContext::currentContext()->defaultFramebufferObject();
    gl.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, drawing);
}

void OpenGLBackend::Device::drawQuad()
{
    // The core profile draws nothing without a vertex array bound, even though this one feeds no
    // attributes. The four corners make a strip of two triangles.
    gl.glBindVertexArray(vertexArray);
    gl.glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

OpenGLBackend::OpenGLBackend(ReadBack readBack) : m_readBack(readBack) {}

// Defined here, where Device is complete, because the unique_ptr has to be able to delete it.
OpenGLBackend::~OpenGLBackend() = default;

bool OpenGLBackend::initialize()
{
    if (m_device)
        return true;

    QOpenGLContext* context = QOpenGLContext::currentContext();
    auto* gl = context ? QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_3_3_Core>(context) : nullptr;
    if (!gl || !gl->initializeOpenGLFunctions()) {
        Logger::get()->error("[OpenGLBackend] No OpenGL 3.3 context is current");
        return false;
    }

    const QByteArray renderer(reinterpret_cast<const char*>(gl->glGetString(GL_RENDERER)));
    const bool atOnce =
        m_readBack == ReadBack::AtOnce || (m_readBack == ReadBack::Fastest && drawsOnProcessor(renderer));
    // Helpers are started only where both conditions hold. Fastest on llvmpipe gives reading at
    // once with four helpers, OneLate on llvmpipe gives the queued route with none, and AtOnce on
    // a graphics card reads at once, also with none.
    const int copyThreads = atOnce && drawsOnProcessor(renderer) ? kCopyThreads : 0;
    auto device =
        std::make_unique<Device>(*gl, atOnce ? PixelReader::Route::Immediate : PixelReader::Route::Queued, copyThreads);
    if (!device->composite || !device->compositeResampled)
        return false;
    // Kept only when both shaders are there, so a failed call leaves isInitialized() false and can
    // be repeated. It must be set before the first draws, which go through public methods that
    // return early without it.
    m_device = std::move(device);
    prepareFirstDraws();
    Logger::get()->info("[OpenGLBackend] Initialised: renderer={} version={} readBack={}", renderer.constData(),
                        reinterpret_cast<const char*>(gl->glGetString(GL_VERSION)), atOnce ? "at once" : "one late");
    return true;
}

// An opaque picture in place is left out, since drawTexturedQuad() copies it without a shader.
void OpenGLBackend::prepareFirstDraws()
{
    // Called by name, so that what a derived back end counts is only what the engine asks of it.
    const Texture picture = OpenGLBackend::createTexture(6, 6);
    const Texture smaller = OpenGLBackend::createTexture(4, 4);
    const Texture same = OpenGLBackend::createTexture(6, 6);
    OpenGLBackend::bindFramebuffer(smaller);
    OpenGLBackend::drawTexturedQuad(picture, {}, {.opaque = true}); // scaled, opaque
    OpenGLBackend::drawTexturedQuad(picture, {});                   // scaled, with transparency
    OpenGLBackend::bindFramebuffer(same);
    OpenGLBackend::drawTexturedQuad(picture, {}); // in place, with transparency
    OpenGLBackend::unbindFramebuffer();
    // Makes the renderer carry out the draws now; otherwise they could still be queued when the
    // first tick comes.
    m_device->gl.glFinish();
    for (const Texture& texture : {picture, smaller, same})
        OpenGLBackend::destroyTexture(texture);
}

// Textures from createTexture() are not tracked by the Device, and destroyTexture() does nothing
// once it is gone, so they have to be destroyed before this call.
void OpenGLBackend::shutdown()
{
    m_device.reset();
}

Texture OpenGLBackend::createTexture(int width, int height, TextureFormat format)
{
    if (!m_device || width <= 0 || height <= 0)
        return {};
    if (std::max(width, height) > m_device->maxTextureSize) {
        // Asking for the same oversized texture on each tick logs one error; a different size in
        // between makes it log again.
        if (std::exchange(m_device->refusedSize, {width, height}) != QSize(width, height))
            Logger::get()->error("[OpenGLBackend] Texture too large: width={} height={}", width, height);
        return {};
    }

    auto& gl = m_device->gl;
    Texture texture{.width = width, .height = height, .format = format};
    gl.glGenTextures(1, &texture.handle);
    gl.glBindTexture(GL_TEXTURE_2D, texture.handle);
    // The pixels are undefined after this. As the texture has no entry in the upload record, the
    // first uploadContent() treats all of it as stale.
    gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // For the monitors, which sample it without a sampler object.
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    Logger::get()->debug("[OpenGLBackend] Created texture={} width={} height={}", texture.handle, width, height);
    return texture;
}

void OpenGLBackend::destroyTexture(const Texture& texture)
{
    if (!m_device || !texture.isValid())
        return;
    // Both records go by handle, and a later texture given the same name would inherit a
    // framebuffer and a content area that are not its own.
    invalidateFramebuffer(texture);
    m_device->uploaded.erase(texture.handle);
    m_device->gl.glDeleteTextures(1, &texture.handle);
    Logger::get()->debug("[OpenGLBackend] Destroyed texture={}", texture.handle);
}

void OpenGLBackend::invalidateFramebuffer(const Texture& texture)
{
    if (!m_device)
        return;
    // Extracting takes the entry out of the map and yields an empty node when there is none;
    // framebufferOf() makes a new framebuffer when next asked.
    if (const auto entry = m_device->framebuffers.extract(texture.handle))
        m_device->gl.glDeleteFramebuffers(1, &entry.mapped());
}

void OpenGLBackend::uploadTexture(const Texture& texture, const uint8_t* pixels, int stride)
{
    if (!m_device || !texture.isValid() || !pixels)
        return;
    const QRect whole(QPoint(), texture.size());
    m_device->upload(texture, pixels, stride, whole);
    // The texture being drawn into gets no entry, because draws that follow can put pixels outside
    // what was uploaded.
    if (texture.handle != m_device->target.handle)
        m_device->uploaded[texture.handle] = whole;
}

void OpenGLBackend::uploadContent(const Texture& texture, const uint8_t* pixels, int stride, const QRect& content)
{
    if (!m_device || !texture.isValid() || !pixels)
        return;
    const QRect whole(QPoint(), texture.size());
    const QRect area = content & whole;
    // A moving title comes up on every tick: clearing only what the texture's last upload left, rather than all of
    // it, saves filling most of a full-HD texture with nothing each time.
    const auto known = m_device->uploaded.find(texture.handle);
    // If the last upload left rows 900 to 999 of a 1920 wide texture and this one covers rows 950
    // to 1049, only rows 900 to 949 are cleared, 96,000 pixels. Without an entry, everything
    // outside the new area is.
    const QRegion stale = QRegion(known != m_device->uploaded.end() ? known->second : whole).subtracted(area);
    // Clearing goes before the upload, so that it cannot take away pixels just written. Nothing is
    // stale when the new content covers the old.
    if (!stale.isEmpty())
        m_device->clearToTransparent(texture, stale);
    if (!area.isEmpty())
        m_device->upload(texture, pixels, stride, area);
    // Empty content is recorded too: the texture is then known to be transparent throughout, and
    // the next upload has nothing to clear.
    if (texture.handle != m_device->target.handle)
        m_device->uploaded[texture.handle] = area;
    else
        m_device->uploaded.erase(texture.handle);
}

// Null leaves the upload to the caller. Otherwise the texture is on loan from the uploading
// thread, and must not be passed to destroyTexture().
std::shared_ptr<const Texture> OpenGLBackend::takeEarlyUpload(const PictureIdentity& picture)
{
    if (!m_device || !m_device->early || picture.empty())
        return nullptr;
    const GLuint handle = m_device->early->take(picture);
    if (!handle)
        return nullptr;
    const Texture texture{.handle = handle, .width = picture.width(), .height = picture.height()};
    // The uploading thread may have made the texture anew under the same name, which a framebuffer made for the old
    // one would not show.
    invalidateFramebuffer(texture);
    // Given back when the last reader lets go, if the uploads are still there.
    return {new Texture(texture), [uploads = std::weak_ptr(m_device->early)](const Texture* texture) {
                if (const auto early = uploads.lock())
                    early->release(texture->handle);
                delete texture;
            }};
}

void OpenGLBackend::bindFramebuffer(const Texture& target)
{
    if (!m_device || !target.isValid())
        return;
    auto& gl = m_device->gl;
    m_device->target = target;
    // Drawing may reach any pixel, so what the last upload left no longer tells where the texture
    // is transparent.
    m_device->uploaded.erase(target.handle);
    gl.glBindFramebuffer(GL_FRAMEBUFFER, m_device->framebufferOf(target));
    gl.glViewport(0, 0, target.width, target.height);

    // The context is a widget's, whose painter may have left anything switched on.
    for (const GLenum capability : {GL_BLEND, GL_CULL_FACE, GL_DEPTH_TEST, GL_STENCIL_TEST})
        gl.glDisable(capability);
    // For colours already multiplied by their alpha: half-transparent red (0.5, 0, 0, 0.5) over
    // white gives 0.5 + 1 * 0.5 = 1 for red and 0.5 for green and blue.
    gl.glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl.glEnable(GL_SCISSOR_TEST);
    // Replaces the clip of the target before. The new target must be set by now, because setClip()
    // cuts the area to its size.
    setClip({QPoint(), target.size()});
}

void OpenGLBackend::unbindFramebuffer()
{
    if (!m_device)
        return;
    auto& gl = m_device->gl;
    m_device->target = {};
    // Samplers are taken off along with the textures, as one left on a unit would override the
    // filters of whatever the widget draws there next.
    m_device->bindTexture(1, {}, 0);
    m_device->bindTexture(0, {}, 0);
    useProgram(kNoProgram);
    gl.glBindVertexArray(0);
    gl.glDisable(GL_SCISSOR_TEST);
    gl.glBindFramebuffer(GL_FRAMEBUFFER, QOpenGLContext::currentContext()->defaultFramebufferObject());
    gl.glFlush();
}

void OpenGLBackend::setClip(const QRect& area)
{
    if (!m_device)
        return;
    // QRect's intersection turns a rectangle of negative size around, so an empty area is caught
    // first and lets nothing through. On a canvas 1920 wide, an area 400 wide at x = 1800 is cut
    // to 120.
    const QRect clip = area.isEmpty() ? QRect() : area & QRect(QPoint(), m_device->target.size());
    m_device->clip = clip;
    m_device->gl.glScissor(clip.x(), clip.y(), clip.width(), clip.height());
}

// The scissor test holds for clears as well, so only the clip is filled.
void OpenGLBackend::clear(float red, float green, float blue, float alpha)
{
    if (!m_device || !m_device->target.isValid())
        return;
    m_device->gl.glClearColor(red, green, blue, alpha);
    m_device->gl.glClear(GL_COLOR_BUFFER_BIT);
}

void OpenGLBackend::drawTexturedQuad(const Texture& texture, const LayerTransform& transform, QuadHints hints)
{
    if (!m_device || !m_device->target.isValid() || !texture.isValid())
        return;
    Device& device = *m_device;
    const QSize canvas = device.target.size();
    const LayerGeometry geometry(transform, canvas);
    // Has a value only when the picture can be placed by moving it a whole number of pixels.
    const std::optional<QPoint> offset = geometry.pixelOffset(texture.size());
    const bool solid = hints.opaque && transform.opacity >= 1.0f;
    if (solid && offset) {
        device.copy(texture, geometry.interior(), *offset);
        return;
    }

    // A solid picture, or one the caller says lies over black, replaces what is there instead of
    // being mixed with it.
    const bool blends = !solid && !hints.overBlack;
    const QRectF& kept = geometry.keptArea();
    // Maps the canvas to OpenGL's range of -1 to 1: at a width of 1920, x = 0 gives -1, 960 gives
    // 0 and 1920 gives 1. Height is not flipped, so row 0 of the canvas is row 0 of the texture.
    const QTransform toClip(2.0 / canvas.width(), 0, 0, 2.0 / canvas.height(), -1, -1);
    QOpenGLShaderProgram& program = offset || hints.opaque ? *device.composite : *device.compositeResampled;
    // Must come before the uniforms, which Qt sets on the program in use.
    useProgram(program.programId());
    program.setUniformValue("uArea", float(kept.x()), float(kept.y()), float(kept.width()), float(kept.height()));
    // QTransform multiplies from the left, so the picture is placed on the canvas first and then
    // taken to clip space.
    program.setUniformValue("uPlacement", geometry.toCanvas() * toClip);
    program.setUniformValue("uOpacity", std::clamp(transform.opacity, 0.0f, 1.0f));
    program.setUniformValue("uLeastAlpha", blends ? 0.0f : 1.0f);
    device.bindTexture(0, texture, offset ? device.nearest : device.linear);

    if (blends)
        device.gl.glEnable(GL_BLEND);
    device.drawQuad();
    // Quads that do not blend never switch it off themselves and rely on finding it so.
    device.gl.glDisable(GL_BLEND);
}

// Fills the whole target, since binding it resets the clip, and leaves it bound. Uniforms set
// earlier on the program keep their values. Source and target must be different textures, as
// OpenGL leaves reading from the one being drawn into undefined.
void OpenGLBackend::renderWithProgram(ProgramId program, const Texture& source, const Texture& target)
{
    if (!m_device || program == kNoProgram || !source.isValid() || !target.isValid())
        return;
    bindFramebuffer(target);
    useProgram(program);
    setUniformInt("uTexture", 0);
    m_device->bindTexture(0, source, source.size() == target.size() ? m_device->nearest : m_device->linear);
    m_device->drawQuad();
}

void OpenGLBackend::drawTransition(ProgramId program, const Texture& from, const Texture& to, const Texture& target,
                                   float progress)
{
    if (!m_device || program == kNoProgram || !from.isValid() || !to.isValid() || !target.isValid())
        return;
    bindFramebuffer(target);
    useProgram(program);
    setUniformInt("uFrom", 0);
    setUniformInt("uTo", 1);
    setUniformFloat("uProgress", progress);
    // Unit 1 goes first, which leaves unit 0 active for the uploads that follow.
    m_device->bindTexture(1, to, m_device->linear);
    m_device->bindTexture(0, from, m_device->linear);
    m_device->drawQuad();
}

bool OpenGLBackend::readsBackAtOnce() const
{
    return m_device && m_device->reader.route() == PixelReader::Route::Immediate;
}

bool OpenGLBackend::readbackPixels(const Texture& texture, uint8_t* pixels, int stride)
{
    // The stride must hold a full row of 4-byte pixels: a width of 1920 needs at least 7680 bytes.
    if (!m_device || !texture.isValid() || !pixels || stride / 4 < texture.width)
        return false;
    auto& gl = m_device->gl;
    gl.glBindFramebuffer(GL_READ_FRAMEBUFFER, m_device->framebufferOf(texture));
    const bool delivered = m_device->reader.read(texture.handle, texture.size(), pixels, stride);
    gl.glBindFramebuffer(GL_READ_FRAMEBUFFER, QOpenGLContext::currentContext()->defaultFramebufferObject());
    return delivered;
}

ProgramId OpenGLBackend::loadProgram(const std::string& vertexFile, const std::string& fragmentFile)
{
    const QOpenGLShaderProgram* program = m_device ? m_device->shaders.program(vertexFile, fragmentFile) : nullptr;
    // A program that could not be had becomes kNoProgram, which renderWithProgram() and
    // drawTransition() answer by drawing nothing.
    return program ? program->programId() : kNoProgram;
}

void OpenGLBackend::useProgram(ProgramId program)
{
    if (!m_device)
        return;
    m_device->program = program;
    m_device->gl.glUseProgram(program);
}

void OpenGLBackend::setUniformFloat(const char* name, float value)
{
    // Acts on the program in use, so useProgram() comes first. A name the shader lacks gives
    // location -1, which OpenGL ignores without an error.
    if (m_device && m_device->program != kNoProgram)
        m_device->gl.glUniform1f(m_device->gl.glGetUniformLocation(m_device->program, name), value);
}

void OpenGLBackend::setUniformInt(const char* name, int value)
{
    if (m_device && m_device->program != kNoProgram)
        m_device->gl.glUniform1i(m_device->gl.glGetUniformLocation(m_device->program, name), value);
}

} // namespace sorvane
