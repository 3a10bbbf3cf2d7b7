#pragma once

#include <algorithm>
#include <chrono>

namespace sorvane {

/// How long to wait before each new try of something that failed: a wait that doubles from the first one up to the
/// longest, for at most `attempts` tries, or without end. The outputs that reconnect on their own and
/// the streaming channels that the output manager relaunches share it, each with its own figures.
struct RetryRule {
    static constexpr int kWithoutEnd = -1;

    std::chrono::milliseconds first;
    std::chrono::milliseconds longest;
    int attempts = kWithoutEnd;

    /// Whether the try counted from 0 as @p attempt may still be made.
    constexpr bool allows(int attempt) const { return attempts == kWithoutEnd || attempt < attempts; }

    /// The wait before the try counted from 0 as @p attempt. A first wait below zero waits not at all.
    constexpr std::chrono::milliseconds delayBefore(int attempt) const
    {
        std::chrono::milliseconds delay = std::max(first, std::chrono::milliseconds(0));
        // Doubling stops at the longest wait, so that no count of tries can overflow it.
        for (int doubled = 0; doubled < attempt && delay < longest; ++doubled)
            delay *= 2;
        return std::min(delay, longest);
    }
};

} // namespace sorvane
