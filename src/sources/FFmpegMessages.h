#pragma once

namespace sorvane {

/// From now on the FFmpeg libraries' warnings and errors go to the log, with the rest of our lines and escaped as they
/// are, and without the keys and passphrases of the addresses that they quote. Their other messages are dropped.
void maskFFmpegMessages();

} // namespace sorvane
