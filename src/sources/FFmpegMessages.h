#pragma once

#include <stop_token>

namespace sorvane {

/// From now on the FFmpeg libraries' warnings and errors go to the log, with the rest of our lines and escaped as they
/// are, and without the keys and passphrases of the addresses that they quote. Their other messages are dropped.
void maskFFmpegMessages();

/// The messages of the calling thread are dropped once @p stop is raised: a thread that was abandoned says nothing.
void silenceFFmpegMessagesOnThisThread(std::stop_token stop);

} // namespace sorvane
