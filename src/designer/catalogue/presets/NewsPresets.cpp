/*
 * Builds a weather board, a news lower third with a crawl, and a headline card. The typed text
 * fills the headings, while the forecast itself comes from a fixed table that a loop turns into
 * columns. Layers go in from back to front, and only the objects that move have their ids kept for
 * the animation calls.
 */
#include "designer/catalogue/presets/PresetBuilders.h"

#include "designer/catalogue/presets/PresetParts.h"

#include <iterator>

namespace sorvane::TitlePresets {
namespace {

// All fields are ready-made display texts, units included. Nothing parses them, so any wording
// that fits the column will do.
struct Day {
    const char* name;
    const char* icon;
    const char* low;
    const char* high;
};

constexpr Day kWeek[] = {
    {"MONDAY", "☀", "18°C", "30°C"}, {"TUESDAY", "⛅", "1°C", "5°C"}, {"WEDNESDAY", "☁", "5°C", "10°C"},
    {"THURSDAY", "☔", "2°C", "6°C"}, {"FRIDAY", "⛅", "6°C", "12°C"}, {"SATURDAY", "☁", "6°C", "12°C"},
    {"SUNDAY", "☀", "12°C", "18°C"},
};

void addDayColumns(DesignerTemplate& document)
{
    for (int i = 0; i < std::ssize(kWeek); ++i) {
        const Day& day = kWeek[i];
        const QString number = QString::number(i + 1);
        // Columns are 200 wide with a gap of 30: the first starts at 80, the seventh at 80 + 230 *
        // 6 = 1460 and ends at 1660. An eighth would still fit in 1920, a ninth would start at the
        // edge.
        const double x = 80 + 230 * i;
        ObjectPtr card = rect({x, 220, 200, 720}, white(35), 4, {white(80), 1});
        // The object is called "Day1" but its layer "DayCard1", so addNamedObject, which uses one
        // name for both, does not fit. The name must be set before the move, which leaves card
        // empty.
        card->name = "Day" + number;
        addObject(document, "DayCard" + number, std::move(card));
        addObject(document, "DayLabel" + number,
                  label(day.name, {x, 240, 200, 50}, kWhite, segoe(26).bold().caps().center()));
        addObject(document, "DayIcon" + number,
                  label(day.icon, {x, 330, 200, 220}, {255, 245, 200}, segoeEmoji(140).center()));
        addObject(document, "DayMin" + number, label(day.low, {x, 690, 200, 50}, {220, 240, 255}, segoe(28).center()));
        addObject(document, "DayMax" + number, label(day.high, {x, 750, 200, 60}, kWhite, segoe(38).bold().center()));
    }
}

// The leading bullet separates the filler from the typed part it is appended to, and the trailing
// one closes the text.
constexpr char kCrawlFiller[] = "   •   Lorem ipsum dolor sit amet, consectetur adipiscing elit. Aliquam nulla "
                                "augue, bibendum sed faucibus a, condimentum   •   ";

} // namespace

TemplatePtr buildWeatherForecast(const QString& typed)
{
    const QString text = textOr(typed, "7 DAY FORECAST");
    auto t = newPreset("Weather Forecast");
    addNamedObject(*t, "Backdrop", rect(kFullFrame, {28, 90, 160}));
    addNamedObject(*t, "OverlayLight", rect(kFullFrame, {160, 200, 240, 50}));
    const int chip = addNamedObject(*t, "Chip", rect({80, 60, 360, 80}, kWhite, 4, {{8, 30, 60}, 2}));
    addNamedObject(*t, "ChipText",
                   label("WEATHER REPORT", {80, 60, 360, 80}, {8, 30, 60}, segoe(28).bold().caps().center()));
    const int headline =
        addNamedObject(*t, "Headline", label(text, {480, 60, 1360, 80}, kWhite, segoe(52).bold().caps()));
    // The columns have to come after the backdrop and its translucent overlay, or those would
    // cover them.
    addDayColumns(*t);

    addFly(*t, chip, W, 600, {450, 0});
    addFade(*t, headline, {400, 200});
    return t;
}

TemplatePtr buildNewsLowerThirdPro(const QString& typed)
{
    const auto [first, second, third] =
        splitSegments(typed, "CHINESE MARKET GROWS", "Sudden growth of Chinese market", "Reportage · Pekin");
    auto t = newPreset("News Lower Third Pro");
    // The plate starts where the chip ends, 80 + 200 = 280, and stops at y 980, where the tag bar
    // begins.
    addObject(*t, "Plate", rect({280, 760, 1640, 220}, {140, 20, 30, 240}, 0));
    addObject(*t, "BreakingChip", rect({80, 770, 200, 130}, kWhite, 4, {kBlack, 1}));
    addObject(*t, "BreakingText",
              label("BREAKING\nNEWS", {80, 770, 200, 130}, {8, 8, 12}, segoe(28).bold().caps().center()));
    const int title = addObject(*t, "Title", label(first, {310, 770, 1580, 80}, kWhite, segoe(64).bold().caps()));
    const int subtitle =
        addObject(*t, "Subtitle", label(second, {310, 850, 1580, 50}, {245, 240, 240}, segoe(32).caps()));
    addObject(*t, "TagBar", rect({0, 980, 1920, 56}, {230, 230, 230, 245}));
    // Because the filler is appended, the crawl has text even when the third part is typed blank.
    addObject(*t, "TagText", ticker(third + kCrawlFiller, {20, 980, 1880, 56}, {20, 20, 20}, segoe(24), 3));

    addFly(*t, title, W, 1200, {450, 0});
    addFade(*t, subtitle, {350, 250});
    return t;
}

TemplatePtr buildNewsHeadline(const QString& typed)
{
    const QString text = textOr(typed, "L'événement majeur de la journée");
    auto t = newPreset("News Headline");
    addObject(*t, "Background", rect(kFullFrame, {8, 12, 24}));
    // The stripe lies in the gap between the two text boxes, which end at 360 and start at 420.
    addObject(*t, "Stripe", rect({0, 380, 1920, 6}, kAlertRed));
    const int kicker =
        addObject(*t, "Label", label("• EN UNE •", {0, 280, 1920, 80}, kAlertRed, segoe(42).bold().caps().center()));
    const int title =
        addObject(*t, "Title", label(text, {120, 420, 1680, 360}, kWhite, segoe(96).bold().caps().center()));

    addFade(*t, kicker, {350, 0});
    addFade(*t, title, {500, 200});
    return t;
}

} // namespace sorvane::TitlePresets
