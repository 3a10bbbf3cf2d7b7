/*
 * Builds the general purpose titles: a lower third, a ticker, a full card and a news alert.
 * Two-line titles cut the typed text with splitLines, while the ticker takes it whole through
 * textOr. The objects are then stacked from back to front, and their ids link them to the
 * animations at the end of each builder. Parts that should look like one piece are separate layers
 * held together by equal animation values.
 */
#include "designer/catalogue/presets/PresetBuilders.h"

#include "designer/catalogue/presets/PresetParts.h"

namespace sorvane::TitlePresets {

TemplatePtr buildLowerThird(const QString& typed)
{
    // Text without a bar replaces the title alone, and the sample subtitle stays. To show no
    // subtitle, the operator ends the line with a bar, as in "TITRE|".
    const auto [first, second] = splitLines(typed, "TITRE PRINCIPAL", "Sous-titre / Rubrique");
    auto t = newPreset("Lower Third");
    const int plate = addNamedObject(*t, "Plate", rect({220, 820, 1540, 140}, {10, 14, 26, 235}, 6));
    addNamedObject(*t, "Inner", rect({240, 832, 1500, 116}, {18, 24, 42, 200}));
    // The base runs the full height of the plate, y 820 to 960. The overlay is added after it and
    // covers the lower half, 820 + 70 = 890 to 960, which gives a stripe in two colours.
    const int stripeBase = addObject(*t, "StripeBase", rect({220, 820, 18, 140}, kOrange, 3));
    const int stripeOverlay = addObject(*t, "StripeOverlay", rect({220, 890, 18, 70}, {220, 30, 60, 220}, 3));
    const int arrow = addObject(*t, "Arrow", rotated(45, rect({180, 850, 60, 80}, kOrange)));
    const int title = addNamedObject(*t, "Title", label(first, {280, 830, 1460, 64}, kWhite, segoe(52).bold().caps()));
    const int underline = addObject(*t, "Underline", rect({280, 893, 240, 3}, kOrange));
    const int subtitle =
        addNamedObject(*t, "Subtitle", label(second, {280, 900, 1460, 48}, {220, 220, 235}, segoe(24)));

    // The plate and both stripes share direction, distance and timing, so they travel as one
    // block. A different value in one call would pull the stripe off the plate.
    addFly(*t, plate, W, 1700, {450, 0});
    addFly(*t, stripeBase, W, 1700, {450, 0});
    addFly(*t, stripeOverlay, W, 1700, {450, 0});
    addZoomFade(*t, arrow, 0.2, {400, 200}, Back);
    addBounce(*t, title, W, 100, {500, 350});
    addRevealEast(*t, underline, {500, 700}, CubicOut);
    addFade(*t, subtitle, {450, 800});
    return t;
}

TemplatePtr buildNewsTicker(const QString& typed)
{
    // The sample ends with a separator and spaces, so that its last word does not touch its first
    // when the text follows itself.
    const QString text =
        textOr(typed, "Bienvenue sur Sorvane   ◆   Flash info   ◆   Événement majeur en cours   ◆   Suivez en "
                      "direct   ◆   ");
    auto t = newPreset("News Ticker");
    const int band = addNamedObject(*t, "Band", rect({0, 970, 1920, 90}, {10, 14, 24, 240}));
    const int goldLine = addObject(*t, "GoldLine", rect({0, 968, 1920, 3}, kAccentGold));
    const int pill = addNamedObject(*t, "Pill", rect({40, 990, 220, 50}, kAlertRed, 25, {{255, 80, 60}, 2}));
    // The dot is centred on the pill's middle line: 1004 + 11 and 990 + 25 both give 1015. It ends
    // at x 82, just before the text box that starts at 85.
    const int dot = addObject(*t, "Dot", ellipse({60, 1004, 22, 22}, {255, 240, 240}));
    const int labelText =
        addObject(*t, "LabelText", label("EN DIRECT", {85, 990, 175, 50}, kWhite, segoe(22).bold().caps().center()));
    const int chevron = addObject(*t, "Chevron", rotated(45, rect({290, 1004, 18, 22}, kAccentGold)));
    // The crawl starts at x 330, right of the pill and the chevron, and runs to the frame's edge
    // at 1920, so the moving text does not pass behind them.
    const int crawl = addObject(*t, "Ticker", ticker(text, {330, 970, 1590, 90}, kWhite, segoe(30).bold(), 4));

    addFly(*t, band, S, 90, {400, 0});
    addRevealEast(*t, goldLine, {600, 100}, CubicOut);
    // The pill and its text bounce with equal values to stay together. The dot has its own zoom
    // with a second Timing value of 450, against 250 here.
    addBounce(*t, pill, W, 250, {500, 250});
    addBounce(*t, labelText, W, 250, {500, 250});
    addZoomFade(*t, dot, 0.2, {400, 450}, Back);
    addZoomFade(*t, chevron, 0.3, {400, 600}, Back);
    addFade(*t, crawl, {500, 700});
    return t;
}

TemplatePtr buildTitleCard(const QString& typed)
{
    const auto [first, second] = splitLines(typed, "TITRE À L’ÉCRAN", "◆  EN DIRECT  ◆");
    auto t = newPreset("Title Card");
    const int background = addObject(*t, "Background", rect(kFullFrame, {8, 14, 30}));
    const int frame = addObject(*t, "Frame", rect({80, 80, 1760, 920}, kClear, 8, {kAccentGold, 4}));
    // The title box below repeats this rectangle, which centres the title on the panel. The
    // accents keep a gap of 4 on both sides: the upper one ends at 376 above 380, the lower one
    // starts at 704 below 700.
    const int panel = addObject(*t, "Panel", rect({180, 380, 1560, 320}, black(120), 6));
    const int topAccent = addObject(*t, "TopAccent", rect({280, 372, 1360, 4}, kAccentGold));
    const int botAccent = addObject(*t, "BotAccent", rect({280, 704, 1360, 4}, kAccentGold));
    const int title =
        addObject(*t, "Title", label(first, {180, 380, 1560, 320}, kWhite, impact(116).bold().caps().center()));
    const int tagline =
        addObject(*t, "Tagline", label(second, {180, 740, 1560, 70}, kAccentGold, segoe(38).bold().caps().center()));

    addFade(*t, background, {400, 0});
    addRevealEast(*t, frame, {700, 100}, CubicOut);
    addFade(*t, panel, {500, 250});
    addRevealEast(*t, topAccent, {600, 350}, CubicOut);
    // West here and east for the upper accent, with the same timing, makes the two lines mirror
    // each other.
    addReveal(*t, botAccent, W, {600, 350}, CubicOut);
    addZoomFade(*t, title, 1.5, {750, 500}, Back);
    addBounce(*t, tagline, S, 200, {500, 1100});
    return t;
}

TemplatePtr buildBreakingNews(const QString& typed)
{
    const auto [first, second] = splitLines(typed, "Titre principal de l'alerte", "Suivez les mises à jour en direct");
    auto t = newPreset("Breaking News");
    // The alpha of 130 keeps this layer translucent: it dims what lies under the title instead of
    // hiding it.
    const int darken = addObject(*t, "Darken", rect(kFullFrame, {0, 0, 6, 130}));
    const int banner = addObject(*t, "Banner", rect({0, 320, 1920, 90}, {210, 28, 28}));
    const int pill = addObject(*t, "Pill", rect({70, 328, 420, 74}, kWhite, 37, {{180, 18, 18}, 3}));
    const int pillText = addObject(
        *t, "PillText", label("BREAKING NEWS", {70, 328, 420, 74}, {170, 16, 16}, impact(30).bold().caps().center()));
    const int bannerTag = addObject(
        *t, "BannerTag", label("▶  ALERTE  ◀", {520, 320, 1320, 90}, kWhite, segoe(30).bold().caps().center()));
    // The title and the subline lie outside the banner, directly on the dimmed picture, so both
    // get a box of their own for contrast.
    const int title = addObject(
        *t, "Title", backed(label(first, {80, 460, 1760, 320}, kWhite, impact(68).bold().caps().center().shrinking())));
    const int subline =
        addObject(*t, "Subline", backed(label(second, {80, 800, 1760, 80}, kTitleGold, segoe(36).italic().center())));
    const int goldLine = addObject(*t, "GoldLine", rect({0, 988, 1920, 3}, kTitleGold));
    const int tickerBand = addObject(*t, "TickerBand", rect({0, 990, 1920, 70}, {10, 12, 18, 240}));
    // The crawl has fixed text. What the operator types reaches the title and the subline only.
    const int crawl =
        addObject(*t, "Ticker",
                  ticker("Informations en continu   ◆   Suivez les mises à jour en direct   ◆   Cellule de crise "
                         "activée   ◆   ",
                         {20, 990, 1880, 70}, kWhite, segoe(24).bold(), 3));

    addFade(*t, darken, {400, 0});
    // The banner and its tag move as a pair, and so do the pill and its text below, which is why
    // their calls carry equal values.
    addFly(*t, banner, N, 90, {450, 100});
    addFly(*t, bannerTag, N, 90, {450, 100});
    addBounce(*t, pill, N, 200, {500, 350});
    addBounce(*t, pillText, N, 200, {500, 350});
    addZoomFade(*t, title, 1.4, {700, 600}, Back);
    addRevealEast(*t, subline, {600, 950}, CubicOut);
    addRevealEast(*t, goldLine, {500, 1100}, CubicOut);
    addFade(*t, tickerBand, {400, 1100});
    addFade(*t, crawl, {400, 1300});
    return t;
}

} // namespace sorvane::TitlePresets
