#pragma once

#include "engine/GPUMemoryManager.h"
#include "engine/Picture.h"
#include "engine/effects/IEffect.h"
#include "sources/AVFrameBundle.h"
#include "sources/PictureIdentity.h"

#include <cstdint>
#include <map>
#include <memory>
#include <tuple>

namespace sorvane {

/// Brings frames to the graphics processor and through their effects, doing each once for as long as the result is
/// asked for on every tick. GUI thread only.
class PictureCache {
public:
    PictureCache(IRenderBackend& backend, GPUMemoryManager& memory) : m_backend(backend), m_memory(memory) {}

    /// Blank for a frame without a picture.
    Picture upload(const FramePtr& frame);

    Picture filter(const Picture& picture, IEffect& effect);

    /// Forgets what nobody has asked for since the last call.
    void endTick();

private:
    struct Entry {
        PooledTexture texture;
        std::shared_ptr<const Texture> early; ///< In place of @c texture: the pixels went up before the tick.
        Picture picture;
        bool used = false;
    };

    /// The revision of the input, the effect and its fingerprint.
    using FilterKey = std::tuple<uint64_t, const IEffect*, size_t>;

    IRenderBackend& m_backend;
    GPUMemoryManager& m_memory;
    std::map<PictureIdentity, Entry> m_uploads;
    std::map<FilterKey, Entry> m_filtered;
};

} // namespace sorvane
