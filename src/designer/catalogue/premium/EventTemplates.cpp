/*
 * Builds four event graphics: a title card, a speaker plate, a quotation with portrait and a
 * countdown screen. Each function is independent, keeps no shared state and runs straight through
 * without loops or groups, so positions and timings are absolute values. Layers go from back to
 * front: background and halos first, then shapes, then the text that lies on them. Elements that
 * belong together, such as a button and its label, are tied only by repeating the same rectangle,
 * so moving one means editing the others too.
 */
#include "designer/catalogue/premium/PremiumTemplates.h"

#include "designer/catalogue/premium/PremiumBuilder.h"

namespace sorvane::designer {

using namespace vocabulary;

namespace {

// The explicit line break fixes where the quotation splits, giving two lines of similar length. A
// replacement text needs its own break, and must fit the 1120 by 320 box used in
// buildQuoteTestimonial.
constexpr char kQuotation[] = "Les grandes idees naissent toujours du dialogue et de l'ecoute\n"
                              "et ce sont les equipes soudees qui les rendent bien reelles";

} // namespace

// Everything but the halos is arranged around the vertical axis x = 960. Text boxes span the full
// 1920 and centre their content, while rules are centred by arithmetic: 900 + 120 / 2 = 960 for
// the outer ones, 920 + 80 / 2 = 960 for the middle one.
std::unique_ptr<DesignerTemplate> buildCinemaTitleCard()
{
    PremiumBuilder t("Cinema Title Card", "Carte titre cinematic : halos + typo dual-tone or");
    t.addRectLayer("Fond", kFullFrame, {4, 8, 20, 250}).fade({500, 0});
    t.addEllipseLayer("Halo bleu", {260, 140, 1400, 800}, {24, 48, 100, 180})
        .glow({80, 140, 240, 120}, 100)
        .fade({800, 100});
    // The three halos are translucent and overlap, so their colours mix over the dark background.
    // They precede the text so that they tint what is behind the letters and not the letters
    // themselves.
    t.addEllipseLayer("Halo blanc", {660, 280, 600, 520}, {220, 230, 250, 50}).glow(gold(100), 60).fade({800, 200});
    t.addEllipseLayer("Halo dore", {1100, 380, 500, 400}, {140, 100, 40, 80}).glow(gold(130), 70).fade({800, 300});
    t.addRectLayer("Trait sup", {900, 340, 120, 3}, kGold).glow(gold(200), 12).reveal(E, {500, 400});
    t.addBoldTextLayer("Kicker", "SÉMINAIRE ANNUEL 2026  ·  EDITION LIMITEE", {0, 355, 1920, 50}, kGold,
                       arialBlack(22).caps().center())
        .fade({500, 600});
    t.addBoldTextLayer("Titre 1", "L'HORIZON", {0, 410, 1920, 150}, kWhite, georgia(140).italic().caps().center())
        .shadow({0, 0, 20, 220}, 14, 30)
        .zoom(0.85, {900, 700});
    // The second title line starts at y = 560, exactly where the first box ends (410 + 150). Both
    // use the same size and zoom so that they read as one title in two colours; a new font size
    // has to be set on both, along with the box heights.
    t.addBoldTextLayer("Titre 2", "DE DEMAIN", {0, 560, 1920, 150}, kGold, georgia(140).italic().caps().center())
        .shadow({40, 20, 0, 220}, 14, 30)
        .glow({255, 200, 100, 140}, 16)
        .zoom(0.85, {900, 900});
    t.addRectLayer("Trait central", {920, 750, 80, 2}, gold(220)).reveal(E, {400, 1200});
    t.addTextLayer("Sous-titre", "Une exploration des tendances et defis qui faconnent notre avenir.",
                   {240, 780, 1440, 100}, {220, 230, 250, 240}, georgia(28).italic().center())
        .fade({600, 1300});
    t.addRectLayer("Trait inf", {900, 940, 120, 3}, kGold).glow(gold(200), 12).reveal(W, {500, 1600});
    t.addBoldTextLayer("Date/lieu", "20 AVRIL 2026  ·  AUDITORIUM NATIONAL  ·  PARIS", {0, 960, 1920, 50},
                       {180, 200, 230, 240}, arialBlack(22).caps().center())
        .fade({500, 1700});
    return t.finish();
}

// A plate covering x 120 to 1220 and y 840 to 1010, with text on the left and a logo block on the
// right. The name and function boxes end at 180 + 900 = 1080, 10 pixels before the logo block at
// 1090, so widening them makes long names run under the logo.
std::unique_ptr<DesignerTemplate> buildSpeakerPlate()
{
    PremiumBuilder t("Speaker Name Plate Elegant", "Chyron corporate raffine avec chip credentiel + logo");
    t.addRectLayer("Plaque", {120, 840, 1100, 170}, {10, 14, 28, 250}, 10)
        .shadow({0, 0, 20, 210}, 18, 36)
        .fly(S, 180, {600, 0});
    t.addRectLayer("Reflet sup", {120, 840, 1100, 50}, {32, 50, 90, 160}, 10).fade({500, 350});
    t.addRectLayer("Accent vertical", {150, 870, 4, 110}, kGold).glow(gold(200), 14).reveal(S, {450, 400});
    t.addRectLayer("Chip credentiel", {180, 860, 180, 32}, kGold, 4).fly(W, 160, {500, 450});
    // Same rectangle as the chip, with centred text, so the label stays in the middle of it. The
    // dark colour is needed for contrast against the gold fill.
    t.addBoldTextLayer("Libelle chip", "INTERVENANT", {180, 860, 180, 32}, {18, 24, 40}, arialBlack(14).caps().center())
        .fade({400, 550});
    t.addBoldTextLayer("Nom", "HELENE MARCHAIS", {180, 900, 900, 60}, kWhite, arialBlack(38).caps())
        .fly(W, 120, {500, 500});
    t.addTextLayer("Fonction", "Directrice de la recherche  ·  Institut des Sciences", {180, 960, 900, 40},
                   {180, 200, 230, 240}, georgia(20).italic())
        .fly(W, 120, {500, 650});
    t.addRectLayer("Bug logo", {1090, 880, 120, 90}, {8, 12, 24}, 6).fly(E, 140, {500, 400});
    t.addRectLayer("Bug reflet", {1090, 880, 120, 3}, gold(180), 6).fade({400, 550});
    // Centred in the logo block: 1120 + 30 = 1150 matches 1090 + 60, and 895 + 30 = 925 matches
    // 880 + 45. The initials below reuse this square.
    t.addEllipseLayer("Badge logo", {1120, 895, 60, 60}, kGold, {{255, 235, 200, 220}, 2})
        .glow(gold(180), 14)
        .zoom(0.3, {400, 600});
    t.addBoldTextLayer("Initiale logo", "IS", {1120, 895, 60, 60}, {18, 24, 40}, arialBlack(24).caps().center())
        .fade({400, 750});
    return t.finish();
}

// Portrait group on the left, quotation and attribution on the right from x = 720. A band along
// the bottom, from y = 980 to 1080, carries the event name.
std::unique_ptr<DesignerTemplate> buildQuoteTestimonial()
{
    PremiumBuilder t("Quote Testimonial Premium", "Citation avec guillemets geants + portrait");
    t.addRectLayer("Fond", kFullFrame, {8, 14, 30, 252}).fade({500, 0});
    t.addEllipseLayer("Halo", {140, 280, 520, 520}, {30, 54, 100, 160}).glow({80, 140, 240, 140}, 80).fade({700, 150});
    // The fill is clear so that only the 6 pixel gold outline shows. Halo, ring, portrait and
    // initials share the centre (400, 540): for the ring 220 + 180 and 360 + 180, for the portrait
    // 240 + 160 and 380 + 160. Moving the portrait means shifting all four by the same amount.
    t.addEllipseLayer("Anneau portrait", {220, 360, 360, 360}, kClear, {kGold, 6})
        .glow(gold(180), 24)
        .zoom(0.5, {700, 400});
    t.addEllipseLayer("Portrait", {240, 380, 320, 320}, {32, 48, 80}, {{40, 60, 100, 220}, 2}).zoom(0.5, {700, 500});
    t.addBoldTextLayer("Initiales", "ED", {240, 380, 320, 320}, gold(230), arialBlack(120).caps().center())
        .fade({500, 700});
    t.addRectLayer("Trait sup", {680, 180, 80, 3}, kGold).reveal(E, {400, 500});
    t.addBoldTextLayer("Kicker", "TEMOIGNAGE  ·  CONFERENCE ANNUELLE", {640, 195, 1200, 40}, kGold,
                       arialBlack(20).caps())
        .fade({500, 650});
    // A separate layer, since it needs a far larger size than the quotation. Its box ends at x =
    // 710, just left of the quotation at 720, so the mark hangs in the margin without pushing the
    // text.
    t.addBoldTextLayer("Guillemet", "“", {610, 250, 100, 200}, gold(220), georgia(160).top())
        .glow(gold(170), 18)
        .fade({500, 800});
    t.addTextLayer("Citation", kQuotation, {720, 330, 1120, 320}, kWhite, georgia(44).italic().top())
        .fly(E, 200, {800, 900});
    t.addRectLayer("Trait attrib", {720, 680, 80, 3}, kGold).reveal(E, {400, 1400});
    t.addBoldTextLayer("Nom", "ELISE DORVAL", {720, 700, 1120, 60}, kWhite, arialBlack(34).caps())
        .fly(W, 100, {500, 1450});
    t.addTextLayer("Role", "Architecte  ·  Prix Horizon 2024", {720, 760, 1120, 50}, {180, 200, 230, 240},
                   georgia(22).italic())
        .fly(W, 100, {500, 1600});
    t.addRectLayer("Bande inf", {0, 980, 1920, 100}, {10, 16, 32, 250}).fly(S, 80, {500, 1200});
    // Starts 2 pixels above the band and is 3 high, so it overlaps the band by one pixel and
    // leaves no gap between them. It has to come after the band to stay visible on that row.
    t.addRectLayer("Accent inf", {0, 978, 1920, 3}, kGold).reveal(W, {500, 1400});
    t.addBoldTextLayer("Evenement", "CONFERENCE HORIZON 2026  ·  20 AVRIL ·  AUDITORIUM NATIONAL", {0, 980, 1920, 100},
                       kGold, arialBlack(22).caps().center())
        .fade({500, 1500});
    return t.finish();
}

// Stacks kicker, clock, units, title, tagline and button down the axis x = 960, over three
// coloured halos. The second timing values rise in the same order, from 0 for the background to
// 2000 for the button label.
std::unique_ptr<DesignerTemplate> buildCountdownHero()
{
    PremiumBuilder t("Countdown Hero", "Decompte evenement plein ecran + CTA");
    t.addRectLayer("Fond", kFullFrame, {8, 12, 28, 250}).fade({500, 0});
    t.addEllipseLayer("Halo bleu", {200, 80, 1400, 900}, {26, 56, 110, 180})
        .glow({80, 140, 240, 160}, 100)
        .fade({800, 100});
    t.addEllipseLayer("Halo violet", {800, 280, 900, 700}, {58, 30, 110, 140})
        .glow({140, 80, 220, 140}, 80)
        .fade({800, 200});
    t.addEllipseLayer("Halo dore", {1320, 120, 500, 500}, {110, 60, 26, 100}).glow(gold(160), 80).fade({800, 300});
    t.addRectLayer("Trait sup", {900, 140, 120, 3}, kGold).glow(gold(220), 14).reveal(E, {500, 400});
    t.addBoldTextLayer("Kicker", "L'EVENEMENT COMMENCE DANS", {0, 160, 1920, 60}, kGold, arialBlack(28).caps().center())
        .fade({500, 550});
    // The digits are plain text, and this function sets up nothing that changes them. The box is
    // 380 high to hold the 280 size font.
    t.addBoldTextLayer("Horloge geante", "02:45:30", {0, 260, 1920, 380}, kWhite, consolas(280).center())
        .shadow({0, 0, 30, 220}, 20, 48)
        .glow(gold(180), 50)
        .zoom(0.6, {900, 700});
    // One centred string whose runs of spaces put the three words beneath the hours, minutes and
    // seconds. The spacing does not follow the clock, so changing the font or size of either layer
    // calls for adjusting the spaces.
    t.addBoldTextLayer("Unites", "HEURES        MINUTES        SECONDES", {0, 660, 1920, 50}, {180, 210, 240, 240},
                       arialBlack(22).caps().center())
        .fade({500, 1200});
    t.addRectLayer("Trait central", {810, 760, 300, 2}, kGold).glow(gold(180), 10).reveal(E, {500, 1400});
    t.addBoldTextLayer("Titre evenement", "CONFERENCE HORIZON 2026", {0, 790, 1920, 80}, kWhite,
                       arialBlack(48).caps().center())
        .shadow({0, 0, 30, 200}, 6, 16)
        .fade({500, 1500});
    t.addTextLayer("Tagline", "Cap sur l'innovation durable et l'intelligence collective", {0, 870, 1920, 50},
                   {200, 220, 245, 240}, georgia(22).italic().center())
        .fade({500, 1650});
    // Centred on the axis, as 710 + 500 / 2 = 960. The reflection repeats its x, y and width and
    // the label its whole rectangle, and both must come after it to be seen on the gold.
    t.addRectLayer("CTA bouton", {710, 950, 500, 80}, kGold, 40)
        .shadow({80, 60, 0, 200}, 10, 22)
        .glow({255, 200, 80, 220}, 24)
        .zoom(0.7, {600, 1800});
    t.addRectLayer("CTA reflet", {710, 950, 500, 4}, {255, 235, 180, 200}, 40).fade({400, 1950});
    t.addBoldTextLayer("CTA libelle", "REJOIGNEZ-NOUS", {710, 950, 500, 80}, {18, 22, 40},
                       arialBlack(26).caps().center())
        .fade({400, 2000});
    return t.finish();
}

} // namespace sorvane::designer
