#pragma once

namespace sorvane {

/// From now on the FFmpeg libraries print only their warnings and errors, and those without the keys and passphrases
/// of the addresses that they quote.
void maskFFmpegMessages();

} // namespace sorvane
