/*
 * Builds four sports graphics: a corner scorebug, a full-frame player sheet, a match preview and a
 * wide game clock. Each one fills a PremiumBuilder from the bottom layer up and returns the result
 * of finish(). Repeated parts live in helpers that take a Composer: the stat columns and the team
 * blocks rely on its groups to give their layers distinct names. The preview also reorders the
 * entrance list after adding its layers, so there the order of calls matters twice, for painting
 * and for the storyboard. Names, scores and times are literal texts.
 */
#include "designer/catalogue/premium/PremiumTemplates.h"

#include "designer/catalogue/premium/PremiumBuilder.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace sorvane::designer {

using namespace vocabulary;

namespace {

// Lays out four columns 430 apart, at x = 140, 570, 1000 and 1430, the last box ending at 1850. A
// fifth column would start at 1860 and run past a 1920 wide frame, so adding a stat means choosing
// a new spacing.
void addStatColumns(const Composer& t)
{
    constexpr std::pair<const char*, const char*> kStats[] = {
        {"BUTS", "24"},
        {"PASSES D.", "18"},
        {"MATCHS", "31"},
        {"NOTE", "8.7"},
    };
    // One counter serves all the columns, so the order of the next() calls is the order of
    // appearance. The first column gets 1000, 1080, 1160 and 1240 for label, value, accent and
    // divider, and the second starts at 1320. The last accent is the fifteenth call and gets 1000
    // + 14 * 80 = 2120.
    Stagger next({400, 1000}, 80);
    for (int i = 0; i < std::ssize(kStats); ++i) {
        const auto& [name, value] = kStats[i];
        const double x = 140 + 430 * i;
        // The stat's own name is the tag, which gives layers such as "Stat label BUTS". Two stats
        // with the same name would share layer names.
        const Composer column = t.group(name);
        column.addBoldTextLayer("Stat label %1", name, {x, 720, 420, 40}, {160, 185, 220, 230}, arialBlack(22).caps())
            .fade(next());
        column.addBoldTextLayer("Stat value %1", value, {x, 760, 420, 140}, kWhite, arialBlack(110).top())
            .shadow({0, 10, 30, 200}, 6, 16)
            .fade(next());
        column.addRectLayer("Stat accent %1", {x, 920, 100, 4}, kGold).fade(next());
        // Dividers stand between columns, so the last one has none. They are tagged by index, from
        // "Div stat 0" to "Div stat 2", and sit 30 before the next column: 140 + 400 = 540 against
        // 570.
        if (i + 1 < std::ssize(kStats))
            t.group(i).addRectLayer("Div stat %1", {x + 400, 740, 2, 180}, {80, 120, 180, 150}).fade(next());
    }
}

// Holds what differs between the two sides of the match preview; sizes, rows and timings are
// shared and live in addTeam(). The texts are plain pointers, and the two constants below point
// them at string literals.
struct Team {
    // Left edge of the block, which is 800 wide; everything else in addTeam() is placed relative
    // to it.
    double x;
    Direction8 edge; ///< Where its block comes from.
    const char* code;
    const char* name;
    const char* record;
    const char* rank;
    const char* form;
    QColor color;
    QColor sheen;
    QColor blockShadow;
    QColor badgeGlow;
    QColor codeShadow;
    QColor nameColor;
    QColor rankColor;
};

// Designated initialisers must follow the order of the declaration. A text left out would become a
// null pointer, so fill in every one. This block spans 80 to 880 and the away block 1040 to 1840,
// which leaves 160 in the middle for the pod.
constexpr Team kHome{
    .x = 80,
    .edge = W,
    .code = "PAR",
    .name = "PARIS FC",
    .record = "12V  ·  3N  ·  2D",
    .rank = "2e au classement",
    .form = "V V V N V",
    .color = {0, 62, 145, 252},
    .sheen = {60, 140, 230, 120},
    .blockShadow = {0, 10, 40, 220},
    .badgeGlow = {80, 150, 240, 180},
    .codeShadow = {0, 0, 20, 200},
    .nameColor = {200, 220, 250},
    .rankColor = {180, 200, 235, 220},
};

constexpr Team kAway{
    .x = 1040,
    .edge = E,
    .code = "MAR",
    .name = "RIVAL UNITED",
    .record = "11V  ·  5N  ·  1D",
    .rank = "1er au classement",
    .form = "V V N V V",
    .color = {165, 14, 30, 252},
    .sheen = {230, 80, 100, 120},
    .blockShadow = {40, 0, 10, 220},
    .badgeGlow = {230, 80, 100, 180},
    .codeShadow = {30, 0, 0, 200},
    .nameColor = {250, 220, 220},
    .rankColor = {250, 200, 200, 220},
};

// Expects a tagged Composer, since the tag is what separates "Badge A" from "Badge B". The block
// flies from 400 to 1100; the contents start between 500 and 1100 and are complete by 1500,
// roughly from top to bottom.
void addTeam(const Composer& side, const Team& team)
{
    const double x = team.x;
    side.addRectLayer("Bloc equipe %1", {x, 180, 800, 760}, team.color, 18)
        .shadow(team.blockShadow, 20, 36)
        .fly(team.edge, 400, {700, 400});
    side.addRectLayer("%1 reflet sup", {x, 180, 800, 120}, team.sheen, 18).fade({500, 600});
    // Uses the side opposite to the block's own. The test knows W and treats any other edge as E,
    // so a team coming from N or S would also get W here.
    side.addRectLayer("%1 accent", {x, 180, 800, 4}, kGold).reveal(team.edge == W ? E : W, {500, 500});
    // Centred in the block: 300 on the left, 200 for the badge and 300 on the right.
    side.addEllipseLayer("Badge %1", {x + 300, 240, 200, 200}, kIce, {gold(220), 4})
        .glow(team.badgeGlow, 24)
        .zoom(0.3, {600, 650});
    side.addBoldTextLayer("Abbrev %1", team.code, {x, 460, 800, 180}, kWhite, arialBlack(150).caps().center())
        .shadow(team.codeShadow, 6, 16)
        .fade({500, 750});
    side.addBoldTextLayer("Nom %1", team.name, {x, 650, 800, 70}, team.nameColor, arialBlack(38).caps().center())
        .fade({500, 850});
    side.addBoldTextLayer("Bilan %1", team.record, {x, 730, 800, 50}, kGold, consolas(24).center()).fade({400, 950});
    side.addTextLayer("Rang %1", team.rank, {x, 800, 800, 40}, team.rankColor, segoe(18).center()).fade({400, 1050});
    side.addBoldTextLayer("Forme %1", team.form, {x, 860, 800, 40}, {130, 220, 160}, arialBlack(22).center())
        .fade({400, 1100});
}

// Fills the middle gap: the pod spans 890 to 1030, 10 away from each team block. Its glow radius
// of 36 is wider than that margin, so it has to be added after both teams to shine over their
// edges.
void addVersusPod(const Composer& t)
{
    t.addRectLayer("VS trait sup", {890, 378, 140, 4}, kGold).reveal(E, {500, 900});
    t.addRectLayer("VS pod", {890, 410, 140, 300}, {10, 14, 26, 252}, 14)
        .shadow({0, 0, 30, 230}, 16, 32)
        .glow(gold(180), 36)
        .zoom(0.4, {600, 800});
    t.addRectLayer("VS reflet", {890, 410, 140, 5}, gold(230), 14).fade({400, 900});
    t.addBoldTextLayer("VS texte", "VS", {890, 410, 140, 300}, kGold, arialBlack(90).center())
        .shadow({0, 0, 20, 220}, 6, 12)
        .glow({255, 200, 100, 220}, 28)
        .zoom(0.5, {700, 950});
    // Mirrors the upper line: both lie 28 from the pod, as 410 - 382 = 28 and 738 - 710 = 28, and
    // they are revealed in opposite directions.
    t.addRectLayer("VS trait inf", {890, 738, 140, 4}, kGold).reveal(W, {500, 1000});
}

} // namespace

