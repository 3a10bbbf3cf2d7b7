/*
 * Builds the titles with the most staged entrances. A builder splits or takes over the typed text,
 * stacks the objects from back to front and keeps their ids, then gives them animations whose
 * second Timing value grows from the backdrop to the last detail. Objects that belong together get
 * matching boxes and timings, so a change to one has to be made to its partner as well.
 */
#include "designer/catalogue/presets/PresetBuilders.h"

#include "designer/catalogue/presets/PresetParts.h"

namespace sorvane::TitlePresets {

TemplatePtr buildHypeIntro(const QString& typed)
{
    // Only bars separate the parts. The bullets and dots in the samples are plain text, so "LIVE •
    // SHOW • NOW" is a single part.
    const auto [first, second, third] = splitSegments(typed, "WELCOME", "LIVE • SHOW • NOW", "S01 · EP 04");
    auto t = newPreset("Hype Intro");
    const int background = addObject(*t, "Background", rect(kFullFrame, {8, 10, 18}));
    // The panel shares its left edge, top and width with the title box but is 100 taller, 320
    // against 220, which leaves room for the subtitle at y 600 to 680.
    const int panel =
        addObject(*t, "Panel", rect({160, 380, 1600, 320}, {245, 200, 60, 30}, 8, {{245, 200, 60, 200}, 4}));
    const int title =
        addObject(*t, "Title", label(first, {160, 380, 1600, 220}, kTitleGold, impact(180).bold().caps().center()));
    const int subtitle = addObject(
        *t, "Subtitle", label(second, {160, 600, 1600, 80}, {245, 245, 250}, segoe(38).bold().caps().center()));
    const int tag = addObject(*t, "Tag", label(third, {160, 720, 1600, 50}, kAccentGold, segoe(24).caps().center()));

    // The second Timing values run 0, 200, 400, 900, 1300 in the order of the layers, so a new
    // object needs a value that fits its place in that sequence.
    addFade(*t, background, {300, 0});
    addRevealEast(*t, panel, {500, 200}, CubicOut);
    addZoomFade(*t, title, 2.5, {700, 400}, Back);
    addBounce(*t, subtitle, S, 220, {600, 900});
    addFade(*t, tag, {400, 1300});
    return t;
}

// The typed text is used whole and fills the large title only; the footer text is fixed.
TemplatePtr buildGoalFlash(const QString& typed)
{
    const QString text = textOr(typed, "BUT !");
    auto t = newPreset("Goal Flash");
    const int flood = addObject(*t, "Flood", rect(kFullFrame, {170, 20, 30}));
    const int ribbon = addObject(*t, "Ribbon", rect({0, 460, 1920, 160}, kTitleGold));
    // The title box is taller than the ribbon but shares its centre line: 380 + 320 / 2 and 460 +
    // 160 / 2 both give 540. It is added after the ribbon so that the letters lie on top.
    const int title =
        addObject(*t, "Title", label(text, {0, 380, 1920, 320}, {20, 20, 30}, impact(220).bold().caps().center()));
    const int footer = addObject(
        *t, "Footer",
        label("⚽  buteur · minute  ⚽", {0, 880, 1920, 80}, {255, 245, 220}, segoe(38).bold().caps().center()));

    addFade(*t, flood, {250, 0});
    addRevealEast(*t, ribbon, {400, 100}, CubicOut);
    // The title gets two animations that share the second Timing value 250, so the turn and the
    // zoom overlap. The angle, one and a half turns, is set on the Transition that animate
    // returns.
    animate(*t, title, AnimationKind::Rotate, {750, 250}, CubicOut).rotationDegrees = 540;
    addZoomFade(*t, title, 0.05, {700, 250}, Back);
    addBounce(*t, footer, S, 200, {500, 950});
    return t;
}

TemplatePtr buildUrgentAlert(const QString& typed)
{
    // The first part goes into the small pill and the second into the headline. Typing "FLASH"
    // without a bar therefore changes the pill alone, and the headline keeps its sample.
    const auto [first, second, third] =
        splitSegments(typed, "URGENT", "ALERTE EN COURS", "Restez avec nous pour les développements en direct");
    auto t = newPreset("Urgent Alert");
    const int plate = addObject(*t, "Plate", rect({0, 540, 1920, 540}, {8, 10, 14, 235}));
    const int banner = addObject(*t, "Banner", rect({0, 540, 1920, 90}, kAlertRed));
    // The third argument is half the height of 60, which gives the pill round ends. Its middle,
    // 555 + 30 = 585, is also the middle of the banner, 540 + 45.
    const int pill = addObject(*t, "Pill", rect({80, 555, 320, 60}, kWhite, 30, {kAlertRed, 3}));
    const int pillText =
        addObject(*t, "PillText", label(first, {80, 555, 320, 60}, kAlertRed, segoe(30).bold().caps().center()));
    // The box starts at x 440, 40 to the right of the pill's end at 400, so the centred text is
    // centred in the free part of the banner.
    const int bannerText =
        addObject(*t, "BannerText",
                  label("▶  ALERTE D'INFORMATION  ◀", {440, 540, 1480, 90}, kWhite, segoe(32).bold().caps().center()));
    const int headline =
        addObject(*t, "Headline", label(second, {80, 660, 1760, 140}, kWhite, segoe(78).bold().caps()));
    const int subline = addObject(*t, "Subline", label(third, {80, 820, 1760, 60}, {220, 220, 230}, segoe(30)));
    const int stripe = addObject(*t, "Stripe", rect({0, 1040, 1920, 6}, kAlertRed));

    addFade(*t, plate, {300, 0});
    // A shape and its text are separate layers, so both calls need the same direction, distance
    // and timing. With different values the text would slide across its banner; the pill and its
    // text below follow the same rule.
    addFly(*t, banner, E, 1920, {450, 100});
    addFly(*t, bannerText, E, 1920, {450, 100});
    addBounce(*t, pill, N, 200, {450, 400});
    addBounce(*t, pillText, N, 200, {450, 400});
    addRevealEast(*t, headline, {700, 700}, EaseOut);
    addFade(*t, subline, {500, 1200});
    addFade(*t, stripe, {400, 1500});
    return t;
}

TemplatePtr buildNeonTitle(const QString& typed)
{
    const auto [first, second, third] = splitSegments(typed, "NEON CITY", "by night ◆ live", "# club • # synthwave");
    auto t = newPreset("Neon Title");
    const int background = addObject(*t, "Background", rect(kFullFrame, {12, 10, 28}));
    // The fill is clear, so the frame shows as an outline and the background stays visible inside
    // it.
    const int frame = addObject(*t, "Frame", rect({120, 280, 1680, 520}, kClear, 16, {{0, 235, 230}, 6}));
    // The shadow repeats the title's text, font and box size, moved by 15 both ways: x 135 against
    // 120, y 425 against 410. It has to be added before the title to lie beneath it, and a font
    // change must be made to both.
    const int shadow = addObject(
        *t, "Shadow", label(first, {135, 425, 1680, 240}, {255, 50, 180, 220}, impact(156).bold().caps().center()));
    const int title =
        addObject(*t, "Title", label(first, {120, 410, 1680, 240}, {80, 245, 240}, impact(156).bold().caps().center()));
    const int subtitle =
        addObject(*t, "Subtitle", label(second, {120, 670, 1680, 80}, {255, 130, 200}, segoe(42).italic().center()));
    const int tag =
        addObject(*t, "Tag", label(third, {120, 870, 1680, 60}, {0, 235, 230}, segoe(26).bold().caps().center()));

    addFade(*t, background, {300, 0});
    addRevealEast(*t, frame, {600, 100}, CubicOut);
    // The shadow's second Timing value is 50 less than the title's, and all else in the two calls
    // is equal.
    addZoomFade(*t, shadow, 1.4, {600, 350}, Back);
    addZoomFade(*t, title, 1.4, {600, 400}, Back);
    addBounce(*t, subtitle, S, 200, {500, 850});
    addFade(*t, tag, {400, 1200});
    return t;
}

TemplatePtr buildDramaticReveal(const QString& typed)
{
    const auto [first, second, third] = splitSegments(typed, "THE FINAL", "CHAPTER", "Coming this fall");
    auto t = newPreset("Dramatic Reveal");
    const int background = addObject(*t, "Background", rect(kFullFrame, kBlack));
    const int bar = addObject(*t, "Bar", rect({0, 538, 1920, 4}, kTitleGold));
    // The two words hug the bar from both sides. This box ends at 520 with its text at the bottom,
    // and the next begins at 560 with its text at the top, so each lies 18 from the bar at 538 to
    // 542.
    const int topWord = addObject(
        *t, "TopWord", label(first, {0, 200, 1920, 320}, kWhite, impact(200).bold().caps().center().bottom()));
    const int bottomWord = addObject(
        *t, "BottomWord", label(second, {0, 560, 1920, 320}, kTitleGold, impact(200).bold().caps().center().top()));
    const int tag =
        addObject(*t, "Tag", label(third, {0, 920, 1920, 60}, {220, 220, 220}, georgia(32).italic().center()));

    addFade(*t, background, {300, 0});
    addRevealEast(*t, bar, {500, 100}, CubicOut);
    // Equal timings with opposite directions make the two words open as a mirrored pair around the
    // bar.
    addReveal(*t, topWord, S, {700, 400}, EaseOut);
    addReveal(*t, bottomWord, N, {700, 400}, EaseOut);
    addFade(*t, tag, {600, 1300});
    return t;
}

TemplatePtr buildPraiseAnnouncement(const QString& typed)
{
    const auto [first, second, third] =
        splitSegments(typed, "LOUEZ L'ÉTERNEL", "Psaume 100 • Culte du dimanche", "✝  10h00 • Salle principale");
    auto t = newPreset("Praise Announcement");
    const int background = addObject(*t, "Background", rect(kFullFrame, {28, 22, 88}));
    // The outline is centred on x 960 and y 540: 220 + 1480 / 2 and 220 + 640 / 2. The texts that
    // follow all have boxes within its height, 220 to 860.
    const int ring = addObject(*t, "Ring", rect({220, 220, 1480, 640}, kClear, 12, {{255, 220, 130, 200}, 3}));
    const int cross = addObject(*t, "Cross", label("✝", {0, 240, 1920, 140}, kCandleGold, segoeSymbol(110).center()));
    const int title =
        addObject(*t, "Title", label(first, {120, 410, 1680, 200}, kWhite, georgia(92).bold().caps().center()));
    const int reference =
        addObject(*t, "Reference", label(second, {120, 620, 1680, 70}, kCandleGold, segoe(38).italic().center()));
    const int info = addObject(*t, "Info", label(third, {120, 720, 1680, 60}, {220, 215, 250}, segoe(28).center()));

    addFade(*t, background, {300, 0});
    addRevealEast(*t, ring, {600, 100}, CubicOut);
    addZoomFade(*t, cross, 1.6, {700, 250}, Back);
    addZoomFade(*t, title, 1.2, {700, 500}, CubicOut);
    addFade(*t, reference, {500, 900});
    addFade(*t, info, {500, 1200});
    return t;
}

} // namespace sorvane::TitlePresets
