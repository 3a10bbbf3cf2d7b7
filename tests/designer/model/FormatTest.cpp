/*
 * Checks the JSON form of templates, from single values to files on disk, and also text box
 * fitting and the wording of animation numbers. parse() turns the literals into JSON, and two
 * tests share kStoredTemplate as a fully filled document. Several tests feed odd or partial JSON
 * and compare what is written back, so a lost value shows as a difference. Files have relative
 * names, so the tests need a writable working directory.
 */
#include "core/Files.h"
#include "core/Painting.h"
#include "designer/model/AnimationNames.h"
#include "designer/model/DesignerTemplate.h"
#include "designer/model/Objects.h"
#include "designer/model/TemplateFile.h"
#include "support/Matchers.h"

#include <QFontMetricsF>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace sorvane::designer {
namespace {

// A syntax error fails the running test without stopping it, as gtest's ASSERT macros need a
// function returning void. The caller then goes on with an empty object.
QJsonObject parse(const char* text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << text;
    return document.object();
}

/// Every key of the format, none with its default.
constexpr char kStoredTemplate[] = R"({
    "formatVersion": 1, "nextId": 9,
    "meta": {"id": "abc", "name": "Été", "author": "A", "description": "D", "created": "2026-01-02T03:04:05",
             "modified": "2026-02-03T04:05:06", "canvasWidth": 1280, "canvasHeight": 720, "fps": 50,
             "transparent": false},
    "assets": {"logo": {"id": "a1", "path": "logo.png", "mimeType": "image/png", "hash": "ff"}},
    "schema": [{"name": "score", "type": 1, "default": [1, "x"], "hidden": true, "sourceKind": 3,
                "sourceRef": "http://127.0.0.1/", "sourcePath": "a.b"}],
    "storyboards": [{"kind": 25, "name": "S", "transitions": [{
        "targetObjectId": 2, "property": 5, "from": 1.5, "to": "x", "duration": 1, "delay": 2, "easing": 12,
        "reverse": true, "activation": 0.5, "kind": 99, "direction": 8, "distance": 120.5, "scaleFrom": 3,
        "scaleTo": 4, "rotationDegrees": 5, "continuousRate": 6, "imageSeqPattern": "p", "imageSeqFrameCount": 24}]}],
    "root": {"id": 7, "name": "Top", "visible": true, "locked": false, "children": [{
        "id": 1, "name": "L", "visible": false, "locked": true, "object": {
            "id": 2, "type": "text3d", "name": "O", "visible": false, "locked": true,
            "transform": {"x": 1.5, "y": 2, "w": 3, "h": 4, "rotation": 5, "ax": 6, "ay": 7, "sx": 8, "sy": 9,
                          "geometry": 1},
            "style": {"fontFamily": "Impact", "fontSize": 9, "bold": true, "italic": true, "underline": true,
                      "strikethrough": true, "textColor": "#01020304", "textAlign": 7, "verticalAlign": 2,
                      "wrap": false, "autoSize": true, "autoWidth": true, "autoHeight": true, "autoShrink": true,
                      "uppercase": true, "fillColor": "#05060708", "borderColor": "#090a0b0c", "borderWidth": 3,
                      "cornerRadius": 4, "flipH": true, "flipV": true, "compositing": 5},
            "effects": [{"kind": 42, "enabled": false, "params": {"any": 1}}],
            "bindings": {"x": "${score}"},
            "extra": {"text": "T", "depth": 1, "rotX": 2.5, "rotY": 3, "rotZ": 4, "faceColor": "#ff010203",
                      "sideColor": "#80040506", "lightAngle": 5}}}]}
})";