// The three blocks cover 60 to 280, 298 to 642 and 660 to 880 within a plate that is 820 wide. The
// two gaps of 18 are bridged by the slanted gold bars, so moving a block means moving its bar.
std::unique_ptr<DesignerTemplate> buildSportsScorebugPro()
{
    PremiumBuilder t("Sports Scorebug Pro", "Scorebug coin haut-gauche avec blocs equipe + horloge");
    t.addRectLayer("Socle scorebug", {60, 60, 820, 100}, {10, 14, 22, 248}, 4)
        .shadow(black(200), 10, 24)
        .fly(N, 140, {500, 0});
    t.addRectLayer("Reflet socle", {60, 60, 820, 3}, gold(180)).fade({400, 300});
    t.addRectLayer("Equipe A block", {60, 60, 220, 100}, {0, 62, 145}).fly(W, 240, {500, 200});
    t.addRectLayer("Equipe A reflet", {60, 60, 220, 3}, {80, 150, 240, 200}).fade({400, 400});
    t.addEllipseLayer("Badge A", {78, 80, 60, 60}, kIce, {gold(220), 3}).zoom(0.3, {400, 400});
    t.addBoldTextLayer("Abbrev A", "PAR", {155, 72, 80, 40}, kWhite, arialBlack(24).caps()).fade({400, 450});
    t.addBoldTextLayer("Score A", "3", {155, 108, 80, 50}, kAmber, consolas(40))
        .glow({255, 220, 120, 150}, 12)
        .zoom(0.5, {400, 550});
    // At 24 wide it covers the gap from 280 to 298, and at 110 high it stands 5 above and 5 below
    // the plate before it is tilted.
    t.addRectLayer("Angle A", {275, 55, 24, 110}, kGold).rotate(12).glow(gold(180), 10).reveal(S, {400, 500});
    t.addRectLayer("Pod horloge", {298, 60, 344, 100}, {6, 8, 14}).fade({400, 300});
    t.addRectLayer("Pod reflet", {298, 60, 344, 3}, gold(160)).fade({400, 400});
    t.addBoldTextLayer("Periode label", "PERIODE 4", {298, 60, 344, 38}, kGold, arialBlack(14).caps().center())
        .fade({400, 500});
    t.addBoldTextLayer("Horloge match", "08:42", {298, 94, 344, 66}, kWhite, consolas(44).center())
        .glow(white(130), 14)
        .fade({400, 650});
    t.addRectLayer("Angle B", {641, 55, 24, 110}, kGold).rotate(12).glow(gold(180), 10).reveal(S, {400, 500});
    t.addRectLayer("Equipe B block", {660, 60, 220, 100}, {165, 14, 30}).fly(E, 240, {500, 200});
    t.addRectLayer("Equipe B reflet", {660, 60, 220, 3}, {240, 100, 120, 200}).fade({400, 400});
    t.addEllipseLayer("Badge B", {800, 80, 60, 60}, kIce, {gold(220), 3}).zoom(0.3, {400, 400});
    t.addBoldTextLayer("Abbrev B", "MAR", {690, 72, 100, 40}, kWhite, arialBlack(24).caps()).fade({400, 450});
    t.addBoldTextLayer("Score B", "2", {690, 108, 100, 50}, kAmber, consolas(40))
        .glow({255, 220, 120, 150}, 12)
        .zoom(0.5, {400, 550});
    // Ends flush with the plate at 772 + 108 = 880 and rests on its top edge at 30 + 30 = 60. The
    // radius is half the height, which rounds the ends fully.
    t.addRectLayer("Pill LIVE", {772, 30, 108, 30}, kLiveRed, 15).shadow(black(220), 6, 14).fade({400, 700});
    t.addRectLayer("Pill LIVE reflet", {772, 30, 108, 3}, {255, 200, 200, 200}, 15).fade({400, 750});
    t.addEllipseLayer("Dot LIVE", {786, 39, 12, 12}, kWhite).glow({255, 180, 180, 230}, 10).zoom(0, {300, 800});
    t.addBoldTextLayer("LIVE pill label", "LIVE", {802, 30, 78, 30}, kWhite, arialBlack(14).caps().center())
        .fade({400, 800});
    return t.finish();
}

