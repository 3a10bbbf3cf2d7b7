#pragma once

#include "sources/AVFrameBundle.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

namespace sorvane {

/// The queues that hold pictures, in the order of their rows in kQueueBudgets.
enum class PictureQueueKind {
    Recording,
    StreamOutput,
    StreamingChannelPipe,
    ReplayAngle,
    ClipPictures,
    StingerFrames,
    ThumbnailRequests,
};

/// How much one queue may hold: at most `entries` of them (0 bounds only the bytes) and `bytes` in all.
struct QueueBudget {
    PictureQueueKind kind;
    std::string_view name; ///< As the architecture page names it.
    size_t entries;
    size_t bytes;
};

/// Every queue of pictures and its bounds, the figures that docs/architecture.md gives under "Queues of pictures".
inline constexpr std::array kQueueBudgets{
    QueueBudget{PictureQueueKind::Recording, "A recording's frames", 0, 30 * kFullHdPictureBytes},
    QueueBudget{PictureQueueKind::StreamOutput, "A stream output's frames", 3, 3 * kFullHdPictureBytes},
    QueueBudget{PictureQueueKind::StreamingChannelPipe, "A streaming channel's pipe", 30, 30 * kFullHdPictureBytes},
    QueueBudget{PictureQueueKind::ReplayAngle, "The replay buffer, per angle", 150, 150 * kFullHdPictureBytes},
    QueueBudget{PictureQueueKind::ClipPictures, "A playing clip's decoded pictures", 12, 12 * kFullHdPictureBytes},
    QueueBudget{PictureQueueKind::StingerFrames, "A stinger's decoded frames", 6, 6 * kFullHdPictureBytes},
    QueueBudget{PictureQueueKind::ThumbnailRequests, "The input strip's thumbnail requests", 256,
                64 * kFullHdPictureBytes},
};

constexpr const QueueBudget& queueBudget(PictureQueueKind kind)
{
    return kQueueBudgets[size_t(kind)];
}

static_assert(std::ranges::all_of(kQueueBudgets, [](const QueueBudget& row) { return &queueBudget(row.kind) == &row; }),
              "the table holds the kinds in their order");

} // namespace sorvane