// The values pass through memory, disk, a second template and clone() before they are compared, so
// a field forgotten in one of these steps shows. Numbers such as transition kind 99 must come back
// unchanged.
TEST(TemplateFormat, EveryStoredValueSurvivesTheDisk)
{
    DesignerTemplate original;
    ASSERT_TRUE(original.fromJson(parse(kStoredTemplate)));
    ASSERT_TRUE(saveTemplateFile(original, "new/folder/a.svtmpl"));

    DesignerTemplate loaded;
    ASSERT_TRUE(loadTemplateFile(loaded, "new/folder/a.svtmpl"));
    // Comparing bytes works because QJsonObject sorts its keys, whatever their order in the
    // literal.
    EXPECT_EQ(templateToDocument(*loaded.clone()), QJsonDocument(parse(kStoredTemplate)).toJson());
}

TEST(TemplateFormat, EachKindKeepsItsTypeAndOwnFieldsThroughACopy)
{
    // Each row lists all of a type's own fields, because extra is compared as a whole and a
    // surplus key fails too.
    const std::pair<const char*, const char*> cases[] = {
        {"text", R"({"text": "a\nb"})"},
        {"rect", "{}"},
        {"ellipse", "{}"},
        {"triangle", "{}"},
        {"image", R"({"imagePath": "p.png", "assetId": "i", "sizing": 2})"},
        {"ticker", R"({"text": "t", "scrollSpeed": -3})"},
        {"qrcode", R"({"payload": "q", "errorCorrection": 9})"},
    };
    for (const auto& [type, extra] : cases) {
        const QJsonObject copy =
            DesignerObject::createFromJson({{"type", type}, {"id", 6}, {"extra", parse(extra)}})->clone()->toJson();
        EXPECT_EQ(copy["type"].toString(), type);
        EXPECT_EQ(copy["id"].toInt(), 6) << type;
        EXPECT_TRUE(copy["extra"] == parse(extra)) << type;
        EXPECT_FALSE(copy.contains("bindings")) << type;
    }
    // clone() goes by the kind, not the C++ class: a plain DesignerObject of kind Rect becomes a
    // RectObject, and a kind without a class gives null.
    EXPECT_TRUE(dynamic_cast<RectObject*>(DesignerObject(ObjectKind::Rect).clone().get()));
    EXPECT_FALSE(DesignerObject(ObjectKind(8)).clone());
}

TEST(TemplateFormat, MissingAndMalformedObjectValuesTakeTheBaseDefaults)
{
    // The ticker starts with an effect and a binding so that leftovers would show. An id of 2.5 is
    // no integer and gives 0, a transform that is no object gives Transform(), and binding x keeps
    // its key with empty text because 3 is no string.
    TickerObject ticker;
    ticker.effects.push_back({});
    ticker.bindings.insert("old", "1");
    ticker.fromJson(parse(R"({"id": 2.5, "transform": 1, "bindings": {"x": 3}, "extra": {"scrollSpeed": "fast"}})"));
    EXPECT_EQ(ticker.id, 0);
    EXPECT_EQ(ticker.name, "");
    EXPECT_TRUE(ticker.transform == Transform() && ticker.style == TextStyle());
    EXPECT_TRUE(ticker.effects.empty());
    EXPECT_TRUE(ticker.bindings == (QHash<QString, QString>{{"x", ""}}));
    EXPECT_TRUE(ticker.extraJson() == TickerObject().extraJson());

    ImageObject image;
    image.imagePath = "old.png";
    image.readExtraJson({{"sizing", 99}});
    EXPECT_EQ(image.imagePath, "");
    EXPECT_EQ(image.sizing, ImageSizing::Centered);

    const QJsonObject style =
        TextStyle::fromJson({{"textColor", "#f00"}, {"fillColor", 1}, {"borderColor", "none"}}).toJson();
    EXPECT_EQ(style["textColor"].toString(), "#ffff0000");
    EXPECT_EQ(style["fillColor"].toString(), "#b4000000");
    EXPECT_EQ(style["borderColor"].toString(), "#ff000000");

    // Type names are matched by case; an unknown one gives a text object instead of failing.
    EXPECT_EQ(DesignerObject::createFromJson({{"type", "Rect"}})->kind, ObjectKind::Text);
    EXPECT_TRUE(readEffects({5}) == std::vector{EffectSpec()});
}