std::unique_ptr<DesignerTemplate> buildPlayerStatsTakeover()
{
    PremiumBuilder t("Player Stats Takeover", "Fiche joueur plein ecran avec grille de stats");
    t.addRectLayer("Fond", kFullFrame, {6, 10, 22, 245}).fade({500, 0});
    t.addBoldTextLayer("Numero fantome", "9", {60, 20, 900, 900}, {0, 62, 145, 60}, arialBlack(800).top())
        .fade({800, 200});
    // Runs from -200 to 2200, well past both sides of a 1920 wide frame, so that the tilt does not
    // bring its ends into view.
    t.addRectLayer("Bande equipe", {-200, 615, 2400, 40}, {0, 62, 145, 210})
        .rotate(-3)
        .glow({80, 150, 240, 140}, 18)
        .fly(W, 500, {700, 150});
    t.addRectLayer("Bande sup", {0, 0, 1920, 80}, {10, 16, 32, 240}).fly(N, 80, {500, 0});
    t.addRectLayer("Accent sup", {0, 78, 1920, 3}, kGold).reveal(E, {500, 200});
    t.addBoldTextLayer("Tournoi", "LIGUE DES CHAMPIONS  ·  SAISON 2025-2026", {0, 0, 1920, 80}, kWhite,
                       arialBlack(24).caps().center())
        .fade({500, 300});
    t.addBoldTextLayer("Poste equipe", "ATTAQUANT  ·  FC ATLANTIQUE  ·  #9", {120, 200, 1680, 50}, kGold,
                       arialBlack(24).caps())
        .fade({500, 500});
    t.addBoldTextLayer("Prenom", "MATHIS", {120, 260, 1680, 160}, kWhite, arialBlack(130).italic().caps().top())
        .shadow({0, 0, 20, 200}, 8, 18)
        .fly(W, 160, {700, 600});
    t.addBoldTextLayer("Nom", "VALDOR", {120, 400, 1680, 160}, kGold, arialBlack(140).italic().caps().top())
        .shadow({50, 30, 0, 220}, 8, 20)
        .glow(gold(100), 22)
        .fly(W, 160, {700, 750});
    // Called here so that the columns lie above the tilted band and below the bottom strip. Their
    // timings are independent of this position and start at 1000.
    addStatColumns(t);
    t.addRectLayer("Bande inf", {0, 1000, 1920, 80}, {10, 16, 32, 240}).fly(S, 80, {500, 500});
    t.addRectLayer("Accent inf", {0, 998, 1920, 3}, kGold).reveal(W, {500, 700});
    t.addTextLayer("Info match", "PROCHAINE RENCONTRE  ·  FC ATLANTIQUE vs RIVAL UNITED  ·  MARDI 22 AVRIL  ·  21H00",
                   {0, 1000, 1920, 80}, {200, 220, 245}, segoe(20).center())
        .fade({500, 900});
    return t.finish();
}

