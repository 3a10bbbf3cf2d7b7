#pragma once

#include "engine/IRenderBackend.h"

#include <QByteArrayView>

#include <memory>

namespace sorvane {

/// Whether the OpenGL renderer of this name, as glGetString(GL_RENDERER) gives it, draws on the processor.
bool drawsOnProcessor(QByteArrayView renderer);

/// Draws through OpenGL 3.3 core. GUI thread only, with its context current, also when it is destroyed.
class OpenGLBackend : public IRenderBackend {
public:
    /// How pictures come back. By default at once from a renderer that draws on the processor, which has finished
    /// drawing when it is asked, and one call late from a graphics card.
    enum class ReadBack { Fastest, OneLate, AtOnce };

    explicit OpenGLBackend(ReadBack readBack = ReadBack::Fastest);
    ~OpenGLBackend() override;

    /// False, with the cause logged, without a current OpenGL 3.3 context or without the compositing shaders.
    bool initialize() override;
    void shutdown() override;

    Texture createTexture(int width, int height, TextureFormat format = TextureFormat::Rgba8) override;
    void destroyTexture(const Texture& texture) override;
    void invalidateFramebuffer(const Texture& texture) override;
    void uploadTexture(const Texture& texture, const uint8_t* pixels, int stride) override;
    void uploadContent(const Texture& texture, const uint8_t* pixels, int stride, const QRect& content) override;
    std::shared_ptr<const Texture> takeEarlyUpload(const PictureIdentity& picture) override;

    void bindFramebuffer(const Texture& target) override;
    void unbindFramebuffer() override;
    void setClip(const QRect& area) override;
    void clear(float red, float green, float blue, float alpha) override;
    void drawTexturedQuad(const Texture& texture, const LayerTransform& transform, QuadHints hints = {}) override;
    void renderWithProgram(ProgramId program, const Texture& source, const Texture& target) override;

    bool readbackPixels(const Texture& texture, uint8_t* pixels, int stride) override;
    bool readsBackAtOnce() const override;
    uint32_t nativeHandle(const Texture& texture) const override { return texture.handle; }

    ProgramId loadProgram(const std::string& vertexFile, const std::string& fragmentFile) override;
    void useProgram(ProgramId program) override;
    void setUniformFloat(const char* name, float value) override;
    void setUniformInt(const char* name, int value) override;
    void drawTransition(ProgramId program, const Texture& from, const Texture& to, const Texture& target,
                        float progress) override;

    bool isInitialized() const override { return m_device != nullptr; }

private:
    struct Device;

    /// Draws once in each way that an input placed on a picture is drawn: a renderer compiles what each way needs as
    /// it is first drawn, which takes a software renderer up to 30 ms, and would otherwise hold up the tick on which a
    /// large or scaled input first shows.
    void prepareFirstDraws();

    const ReadBack m_readBack;
    std::unique_ptr<Device> m_device;
};

} // namespace sorvane
