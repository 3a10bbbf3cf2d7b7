/*
 * Builds church titles from one typed line, which splitSegments cuts at its bars and completes
 * with sample texts. Objects are added from back to front, because a later layer covers an earlier
 * one. The ids that addObject returns are kept for the objects that get an animation, and the
 * caller receives the finished template.
 */
#include "designer/catalogue/presets/PresetBuilders.h"

#include "designer/catalogue/presets/PresetParts.h"

namespace sorvane::TitlePresets {

TemplatePtr buildVerseOfTheDay(const QString& typed)
{
    // This title has two texts, so a third part is dropped: "A|B|C" shows A and B, and C appears
    // nowhere.
    const auto [first, second, ignored] =
        splitSegments(typed, "Car Dieu a tant aimé le monde qu'il a donné son Fils unique.", "Jean 3:16", {});
    auto t = newPreset("Verset du jour");
    addObject(*t, "Background", rect(kFullFrame, {20, 30, 60}));
    addObject(*t, "Cross", label("✝", {0, 80, 1920, 130}, kCandleGold, segoeSymbol(110).center()));
    const int verse =
        addObject(*t, "Verse", label(first, {140, 320, 1640, 480}, kWhite, georgia(52).italic().center()));
    // The dash is added here, so the operator types the bare reference.
    const int reference =
        addObject(*t, "Reference", label("— " + second, {140, 840, 1640, 80}, kCandleGold, segoe(38).bold().center()));

    addFade(*t, verse, {700, 200});
    addFade(*t, reference, {500, 800});
    return t;
}

TemplatePtr buildSermonTitle(const QString& typed)
{
    const auto [first, second, third] =
        splitSegments(typed, "La grâce qui sauve", "Pasteur Samuel Derval", "Dimanche · 10h00");
    auto t = newPreset("Titre Sermon");
    addObject(*t, "Background", rect(kFullFrame, {88, 52, 134}));
    // The panel spans y 280 to 800. The stripes, at 320 and at 754 to 760, each sit 40 inside its
    // edges, so moving the panel means moving them too.
    addObject(*t, "Panel", rect({160, 280, 1600, 520}, {40, 24, 70, 230}, 8));
    addObject(*t, "StripeTop", rect({160, 320, 1600, 6}, kCandleGold));
    addObject(*t, "StripeBot", rect({160, 754, 1600, 6}, kCandleGold));
    addObject(*t, "Title", label(first, {160, 360, 1600, 200}, kWhite, georgia(80).bold().center()));
    const int speaker =
        addObject(*t, "Speaker", label(second, {160, 600, 1600, 70}, kCandleGold, segoe(36).bold().caps().center()));
    addObject(*t, "When", label(third, {160, 685, 1600, 50}, {230, 215, 245}, segoe(26).center()));

    addFade(*t, speaker, {400, 200});
    return t;
}

} // namespace sorvane::TitlePresets