std::unique_ptr<DesignerTemplate> buildMatchPreviewVs()
{
    PremiumBuilder t("Match Preview VS", "Previsualisation match : 2 equipes face-a-face + VS");
    t.addRectLayer("Fond", kFullFrame, {6, 10, 26, 250}).fade({500, 0});
    t.addEllipseLayer("Halo", {560, 240, 800, 600}, {30, 60, 120, 100}).glow({80, 140, 240, 140}, 80).fade({800, 100});
    t.addRectLayer("Bande tournoi", {0, 0, 1920, 90}, {8, 14, 30, 250}).fly(N, 90, {500, 0});
    t.addRectLayer("Tournoi reflet", {0, 0, 1920, 3}, gold(200)).reveal(E, {500, 200});
    t.addBoldTextLayer("Tournoi", "LIGUE DES CHAMPIONS  ·  QUART DE FINALE", {0, 0, 1920, 90}, kWhite,
                       arialBlack(26).caps().center())
        .fade({500, 300});
    addTeam(t.group("A"), kHome);

    // The pod is drawn over both teams, but the storyboard lists it between them.
    std::vector<Transition>& entrance = t.entrance();
    // Kept as an index because the following calls append to the vector, and a reallocation would
    // invalidate iterators.
    const auto awayStart = std::ssize(entrance);
    addTeam(t.group("B"), kAway);
    const auto podStart = std::ssize(entrance);
    addVersusPod(t);
    // Swaps the two tail sections: [home, away, pod] becomes [home, pod, away], each keeping its
    // inner order. Delays and layers are untouched. It has to run before the venue strip is added,
    // because everything from podStart to the end is moved forward.
    std::rotate(entrance.begin() + awayStart, entrance.begin() + podStart, entrance.end());

    // Starts at 1100, the moment the team blocks land after 400 + 700.
    t.addRectLayer("Bande lieu", {0, 980, 1920, 100}, {10, 16, 32, 252}).fly(S, 90, {500, 1100});
    t.addRectLayer("Lieu accent", {0, 978, 1920, 3}, kGold).reveal(W, {500, 1300});
    t.addBoldTextLayer("Lieu", "STADE DE FRANCE  ·  SAINT-DENIS", {0, 980, 1920, 50}, kWhite,
                       arialBlack(22).caps().center())
        .fade({500, 1350});
    t.addTextLayer("Date/heure", "MARDI 22 AVRIL 2026  ·  COUP D'ENVOI 21:00", {0, 1030, 1920, 50}, kGold,
                   consolas(20).center())
        .fade({500, 1500});
    return t.finish();
}

