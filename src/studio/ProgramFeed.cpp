/*
 * Stamps the program picture with a number and a time on each capture, and reads its pixels back
 * only while the delivered revision differs from the current one.
 */
#include "studio/ProgramFeed.h"

#include "core/Time.h"
#include "engine/IRenderBackend.h"

#include <utility>

namespace sorvane {

void ProgramFeed::capture(IRenderBackend& backend, const Texture& program, uint64_t revision, uint64_t tick)
{
    // The revisions match only after a read-back has succeeded, so m_frame is set whenever it is
    // copied. The copy keeps the new number and time out of the frame that consumers already hold.
    const bool isUpToDate = m_deliveredRevision == revision;
    std::shared_ptr<AVFrameBundle> frame =
        isUpToDate ? std::make_shared<AVFrameBundle>(*m_frame) : readBack(backend, program, revision);
    if (!frame)
        return;

    frame->sequence = tick;
    frame->ptsUs = toMicroseconds(steadyNow());
    m_frame = std::move(frame);
    emit frameReady(m_frame);
}

std::shared_ptr<AVFrameBundle> ProgramFeed::readBack(IRenderBackend& backend, const Texture& program, uint64_t revision)
{
    if (!program.isValid())
        return nullptr;
    std::shared_ptr<AVFrameBundle> frame = m_pool.acquireFrame(program.width, program.height);
    if (!backend.readbackPixels(program, frame->data.get(), frame->bytesPerRow()))
        return nullptr;
    // Unless it reads back at once, the back end delivers what the previous call queued.
    const std::optional<uint64_t> queuedBefore = std::exchange(m_queuedRevision, revision);
    // If revision 5 rests on a late back end, the first call queues it, the second delivers it and
    // the third reuses the frame.
    m_deliveredRevision = backend.readsBackAtOnce() ? revision : queuedBefore;
    return frame;
}

} // namespace sorvane
