/*
 * Lends textures as shared pointers whose deleter puts them back into m_idle, where the next
 * request for that size and format finds them. m_usedBytes grows in create() and shrinks in
 * trim(), so lending and returning leave it alone. When create() exceeds the budget, it has
 * everything idle freed.
 */
#include "engine/GPUMemoryManager.h"

#include "core/Logger.h"

namespace sorvane {

GPUMemoryManager::GPUMemoryManager(IRenderBackend& backend, size_t budgetBytes)
    : m_backend(backend), m_budgetBytes(budgetBytes)
{
}

GPUMemoryManager::~GPUMemoryManager()
{
    trim(0);
}

PooledTexture GPUMemoryManager::acquire(QSize size, TextureFormat format)
{
    const Key key{size.width(), size.height(), format};
    Texture texture;
    if (const auto idle = m_idle.find(key); idle != m_idle.end() && !idle->second.empty()) {
        texture = idle->second.back().texture;
        idle->second.pop_back();
    } else {
        texture = create(size, format);
    }
    if (!texture.isValid())
        return {};

    return PooledTexture(new Texture(texture), [this, key](const Texture* loan) {
        m_idle[key].push_back({*loan, m_trims});
        delete loan;
    });
}

bool GPUMemoryManager::ensureSize(PooledTexture& loan, QSize size)
{
    // The new texture is acquired before the old loan goes back, so for a moment both exist.
    if (!loan || loan->size() != size)
        loan = acquire(size);
    return loan != nullptr;
}

void GPUMemoryManager::trim(size_t keepPerSize, unsigned sparedTrims)
{
    ++m_trims;
    for (auto& [key, textures] : m_idle) {
        auto kept = textures.begin();
        // The oldest come first, so the first one spared ends the search. With sparedTrims 2, a
        // texture whose since is 5 survives the calls that raise m_trims to 6 and 7, and may go at
        // 8.
        for (; size_t(textures.end() - kept) > keepPerSize && m_trims - kept->since > sparedTrims; ++kept) {
            m_usedBytes -= kept->texture.byteSize();
            m_backend.destroyTexture(kept->texture);
        }
        textures.erase(textures.begin(), kept);
    }
    std::erase_if(m_idle, [](const auto& entry) { return entry.second.empty(); });
}

Texture GPUMemoryManager::create(QSize size, TextureFormat format)
{
    const Texture texture = m_backend.createTexture(size.width(), size.height(), format);
    if (!texture.isValid())
        return {};

    m_usedBytes += texture.byteSize();
    // The new texture is not in m_idle, so this cannot free it.
    if (m_usedBytes > m_budgetBytes)
        trim(0);

    const bool overBudget = m_usedBytes > m_budgetBytes;
    if (overBudget && !m_overBudget) {
        Logger::get()->warn("[GPUMemoryManager] Over budget: usedMiB={} budgetMiB={}", m_usedBytes >> 20,
                            m_budgetBytes >> 20);
    }
    m_overBudget = overBudget;
    return texture;
}

} // namespace sorvane
