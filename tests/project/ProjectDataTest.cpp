/*
 * Checks how a ProjectData record becomes JSON and comes back, using just the static conversions
 * of Project, so no window, registry or file is involved. Tests of the output go through
 * written(), which keeps the root object. Tests of the input mostly go through read(), which
 * starts from a default record and expects the text to be accepted, so whatever the reader does
 * not take from the text shows up as a default.
 */
#include "project/Project.h"
#include "support/JsonText.h"
#include "support/Log.h"
#include "support/Matchers.h"

#include <QJsonArray>
#include <QRegularExpression>

#include <gmock/gmock.h>

namespace sorvane::test {
namespace {

using Data = ProjectData;

QJsonObject written(const Data& data)
{
    return Project::toJsonDocument(data).object();
}

Data read(const QByteArray& text)
{
    Data data;
    // EXPECT and not ASSERT, since a failing ASSERT returns without a value and cannot stand in a
    // function that returns a record.
    EXPECT_TRUE(Project::parseJsonDocument(QJsonDocument::fromJson(text), data)) << text.toStdString();
    return data;
}

TEST(ProjectFormat, ADefaultRecordWritesEveryGroupWithItsDefaults)
{
    const QJsonObject document = written({});
    EXPECT_EQ(document["formatVersion"], 2);
    EXPECT_TRUE(
        QRegularExpression(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d$)").match(document["savedAt"].toString()).hasMatch());
    for (const char* list : {"sources", "scenes", "audioChannels", "streams", "overlays", "productionClocks"})
        EXPECT_EQ(document[list], QJsonArray()) << list;
    for (const char* object : {"triggerRules", "hotkeyBindings", "midiMappings"})
        EXPECT_EQ(document[object], QJsonObject()) << object;
    EXPECT_EQ(document["uiState"], "");
    EXPECT_EQ(document["outputFormat"],
              jsonObject(R"({"width": 1920, "height": 1080, "frameRate": 60, "frameRateInterlaced": false,
                             "fullscreenEnabled": false, "ndiOutputExternal": false, "omtOutputExternal": false})"));
    EXPECT_EQ(document["recordingConfig"],
              jsonObject(R"({"outputPath": "", "container": "mkv", "bitrate": 8000, "codec": "h264",
                             "segmented": false, "segmentMin": 0, "multiTrack": true})"));
    const QJsonObject master = document["audioMaster"].toObject();
    EXPECT_EQ(master["eqGainsDB"], QJsonArray({0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    // The float is widened before it is written, so the expected value is widened the same way;
    // the plain double 0.1259 is a slightly different number.
    EXPECT_EQ(master["compressorThreshold"].toDouble(), double(0.1259f));
    EXPECT_EQ(master.size(), 15);
}

TEST(ProjectFormat, EveryFieldSurvivesWritingAndReading)
{
    Data data;
    // Values that differ from the defaults make a lost field visible: a width that is not written
    // or not read would come back as 1920 instead of 1280.
    data.outputFormat = {1280, 720, 29.97, true, true, true, true};
    data.audioMaster = {0.5f, 0.25f, 2.0f, true, true, true, 4.0f, 0.3f, true, 0.01f, true, {}, true, 40, 2};
    data.audioMaster.eqGainsDB = {1, -2, 3.5f, 4, 5, 6, 7, 8, 9, -10};
    data.productionClocks = {{1, 2, 3, 4, -60, true}, {}};
    data.safeAreas = {true, true, false, false, false};
    data.scenes = {{7, "Plateau", {{3, "Caméra", false, 0.1f, 0.2f, 0.5f, 0.6f, 45.0f, 0.7f}, {}}}, {}};
    data.sources = {{.id = 3,
                     .kind = "MediaFile",
                     .type = "t",
                     .name = "Générique",
                     .properties = {{"loop", QJsonObject{{"type", "bool"}}}},
                     .creationParams = {{"path", "/media/a.mp4"}, {"loop", false}},
                     .volumeF = 0.3f,
                     .muted = false,
                     .balanceF = -0.5f,
                     .aspectRatio = 75,
                     .frameDelayMs = 40,
                     .loop = true,
                     .locked = true,
                     .solo = true,
                     .busGVolumeF = 0.1f,
                     .headphonesVolumeF = 0.2f,
                     .busMaster = false}};
    // 0x81 sets the lowest and the highest bit of a byte, so a mask cut to seven bits would not
    // survive.
    data.audioChannels = {{3, -6.5f, 0.25f, true, true, 0x81, 480}};
    data.streams = {{"Main", "rtmp://host/app", "srt", 4500, "hevc", 1280, 720, 30}};
    data.overlays = {{0, 3, 0.5f, -0.5f, 0.3f, 0.4f, 90.0f, 0.8f}, {7}};
    data.recordingConfig = {"/rec", "mp4", 12000, "hevc", true, 15, false};
    data.triggerRules = {{"rules", QJsonArray{QJsonObject{{"name", "r"}}}}};
    data.hotkeyBindings = {{"bindings", QJsonArray()}};
    data.midiMappings = {{"anything", 1}};
    data.uiState = "AAAA/w==";

    Data reread;
    ASSERT_TRUE(Project::parseJsonDocument(Project::toJsonDocument(data), reread));
    EXPECT_TRUE(reread == data);
    EXPECT_EQ(Project::toJsonDocument(reread)["sources"], Project::toJsonDocument(data)["sources"]);
}

TEST(ProjectFormat, ReadingTakesDefaultsForWhateverIsMissingOrMistyped)
{
    EXPECT_EQ(read("{}"), Data{.formatVersion = 1});
    EXPECT_FALSE(logged("format version"));
    EXPECT_EQ(read(R"({"formatVersion": "2"})").formatVersion, 1);

    // In the output format, 1280.5 is no whole number, 3e10 is beyond a 32-bit int, and neither
    // "50" nor 1 is converted to a number or a bool, so the whole group stays at its defaults.
    const Data mistyped = read(R"({
        "outputFormat": {"width": 1280.5, "height": 3e10, "frameRate": "50", "fullscreenEnabled": 1},
        "sources": [5, {"id": -4, "name": 7, "muted": false}],
        "streams": [{}], "scenes": [{"layers": [{}]}],
        "audioChannels": [{"routingMask": 259}, {}],
        "recordingConfig": {"container": null},
        "overlays": [{"channel": 7}, {"channel": 8}, {"channel": -1}, {"sourceId": 2}],
        "triggerRules": [1], "uiState": 5
    })");
    EXPECT_EQ(mistyped.outputFormat, Data::OutputFormat());
    // An entry that is no object still takes its place: 5 becomes a default record, and the second
    // entry keeps its valid muted flag while id and name fall back.
    EXPECT_EQ(mistyped.sources, (std::vector<Data::SourceData>{{}, {.muted = false}}));
    EXPECT_EQ(mistyped.streams, std::vector<Data::StreamData>(1));
    EXPECT_EQ(mistyped.scenes, (std::vector<Data::SceneData>{{.layers = {{}}}}));
    // 259 is 0x103, of which the low eight bits, 3, remain; a missing mask reads as 1.
    EXPECT_EQ(mistyped.audioChannels[0].routingMask, 3);
    EXPECT_EQ(mistyped.audioChannels[1].routingMask, 1);
    EXPECT_EQ(mistyped.recordingConfig.container, "mkv");
    // Overlays with channel 8, -1 or none at all are dropped, neither clamped nor turned into
    // default records as sources are.
    EXPECT_EQ(mistyped.overlays, std::vector<Data::OverlayData>{{.channel = 7}});
    EXPECT_TRUE(mistyped.triggerRules.isEmpty());
    EXPECT_EQ(mistyped.uiState, "");
}

TEST(ProjectFormat, EqualiserGainsAreReadAsFarAsBothArraysGo)
{
    // Two gains fill the first two of ten bands and the rest stay 0.
    EXPECT_THAT(read(R"({"audioMaster": {"eqGainsDB": [3, 4]}})").audioMaster.eqGainsDB,
                testing::ElementsAre(3, 4, 0, 0, 0, 0, 0, 0, 0, 0));
    EXPECT_THAT(
        read(R"({"audioMaster": {"eqGainsDB": [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12]}})").audioMaster.eqGainsDB,
        testing::ElementsAre(1, 2, 3, 4, 5, 6, 7, 8, 9, 10));
}

TEST(ProjectFormat, NewerVersionsAreReadWithAWarningAndOnlyObjectsAreAccepted)
{
    for (const int version : {2, 7}) {
        const Data data =
            read(QString(R"({"formatVersion": %1, "sources": [{"kind": "Title"}]})").arg(version).toUtf8());
        // The record keeps the number found in the file, and the content is still read.
        EXPECT_EQ(data.formatVersion, version);
        EXPECT_EQ(data.sources.at(0).kind, "Title");
        EXPECT_TRUE(
            logged(QString("warning Project: format version %1 is newer than supported (1); loading best-effort")
                       .arg(version)));
    }

    // The non-empty uiState shows that a refused document leaves the caller's record alone; a
    // default record could not be told from one that had been reset.
    Data untouched{.uiState = "kept"};
    EXPECT_FALSE(Project::parseJsonDocument(QJsonDocument::fromJson("[]"), untouched));
    EXPECT_EQ(untouched, Data{.uiState = "kept"});
}

} // namespace
} // namespace sorvane::test
