/*
 * Writes config.xml files into temporary folders, loads them, and checks the layers, presets and
 * log lines that result. The loading tests go from lenient input, where a bad value falls back to
 * a default, to input that makes the load return false. The last test runs the full circle of
 * load, edit, save and reload, then makes saving fail. Log checks look for part of a message, so
 * the log is cleared before the steps whose messages matter.
 */
#include "core/Files.h"
#include "support/FullDisk.h"
#include "support/Log.h"
#include "virtualsets/VirtualSetConfig.h"

#include <QDir>
#include <QTemporaryDir>

#include <gmock/gmock.h>

namespace sorvane {
namespace {

using test::logged;

/// A set folder holding the given config.xml and one small picture, "back.png".
struct SetFolder {
    explicit SetFolder(const QByteArray& config)
    {
        // EXPECT, because ASSERT returns from the function and cannot be used in a constructor.
        EXPECT_TRUE(writeFileAtomically(path() + "/config.xml", config));
        QImage picture(4, 2, QImage::Format_ARGB32);
        picture.fill(Qt::blue);
        picture.save(path() + "/back.png");
    }

    QString path() const { return folder.path(); }

    // Deletes the folder when it is destroyed, so a SetFolder has to outlive the loads and saves
    // made in it.
    QTemporaryDir folder;
};

TEST(VirtualSetConfig, ReadsEverySpellingOfALayerAndAPreset)
{
    // The root here is studio and the inputs sit inside a group; the saved form, with virtualSet
    // as its root, is read as well.
    const SetFolder set(R"(<?xml version="1.0"?>
<studio><group>
  <input name="Back" x=" 0.25 " y="-0.5" zoom="0.5" zoomX="3" rotateZ="0.1" cropping="0.1,,0.2,0.9,1">back.png</input>
  <input name="Window" zoomX="0.4" dynamic="TRUE" cropX1="0.2" cropY2="0.8" image="back.png">   </input>
  <input name="One" dynamic="1" uvmap="missing.png" x="abc"/>
  <input name="Yes" dynamic="yes" cropping="1,2,3"/>
</group>
<zoom name="Wide" zoom="0"/>
<zoom zoom="2" zoomY="1" x="0.5"/>
<zoom rotateY="0.3"/>
</studio>)");
    test::clearLog();
    VirtualSetConfig config;
    ASSERT_TRUE(config.load(set.path()));

    ASSERT_EQ(config.layers.size(), 4u);
    const VirtualSetLayer& back = config.layers[0];
    EXPECT_EQ(back.name, "Back");
    EXPECT_FLOAT_EQ(back.x, 0.25f);
    EXPECT_FLOAT_EQ(back.y, -0.5f);
    EXPECT_FLOAT_EQ(back.zoomX, 0.5f); // "zoom" wins over "zoomX"
    EXPECT_FLOAT_EQ(back.zoomY, 0.5f);
    EXPECT_FLOAT_EQ(back.rotateZ, 0.1f);
    EXPECT_FLOAT_EQ(back.cropX1, 0.1f); // four numbers once the empty part is dropped
    EXPECT_FLOAT_EQ(back.cropY2, 1.0f);
    EXPECT_EQ(back.imagePath, "back.png");
    EXPECT_EQ(back.image.size(), QSize(4, 2));
    EXPECT_FALSE(back.dynamic);

    const VirtualSetLayer& window = config.layers[1];
    EXPECT_TRUE(window.dynamic);
    EXPECT_FLOAT_EQ(window.zoomX, 0.4f);
    EXPECT_FLOAT_EQ(window.zoomY, 1.0f);
    // Single crop attributes can be given without the others: cropX2 is absent and keeps its
    // default of 1.
    EXPECT_FLOAT_EQ(window.cropX1, 0.2f);
    EXPECT_FLOAT_EQ(window.cropX2, 1.0f);
    EXPECT_FLOAT_EQ(window.cropY2, 0.8f);
    EXPECT_EQ(window.imagePath, "back.png"); // white space only: the attribute
    EXPECT_TRUE(window.visible);
    EXPECT_EQ(window.boundSourceId, kNoSource);

    EXPECT_TRUE(config.layers[2].dynamic);
    // "abc" is no number and reads as 0, without failing the load.
    EXPECT_FLOAT_EQ(config.layers[2].x, 0);
    EXPECT_TRUE(config.layers[2].uvMap.isNull());
    EXPECT_TRUE(logged("UV map '" + set.path() + "/missing.png' missing for layer 'One'"));
    // "TRUE" and "1" switch it on above; "yes" does not.
    EXPECT_FALSE(config.layers[3].dynamic);
    // Three numbers are refused as a whole: the third would have made cropX2 3, but it stays 1.
    EXPECT_FLOAT_EQ(config.layers[3].cropX2, 1.0f);
    EXPECT_TRUE(logged("malformed cropping='1,2,3' on input 'Yes'"));

    const auto& presets = config.zoomPresets;
    EXPECT_EQ(presets[0].name, "Wide");
    // A zoom of 0 is replaced by 1.
    EXPECT_EQ(presets[0].camera, (VirtualSetCamera{0, 0, 1, 1, 1, 0, 0, 0}));
    EXPECT_EQ(presets[1].name, "Medium Shot");
    // In a preset, zoomY overrules zoom for its own axis: zoom 2 with zoomY 1 gives 2 and 1, and
    // the value before them is their mean, 1.5.
    EXPECT_EQ(presets[1].camera, (VirtualSetCamera{0.5f, 0, 1.5f, 2, 1, 0, 0, 0}));
    EXPECT_EQ(presets[2].name, "Full");
    EXPECT_FLOAT_EQ(presets[2].camera.rotateY, 0.3f);
    // The file holds three presets; the slots after them still exist under default names, numbered
    // from 1.
    EXPECT_EQ(presets[7].name, "Preset 8");
    EXPECT_EQ(config.name, QDir(set.path()).dirName());
}

TEST(VirtualSetConfig, KeepsTenLayersAndTellsOfTheRest)
{
    QByteArray xml = "<virtualSet>";
    for (int i = 1; i <= 12; ++i)
        xml += QString("<input name=\"L%1\"/>").arg(i).toUtf8();
    const SetFolder set(xml + "</virtualSet>");
    test::clearLog();
    VirtualSetConfig config;
    EXPECT_TRUE(config.load(set.path()));
    EXPECT_EQ(config.layers.size(), 10u);
    EXPECT_TRUE(logged("skipping input 'L11'"));
    EXPECT_TRUE(logged("skipping input 'L12'"));
}

TEST(VirtualSetConfig, RefusesWhatItCannotRead)
{
    struct Case {
        const char* xml;
        const char* message;
        size_t layersKept;
    };
    // A failed load can leave layers behind, so the return value decides, not the layer count: an
    // input whose text breaks off, or holds a child element, is still kept. The last case parses
    // to its end and logs "loaded", but returns false as it has no input.
    const Case cases[] = {
        {"", "XML parse error", 0},
        {"<virtualSet><input name=\"A\">a.png", "XML parse error", 1},
        {"<virtualSet><input name=\"A\">a<b/></input></virtualSet>", "XML parse error", 1},
        {"<virtualSet><zoom name=\"Only\"/></virtualSet>", "loaded '", 0},
    };
    for (const Case& failing : cases) {
        SCOPED_TRACE(failing.xml);
        const SetFolder set(failing.xml);
        test::clearLog();
        VirtualSetConfig config;
        EXPECT_FALSE(config.load(set.path()));
        EXPECT_TRUE(logged(failing.message));
        EXPECT_EQ(config.layers.size(), failing.layersKept);
    }

    VirtualSetConfig missing;
    EXPECT_FALSE(missing.load("/nonexistent/set"));
    EXPECT_TRUE(logged("cannot open '/nonexistent/set/config.xml'"));
}

TEST(VirtualSetConfig, SaveAndReloadKeepTheValues)
{
    const SetFolder set("<virtualSet><input>back.png</input></virtualSet>");
    VirtualSetConfig config;
    ASSERT_TRUE(config.load(set.path()));
    VirtualSetLayer window;
    window.name = "Fenêtre & <live>";
    window.x = 0.1f;
    window.zoomX = 0.5f;
    // About 1e-7 away from zoomX, close enough for the two to be written as one zoom="0.5".
    window.zoomY = 0.5000001f;
    window.cropX1 = 0.1f;
    window.dynamic = true;
    window.uvMapPath = "uv.png";
    window.rotateY = 0.3f;
    config.layers.push_back(window);
    // 1.5 is the mean of 2 and 1, as a load works it out, so the reloaded preset can equal this
    // one.
    config.zoomPresets[3] = {"Près", {0.25f, -0.5f, 1.5f, 2, 1, 0.1f, 0.2f, 0.3f}};
    config.layers[0].boundSourceId = 7; // never written
    ASSERT_TRUE(config.saveToDirectory());

    const QString text = QString::fromUtf8(*readFile(set.path() + "/config.xml"));
    EXPECT_THAT(text.toStdString(), testing::HasSubstr("<virtualSet>"));
    // Ten significant digits of 0.1f, which is 0.10000000149...; nine are enough to read a float
    // back unchanged.
    EXPECT_THAT(text.toStdString(), testing::HasSubstr(R"(x="0.1000000015")"));
    EXPECT_THAT(text.toStdString(), testing::HasSubstr(R"(zoom="0.5" rotateX)"));
    EXPECT_THAT(text.toStdString(), testing::HasSubstr(R"(cropping="0.1,0,1,1" dynamic="True" uvmap="uv.png")"));
    EXPECT_THAT(text.toStdString(), testing::HasSubstr(R"(zoomX="2" zoomY="1")"));

    VirtualSetConfig reloaded;
    ASSERT_TRUE(reloaded.load(set.path()));
    ASSERT_EQ(reloaded.layers.size(), 2u);
    EXPECT_EQ(reloaded.layers[1].name, window.name);
    EXPECT_FLOAT_EQ(reloaded.layers[1].x, window.x);
    EXPECT_FLOAT_EQ(reloaded.layers[1].rotateY, window.rotateY);
    EXPECT_FLOAT_EQ(reloaded.layers[1].cropX1, window.cropX1);
    EXPECT_TRUE(reloaded.layers[1].dynamic);
    EXPECT_EQ(reloaded.layers[0].boundSourceId, kNoSource);
    EXPECT_EQ(reloaded.zoomPresets[3], config.zoomPresets[3]);
    EXPECT_EQ(reloaded.zoomPresets, config.zoomPresets);

    QTemporaryDir other;
    ASSERT_TRUE(config.saveToDirectory(other.path()));
    EXPECT_TRUE(QFile::exists(other.path() + "/config.xml"));
    // Saving to another folder does not move the config there: a later save without an argument
    // still goes to the first folder.
    EXPECT_EQ(config.directory, set.path());

    test::clearLog();
    EXPECT_FALSE(VirtualSetConfig().saveToDirectory());
    EXPECT_TRUE(logged("no directory given"));
    EXPECT_FALSE(config.saveToDirectory("/nonexistent/folder"));
    EXPECT_TRUE(logged("warning VirtualSetConfig::saveToDirectory: cannot open '/nonexistent/folder/config.xml' for "
                       "writing"));

    const QString path = set.path() + "/config.xml";
    const QByteArray saved = readFile(path).value();
    // Makes the next save differ from the file on disk; otherwise finding the old bytes afterwards
    // would prove nothing.
    config.layers.pop_back();
    {
        // Ends with the block, before the file is read back. The write fails at the commit, so the
        // earlier file has to remain whole.
        const test::FullDisk full;
        EXPECT_FALSE(config.saveToDirectory());
    }
    EXPECT_EQ(readFile(path), saved);
    EXPECT_TRUE(logged("warning VirtualSetConfig::saveToDirectory: commit failed for '" + path + "'"));
}

} // namespace
} // namespace sorvane
