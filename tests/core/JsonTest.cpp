#include "core/Json.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace sorvane {
namespace {

enum class Shape { Round, Square };

struct Marker {
    uint8_t mask = 1;
    float level = 0.5f;
    bool operator==(const Marker&) const = default;
};

struct Track {
    QString name = "untitled";
    int count = 7;
    bool muted = true;
    Shape shape = Shape::Square;
    QColor color = Qt::red;
    std::vector<Marker> markers;
    bool operator==(const Track&) const = default;
};

} // namespace

template <>
inline constexpr auto json::kFields<Marker> = std::tuple{
    json::Field{"mask", &Marker::mask},
    json::Field{"level", &Marker::level},
};

template <>
inline constexpr auto json::kFields<Track> = std::tuple{
    json::Field{"name", &Track::name},   json::Field{"count", &Track::count}, json::Field{"muted", &Track::muted},
    json::Field{"shape", &Track::shape}, json::Field{"color", &Track::color}, json::Field{"markers", &Track::markers},
};

namespace {

TEST(Json, NestedRecordsSurviveARoundTrip)
{
    const Track track{"Voix", -3, false, Shape::Round, QColor(1, 2, 3, 4), {{.mask = 200, .level = 0.25f}, {}}};
    const QJsonObject stored = json::toObject(track);
    EXPECT_EQ(stored["color"], "#04010203");
    EXPECT_EQ(json::valueOr<Track>(stored), track);
}

TEST(Json, WrongTypesAndRangesKeepTheDefaults)
{
    const auto stored = QJsonDocument::fromJson(R"({"name": 1, "count": 1.5, "muted": "no", "shape": 1e12,
        "color": "nonsense", "markers": [{"mask": 256, "level": 1e300}, 4]})");
    EXPECT_EQ(json::valueOr<Track>(stored.object()), (Track{.markers = {{}, {}}}));
}

} // namespace
} // namespace sorvane