// Splits the base plate into three panels with margins of 20: 260 to 640, 660 to 1260 and 1280 to
// 1660, inside 240 to 1680. Both team panels use the same timings, so they arrive together from
// opposite sides.
std::unique_ptr<DesignerTemplate> buildLiveGameClock()
{
    PremiumBuilder t("Live Game Clock", "Bande complete : equipe A | horloge | equipe B");
    t.addRectLayer("Base horloge", {240, 820, 1440, 180}, {8, 12, 20, 250}, 14)
        .shadow(black(220), 18, 40)
        .fly(S, 200, {600, 0});
    t.addRectLayer("Base reflet", {240, 820, 1440, 4}, gold(200), 14).fade({400, 300});
    t.addRectLayer("Equipe A", {260, 840, 380, 140}, {0, 62, 145}, 8).fly(W, 400, {600, 250});
    t.addRectLayer("A reflet", {260, 840, 380, 3}, {80, 150, 240, 180}, 8).fade({400, 400});
    t.addEllipseLayer("Badge A", {280, 875, 70, 70}, kIce, {gold(220), 2}).zoom(0.3, {400, 450});
    t.addBoldTextLayer("Abbrev A", "PAR", {375, 855, 260, 55}, kWhite, arialBlack(38).caps()).fade({400, 500});
    t.addBoldTextLayer("Score A", "03", {375, 910, 260, 70}, kAmber, consolas(54))
        .glow({255, 220, 120, 150}, 12)
        .zoom(0.5, {500, 650});
    t.addRectLayer("Pod horloge", {660, 840, 600, 140}, {4, 6, 10}, 8).fade({500, 350});
    t.addRectLayer("Pod reflet", {660, 840, 600, 3}, gold(200), 8).fade({400, 450});
    // Centred on the clock panel: 890 + 70 = 960 = 660 + 300. The dot and label on it start 100
    // later, at 800.
    t.addRectLayer("Pill LIVE", {890, 850, 140, 28}, kLiveRed, 14).zoom(0.3, {400, 700});
    t.addEllipseLayer("Point LIVE", {902, 858, 12, 12}, kWhite).glow({255, 150, 150, 220}, 10).zoom(0, {300, 800});
    t.addBoldTextLayer("Libelle LIVE", "LIVE", {918, 850, 112, 28}, kWhite, arialBlack(13).caps().center())
        .fade({400, 800});
    t.addBoldTextLayer("Periode", "QUART-TEMPS 4", {660, 882, 600, 30}, kGold, arialBlack(16).caps().center())
        .fade({400, 550});
    t.addBoldTextLayer("Horloge match", "08:42", {660, 910, 600, 70}, kWhite, consolas(60).center())
        .glow(gold(180), 18)
        .zoom(0.6, {600, 450});
    t.addRectLayer("Equipe B", {1280, 840, 380, 140}, {165, 14, 30}, 8).fly(E, 400, {600, 250});
    t.addRectLayer("B reflet", {1280, 840, 380, 3}, {240, 100, 120, 180}, 8).fade({400, 400});
    t.addEllipseLayer("Badge B", {1590, 875, 70, 70}, kIce, {gold(220), 2}).zoom(0.3, {400, 450});
    // Right-aligned to mirror team A: the text ends at 1305 + 270 = 1575, just before the badge at
    // 1590, whereas team A's text begins just after its badge.
    t.addBoldTextLayer("Abbrev B", "MAR", {1305, 855, 270, 55}, kWhite, arialBlack(38).caps().right()).fade({400, 500});
    t.addBoldTextLayer("Score B", "02", {1305, 910, 270, 70}, kAmber, consolas(54).right())
        .glow({255, 220, 120, 150}, 12)
        .zoom(0.5, {500, 650});
    return t.finish();
}

} // namespace sorvane::designer
