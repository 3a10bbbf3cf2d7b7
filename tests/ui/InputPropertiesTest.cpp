/*
 * Drives the input properties dialog through its widgets and checks what reaches the model behind
 * it: the input, its audio channel, its chroma key and the scene layers. A test registers inputs
 * through the fixture, places them in scenes where that matters, opens the dialog for one id and
 * then finds controls by text, by neighbouring label or by type. Effects are mostly read from the
 * model objects, so a control that moves without sending its value is noticed. Colour prompts are
 * answered from a queue filled beforehand, and an empty queue acts as a cancelled prompt.
 */
#include "PropertiesFixture.h"
#include "support/Log.h"
#include "support/ScriptedPrompts.h"
#include "support/Widgets.h"
#include "ui/properties/AudioPage.h"
#include "ui/properties/ChromaKeyPage.h"
#include "ui/properties/GeneralPage.h"
#include "ui/properties/LayersPage.h"
#include "ui/properties/SourcePropertiesPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QTextDocument>

#include <gmock/gmock.h>

namespace sorvane::test {
namespace {

using testing::ElementsAre;

// Row numbers of the page list, in the order of the names that the first test expects. page()
// takes one of them, so a page inserted in the middle shifts the later values: Audio is 6, and one
// more page before it would make it 7.
enum Row { General, Properties, Color, Chroma, Effects, Position, Audio, Layers, Triggers, Tally, Advanced };

// Reads the label column of the page's first form from top to bottom. The page must hold a form
// whose rows all have a QLabel in that column, because neither an absent form nor a row that spans
// both columns is handled.
QStringList formLabels(const QWidget& page)
{
    QStringList labels;
    const auto* layout = page.findChildren<QFormLayout*>().front();
    for (int row = 0; row < layout->rowCount(); ++row)
        labels.append(qobject_cast<QLabel*>(layout->itemAt(row, QFormLayout::LabelRole)->widget())->text());
    return labels;
}

// Adds nothing to the fixture. GoogleTest names a suite after its fixture class, and this gives
// the tests below a name of their own.
struct Dialog : PropertiesFixture {};

TEST_F(Dialog, ListsElevenPagesAndNamesItsInput)
{
    const auto input = addInput("Caméra <b>1</b>");
    InputPropertiesDialog& shown = open(input->id());
    QStringList labels;
    for (int row = 0; row < shown.pageList()->count(); ++row)
        labels.append(shown.pageList()->item(row)->text());
    EXPECT_THAT(labels, ElementsAre("Général", "Propriétés", "Réglage couleur", "Clé couleur", "Effets", "Position",
                                    "Audio", "Couches", "Déclencheurs", "Tally & Lumières", "Avancé"));
    EXPECT_EQ(shown.pageList()->currentRow(), General);
    EXPECT_EQ(shown.windowTitle(), QString("Input: %1 Caméra <b>1</b>").arg(input->id()));
    EXPECT_TRUE(findByText<QLabel>(shown, "Caméra <b>1</b>")) << "names are shown as plain text";
    EXPECT_TRUE(findByText<QLabel>(shown, QString("ID %1").arg(input->id())));
    EXPECT_EQ(shown.minimumSize(), QSize(900, 600));
    EXPECT_EQ(shown.size(), QSize(1100, 820));
    // Ties the row constant to the real page type, which the comparison of names above can't do.
    EXPECT_TRUE(dynamic_cast<AudioPage*>(&page(Audio)));

    // An id without an input still gets a dialog. Its title ends in the space that precedes the
    // empty name, and its property page has no child widgets. From here on page() looks at this
    // dialog.
    InputPropertiesDialog& missing = open(99);
    EXPECT_EQ(missing.windowTitle(), "Input: 99 ");
    EXPECT_TRUE(findByText<QLabel>(missing, "Inconnu"));
    EXPECT_TRUE(findByText<QLabel>(page(General), "Indisponible"));
    EXPECT_TRUE(page(Properties).findChildren<QWidget*>().empty());
}

TEST_F(Dialog, GeneralPageShowsTheStateAtOpening)
{
    const auto input = addInput("Cam", {1280, 720});
    const struct {
        SourceState state;
        const char* text;
    } cases[] = {{SourceState::Idle, "En attente"},
                 {SourceState::Active, "Active"},
                 {SourceState::Starting, "Démarrage"},
                 {SourceState::Error, "Erreur"}};
    // The state is set before each opening, so the test says nothing about a page that is open
    // while the state changes.
    for (const auto& [state, text] : cases) {
        input->currentState = state;
        open(input->id());
        auto& general = page<GeneralPage>(General);
        EXPECT_TRUE(findByText<QLabel>(general, text)) << text;
        EXPECT_TRUE(general.nameEdit()->isReadOnly());
        // The text holds the multiplication sign, not the letter x, and the rate below has two
        // decimals even for a whole number.
        EXPECT_TRUE(findByText<QLabel>(general, "1280 × 720"));
        EXPECT_TRUE(findByText<QLabel>(general, "30.00 ips"));
    }
}

TEST_F(Dialog, SchemaEditorStartsFromTheCurrentValueAndSendsEachEdit)
{
    const auto input = addInput("Web");
    // Each entry covers one case: c has a default above its maximum, a has a value beside its
    // default, b has a default alone, d is read-only, e has a type without an editor, and f isn't
    // an object.
    input->schema = QJsonObject{
        {"c", QJsonObject{{"type", "int"}, {"min", 1}, {"max", 40}, {"default", 100}}},
        {"a", QJsonObject{{"type", "string"}, {"default", ""}, {"value", "https://example.org"}}},
        {"b", QJsonObject{{"type", "color"}, {"default", "#00ff00"}}},
        {"d", QJsonObject{{"type", "bool"}, {"readOnly", true}}},
        {"e", QJsonObject{{"type", "enum"}, {"values", QJsonArray{"x"}}}},
        {"f", QJsonValue("not an object")},
    };
    open(input->id());
    QWidget& editor = page(Properties);
    // QJsonObject keeps its keys sorted, so the rows come out alphabetically although the schema
    // above starts with c.
    EXPECT_THAT(formLabels(editor), ElementsAre("a", "b", "c", "d", "e", "f"));
    // A type without an editor is shown by its name in parentheses. The entry f has no type to
    // name, which leaves them empty.
    EXPECT_TRUE(findByText<QLabel>(editor, "(enum)"));
    EXPECT_TRUE(findByText<QLabel>(editor, "()"));

    auto* address = editor.findChild<QLineEdit*>();
    EXPECT_EQ(address->text(), "https://example.org");
    // setText() alone doesn't finish an edit. The Return key below makes the field emit
    // editingFinished, and the value is sent then.
    address->setText("https://example.org/live");
    EXPECT_TRUE(input->properties.isEmpty()) << "nothing until the edit finishes";
    QTest::keyClick(address, Qt::Key_Return);
    EXPECT_EQ(input->properties.value("a"), "https://example.org/live");

    auto* count = editor.findChild<QSpinBox*>();
    // The default of 100 is cut to the maximum of 40.
    EXPECT_EQ(count->value(), 40);
    count->setValue(12);
    EXPECT_EQ(input->properties.value("c"), 12);

    editor.findChild<QCheckBox*>()->click();
    EXPECT_FALSE(input->properties.contains("d")) << "read-only";

    // One colour is queued for two clicks. The first click takes it, and the second finds the
    // queue empty and must leave the property alone.
    prompts().colors = {QColor(0, 0, 255)};
    // The colour button has no text, so it is found by the empty string and its colour is read
    // from the style sheet.
    auto* color = findByText<QPushButton>(editor, "");
    EXPECT_THAT(color->styleSheet().toStdString(), testing::HasSubstr("#00ff00"));
    color->click();
    EXPECT_EQ(input->properties.value("b"), "#0000ff");
    EXPECT_THAT(color->styleSheet().toStdString(), testing::HasSubstr("#0000ff"));
    color->click();
    EXPECT_EQ(input->properties.value("b"), "#0000ff") << "a cancelled choice changes nothing";

    // The shared pointer keeps the input alive after it has left the registry, so its properties
    // can still be read to show that 13 didn't arrive.
    registry.removeSource(input->id());
    count->setValue(13);
    EXPECT_EQ(input->properties.value("c"), 12) << "an input that left receives nothing";
}

TEST_F(Dialog, AudioPageOpensOnTheChannelAndSendsOnlyChanges)
{
    const auto input = addInput("Mic");
    audio.addSource(input->id());
    // The channel gets its values before the page opens, so that any value sent during opening
    // would show up as a change. Slider position 25 stands for 20·log10(0.25), about -12.04 dB,
    // which the page shows as -12.
    audio.setVolumeDb(input->id(), AudioPage::volumeDb(25));
    audio.setPan(input->id(), -0.3f);
    audio.setMute(input->id(), true);
    audio.setDelay(input->id(), 480);
    const auto* channel = audio.preMixer().findChannel(input->id());
    ASSERT_TRUE(channel);

    open(input->id());
    QWidget& shown = page(Audio);
    // The sliders are told apart by their order in the page, volume before pan. Another slider
    // placed ahead of them would shift both indices.
    const auto sliders = shown.findChildren<QSlider*>();
    QSlider* volume = sliders[0];
    QSlider* pan = sliders[1];
    EXPECT_EQ(volume->value(), 25);
    EXPECT_TRUE(findByText<QLabel>(shown, "-12 dB"));
    EXPECT_EQ(pan->value(), -30);
    EXPECT_TRUE(findByText<QLabel>(shown, "L30"));
    EXPECT_TRUE(findByText<QCheckBox>(shown, "Mute")->isChecked());
    EXPECT_EQ(shown.findChild<QSpinBox*>()->value(), 480);
    EXPECT_TRUE(channel->mute) << "opening sends nothing";

    // The level follows 20·log10(position / 100): 1 gives -40 and 10 gives -20. Position 0 has no
    // logarithm and stands for the floor of -96. It comes last because the readout is checked
    // right after the loop.
    for (const auto& [position, db] : {std::pair{1, -40.0f}, {10, -20.0f}, {100, 0.0f}, {0, -96.0f}}) {
        volume->setValue(position);
        EXPECT_FLOAT_EQ(channel->volumeDb, db) << position;
    }
    EXPECT_TRUE(findByText<QLabel>(shown, "-96 dB"));
    // At 5 and -5 the readout still says C, yet the channel gets the exact 0.05 and -0.05. The
    // centre zone belongs to the text and not to the value that is sent.
    for (const auto& [position, text] : {std::pair{5, "C"}, {-5, "C"}, {6, "R6"}, {-100, "L100"}}) {
        pan->setValue(position);
        EXPECT_TRUE(findByText<QLabel>(shown, text)) << text;
        EXPECT_FLOAT_EQ(channel->pan, float(position) / 100.0f);
    }
    findByText<QCheckBox>(shown, "Mute")->click();
    EXPECT_FALSE(channel->mute);
    // A request for 60000 ends as 48000 frames in the channel, whichever side applies the limit.
    shown.findChild<QSpinBox*>()->setValue(60000);
    EXPECT_EQ(channel->delayFrames(), 48000);

    dialog.reset();
    // The null third argument takes the place of the audio engine, and the page has to say so
    // where its controls would be.
    dialog.emplace(input->id(), &registry, nullptr, &keys, InputContext::ScenesProvider{}, nullptr);
    EXPECT_TRUE(findByText<QLabel>(page(Audio), "Audio engine not available"));
}

TEST_F(Dialog, ChromaPagePutsTheKeyOnEveryLayerOnceAtTheFirstEdit)
{
    const auto input = addInput("Presenter");
    const auto other = addInput("Set");
    // The input sits on three layers: two in this scene, with another input between them, and one
    // in the next scene. That makes the 3 in the expected texts.
    addScene({input->id(), other->id(), input->id()});
    addScene({input->id()});
    const int effectId = ChromaKeyManager::effectIdFor(input->id());
    const QString attached = QString("[ChromaKeyDialog] source=%1 attachedLayers=3").arg(input->id());
    // Counts how often the effect id occurs, not how many layers have it, so a layer that got the
    // key twice would push the total above 3.
    const auto keyedLayers = [&] {
        int count = 0;
        for (const auto& scene : scenes) {
            for (const auto& layer : scene->layers())
                count += int(std::ranges::count(layer->effects, effectId));
        }
        return count;
    };

    open(input->id());
    // Opening the page creates the key and enables it, but no layer refers to it yet. The first
    // edit below puts its id on the layers.
    ChromaKeyEffect* key = keys.find(input->id());
    ASSERT_TRUE(key);
    EXPECT_TRUE(key->enabled) << "so that the preview keys";
    EXPECT_EQ(keyedLayers(), 0) << "opening changes no picture";
    EXPECT_EQ(logCount(attached), 0);
    EXPECT_TRUE(findByText<QLabel>(page(Chroma), "Le chroma key s'appliquera à 3 couche(s) dès le premier réglage."));

    sliderBeside(page(Chroma), "Chroma Key")->setValue(42);
    EXPECT_EQ(keyedLayers(), 3);
    EXPECT_EQ(logCount(attached), 1);
    EXPECT_TRUE(findByText<QLabel>(page(Chroma), "✓ Chroma key actif sur 3 couche(s)."));
    sliderBeside(page(Chroma), "Light Wrap")->setValue(30);
    EXPECT_EQ(logCount(attached), 1) << "once per opening";

    open(input->id());
    EXPECT_EQ(keys.find(input->id()), key);
    EXPECT_EQ(sliderBeside(page(Chroma), "Chroma Key")->value(), 42) << "opens on the key's values";
    EXPECT_TRUE(findByText<QLabel>(page(Chroma), "✓ Chroma key actif sur 3 couche(s).")) << "the key stays on air";
    // This is the first edit of the second opening, the moment at which the key goes onto the
    // layers. Those that already hold its id must be left as they are.
    click(page(Chroma), "2");
    EXPECT_EQ(keyedLayers(), 3) << "no layer gets the key twice";
    EXPECT_THAT(scenes[1]->layerAt(0)->effects, ElementsAre(effectId));

    // The first scene does hold this input, but with false as second argument the page is expected
    // to find it in none. The key is created all the same.
    open(other->id(), false);
    EXPECT_TRUE(findByText<QLabel>(page(Chroma), "⚠ Cette source n'est présente dans aucune scène. Le chroma key "
                                                 "fonctionne mais n'aura aucun effet visible tant qu'elle n'aura pas "
                                                 "été placée sur Preview ou Program."));
    EXPECT_TRUE(keys.find(other->id()));

    dialog.reset();
    dialog.emplace(input->id(), &registry, &audio, nullptr, InputContext::ScenesProvider{}, nullptr);
    EXPECT_TRUE(findByText<QLabel>(page(Chroma), "Chroma Key indisponible (gestionnaire non initialisé)."));
}

TEST_F(Dialog, ChromaControlsWriteTheKeyAndPresetsKeepTheirExactValues)
{
    const auto input = addInput("Presenter");
    open(input->id());
    QWidget& chroma = page(Chroma);
    // The reference is kept for the whole test, so presets, reset and sliders all have to change
    // this one object in place.
    ChromaKeyEffect& key = *keys.find(input->id());

    const struct {
        const char* label;
        int position;
        // A pointer to member lets one loop read a different float of the key for each row.
        float ChromaKeySettings::*field;
        float value;
        const char* shown;
    } sliders[] = {
        {"Teinte (hue shift)", -180, &ChromaKeySettings::hueShift, -180.0f, "-180°"},
        {"Saturation (après key)", 200, &ChromaKeySettings::saturation, 2.0f, "200%"},
        {"Adoucissement des bords", 15, &ChromaKeySettings::edgeFeather, 1.5f, "15 px"},
        {"Erosion / Dilatation", -40, &ChromaKeySettings::maskShrink, -4.0f, "-40"},
        {"Morsure de clé", 20, &ChromaKeySettings::keyBite, 0.2f, "20%"},
    };
    for (const auto& [label, position, field, value, shown] : sliders) {
        sliderBeside(chroma, label)->setValue(position);
        EXPECT_FLOAT_EQ(key.*field, value) << label;
        EXPECT_TRUE(findByText<QLabel>(chroma, shown)) << label;
    }
    findByText<QCheckBox>(chroma, "Inverser")->click();
    EXPECT_TRUE(key.inverse);
    sliderBeside(chroma, "Rouge")->setValue(255);
    EXPECT_FLOAT_EQ(key.keyColorR, 1.0f);

    // Preset 3 comes first so that preset 1 has something to replace. Its values are compared
    // exactly: if moving the sliders to their new places wrote back to the key, floats would be
    // replaced by whole slider steps.
    click(chroma, "3");
    click(chroma, "1");
    ChromaKeySettings green;
    green.presetGreen();
    EXPECT_EQ(static_cast<ChromaKeySettings&>(key), green) << "refreshing the controls writes nothing back";
    EXPECT_EQ(sliderBeside(chroma, "Vert")->value(), 216);
    EXPECT_EQ(sliderBeside(chroma, "Light Wrap")->value(), 20) << "the advanced sliders follow too";
    EXPECT_EQ(sliderBeside(chroma, "Teinte (hue shift)")->value(), 0);

    // Reset goes back to default settings and leaves the key switched off, although opening the
    // page had switched it on.
    click(chroma, "Réinitialiser");
    EXPECT_EQ(static_cast<ChromaKeySettings&>(key), ChromaKeySettings{});
    EXPECT_FALSE(findByText<QCheckBox>(chroma, "Activer la clé couleur")->isChecked());

    prompts().colors = {QColor(0, 0, 255)};
    click(chroma, "🎨");
    // The channels 0 and 255 become exactly 0 and 1, so comparing floats for equality works here.
    // The second prompt below finds the queue empty.
    EXPECT_EQ(std::tuple(key.keyColorR, key.keyColorG, key.keyColorB), std::tuple(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(sliderBeside(chroma, "Bleu")->value(), 255);
    click(chroma, "🖍");
    EXPECT_FLOAT_EQ(key.keyColorB, 1.0f) << "cancelled";
}

TEST_F(Dialog, ChromaPageEscapesNamesAndForgetsAKeyThatWasRemoved)
{
    // The name holds markup and a place marker. Escaping must neutralise the first, and a text
    // built with chained arg() calls would fill in the %2 as if it were its own.
    const auto input = addInput("<i>guest</i> %2");
    addInput("Other");
    open(input->id());
    QWidget& chroma = page(Chroma);
    const auto labels = chroma.findChildren<QLabel*>();
    const auto source = std::ranges::find_if(labels, [](QLabel* l) { return l->text().startsWith("Source"); });
    ASSERT_NE(source, labels.end());
    EXPECT_THAT((*source)->text().toStdString(), testing::HasSubstr("&lt;i&gt;guest&lt;/i&gt; %2"));

    // The key goes away while the page is open. A slider and a preset are both tried, since each
    // must cope with the absence and neither may bring the key back.
    keys.remove(input->id());
    sliderBeside(chroma, "Light Wrap")->setValue(50);
    click(chroma, "1");
    EXPECT_EQ(keys.find(input->id()), nullptr) << "nothing is recreated behind the page";
}

TEST_F(Dialog, LayersPageComposesTheFirstSceneThatShowsTheInput)
{
    const auto a = addInput("A");
    const auto b = addInput("B");
    const auto c = addInput("C");
    const auto d = addInput("D");
    auto hidden = addInput("Blank");
    hidden->setListed(false);
    // The first scene lacks A, so the page has to pass over it and settle on the second. It also
    // makes D a listed input that the second scene lacks, while the unlisted one isn't offered.
    addScene({d->id()});
    const auto scene = addScene({a->id(), b->id(), c->id()});
    // Gives the layers from back to front, the reverse of the rows on the page.
    const auto order = [&] {
        std::vector<SourceId> ids;
        for (const auto& layer : scene->layers())
            ids.push_back(layer->sourceId);
        return ids;
    };

    open(a->id());
    auto& layers = page<LayersPage>(Layers);
    auto* box = layers.findChild<QGroupBox*>();
    EXPECT_EQ(box->title(), "Couches actives dans la scène « Scene 2 » — 3 couche(s)");
    auto* add = layers.findChild<QComboBox*>();
    ASSERT_EQ(add->count(), 1) << "listed inputs that the scene lacks";
    EXPECT_EQ(add->itemText(0), "D");

    // Collects the buttons in row order and skips hidden ones, which would otherwise count as
    // rows. It is called again for each click, so that no button from an earlier state of the list
    // is used.
    const auto rowButtons = [&](const QString& text) {
        std::vector<QPushButton*> found;
        for (QPushButton* each : layers.findChildren<QPushButton*>()) {
            if (each->text() == text && !each->isHidden())
                found.push_back(each);
        }
        return found;
    };
    ASSERT_EQ(rowButtons("▲").size(), 3u);
    EXPECT_FALSE(rowButtons("▲").front()->isEnabled()) << "the front row";
    // The rows read C, B, A from the front. Moving C down turns the scene's A, B, C into A, C, B.
    // The rows then read B, C, A, and moving the last one up gives C, A, B.
    rowButtons("▼").front()->click();
    EXPECT_EQ(order(), (std::vector{a->id(), c->id(), b->id()}));
    rowButtons("▲").back()->click();
    EXPECT_EQ(order(), (std::vector{c->id(), a->id(), b->id()}));
    click(layers, "➕  En arrière-plan");
    EXPECT_EQ(order(), (std::vector{d->id(), c->id(), a->id(), b->id()}));
    EXPECT_FALSE(add->isEnabled());
    EXPECT_EQ(add->itemText(0), "(toutes les entrées sont déjà dans la scène)");
    // The box now holds a notice in place of an input, and a click must not take that entry for
    // something to add.
    click(layers, "➕  Au premier plan");
    EXPECT_EQ(scene->layerCount(), 4) << "nothing left to add";
}

TEST_F(Dialog, LayersPageShowsANameWithMarkupAsText)
{
    const auto input = addInput("<i>guest</i> %2");
    addScene({input->id()});
    open(input->id());
    std::vector<std::string> shown;
    for (const QLabel* label : page<LayersPage>(Layers).findChildren<QLabel*>()) {
        // Renders the label's text as HTML and compares what a reader would see. Comparing text()
        // directly would depend on how the name was escaped.
        QTextDocument text;
        text.setHtml(label->text());
        shown.push_back(text.toPlainText().toStdString());
    }
    EXPECT_THAT(shown, testing::Contains("<i>guest</i> %2 (premier plan)"));
}

TEST_F(Dialog, PagesWithoutAnInputSceneExplainWhy)
{
    const auto input = addInput("Lonely");
    // No scene was added in this test, so the position and layer pages both have to explain what
    // is missing.
    open(input->id());
    EXPECT_TRUE(findByText<QLabel>(page(Position), "Cette source n'est pas placée dans une scène. Sa position ne peut "
                                                   "pas être éditée tant qu'elle n'aura pas été ajoutée à Preview ou "
                                                   "Program."));
    EXPECT_TRUE(findByText<QLabel>(
        page(Layers), "Cette source n'est pas placée dans une scène — ajoutez-la d'abord à Preview ou Program."));
}

TEST_F(Dialog, ColourPageSlidersShowTheirValueAndReset)
{
    const auto input = addInput("Cam");
    open(input->id());
    QWidget& color = page(Color);
    QSlider* gamma = sliderBeside(color, "Gamma");
    ASSERT_TRUE(gamma);
    gamma->setValue(250);
    EXPECT_TRUE(findByText<QLabel>(color, "250%"));
    const auto resets = color.findChildren<QPushButton*>();
    // The resets are taken by position, and the fifth belongs to Gamma. It brings the slider from
    // 250 back to 100.
    resets[4]->click();
    EXPECT_EQ(gamma->value(), 100);
    EXPECT_TRUE(findByText<QLabel>(color, "6500 K"));
    EXPECT_EQ(resets.size(), 5u) << "the white balance has no reset";
}

} // namespace
} // namespace sorvane::test
