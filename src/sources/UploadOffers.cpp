/*
 * Keeps the destination of offered frames in one atomic pointer, so offering and redirecting need
 * no lock.
 */
#include "sources/UploadOffers.h"

#include <atomic>

namespace sorvane {
namespace {

std::atomic<void (*)(FramePtr)> g_offer = nullptr;

} // namespace

void offerForUpload(FramePtr frame)
{
    if (const auto offer = g_offer.load())
        offer(std::move(frame));
}

void setUploadOffers(void (*offer)(FramePtr frame))
{
    g_offer = offer;
}

} // namespace sorvane
