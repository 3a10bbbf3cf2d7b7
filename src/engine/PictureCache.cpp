/*
 * Stores uploaded frames by identity, and effect results by input revision, effect and
 * fingerprint, so that a repeated request finds its picture. Each request marks its entry as used;
 * endTick() drops the unmarked entries and clears the marks of the rest. An entry therefore stays
 * only if it is asked for between one endTick() and the next, and its texture goes back to the
 * pool with it.
 */
#include "engine/PictureCache.h"

namespace sorvane {
namespace {

template <typename Map>
void dropUnused(Map& entries)
{
    std::erase_if(entries, [](const auto& entry) { return !entry.second.used; });
    for (auto& [key, entry] : entries)
        entry.used = false;
}

} // namespace

Picture PictureCache::upload(const FramePtr& frame)
{
    if (!frame || !frame->hasPicture() || frame->bytesPerRow() / 4 < frame->width)
        return {};

    const auto [position, isNew] = m_uploads.try_emplace(PictureIdentity(*frame));
    Entry& entry = position->second;
    entry.used = true;
    // A blank result is kept as well, so an empty frame is not measured again on every tick.
    if (!isNew)
        return entry.picture;

    const Coverage coverage = measureCoverage(*frame);
    if (coverage.content.isEmpty())
        return entry.picture;
    if (!frame->content) {
        // The entry holds on to this pointer because the texture keeps its content only while the
        // pointer lives.
        entry.early = m_backend.takeEarlyUpload(position->first);
        if (entry.early) {
            entry.picture = Picture::fresh(*entry.early, coverage);
            return entry.picture;
        }
    }
    if (m_memory.ensureSize(entry.texture, {frame->width, frame->height})) {
        if (frame->content)
            m_backend.uploadContent(*entry.texture, frame->data.get(), frame->bytesPerRow(), *frame->content);
        else
            m_backend.uploadTexture(*entry.texture, frame->data.get(), frame->bytesPerRow());
        entry.picture = Picture::fresh(*entry.texture, coverage);
    }
    return entry.picture;
}

Picture PictureCache::filter(const Picture& picture, IEffect& effect)
{
    if (picture.isBlank() || !effect.isActive())
        return picture;

    const auto [position, isNew] = m_filtered.try_emplace({picture.revision, &effect, effect.fingerprint()});
    Entry& entry = position->second;
    entry.used = true;
    if (isNew && m_memory.ensureSize(entry.texture, picture.texture.size())) {
        effect.apply(picture.texture, *entry.texture, m_backend);
        // The opaque flag is not carried over, so a filtered picture never counts as hiding what
        // lies beneath it.
        entry.picture = Picture::fresh(*entry.texture, {.content = picture.coverage.content});
    }
    return entry.picture;
}

void PictureCache::endTick()
{
    dropUnused(m_uploads);
    dropUnused(m_filtered);
}

} // namespace sorvane
