#pragma once

#include "engine/IRenderBackend.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

namespace sorvane {

/// A texture on loan, which goes back to its pool with the last pointer. That needs no OpenGL context.
using PooledTexture = std::shared_ptr<const Texture>;

/// Recycles textures by size and format. It must outlive its loans, and the back end must outlive it.
/// GUI thread only; acquire(), trim() and the destructor need the back end's context current.
class GPUMemoryManager {
public:
    static constexpr size_t kDefaultBudgetBytes = size_t(2048) << 20;

    explicit GPUMemoryManager(IRenderBackend& backend, size_t budgetBytes = kDefaultBudgetBytes);
    GPUMemoryManager(const GPUMemoryManager&) = delete;
    GPUMemoryManager& operator=(const GPUMemoryManager&) = delete;
    ~GPUMemoryManager();

    /// Its content is undefined; empty when the back end has no such texture. Going over the budget frees the idle
    /// textures and logs a warning, but never leaves a picture off the air.
    PooledTexture acquire(QSize size, TextureFormat format = TextureFormat::Rgba8);

    /// Leaves a loan of the right size alone and exchanges any other. False when that leaves it empty.
    bool ensureSize(PooledTexture& loan, QSize size);

    /// Frees the idle textures beyond @p keepPerSize of each size and format, oldest first, but none that went idle
    /// fewer than @p sparedTrims calls ago.
    void trim(size_t keepPerSize, unsigned sparedTrims = 0);

    /// Of all textures, on loan and idle.
    size_t usedBytes() const { return m_usedBytes; }
    size_t budgetBytes() const { return m_budgetBytes; }

private:
    using Key = std::tuple<int, int, TextureFormat>;
    struct Idle {
        Texture texture;
        uint64_t since; ///< The number of trims when it went idle.
    };

    Texture create(QSize size, TextureFormat format);

    IRenderBackend& m_backend;
    const size_t m_budgetBytes;
    size_t m_usedBytes = 0;
    bool m_overBudget = false;
    uint64_t m_trims = 0;
    std::map<Key, std::vector<Idle>> m_idle; ///< Oldest first.
};

} // namespace sorvane
