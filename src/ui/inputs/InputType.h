#pragma once

namespace sorvane {

/// What the operator can ask InputSelectDialog for, in the order of its list.
enum class InputType {
    Video = 0,
    Camera = 1,
    Desktop = 2,
    Stream = 3,
    InstantReplay = 4,
    ImageSequence = 5,
    Image = 6,
    Photos = 7,
    Color = 8,
    AudioInput = 9,
    Title = 10,
    VirtualSet = 11,
    Browser = 12,
    VideoCall = 13,
    Playlist = 14,
};

} // namespace sorvane
