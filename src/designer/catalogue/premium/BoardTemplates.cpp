/*
 * Builds three full-screen boards (weather, election night, markets) as lists of layers placed at
 * absolute pixel positions on a 1920-wide frame. Each build function creates a PremiumBuilder,
 * adds backgrounds, then panels, then text, and returns what finish() hands back. The repeated
 * parts come from constexpr tables: a helper draws one row or card per entry through a Composer,
 * or all the cards at once for the forecast. Order matters, since later layers overlap earlier
 * ones. The texts and figures are fixed sample content, so nothing is fetched or computed from
 * live data.
 */
#include "designer/catalogue/premium/PremiumTemplates.h"

#include "designer/catalogue/premium/PremiumBuilder.h"

#include <iterator>

namespace sorvane::designer {

using namespace vocabulary;

namespace {

// One column of the forecast. The pointers refer to string literals, which live as long as the
// program, so the table owns nothing. The code doubles as the group label and as the visible day
// name, so two entries with the same code would share their layer names.
struct ForecastDay {
    const char* code;
    const char* high;
    const char* low;
    QColor color;
};

// Five entries fill the right half of the weather panel exactly as addForecastCards spaces them. A
// sixth card would start at 940 + 5 * 170 = 1790 and run to 1940, past the panel's right edge at
// 1800.
constexpr ForecastDay kForecast[] = {
    {"MAR", "20°", "13°", {255, 200, 80}},  {"MER", "22°", "14°", {255, 200, 80}},
    {"JEU", "19°", "12°", {140, 200, 240}}, {"VEN", "16°", "10°", {140, 200, 240}},
    {"SAM", "14°", "8°", {160, 180, 220}},
};

// Draws the cards left to right from x = 940, each 150 wide with a 20 pixel gap. They start at
// 940, 1110, 1280, 1450 and 1620, so the last one ends at 1770. Everything inside a card is placed
// relative to x; the y values are shared, which keeps the rows aligned across the cards.
void addForecastCards(const Composer& t)
{
    // Declared outside the loop so that one sequence runs through all the cards instead of
    // restarting on each. A card calls next() nine times, 45 calls for the five days. Adding,
    // removing or moving a layer that calls it therefore changes the place in the sequence of all
    // the layers after it.
    Stagger next({350, 600}, 40);
    double x = 940;
    for (const ForecastDay& day : kForecast) {
        const Composer card = t.group(day.code);
        card.addRectLayer("Carte %1", {x, 260, 150, 460}, {22, 44, 84, 250}, 14)
            .shadow({0, 10, 40, 180}, 8, 18)
            .fade(next());
        card.addRectLayer("Reflet %1", {x, 260, 150, 3}, {120, 200, 255, 160}, 14).fade(next());
        card.addBoldTextLayer("Jour %1", day.code, {x, 285, 150, 40}, kGold, arialBlack(22).caps().center())
            .fade(next());
        // The 45 pixel inset centres the 60 pixel disc in the 150 pixel card: 45 + 60 + 45. The
        // stripe further down is centred the same way, with 20 + 110 + 20.
        card.addEllipseLayer("Icone %1", {x + 45, 350, 60, 60}, day.color, {white(180), 2})
            .glow(day.color, 14)
            .fade(next());
        card.addBoldTextLayer("Max %1", day.high, {x, 440, 150, 70}, kWhite, arialBlack(46).center()).fade(next());
        card.addBoldTextLayer("Label min %1", "MIN", {x, 540, 150, 30}, {150, 180, 220, 200},
                              arialBlack(14).caps().center())
            .fade(next());
        card.addTextLayer("Min %1", day.low, {x, 570, 150, 50}, {180, 210, 240}, arialBlack(28).center()).fade(next());
        card.addRectLayer("Stripe %1", {x + 20, 660, 110, 3}, day.color).fade(next());
        // This text is the same on each card; unlike the temperatures, it has no field in
        // ForecastDay.
        card.addTextLayer("Pluie %1", "10%", {x, 680, 150, 30}, {140, 170, 200, 230}, segoe(16).center()).fade(next());
        x += 170;
    }
}

struct Candidate {
    const char* name;
    const char* party;
    const char* share;
    // Width in pixels of the filled part of the 1640 pixel rail, entered by hand to go with the
    // share text. For 31.2%, 1640 * 0.312 = 511.7, hence 512. Nothing links the two fields, so a
    // new share needs a new width.
    double barWidth;
    QColor color;
    QColor partyTextColor;
    QColor glow; ///< Opaque: each use gives it an alpha.
    // Entries that leave this out are not highlighted. Setting it on one candidate is a matter for
    // the table: no code picks the highest share or checks that there is a single leader.
    bool leading = false;
};

constexpr Candidate kCandidates[] = {
    {"ALINE MORVAN",
     "Mouvement Democrate Europeen",
     "42.8%",
     703,
     {42, 120, 220},
     {150, 195, 240},
     {80, 160, 255},
     true},
    {"BASTIEN LORIOT", "Rassemblement Republicain", "31.2%", 512, {220, 90, 40}, {240, 185, 150}, {255, 130, 60}},
    {"NORA CASTELIN",
     "Alliance Ecologiste et Solidaire",
     "18.4%",
     302,
     {70, 180, 120},
     {170, 230, 200},
     {110, 220, 160}},
};

// Lays out one result in a band 180 pixels high starting at y: name and party on the left, share
// on the right, bar underneath. The share box ends at 1380 + 440 = 1820, the same right edge as
// the rail (180 + 1640), so the right-aligned figure lines up with the end of the rail.
void addCandidate(const Composer& row, const Candidate& candidate, double y)
{
    const bool leading = candidate.leading;
    row.addRectLayer("Chip parti %1", {140, y, 14, 180}, candidate.color)
        .glow(withAlpha(candidate.glow, 200), 16)
        .reveal(S, {400, 0});
    row.addBoldTextLayer("Nom candidat %1", candidate.name, {180, y, 980, 72}, kWhite, arialBlack(56).caps())
        .shadow({0, 0, 30, 200}, 4, 10)
        .fly(W, 120, {500, 50});
    row.addTextLayer("Parti %1", candidate.party, {180, y + 70, 980, 40}, candidate.partyTextColor, segoe(22))
        .fly(W, 120, {500, 150});
    // The handle is kept, rather than chaining straight on, because the glow applies to the leader
    // alone while the zoom applies to all candidates.
    const Placed share = row.addBoldTextLayer("Pourcentage %1", candidate.share, {1380, y, 440, 110},
                                              leading ? kGold : kWhite, consolas(88).right());
    if (leading)
        share.glow(gold(180), 18);
    share.zoom(0.6, {700, 200});
    row.addRectLayer("Rail barre %1", {180, y + 130, 1640, 24}, {30, 40, 70}, 12).reveal(E, {600, 250});
    // Uses the rail's origin and height and comes after it, so that the coloured part lies over
    // the rail. A barWidth above 1640 would stick out on the right.
    row.addRectLayer("Barre remplissage %1", {180, y + 130, candidate.barWidth, 24}, candidate.color, 12)
        .glow(withAlpha(candidate.glow, leading ? 200 : 180), leading ? 14 : 12)
        .reveal(E, {900, 300});
}

struct MarketIndex {
    const char* name;
    const char* value;
    const char* change;
    // Chooses the colour and the rotation of the card's marker. It is not read from the sign in
    // change, so the two must be kept in agreement by hand.
    bool rising;
    double x;
    double y;
};

// A grid of three columns and two rows. Cards are 440 wide, so columns at 80, 740 and 1400 leave
// 220 between them and 80 at both sides; rows at 190 and 430 leave 20 between cards 220 high.
constexpr MarketIndex kIndices[] = {
    {"CAC 40", "7 842.13", "+0.86%", true, 80, 190},        {"DAX", "18 240.72", "+1.12%", true, 740, 190},
    {"DOW JONES", "38 904.55", "-0.34%", false, 1400, 190}, {"NASDAQ", "17 650.88", "+0.72%", true, 80, 430},
    {"NIKKEI", "39 214.00", "-1.04%", false, 740, 430},     {"FTSE 100", "8 145.92", "+0.42%", true, 1400, 430},
};

void addIndexCard(const Composer& card, const MarketIndex& index)
{
    const double x = index.x, y = index.y;
    // The type is spelled out because a conditional expression cannot take bare braced lists as
    // its operands. The accent, the change text and the marker all use this one colour.
    const QColor trend = index.rising ? QColor(60, 200, 130) : QColor(230, 70, 80);
    card.addRectLayer("Carte %1", {x, y, 440, 220}, {16, 24, 48}, 8)
        .shadow({0, 0, 20, 200}, 8, 18)
        .fly(S, 80, {500, 600});
    card.addRectLayer("Accent %1", {x, y, 440, 4}, trend, 2).glow(trend, 10).reveal(E, {400, 700});
    card.addBoldTextLayer("%1 nom", index.name, {x + 24, y + 20, 400, 40}, {180, 200, 230}, arialBlack(22).caps())
        .fade({400, 750});
    card.addBoldTextLayer("%1 val", index.value, {x + 24, y + 70, 400, 80}, kWhite, consolas(56))
        .shadow({0, 0, 20, 200}, 3, 8)
        .zoom(0.7, {500, 800});
    card.addBoldTextLayer("%1 var", index.change, {x + 80, y + 160, 340, 50}, trend, consolas(32))
        .glow(trend, 14)
        .fade({400, 900});
    card.addRectLayer("%1 fleche", {x + 32, y + 170, 28, 28}, trend, 4)
        .rotate(index.rising ? 45 : 225)
        .glow(trend, 10)
        .zoom(0.3, {400, 950});
}

} // namespace

// Fills one large panel with two columns: current conditions on the left from x = 160, the
// forecast on the right from x = 940. The panel goes in first, as its nearly opaque fill would
// otherwise hide the rest. The caller owns the returned template.
std::unique_ptr<DesignerTemplate> buildWeatherForecastBoard()
{
    PremiumBuilder t("Weather Forecast Pro", "Carte meteo : temperature + prevision 5 jours");
    t.addRectLayer("Panneau", {120, 160, 1680, 760}, {8, 20, 44, 248}, 20)
        .shadow(black(220), 24, 48)
        .zoom(0.9, {700, 0});
    t.addRectLayer("Reflet sup", {120, 160, 1680, 200}, {40, 80, 160, 140}, 20).fade({500, 300});
    t.addRectLayer("Accent sup", {120, 160, 1680, 4}, kSky).glow({120, 200, 255, 180}, 16).reveal(E, {600, 200});
    t.addBoldTextLayer("Categorie", "METEO · CONDITIONS ACTUELLES", {170, 200, 800, 40}, kSky, arialBlack(18).caps())
        .fade({400, 350});
    t.addBoldTextLayer("Ville", "PARIS · ILE-DE-FRANCE", {170, 240, 800, 60}, kWhite, arialBlack(38).caps())
        .fly(W, 100, {500, 400});
    t.addTextLayer("Date/heure", "Lundi 20 avril 2026  ·  14h30 GMT+2", {170, 305, 800, 40}, {180, 210, 240, 240},
                   segoe(20))
        .fade({400, 550});
    t.addBoldTextLayer("Temperature", "18°", {160, 380, 560, 360}, kWhite, arialBlack(240))
        .shadow({0, 10, 40, 220}, 16, 36)
        .glow({120, 200, 255, 130}, 28)
        .zoom(0.5, {800, 500});
    t.addTextLayer("Ressenti", "Ressenti  ·  16°", {170, 740, 680, 40}, {180, 210, 240, 240}, segoe(20))
        .fade({400, 1100});
    t.addEllipseLayer("Soleil", {750, 450, 170, 170}, {255, 200, 80}, {{255, 235, 160, 220}, 3})
        .glow({255, 190, 60, 220}, 40)
        .zoom(0.3, {600, 700});
    t.addBoldTextLayer("Condition", "ENSOLEILLE", {160, 800, 680, 60}, {255, 210, 100}, arialBlack(38).caps())
        .fade({400, 1000});
    t.addTextLayer("Sous-condition", "Vent faible  ·  Humidite 42%  ·  UV 5", {170, 860, 680, 40}, {180, 210, 240, 220},
                   segoe(18))
        .fade({400, 1150});
    t.addBoldTextLayer("Titre previ", "PREVISIONS 5 JOURS", {940, 200, 820, 40}, kSky, arialBlack(18).caps())
        .fade({400, 500});
    // The builder itself serves as the Composer here, and the helper opens one group per day from
    // it. The title above ends at y = 240, leaving 20 pixels before the cards at 260.
    addForecastCards(t);
    return t.finish();
}

std::unique_ptr<DesignerTemplate> buildElectionResults()
{
    PremiumBuilder t("Election Results Bar", "Soiree electorale · 3 candidats + barres proportionnelles");
    t.addRectLayer("Fond", kFullFrame, {10, 16, 34, 250}).fade({500, 0});
    // The box starts above the frame and ends at -260 + 400 = 140, so just the lower part of the
    // ellipse falls inside it. The opaque header, added next, covers the area down to 120.
    t.addEllipseLayer("Halo central", {560, -260, 800, 400}, {24, 48, 96, 80})
        .glow({60, 110, 200, 90}, 100)
        .fade({800, 100});
    t.addRectLayer("Bandeau haut", {0, 0, 1920, 120}, {6, 10, 22}).fly(N, 120, {500, 150});
    t.addRectLayer("Chip alerte", {0, 0, 16, 120}, {220, 30, 40}).glow({220, 30, 40, 180}, 20).reveal(S, {400, 300});
    t.addBoldTextLayer("Kicker", "RESULTATS · PRESIDENTIELLE 2026", {60, 0, 900, 120}, kWhite, arialBlack(34).caps())
        .fade({400, 450});
    t.addBoldTextLayer("Statut depouillement", "DEPOUILLEMENT  ·  87% DES BUREAUX", {1000, 0, 760, 120}, kGold,
                       arialBlack(22).caps().right())
        .fade({400, 600});
    t.addRectLayer("Trait or header", {0, 120, 1920, 2}, gold(220)).reveal(E, {600, 500});
    // Labels run from 1 to 3, the group offsets are 700, 1100 and 1500, and the rows start at y =
    // 200, 450 and 700. The last bar ends at 700 + 154 = 854, clear of the footer line at 988; a
    // fourth candidate would start at 950 and run into it.
    for (int i = 0; i < std::ssize(kCandidates); ++i)
        addCandidate(t.group(i + 1, 700 + 400 * i), kCandidates[i], 200 + 250 * i);
    t.addRectLayer("Bandeau bas", {0, 990, 1920, 90}, {6, 10, 22}).fly(S, 100, {500, 1900});
    t.addRectLayer("Trait or footer", {0, 988, 1920, 2}, gold(220)).reveal(W, {600, 2000});
    t.addBoldTextLayer("Source", "SOURCE · MINISTERE DE L'INTERIEUR", {60, 990, 900, 90}, {180, 200, 230},
                       arialBlack(20).caps())
        .fade({400, 2100});
    t.addBoldTextLayer("Update", "DERNIERE MAJ  ·  20:47:12", {1000, 990, 860, 90}, kGold, consolas(20).caps().right())
        .fade({400, 2200});
    return t.finish();
}

std::unique_ptr<DesignerTemplate> buildFinanceMarketsPro()
{
    PremiumBuilder t("Finance Markets Pro", "Dashboard marches · grille 6 indices + ticker forex");
    t.addRectLayer("Fond", kFullFrame, {8, 14, 28, 250}).fade({500, 0});
    // The two lines cross the rows of cards at y = 380 and 620. Being added before the opaque
    // cards, they remain visible only in the gaps and margins around them.
    t.addRectLayer("Ligne grille 1", {0, 380, 1920, 1}, {36, 52, 82, 120}).fade({600, 200});
    t.addRectLayer("Ligne grille 2", {0, 620, 1920, 1}, {36, 52, 82, 120}).fade({600, 300});
    t.addRectLayer("Bandeau haut", {0, 0, 1920, 140}, {6, 10, 22}).fly(N, 140, {500, 100});
    t.addRectLayer("Chip or", {0, 0, 16, 140}, kGold).glow(gold(200), 20).reveal(S, {400, 250});
    t.addBoldTextLayer("Titre", "MARCHES · BOURSE", {60, 0, 900, 140}, kWhite, arialBlack(44).caps()).fade({400, 400});
    t.addTextLayer("Sous-titre", "Cotations en temps reel · 15 min differe", {60, 90, 900, 40}, {150, 195, 240},
                   segoe(18).top())
        .fade({400, 550});
    t.addEllipseLayer("Pulse LIVE", {1680, 54, 18, 18}, {230, 50, 60}).glow({255, 80, 90}, 16).zoom(0.3, {500, 700});
    t.addBoldTextLayer("Libelle LIVE", "LIVE", {1710, 40, 150, 50}, {230, 50, 60}, arialBlack(28).caps())
        .fade({400, 800});
    t.addBoldTextLayer("Horloge", "15:42:08", {1680, 84, 200, 40}, kGold, consolas(20).top()).fade({400, 850});
    t.addRectLayer("Trait or header", {0, 140, 1920, 2}, gold(220)).reveal(E, {600, 500});
    // The index name is the group label, so names in the table must differ for the layer names to
    // differ. Offsets rise by 100 per card, from 0 to 500, in table order: along the first row,
    // then the second.
    for (int i = 0; i < std::ssize(kIndices); ++i)
        addIndexCard(t.group(kIndices[i].name, 100 * i), kIndices[i]);
    t.addRectLayer("Bandeau ticker", {0, 920, 1920, 100}, {12, 18, 36}).fly(S, 100, {500, 1700});
    t.addRectLayer("Chip ticker", {0, 920, 200, 100}, kGold).reveal(E, {500, 1800}).shiftFill(E, 2000, 0.5);
    t.addBoldTextLayer("Libelle forex", "FOREX", {0, 920, 200, 100}, {12, 18, 36}, arialBlack(28).caps().center())
        .fade({400, 1900});
    // Adjacent literals join into a single string, so the whole ticker is one text layer. Its box
    // starts 20 pixels after the 200 pixel FOREX chip and ends at 1900.
    t.addBoldTextLayer("Contenu ticker",
                       "EUR/USD  1.0845  ▲ +0.3%   ·   BRENT  87.42  ▼ -1.2%   ·   OR  2 041.80  ▲ +0.8%   ·   "
                       "BITCOIN  62 845  ▲ +2.4%",
                       {220, 920, 1680, 100}, {230, 235, 245}, consolas(26))
        .fly(E, 300, {800, 2000});
    t.addRectLayer("Trait or ticker", {0, 918, 1920, 2}, gold(220)).reveal(W, {500, 1900});
    t.addBoldTextLayer("Source footer", "DONNEES FOURNIES PAR EURONEXT · BLOOMBERG · REUTERS", {0, 1030, 1920, 50},
                       {120, 150, 190}, arialBlack(16).caps().center())
        .fade({400, 2200});
    return t.finish();
}

} // namespace sorvane::designer