TEST(TemplateFormat, OptionalKeysAreWrittenOnlyWhenTheyHoldSomething)
{
    // The transition in kStoredTemplate has 18 keys. A new Transition writes 16 and one read from
    // nearly empty JSON 14, so reading absent keys does not give the same state as the
    // constructor.
    EXPECT_EQ(Transition().toJson().size(), 16);
    EXPECT_EQ(Transition::fromJson({{"imageSeqFrameCount", -5}}).toJson().size(), 14);
    // A new field writes null, while a field read without the key leaves it out. isNull() is false
    // for a missing key, so this also proves that the key is there.
    EXPECT_TRUE(TemplateField().toJson()["default"].isNull());
    EXPECT_FALSE(TemplateField::fromJson({}).toJson().contains("default"));
    EXPECT_EQ(DesignerLayer().toJson().keys(), (QStringList{"id", "locked", "name", "visible"}));
}

TEST(TemplateFormat, ReadingReplacesTheWholeDocument)
{
    DesignerTemplate document;
    ASSERT_TRUE(document.fromJson(parse(kStoredTemplate)));
    // A missing formatVersion is accepted, unlike version 2 in FailuresAreExplained.
    ASSERT_TRUE(document.fromJson({}));
    EXPECT_EQ(document.meta.id, "");
    EXPECT_FALSE(document.meta.created.isValid());
    EXPECT_EQ(document.root->name, "Root");
    EXPECT_TRUE(document.assets.isEmpty() && document.storyboards.empty() && document.schema.empty());
    EXPECT_EQ(document.nextId, 0);
}

TEST(TemplateFormat, NewObjectsNeverReuseAnIdOfTheFile)
{
    // nextId acts as the last id given out. Reading raises it to the highest id among layers,
    // objects and transition targets, and the new layer gets one more: nextId 2 with layer 30
    // gives 31, nextId 50 gives 51. In the last row one int is left, too few for a layer and its
    // object, so the result is null.
    const std::pair<const char*, int> cases[] = {
        {R"({"root": {"children": [{"id": 3, "children": [{"id": 1, "object": {"id": 8}}]}]}})", 9},
        {R"({"nextId": 2, "root": {"children": [{"id": 30}]}})", 31},
        {R"({"storyboards": [{"transitions": [{"targetObjectId": 12}]}]})", 13},
        {R"({"nextId": 50, "root": {"children": [{"id": 30}]}})", 51},
        {R"({"nextId": 2147483646})", 0},
    };
    for (const auto& [stored, nextLayerId] : cases) {
        DesignerTemplate document;
        ASSERT_TRUE(document.fromJson(parse(stored)));
        const DesignerLayer* layer = document.addObjectAsNewLayer(std::make_unique<RectObject>());
        EXPECT_EQ(layer ? layer->id : 0, nextLayerId) << stored;
    }
}

TEST(TemplateFile, FailuresAreExplained)
{
    DesignerTemplate document;
    QString error;
    // The %2 in the name checks that the path reaches the message as it stands and is not taken
    // for a QString::arg() placeholder.
    for (const char* contents : {"not json", "[]", R"({"formatVersion": 2})"}) {
        ASSERT_TRUE(writeFileAtomically("bad %2", contents));
        EXPECT_FALSE(loadTemplateFile(document, "bad %2", &error));
        EXPECT_EQ(error, "Invalid or unsupported template format in bad %2");
    }
    EXPECT_FALSE(loadTemplateFile(document, "missing %2", &error));
    EXPECT_THAT(error.toStdString(), testing::StartsWith("Cannot open missing %2: "));
    // The loop above left "bad %2" as a plain file, so it cannot serve as a folder.
    EXPECT_FALSE(saveTemplateFile(document, "bad %2/a.svtmpl", &error));
    EXPECT_THAT(error.toStdString(), testing::StartsWith("Cannot open bad %2/a.svtmpl for writing: "));
}

