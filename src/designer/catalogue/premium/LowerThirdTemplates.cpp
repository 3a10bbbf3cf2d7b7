/*
 * Builds six lower-third templates, each a stack of three banners sharing one design and differing
 * by colour, text or both. Each function loops over kBannerCount, reads the row's values from a
 * local constexpr table, takes its y from bannerTop and opens a numbered group for the row. Inside
 * a row, y values are relative to that top, and the group offset grows by a fixed step so that the
 * rows follow one another. Shadowed plates come before the text and accents that lie on them. The
 * local tables are indexed without a check, so they need at least kBannerCount entries.
 */
#include "designer/catalogue/premium/PremiumTemplates.h"

#include "designer/catalogue/premium/PremiumBuilder.h"

namespace sorvane::designer {

using namespace vocabulary;

namespace {

/// Each of these templates stacks three variants of one banner.
constexpr int kBannerCount = 3;

// Gives 720, 830 and 940 for indices 0 to 2. The tallest row, the circular badge, runs from y - 4
// to y + 76, which leaves 30 pixels before the next one and ends the stack at 1016. The result is
// a double because callers put it in braced rectangles, where a run-time int would be rejected as
// a narrowing conversion.
constexpr double bannerTop(int index)
{
    return 720 + 110 * index;
}

} // namespace

// White cards with a coloured strip for the subtitle. The row's colour is used for the accent,
// title, strip and decoration, so a table entry recolours the whole banner; it must stay readable
// both on the near-white card and behind white text.
std::unique_ptr<DesignerTemplate> buildTricoloreBanners()
{
    PremiumBuilder t("Lower Third Tricolore",
                     "Trois bandeaux empilés (bleu, orange, vert) — headline + sous-titre par ligne");
    struct Banner {
        QColor color;
        const char* title;
        const char* subtitle;
    };
    constexpr Banner kBanners[] = {
        {{30, 87, 175}, "PRESENTATEUR PRINCIPAL", "Sous-titre · contexte de l'intervention"},
        {{232, 124, 35}, "INVITE DU JOUR", "Sous-titre · ligne secondaire"},
        {kGreen, "CORRESPONDANT TERRAIN", "Sous-titre · localisation en direct"},
    };
    for (int i = 0; i < kBannerCount; ++i) {
        // Bindings follow the order in which the struct declares its fields, not their names.
        // Swapping title and subtitle there would still compile, as both have the same type, and
        // would exchange the two texts on screen.
        const auto& [color, title, subtitle] = kBanners[i];
        const double y = bannerTop(i);
        const Composer row = t.group(i + 1, 180 * i);
        row.addRectLayer("Carte %1", {240, y, 1100, 60}, {248, 250, 254, 240}, 4)
            .shadow(black(90), 8, 18)
            .fly(W, 240, {500, 0});
        row.addRectLayer("Trait accent %1", {240, y + 8, 4, 44}, color).reveal(S, {350, 120});
        row.addBoldTextLayer("Titre %1", title, {260, y + 4, 1060, 30}, color, arialBlack(22).caps()).fade({450, 250});
        // Starts at 260 and ends at 1340, flush with the right edge of the card (240 + 1100). The
        // subtitle box has the same height and is inset by 8 pixels on both sides.
        row.addRectLayer("Bande sub %1", {260, y + 36, 1080, 18}, color).fly(W, 160, {400, 180});
        row.addTextLayer("Sous-titre %1", subtitle, {268, y + 36, 1064, 18}, kWhite, segoe(11).caps()).fade({350, 350});
        row.addRectLayer("Decor %1", {1300, y - 6, 40, 2}, color).fade({300, 420});
    }
    return t.finish();
}

// Two separate plates per row: a white tab from x = 260 to 490 and a blue panel from 500 to 1440,
// with a 10 pixel gap. The colours are the same on all rows, so the table holds only texts.
std::unique_ptr<DesignerTemplate> buildBlueTabBanners()
{
    PremiumBuilder t("Lower Third Tabs Bleu",
                     "Trois bandeaux inclinés bleu nuit + onglet blanc · NAME / TITLE / HEADLINE");
    struct Banner {
        const char* tab;
        const char* title;
        const char* subtitle;
    };
    constexpr Banner kBanners[] = {
        {"NAME", "LOREM IPSUM DOLOR", "Headline space here"},
        {"TITLE", "SAMPLE TEXT HERE", "Lorem ipsum dolor sit amet"},
        {"HEADLINE SPACE", "YOUR TITLE HERE", "Title text space here"},
    };
    for (int i = 0; i < kBannerCount; ++i) {
        const auto& [tab, title, subtitle] = kBanners[i];
        const double y = bannerTop(i);
        const Composer row = t.group(i + 1, 200 * i);
        row.addRectLayer("Tab fond %1", {260, y, 230, 64}, kWhite, 6).shadow(black(110), 6, 14).fly(W, 260, {500, 0});
        row.addRectLayer("Tab tick %1", {260, y + 4, 4, 56}, {232, 184, 90}).fade({350, 120});
        // The box runs from 278 to 478, keeping the text clear of the tick on the left and inside
        // the tab's right edge at 490. A longer tab text needs a wider tab, and then the panel has
        // to move as well.
        row.addBoldTextLayer("Tab label %1", tab, {278, y, 200, 64}, {8, 22, 60}, arialBlack(22).caps())
            .fade({350, 200});
        row.addRectLayer("Panneau %1", {500, y, 940, 64}, {18, 38, 90}, 6)
            .shadow(black(130), 8, 16)
            .fly(W, 320, {550, 100});
        row.addRectLayer("Reflet %1", {500, y, 940, 4}, white(80)).fade({300, 350});
        row.addBoldTextLayer("Titre %1", title, {520, y, 900, 38}, kWhite, arialBlack(24).caps())
            .fly(W, 100, {450, 280});
        row.addTextLayer("Sous-titre %1", subtitle, {520, y + 36, 900, 24}, {220, 230, 250}, segoe(13))
            .fade({400, 380});
    }
    return t.finish();
}

// Only the colour changes from row to row, so a plain colour array replaces the struct and the
// texts are written in the loop. The colour fills the disc and is repeated in the subtitle.
std::unique_ptr<DesignerTemplate> buildCircleBadgeBanners()
{
    PremiumBuilder t("Lower Third Pastilles",
                     "Trois bandeaux avec pastille circulaire — icone ronde + headline + sous-titre");
    constexpr QColor kColors[] = {{41, 128, 240}, {240, 124, 41}, kGreen};
    for (int i = 0; i < kBannerCount; ++i) {
        const QColor& color = kColors[i];
        const double y = bannerTop(i);
        const Composer row = t.group(i + 1, 200 * i);
        // The disc is 80 high against 64 for the card, so it starts 4 pixels above it and extends
        // 12 below. It ends at x = 340, leaving 12 pixels before the card at 352.
        row.addEllipseLayer("Pastille %1", {260, y - 4, 80, 80}, color, {white(230), 4})
            .shadow(black(130), 8, 18)
            .zoom(0.2, {500, 0});
        row.addBoldTextLayer("Badge txt %1", "TEXT\nSPACE", {260, y - 4, 80, 80}, kWhite,
                             arialBlack(13).caps().center())
            .fade({350, 200});
        row.addRectLayer("Carte %1", {352, y, 1000, 64}, {248, 250, 254, 245}, 6)
            .shadow(black(90), 6, 14)
            .fly(W, 280, {500, 150});
        row.addBoldTextLayer("Titre %1", "HEADLINE TEXT SPACE", {372, y + 4, 960, 30}, {40, 50, 70},
                             arialBlack(22).caps())
            .fade({400, 320});
        row.addTextLayer("Sous-titre %1", "Lorem ipsum dolor sit amet", {372, y + 36, 960, 24}, color, segoe(12))
            .fade({400, 420});
    }
    return t.finish();
}

// The tab and the panel touch: 260 + 130 = 390, where the panel begins. A change to the tab's
// width therefore has to be carried over to the x of the panel and its accent band.
std::unique_ptr<DesignerTemplate> buildColorTabBanners()
{
    PremiumBuilder t("Lower Third Onglets",
                     "Trois bandeaux avec onglet TEXT SPACE coloré (rouge/bleu/sombre) + headline blanc");
    struct Banner {
        QColor color;
        const char* title;
    };
    constexpr Banner kBanners[] = {
        {kSignalRed, "Sample Text Space Area Goes Here"},
        {{40, 130, 220}, "Your Headline And Text Goes Here"},
        {{24, 28, 44}, "Lorem ipsum dolor sit amet, consectetur"},
    };
    for (int i = 0; i < kBannerCount; ++i) {
        const auto& [color, title] = kBanners[i];
        const double y = bannerTop(i);
        const Composer row = t.group(i + 1, 200 * i);
        row.addRectLayer("Onglet %1", {260, y, 130, 64}, color, 4).shadow(black(130), 6, 12).fly(W, 200, {500, 0});
        row.addRectLayer("Onglet sheen %1", {260, y, 130, 4}, white(110)).fade({300, 250});
        row.addBoldTextLayer("Onglet txt %1", "TEXT\nSPACE", {260, y, 130, 64}, kWhite, arialBlack(16).caps().center())
            .fade({350, 220});
        row.addRectLayer("Panneau %1", {390, y, 950, 64}, {248, 250, 254, 245}, 4)
            .shadow(black(90), 4, 10)
            .fly(W, 260, {500, 100});
        // Occupies the bottom 8 pixels of the panel (56 + 8 = 64). The title box is 56 high for
        // that reason, so the text does not run into the band.
        row.addRectLayer("Bande accent %1", {390, y + 56, 950, 8}, color).reveal(W, {400, 350});
        row.addBoldTextLayer("Titre %1", title, {410, y, 920, 56}, {30, 40, 56}, segoe(18)).fade({400, 320});
        // The a and b after the placeholder keep the two dashes of one row from having the same
        // name, for instance 1a and 1b in the first group. Both sit 8 pixels above the panel.
        row.addRectLayer("Dash %1a", {1290, y - 8, 14, 4}, color).fade({300, 450});
        row.addRectLayer("Dash %1b", {1310, y - 8, 14, 4}, color).fade({300, 480});
    }
    return t.finish();
}

// The metallic look comes from translucent strips over a plain grey base: a light one on the top
// 18 pixels and a dark one from y + 38 to y + 54. Both must follow the base and precede the tag,
// which would otherwise be tinted by them.
std::unique_ptr<DesignerTemplate> buildChromeBanners()
{
    PremiumBuilder t("Lower Third Chrome",
                     "Trois bandeaux gris chrome avec accents rouge et bleu — look haut de gamme");
    constexpr QColor kColors[] = {{140, 144, 152}, kSignalRed, {40, 110, 220}};
    for (int i = 0; i < kBannerCount; ++i) {
        const QColor& color = kColors[i];
        const double y = bannerTop(i);
        const Composer row = t.group(i + 1, 200 * i);
        row.addRectLayer("Base %1", {260, y, 1080, 56}, {60, 64, 72}, 26)
            .shadow(black(160), 8, 18)
            .fly(E, 240, {500, 0});
        row.addRectLayer("Reflet sup %1", {260, y, 1080, 18}, {180, 190, 200, 130}, 26).fade({300, 200});
        row.addRectLayer("Reflet inf %1", {260, y + 38, 1080, 16}, {20, 24, 32, 200}, 26).fade({300, 200});
        // Centred vertically in the 56 pixel base, as 12 + 32 + 12. It ends at x = 480, 20 pixels
        // before the title.
        row.addRectLayer("Tag fond %1", {280, y + 12, 200, 32}, color, 16)
            .shadow(black(160), 4, 8)
            .fly(W, 220, {450, 220});
        row.addRectLayer("Tag reflet %1", {280, y + 12, 200, 8}, white(110), 16).fade({300, 380});
        row.addBoldTextLayer("Tag txt %1", "Headline", {280, y + 12, 200, 32}, kWhite, segoe(16).center())
            .fade({350, 340});
        row.addBoldTextLayer("Titre %1", "Sample Text Here", {500, y, 820, 56}, {245, 248, 254}, arialBlack(22))
            .fade({400, 400});
        // Ends at 1340, level with the right edge of the base, and is centred in height: 18 + 20 +
        // 18 = 56.
        row.addRectLayer("Cap %1", {1310, y + 18, 30, 20}, color, 4).fade({300, 500});
    }
    return t.finish();
}

// Dark panels where the row's colour appears in the corner block, the underline and the subtitle.
// Since the subtitle is drawn in that colour on a nearly black fill, a dark entry in the table
// would make it hard to read.
std::unique_ptr<DesignerTemplate> buildBlackCornerBanners()
{
    PremiumBuilder t("Lower Third Noir Coin",
                     "Trois bandeaux noir profond avec coin couleur (vert/rouge/bleu) — moderne minimaliste");
    struct Banner {
        QColor color;
        const char* title;
        const char* subtitle;
    };
    constexpr Banner kBanners[] = {
        {kGreen, "LOREM IPSUM DOLOR SIT AMET", "Lorem ipsum dolor"},
        {kSignalRed, "LOREM IPSUM DOLOR", "Sample Text Space Area"},
        {kYellow, "OTHER TEXT GOES HERE", "Lorem ipsum dolor sit amet"},
    };
    for (int i = 0; i < kBannerCount; ++i) {
        const auto& [color, title, subtitle] = kBanners[i];
        const double y = bannerTop(i);
        const Composer row = t.group(i + 1, 200 * i);
        row.addRectLayer("Panneau %1", {260, y, 1100, 64}, {8, 12, 22, 250}, 4)
            .shadow(black(200), 8, 18)
            .fly(W, 240, {500, 0});
        // Before rotation the block ends flush with the panel (1280 + 80 = 260 + 1100). The 8
        // degree tilt then makes its corners stick out past the panel's edges. The text boxes stop
        // at x = 1260 to keep clear of it.
        row.addRectLayer("Coin %1", {1280, y, 80, 64}, color, 4).rotate(-8).fly(E, 100, {400, 200});
        row.addRectLayer("Trait %1", {280, y + 56, 360, 4}, color).reveal(W, {400, 350});
        row.addBoldTextLayer("Titre %1", title, {280, y + 4, 980, 36}, kWhite, arialBlack(22).caps()).fade({400, 280});
        row.addTextLayer("Sous-titre %1", subtitle, {280, y + 38, 980, 22}, color, segoe(12)).fade({400, 380});
    }
    return t.finish();
}

} // namespace sorvane::designer
