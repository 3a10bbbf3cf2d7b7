/*
 * Builds the catalogue's templates and the title presets and compares them with tables of expected
 * counts, times and texts. Small helpers read a built document: its entrance transitions, the
 * moment the last of them ends, and the text on a named layer. The tables also fix the order of
 * the entries, so adding, removing or moving a template or preset means changing its row here.
 */
#include "designer/catalogue/PremiumCatalogue.h"
#include "designer/catalogue/TitlePresets.h"
#include "designer/model/Objects.h"
#include "support/Matchers.h"

#include <gtest/gtest.h>

#include <set>

namespace sorvane::designer {
namespace {

std::vector<Transition> entranceOf(const DesignerTemplate& document)
{
    // A document without this storyboard counts as one without transitions. The list is a copy, so
    // callers may keep it after the document is gone.
    const Storyboard* storyboard = document.findStoryboard(StoryboardKind::TransitionIn);
    return storyboard ? storyboard->transitions : std::vector<Transition>();
}

int entranceLength(const DesignerTemplate& document)
{
    int length = 0;
    // Transitions can overlap, so the length is the latest end and not the sum of the durations.
    // Without transitions it is 0.
    for (const Transition& transition : entranceOf(document))
        length = std::max(length, transition.delay + transition.duration);
    return length;
}

QString textOnLayer(const DesignerTemplate& document, const QString& layerName)
{
    for (const auto& layer : document.root->children) {
        // The cast to a reference throws when the named layer holds no text, which fails the test
        // instead of comparing something else.
        if (layer->name == layerName)
            return dynamic_cast<const TextualObject&>(*layer->object).text;
    }
    // Differs from an empty string on purpose, since one case below expects a layer whose text is
    // empty.
    return "no such layer";
}

TEST(PremiumCatalogue, EveryTemplateIsCompleteAndSurvivesItsFileForm)
{
    const std::tuple<const char*, size_t, int> expected[] = {
        {"studio-news-lt", 13, 1050},       {"news-ticker-dual", 16, 1100},
        {"breaking-takeover", 18, 1300},    {"weather-forecast", 57, 2710},
        {"election-results-bar", 29, 2700}, {"finance-markets-pro", 53, 2800},
        {"live-rss-ticker", 8, 0},          {"live-weather-bug", 4, 0},
        {"sports-scorebug-pro", 22, 1200},  {"player-stats-takeover", 27, 2520},
        {"match-preview-vs", 32, 2000},     {"live-game-clock", 19, 1200},
        {"cinema-title-card", 12, 2200},    {"speaker-plate", 11, 1150},
        {"quote-testimonial", 15, 2100},    {"countdown-hero", 14, 2400},
        {"lt-tricolore", 18, 1080},         {"lt-blue-tabs", 21, 1180},
        {"bn-red-chevron", 11, 1100},       {"lt-circle-badges", 15, 1220},
        {"lt-numbered-tabs", 24, 1180},     {"lt-chrome", 24, 1200},
        {"bn-yellow-morning", 12, 1450},    {"live-chips-pack", 30, 1170},
        {"lt-black-corners", 15, 1180},     {"bn-hero", 10, 1300},
    };
    // A mismatch ends the test here, because entry walks the catalogue in step with the table and
    // could otherwise run past its end.
    ASSERT_EQ(premiumTemplateCatalogue().size(), std::size(expected));
    const PremiumTemplateEntry* entry = premiumTemplateCatalogue().data();
    for (const auto& [id, objectCount, entranceMs] : expected) {
        SCOPED_TRACE(id);
        ASSERT_EQ(findPremiumTemplate(id), entry);
        EXPECT_THAT(premiumTemplateCategories(), testing::Contains(entry->category));

        const auto document = entry->build();
        EXPECT_EQ(document->meta.name, entry->name);
        EXPECT_TRUE(document->meta.created == document->meta.modified);
        EXPECT_EQ(entranceLength(*document), entranceMs);
        EXPECT_TRUE(document->clone()->toJson() == document->toJson());

        std::set<QString> names;
        for (const DesignerObject* object : document->allObjects()) {
            names.insert(object->name);
            // The comparison with a bool asks for exactly one transition per object where the
            // template has an entrance, and for none where the expected length is 0.
            EXPECT_EQ(std::ranges::count(entranceOf(*document), object->id, &Transition::targetObjectId),
                      entranceMs > 0)
                << object->name.toStdString();
        }
        // Equal names collapse in the set, so a duplicate lowers this count.
        EXPECT_EQ(names.size(), objectCount);
        ++entry;
    }
    // The table has this id in lower case, so the lookup must tell cases apart.
    EXPECT_FALSE(findPremiumTemplate("BN-HERO"));
}

TEST(PremiumCatalogue, TheVersusPodIsDrawnOverBothTeamsButListedBetweenThem)
{
    const auto document = findPremiumTemplate("match-preview-vs")->build();
    const std::vector<Transition> entrance = entranceOf(*document);
    // Both indexes count transitions: object 48 is listed at 14, ahead of "Bloc equipe B" at 19.
    // The id is no position either, as the template has only 32 objects.
    EXPECT_EQ(entrance.at(14).targetObjectId, 48);
    EXPECT_EQ(document->findObject(entrance.at(19).targetObjectId)->name, "Bloc equipe B");
}

TEST(TitlePresets, EveryPresetIsCompleteAndNoTextHidesItsPlate)
{
    const std::tuple<int, size_t, size_t> expected[] = {
        {0, 8, 7},  {1, 7, 7},   {2, 7, 7},  {3, 10, 10}, {4, 0, 0},  {10, 40, 2}, {11, 7, 2}, {12, 4, 2},
        {20, 6, 1}, {21, 25, 1}, {22, 5, 2}, {30, 4, 2},  {31, 7, 1}, {40, 3, 2},  {41, 4, 0}, {50, 5, 5},
        {51, 4, 5}, {52, 8, 8},  {53, 6, 6}, {54, 5, 5},  {55, 6, 6}, {99, 0, 0},
    };
    std::vector<int> ids;
    QStringList boxedTexts;
    for (const auto& [id, objectCount, transitionCount] : expected) {
        SCOPED_TRACE(id);
        ids.push_back(id);
        const auto document = TitlePresets::build(id, {});
        EXPECT_EQ(document->allObjects().size(), objectCount);
        // Checked apart from the objects because the counts need not match: preset 51 has 4
        // objects and 5 transitions.
        EXPECT_EQ(entranceOf(*document).size(), transitionCount);
        for (const auto& layer : document->root->children) {
            // Collects, in layer order, the texts whose own fill is not fully transparent, since
            // such a fill covers what lies beneath. The list below names the only two allowed.
            if (dynamic_cast<TextualObject*>(layer->object.get()) && layer->object->style.fillColor.alpha() > 0)
                boxedTexts << QString::number(id) + ' ' + layer->name;
        }
    }
    EXPECT_EQ(TitlePresets::ids(), ids);
    // These two stand over the live picture.
    EXPECT_EQ(boxedTexts.join(", "), "3 Title, 3 Subline");
}

TEST(TitlePresets, TheTypedLineIsReadByThePresetsOwnRule)
{
    // Preset 0 splits at the first bar only, and not at a leading one: "A | B | C" gives "A" and
    // "B | C", while " A " without a bar keeps its spaces. Preset 20 reads first team, second
    // team, then score: "A|B" leaves the score at "2 - 1", "A||C" empties the second team, and a
    // fourth part is dropped.
    const std::tuple<int, const char*, const char*, const char*> cases[] = {
        {0, "", "Title", "TITRE PRINCIPAL"},
        {0, " A ", "Title", " A "},
        {0, " A ", "Subtitle", "Sous-titre / Rubrique"},
        {0, "A | B | C", "Title", "A"},
        {0, "A | B | C", "Subtitle", "B | C"},
        {0, "|B", "Title", "|B"},
        {1, " A|B ", "Ticker", " A|B "},
        {20, " A ", "TeamAName", "A"},
        {20, "A|B", "Score", "2 - 1"},
        {20, "A||C", "TeamBName", ""},
        {20, "A|B|C|D", "Score", "C"},
        {30, "A|", "Reference", "— "},
        {41, "A\nB", "Credits", "A\nB"},
        {53, "A|B", "Shadow", "A"},
    };
    for (const auto& [id, typed, layerName, text] : cases)
        EXPECT_EQ(textOnLayer(*TitlePresets::build(id, typed), layerName), text) << id << ' ' << typed;
}

TEST(TitlePresets, AnUnknownIdGivesTheBlankTemplate)
{
    EXPECT_EQ(TitlePresets::build(-1, "A")->meta.name, "Blank Template");
    // 5 is not among the preset ids, so this name and the empty hint are the fallbacks.
    EXPECT_EQ(TitlePresets::displayName(5), "Lower Third");
    EXPECT_EQ(TitlePresets::hint(5), "");
}

} // namespace
} // namespace sorvane::designer