TEST(TemplateFile, AFullDiskKeepsTheOldFile)
{
    ASSERT_TRUE(writeFileAtomically("a.svtmpl", "old"));
    rlimit usual{};
    getrlimit(RLIMIT_FSIZE, &usual);
    // A limit of 100 bytes per file plays the full disk. The hard limit is kept, or an ordinary
    // process could not raise the soft one again.
    const rlimit tight{100, usual.rlim_max};
    // SIGXFSZ ends the process by default; once it is ignored, the write fails with an error
    // instead.
    std::signal(SIGXFSZ, SIG_IGN);

    QString error;
    setrlimit(RLIMIT_FSIZE, &tight);
    const bool saved = saveTemplateFile(DesignerTemplate(), "a.svtmpl", &error);
    setrlimit(RLIMIT_FSIZE, &usual);

    EXPECT_FALSE(saved);
    EXPECT_THAT(error.toStdString(), testing::StartsWith("Short write to a.svtmpl: "));
    EXPECT_EQ(readFile("a.svtmpl"), "old");
}

TEST(AutoSize, FitsTheBoxToTheTextAsTheCanvasPaintsIt)
{
    TextObject text;
    text.text = "Hello";
    text.style.uppercase = true;
    EXPECT_FALSE(text.applyAutoSize());

    // Font metrics depend on the resolution of the paint device, so they are taken from a canvas;
    // its size does not matter.
    const QImage canvas = makeCanvas({1, 1});
    const QFontMetricsF metrics(QFont(installedFontFamily("Segoe UI"), 48), &canvas);
    text.style.autoWidth = true;
    EXPECT_TRUE(text.applyAutoSize());
    EXPECT_TRUE(text.transform.rect() == QRectF(40, 800, metrics.horizontalAdvance("HELLO") + 16, 100));
    EXPECT_FALSE(text.applyAutoSize());

    // The box is still as wide as one HELLO, so the three words wrap onto three lines.
    text.text = "Hello Hello Hello";
    text.style.autoWidth = false;
    text.style.autoHeight = true;
    EXPECT_TRUE(text.applyAutoSize());
    EXPECT_GT(text.transform.h, 2.9 * metrics.height());

    TickerObject ticker;
    ticker.style = text.style;
    ticker.style.autoWidth = true;
    EXPECT_TRUE(ticker.applyAutoSize());
    // Even with autoWidth a ticker keeps its width of 1920; its height becomes one line plus 8.
    EXPECT_TRUE(ticker.transform.rect() == QRectF(0, 960, 1920, metrics.height() + 8));

    RectObject rect;
    rect.style = ticker.style;
    EXPECT_FALSE(rect.applyAutoSize());
}

TEST(AnimationNames, DescribeKnownAndUnknownNumbers)
{
    // A continuous rate takes the place of duration and easing. Unknown numbers do not fail: kind
    // -1 reads Unknown, easing 10 a question mark, and direction 9 prints nothing.
    const std::pair<const char*, const char*> summaries[] = {
        {R"({"kind": 3})", "Fade 500ms EaseInOut"},
        {R"({"kind": 4, "direction": 3, "delay": 200, "reverse": true})", "Fly E +200ms 500ms EaseInOut rev"},
        {R"({"kind": 15, "direction": 8, "continuousRate": 0.5})", "StrokeOffset NW ∞ ×0.5"},
        {R"({"kind": -1, "direction": 9, "easing": 10})", "Unknown 500ms ?"},
    };
    for (const auto& [stored, summary] : summaries)
        EXPECT_EQ(transitionSummary(Transition::fromJson(parse(stored))), summary);
    EXPECT_EQ(storyboardName(StoryboardKind(12)), "Page 3");
    EXPECT_EQ(storyboardName(StoryboardKind(20)), "Storyboard #20");
}

} // namespace
} // namespace sorvane::designer
