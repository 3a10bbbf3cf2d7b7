/*
 * Builds a film title and a credits roll on black frames. Both take the typed text whole through
 * textOr, so bars stay in it as plain characters. Objects go in from back to front, and the ids of
 * those that move are passed to the animation helpers afterwards.
 */
#include "designer/catalogue/presets/PresetBuilders.h"

#include "designer/catalogue/presets/PresetParts.h"

namespace sorvane::TitlePresets {
namespace {

// One string holds the whole roll, with blank lines as the gaps between credits. Typed text
// replaces all of it, not single entries.
constexpr char kSampleCredits[] = "DIRECTED BY  —  Claire Aubanel\n\n"
                                  "WRITTEN BY  —  Thomas Verneuil\n\n"
                                  "PRODUCED BY  —  Studio Sorvane\n\n"
                                  "MUSIC BY  —  Ridivi Studio\n\n"
                                  "EDITED BY  —  Inès Marolle\n\n"
                                  "STARRING  —  Cast\n\n"
                                  "◆  THE END  ◆";

} // namespace

TemplatePtr buildMovieTitle(const QString& typed)
{
    const QString text = textOr(typed, "STAR AWARDS");
    auto t = newPreset("Movie Title");
    addObject(*t, "Background", rect(kFullFrame, kBlack));
    const int title =
        addObject(*t, "Title", label(text, {0, 380, 1920, 200}, kTitleGold, impact(140).bold().caps().center()));
    const int subtitle = addObject(
        *t, "Subtitle", label("★   2026 EDITION   ★", {0, 620, 1920, 80}, {255, 240, 200}, segoe(36).caps().center()));

    addZoomFade(*t, title, 1.4, {900, 0}, CubicOut);
    addFade(*t, subtitle, {600, 700});
    return t;
}

TemplatePtr buildEndCredits(const QString& typed)
{
    const QString text = textOr(typed, kSampleCredits);
    auto t = newPreset("End Credits");
    addObject(*t, "Background", rect(kFullFrame, kBlack));
    addObject(*t, "HeaderBg", rect({0, 0, 1920, 110}, {20, 20, 20}));
    addObject(*t, "Header",
              label("◆   GÉNÉRIQUE   ◆", {0, 0, 1920, 110}, kTitleGold, georgia(44).bold().caps().center()));
    // Top alignment starts the text at y 180, clear of the header that ends at 110, however few
    // lines it has.
    const int credits =
        addObject(*t, "Credits", label(text, {0, 180, 1920, 880}, {255, 245, 220}, georgia(38).center().top()));

    // The direction and the rate are no parameters of animate, so they are set through the
    // Transition reference that it returns.
    designer::Transition& roll =
        animate(*t, credits, AnimationKind::Scroll, {0, 0}, EaseInOut, designer::StoryboardKind::Continuous);
    roll.direction = N;
    roll.continuousRate = 0.5;
    return t;
}

} // namespace sorvane::TitlePresets
