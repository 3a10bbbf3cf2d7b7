#pragma once

#include "audio/AudioEngine.h"
#include "engine/SourceRegistry.h"
#include "support/SoundSource.h"

#include <memory>
#include <vector>

namespace sorvane::test {

/// An audio engine whose device is the test: each block is mixed on request.
struct AudioRig {
    /// Ids count from 1.
    std::shared_ptr<SoundSource> addInput(std::vector<float> pattern)
    {
        auto input = std::make_shared<SoundSource>(registry.nextId(), std::move(pattern));
        registry.addSource(input->id(), input);
        engine.addSource(input->id());
        return input;
    }

    std::vector<float> mix(size_t frames = 1)
    {
        constexpr float kLeftOver = 9.0f;
        std::vector<float> block(frames * kStereo, kLeftOver);
        AudioCallback::process(nullptr, block.data(), frames, nullptr, 0, &engine.callback());
        return block;
    }

    SourceRegistry registry;
    AudioEngine engine{&registry};
};

} // namespace sorvane::test
