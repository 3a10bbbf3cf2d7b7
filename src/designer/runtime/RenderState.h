#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <optional>
#include <unordered_map>

namespace sorvane::designer {

/// The current value of each template field, by name.
using FieldValues = QHash<QString, QVariant>;

/// The animated values of one object. What is not set leaves the object's own property in force.
struct PropertyOverrides {
    std::optional<double> opacity;
    std::optional<double> x;
    std::optional<double> y;
    std::optional<double> w;
    std::optional<double> h;
    std::optional<double> rotation;
    std::optional<double> sx;
    std::optional<double> sy;

    // Animated, but no painter reads them.
    std::optional<double> revealE;
    std::optional<double> revealW;
    std::optional<double> revealS;
    std::optional<double> revealN;
    std::optional<double> fillOffsetX;
    std::optional<double> fillOffsetY;
    std::optional<double> strokeOffsetX;
    std::optional<double> strokeOffsetY;

    std::optional<int> imageFrame;
};

/// What changes while a template plays. Each player has its own, and uses it on the GUI thread.
struct RenderState {
    std::unordered_map<int, PropertyOverrides> overrides; ///< By object id.
    std::unordered_map<int, int64_t> tickerOffsets;       ///< Pixels scrolled, by object id.
    int currentPage = 0;
    FieldValues fieldValues;

    void clear() { *this = {}; }

    const PropertyOverrides* overridesFor(int objectId) const
    {
        const auto found = overrides.find(objectId);
        return found == overrides.end() ? nullptr : &found->second;
    }

    int64_t tickerOffset(int objectId) const
    {
        const auto found = tickerOffsets.find(objectId);
        return found == tickerOffsets.end() ? 0 : found->second;
    }

    void addTickerOffset(int objectId, int step) { tickerOffsets[objectId] += step; }
};

} // namespace sorvane::designer
