/*
 * Builds four news graphics: a lower third, a two-band ticker, a ticker fed by RSS and a weather
 * badge. Each function opens a PremiumBuilder, adds its layers from the bottom up, so that later
 * ones cover earlier ones, and hands the template over through finish(). The first two give every
 * layer an entrance, with timings written as duration, then delay. The two live ones have no
 * entrances; they declare a feed field and refer to it by name in a text.
 */
#include "designer/catalogue/premium/PremiumTemplates.h"

#include "designer/catalogue/premium/PremiumBuilder.h"

namespace sorvane::designer {

using namespace vocabulary;

namespace {

constexpr char kFlashItems[] =
    "Conseil de défense · Mobilisation internationale · Marches en hausse · Réunion d'urgence · "
    "Communiqué officiel · Déclarations attendues   •   ";

// The compiler joins the pieces into one string, so the spacing around a bullet may be split
// between two pieces: one ends in "• " and the next begins with two spaces, which makes the usual
// three. Keep this in mind when moving a line break.
constexpr char kHeadlines[] =
    "Sommet climatique : 195 pays signent un accord historique   •   Marchés financiers en forte hausse, "
    "le CAC 40 progresse de 2,3 %   •   Mobilisation internationale après le séisme en Asie centrale   • "
    "  Élections : derniers sondages avant le scrutin de dimanche   •   Tech : nouvelle régulation "
    "européenne sur l'IA générative   •   Sport : finale ce soir au Stade de France, les supporters "
    "attendus en nombre   •   Météo : retour du soleil sur l'ensemble de l'hexagone   ◆   ";

constexpr char kNewsFeed[] = "https://www.franceinfo.fr/titres.rss";
// The coordinates must agree with the fixed "PARIS" label in buildLiveWeatherBug(). The part after
// # is a URL fragment, which HTTP clients do not send to the server.
constexpr char kWeatherFeed[] =
    "https://api.open-meteo.com/v1/forecast?latitude=48.85&longitude=2.35&current_weather=true#poll=600";

} // namespace

// Parts that sit on a moving plate appear as the plate arrives. The red chip starts at 120 and
// flies for 500, landing at 620, while its label fades from 300 to 650 and so is complete just
// after the landing. Changing one timing means checking the other.
std::unique_ptr<DesignerTemplate> buildStudioNewsLowerThird()
{
    PremiumBuilder t("Studio News Lower Third", "Chyron broadcast dual-tier — chip rouge + nom/role + bug horloge");
    t.addRectLayer("Base chyron", {80, 830, 1760, 130}, {14, 18, 26, 240}, 2)
        .shadow(black(200), 16, 36)
        .fly(S, 140, {500, 0});
    t.addRectLayer("Reflet sup", {80, 830, 1760, 3}, white(40)).fade({400, 350});
    t.addRectLayer("Ombre inf", {80, 950, 1760, 10}, black(100)).fade({400, 350});
    t.addRectLayer("Chip rouge", {80, 830, 210, 130}, kLiveRed).shadow({80, 0, 0, 180}, 8, 16).fly(W, 300, {500, 120});
    t.addRectLayer("Chip reflet", {80, 830, 210, 4}, {255, 100, 100, 140}).fade({400, 400});
    t.addBoldTextLayer("Libelle chip", "DIRECT", {80, 830, 210, 130}, kWhite, arialBlack(30).caps().center())
        .fade({350, 300});
    t.addRectLayer("Trait or", {300, 855, 3, 80}, gold(230)).reveal(S, {400, 400});
    t.addBoldTextLayer("Nom intervenant", "CAMILLE VERDIER", {325, 845, 1160, 60}, kWhite, arialBlack(44).caps())
        .fly(W, 120, {500, 350});
    t.addTextLayer("Role/lieu", "Envoyee speciale  ·  Assemblee nationale", {325, 905, 1160, 45}, {175, 195, 220},
                   segoe(22))
        .fly(W, 120, {500, 500});
    // Shares the right edge of the base plate: 1620 + 220 = 1840 = 80 + 1760. The name and role
    // boxes end at 325 + 1160 = 1485, which keeps them clear of it.
    t.addRectLayer("Bug horloge", {1620, 845, 220, 100}, {6, 8, 14}, 2).fly(E, 160, {500, 200});
    t.addRectLayer("Bug reflet", {1620, 845, 220, 3}, gold(120)).fade({400, 400});
    t.addBoldTextLayer("LIVE label", "LIVE", {1620, 850, 220, 30}, {255, 80, 80}, arialBlack(16).caps().center())
        .fade({400, 550});
    t.addBoldTextLayer("Horloge", "${time}", {1620, 880, 220, 60}, kAmber, consolas(38).center())
        .glow({255, 200, 80, 120}, 12)
        .fade({400, 650});
    return t.finish();
}

// The two bands are stacked without a gap: the upper one ends at 940 + 48 = 988, where the main
// one begins, and that one ends at 988 + 92 = 1080. A change of height in one has to be carried
// into the other and into the chips and labels on it.
std::unique_ptr<DesignerTemplate> buildDualNewsTicker()
{
    PremiumBuilder t("News Ticker Dual Layer", "Ticker bas double bande : chip + headline + zone horaire");
    t.addRectLayer("Strip haut", {0, 940, 1920, 48}, {12, 30, 68, 240}).fly(S, 60, {500, 0});
    t.addRectLayer("Upper reflet", {0, 940, 1920, 2}, white(60)).fade({400, 300});
    t.addRectLayer("Chip meta", {0, 940, 220, 48}, kGold).fly(W, 260, {500, 150});
    t.addBoldTextLayer("Meta label", "FLASH INFO", {0, 940, 220, 48}, {20, 28, 40}, arialBlack(16).caps().center())
        .fade({400, 400});
    t.addTickerLayer("Meta body", kFlashItems, {240, 940, 1680, 48}, {210, 225, 245}, segoe(18), 3).fade({500, 500});
    // Added after the upper strip, so its upward shadow falls across that strip.
    t.addRectLayer("Bande principale", {0, 988, 1920, 92}, {8, 14, 32})
        .shadow(black(180), -6, 20)
        .fly(S, 110, {500, 80});
    t.addRectLayer("Bande reflet", {0, 988, 1920, 3}, white(50)).fade({400, 450});
    t.addRectLayer("Chip categorie", {0, 988, 260, 92}, kLiveRed).fly(W, 300, {500, 250});
    t.addRectLayer("Chip reflet", {0, 988, 260, 4}, {255, 120, 120, 180}).fade({400, 450});
    t.addBoldTextLayer("Libelle categorie", "MONDE", {0, 988, 260, 92}, kWhite, arialBlack(36).caps().center())
        .fade({400, 450});
    t.addRectLayer("Div gauche", {260, 998, 3, 72}, gold(220)).reveal(S, {400, 500});
    // Runs from 290 to 1650, between the divider that ends at 263 and the clock zone that starts
    // at 1660.
    t.addTickerLayer("Headline", kHeadlines, {290, 988, 1360, 92}, kIce, segoe(28).bold(), 4).fly(E, 400, {700, 400});
    t.addRectLayer("Zone horaire", {1660, 988, 260, 92}, {20, 30, 52}).fly(E, 260, {500, 300});
    t.addRectLayer("Zone reflet", {1660, 988, 260, 3}, gold(150)).fade({400, 500});
    t.addBoldTextLayer("Ville", "PARIS", {1660, 992, 260, 30}, kGold, arialBlack(16).caps().center()).fade({400, 550});
    t.addBoldTextLayer("Horloge", "${time}", {1660, 1020, 260, 50}, kWhite, consolas(36).center())
        .glow(gold(160), 14)
        .fade({400, 650});
    return t.finish();
}

std::unique_ptr<DesignerTemplate> buildLiveRssTicker()
{
    PremiumBuilder t("Ticker RSS en direct",
                     "Bandeau actualités alimenté automatiquement par un flux RSS (rafraîchi toutes les 5 min)");
    // The name given here is the one that "${headlines}" below refers to, so rename both together.
    // The loading text is the field's default value.
    t.addFeedField("headlines", "Chargement des actualités…", kNewsFeed, "rss:titles");
    t.addRectLayer("Bande direct", {0, 988, 1920, 92}, {8, 14, 32}).shadow(black(180), -6, 20);
    t.addRectLayer("Bande reflet", {0, 988, 1920, 3}, white(50));
    t.addRectLayer("Chip direct", {0, 988, 240, 92}, kLiveRed);
    t.addBoldTextLayer("Libelle direct", "EN DIRECT", {0, 988, 240, 92}, kWhite, arialBlack(30).caps().center());
    t.addRectLayer("Div gauche", {240, 998, 3, 72}, gold(220));
    // The literal text is a notice for the start; the binding ties the "text" property to the feed
    // field.
    t.addTickerLayer("Headlines RSS", "Chargement des actualités…   •   ", {270, 988, 1450, 92}, kIce, segoe(28).bold(),
                     3)
        .bind("text", "${headlines}");
    t.addRectLayer("Zone horloge", {1720, 988, 200, 92}, {12, 30, 68});
    t.addBoldTextLayer("Horloge", "${time:HH:mm}", {1720, 988, 200, 92}, kGold, arialBlack(34).center());
    return t.finish();
}

std::unique_ptr<DesignerTemplate> buildLiveWeatherBug()
{
    PremiumBuilder t("Météo en direct (bug)", "Bug coin haut-droit · température live Open-Meteo sans clé API");
    t.addFeedField("temp", "--", kWeatherFeed, "current_weather.temperature");
    t.addRectLayer("Carte meteo", {1620, 40, 260, 110}, {24, 52, 100, 235}).shadow(black(160), 6, 22);
    t.addRectLayer("Liseret", {1620, 40, 260, 4}, kSky);
    t.addBoldTextLayer("Ville", "PARIS", {1620, 50, 260, 30}, {170, 205, 245}, arialBlack(16).caps().center());
    // The placeholder sits inside the text instead of a binding, which keeps the unit beside the
    // value: the default "--" reads as "--°C".
    t.addBoldTextLayer("Temperature", "${temp}°C", {1620, 78, 260, 58}, kWhite, arialBlack(40).center());
    return t.finish();
}

} // namespace sorvane::designer
