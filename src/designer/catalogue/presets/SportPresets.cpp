/*
 * Builds a score bar, a team sheet and a player card. The typed line is split at its bars or, for
 * the team sheet, used whole as the header, while the sheet's rows come from a fixed table. Plates
 * are added before their texts so that the texts lie on top, and animations then use the kept ids.
 */
#include "designer/catalogue/presets/PresetBuilders.h"

#include "designer/catalogue/presets/PresetParts.h"

#include <iterator>

namespace sorvane::TitlePresets {
namespace {

// The order is that of display, not of the shirt numbers, which are part of the text.
constexpr const char* kLineup[] = {
    "1  GARDIEN",          "2  DÉFENSEUR DROIT", "3  DÉFENSEUR CENTRAL", "4  DÉFENSEUR CENTRAL",
    "5  DÉFENSEUR GAUCHE", "6  MILIEU DÉFENSIF", "8  MILIEU OFFENSIF",   "10 MILIEU CRÉATIF",
    "7  AILIER DROIT",     "9  ATTAQUANT",       "11 AILIER GAUCHE",
};

void addLineupRows(DesignerTemplate& document)
{
    for (int i = 0; i < std::ssize(kLineup); ++i) {
        // This counts rows, not shirts: "RowText7" shows shirt 8.
        const QString number = QString::number(i + 1);
        // Rows are 56 high with a gap of 14. The eleventh starts at 230 + 70 * 10 = 930 and ends
        // at 986; a twelfth would end at 1056, a thirteenth at 1126, beyond a height of 1080.
        const double y = 230 + 70 * i;
        // Alternating the two values sets neighbouring rows apart.
        addObject(document, "Row" + number, rect({360, y, 1200, 56}, white(i % 2 == 0 ? 25 : 12)));
        addObject(document, "RowText" + number, label(kLineup[i], {380, y, 1180, 56}, kWhite, segoe(28).bold().caps()));
    }
}

} // namespace

TemplatePtr buildSportScoreBar(const QString& typed)
{
    // The typed order is team, team, score, as in "CIV|UGA|2 - 1", although the score is shown
    // between the teams.
    const auto [first, second, third] = splitSegments(typed, "CIV", "UGA", "2 - 1");
    auto t = newPreset("Sport Score Bar");
    // The bar's width of 840 is divided without gaps into 240 for a team, 360 for the score and
    // 240 for the other team. The team plates cover its ends, so it must be added first.
    addObject(*t, "Bar", rect({540, 30, 840, 100}, {10, 14, 26, 235}, 8));
    addObject(*t, "TeamA", rect({540, 30, 240, 100}, {255, 140, 0}, 8));
    addObject(*t, "TeamB", rect({1140, 30, 240, 100}, kAlertRed, 8));
    addObject(*t, "TeamAName", label(first, {540, 30, 240, 100}, kWhite, segoe(48).bold().caps().center()));
    addObject(*t, "TeamBName", label(second, {1140, 30, 240, 100}, kWhite, segoe(48).bold().caps().center()));
    const int score =
        addObject(*t, "Score", label(third, {780, 30, 360, 100}, {255, 230, 100}, segoe(56).bold().center()));

    addFly(*t, score, N, 200, {350, 100});
    return t;
}

TemplatePtr buildSportLineup(const QString& typed)
{
    const QString text = textOr(typed, "COMPOSITION DE DÉPART");
    auto t = newPreset("Sport Lineup");
    addObject(*t, "Background", rect(kFullFrame, {0, 60, 30, 245}));
    addObject(*t, "HeaderBar", rect({0, 60, 1920, 120}, {255, 200, 0}));
    const int header =
        addObject(*t, "Header", label(text, {0, 60, 1920, 120}, kPitchGreen, segoe(56).bold().caps().center()));
    // The first row starts at y 230, 50 below the header bar that ends at 180.
    addLineupRows(*t);

    addFly(*t, header, N, 200, {400, 0});
    return t;
}

TemplatePtr buildSportPlayerStats(const QString& typed)
{
    // The number comes first, so a line without a bar lands in the number box, and the sample name
    // and statistics stay.
    const auto [first, second, third] = splitSegments(typed, "9", "KOUADIO", "Buts : 3 • Passes décisives : 1");
    auto t = newPreset("Sport Player Stats");
    addObject(*t, "NumberBox", rect({120, 760, 220, 220}, {255, 200, 0}));
    addObject(*t, "Number", label(first, {120, 760, 220, 220}, kPitchGreen, segoeBlack(160).bold().center()));
    // The plate has the same top and height as the number box and starts 20 to the right of it, at
    // 360 against 340.
    addObject(*t, "Plate", rect({360, 760, 1440, 220}, {0, 60, 30, 240}));
    const int name = addObject(*t, "Name", label(second, {380, 770, 1400, 100}, kWhite, segoe(72).bold().caps()));
    const int stats = addObject(*t, "Stats", label(third, {380, 880, 1400, 70}, {255, 230, 100}, segoe(32)));

    addFly(*t, name, W, 1200, {450, 0});
    addFade(*t, stats, {350, 250});
    return t;
}

} // namespace sorvane::TitlePresets
