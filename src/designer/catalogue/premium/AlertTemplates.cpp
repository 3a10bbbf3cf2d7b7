#include "designer/catalogue/premium/PremiumTemplates.h"

#include "designer/catalogue/premium/PremiumBuilder.h"

#include <iterator>

namespace sorvane::designer {

using namespace vocabulary;

namespace {

struct LiveChip {
    const char* tag;
    QRectF box;
    const char* silverCaption = nullptr; ///< Null for a chip without the silver block.
};

constexpr LiveChip kLiveChips[] = {
    {"LIVE", {240, 760, 220, 80}, "${time:hh:mm AP}"},
    {"LIVE HD", {440, 760, 180, 80}, ""},
    {"LIVE", {640, 760, 180, 80}},
    {"LIVE STREAM", {240, 856, 270, 60}},
    {"LIVE REPORT", {530, 856, 270, 60}},
    {"BREAKING\nNEWS", {240, 928, 200, 84}},
    {"LIVE", {460, 928, 200, 84}, "SUNDAY"},
};

void addLiveChip(const Composer& t, const LiveChip& chip)
{
    const double x = chip.box.x(), y = chip.box.y(), w = chip.box.width(), h = chip.box.height();
    const Placed base = t.addRectLayer("Chip %1", chip.box, {28, 60, 160}, 6).shadow(black(160), 6, 12);
    const Placed sheen = t.addRectLayer("Sheen %1", {x, y, w, 4}, {120, 170, 240, 220}, 6);
    if (chip.silverCaption) {
        const double left = 0.55 * w, right = 0.45 * w;
        t.addRectLayer("Silver %1", {x + left, y + 4, right - 4, h - 8}, {220, 226, 234}, 4).fly(E, 80, {350, 100});
        t.addRectLayer("Silver sheen %1", {x + left, y + 4, right - 4, 6}, white(200), 4).fade({300, 200});
        t.addBoldTextLayer("Tag %1", chip.tag, {x, y, left, h}, kWhite, arialBlack(26).caps().center())
            .fade({350, 200});
        t.addBoldTextLayer("Sub %1", chip.silverCaption, {x + left, y, right, h}, {14, 38, 110},
                           arialBlack(16).caps().center())
            .fade({350, 280});
    } else {
        t.addBoldTextLayer("Tag %1", chip.tag, chip.box, kWhite, arialBlack(22).caps().center()).fade({350, 180});
    }
    base.zoom(0.6, {350, 0});
    sheen.fade({300, 120});
}

} // namespace

std::unique_ptr<DesignerTemplate> buildBreakingTakeover()
{
    PremiumBuilder t("Breaking News Takeover", "Alerte full-bleed rouge avec live + headline + ticker");
    t.addRectLayer("Bandeau alerte", {0, 770, 1920, 200}, {196, 20, 28})
        .shadow(black(180), 14, 36)
        .fly(S, 220, {500, 0});
    t.addRectLayer("Reflet sup", {0, 770, 1920, 60}, {240, 60, 70, 130}).fade({500, 300});
    t.addRectLayer("Ombre inf", {0, 920, 1920, 50}, {120, 10, 16, 180}).fade({500, 300});
    t.addRectLayer("Bloc LIVE", {0, 770, 340, 200}, {10, 10, 14}).fly(W, 400, {600, 200});
    t.addRectLayer("LIVE reflet", {0, 770, 340, 4}, gold(200)).fade({400, 500});
    t.addEllipseLayer("Pastille pulsante", {40, 802, 28, 28}, {255, 65, 75})
        .glow({255, 50, 50, 230}, 24)
        .zoom(0.2, {400, 400});
    t.addBoldTextLayer("LIVE", "LIVE", {80, 790, 220, 60}, kWhite, arialBlack(44).caps()).fade({400, 500});
    t.addTextLayer("Sous-titre LIVE", "14:32  ·  DIRECT", {40, 855, 280, 40}, kGold, consolas(20)).fade({400, 600});
    t.addBoldTextLayer("Chaine", "INFOS 24", {40, 905, 280, 50}, kWhite, arialBlack(28).caps()).fade({400, 700});
    t.addRectLayer("Trait or", {355, 790, 3, 160}, gold(230)).reveal(S, {400, 500});
    t.addBoldTextLayer("Kicker", "ALERTE URGENTE  ·  EDITION SPECIALE", {380, 790, 1500, 40}, {255, 220, 140},
                       arialBlack(20).caps())
        .fly(E, 300, {500, 400});
    t.addBoldTextLayer("Headline 1", "ALERTE NATIONALE EMISE", {380, 835, 1500, 70}, kWhite, arialBlack(54).caps())
        .shadow(black(200), 4, 12)
        .fly(E, 300, {600, 550});
    t.addTextLayer("Headline 2", "Evacuation ordonnee dans 12 departements", {380, 905, 1500, 50}, {255, 230, 230},
                   segoe(26))
        .fly(E, 300, {600, 700});
    t.addRectLayer("Ticker bas", {0, 980, 1920, 60}, {40, 6, 10}).fly(S, 60, {500, 300});
    t.addRectLayer("Ticker reflet", {0, 980, 1920, 2}, gold(120)).fade({400, 500});
    t.addRectLayer("Ticker chip", {0, 980, 200, 60}, {10, 10, 14}).fly(W, 200, {500, 500});
    t.addBoldTextLayer("EN CONTINU", "EN CONTINU", {0, 980, 200, 60}, kGold, arialBlack(16).caps().center())
        .fade({400, 650});
    t.addTextLayer("Ticker body",
                   "Cellule de crise activee • Autorites mobilisees • Restez a l'ecoute de nos directs • "
                   "Mises a jour toutes les 15 minutes",
                   {220, 980, 1700, 60}, {240, 220, 200}, segoe(20))
        .fade({500, 700});
    return t.finish();
}

std::unique_ptr<DesignerTemplate> buildRedChevronAlert()
{
    PremiumBuilder t("Breaking News Rouge Chevron",
                     "Bandeau alerte rouge avec chevrons triangulaires + chip LIVE TV + horloge");
    t.addRectLayer("Barre principale", {140, 800, 1640, 100}, {208, 24, 32}, 6)
        .shadow(black(180), 12, 28)
        .fly(E, 200, {500, 0});
    t.addLayer("Chevron gauche", triangle({120, 800, 60, 100}, kWhite)).fly(W, 200, {500, 100});
    t.addRectLayer("Label fond", {180, 810, 380, 80}, {248, 240, 220}).shadow(black(90), 4, 10).fly(W, 280, {500, 200});
    t.addBoldTextLayer("BREAKING NEWS", "BREAKING NEWS", {180, 810, 380, 80}, {208, 24, 32},
                       arialBlack(28).caps().center())
        .fade({400, 350});
    t.addBoldTextLayer("Headline", "News Headline Space Here", {580, 805, 1090, 50}, kWhite, arialBlack(24).caps())
        .fade({400, 450});
    t.addTextLayer("Sous-titre", "Lorem ipsum dolor sit amet, consectetur adipiscing elit", {580, 855, 1090, 36},
                   {255, 220, 220}, segoe(14))
        .fade({400, 580});
    t.addRectLayer("LIVE TV fond", {1700, 810, 130, 80}, {150, 8, 14}, 4)
        .rotate(-4)
        .shadow(black(160), 6, 14)
        .fly(E, 180, {500, 280});
    t.addRectLayer("LIVE TV reflet", {1700, 810, 130, 3}, {255, 100, 100, 200}).rotate(-4).fade({300, 500});
    t.addBoldTextLayer("LIVE TV", "LIVE TV", {1700, 810, 130, 80}, kWhite, arialBlack(18).caps().center())
        .rotate(-4)
        .fade({350, 580});
    t.addRectLayer("Clock fond", {180, 900, 130, 36}, {150, 8, 14}).fly(S, 80, {400, 700});
    t.addBoldTextLayer("Clock txt", "${time}", {180, 900, 130, 36}, kWhite, consolas(20).center()).fade({300, 800});
    return t.finish();
}

std::unique_ptr<DesignerTemplate> buildYellowMorningAlert()
{
    PremiumBuilder t("Breaking News Jaune",
                     "Bandeau jaune ‘MORNING LIVE’ + bloc bleu BREAKING NEWS + headline · style social TV");
    t.addRectLayer("Ruban jaune", {140, 720, 700, 38}, kYellow, 6).shadow({80, 60, 0, 160}, 4, 10).fly(N, 60, {400, 0});
    t.addBoldTextLayer("Morning Live", "MORNING LIVE", {140, 720, 700, 38}, {28, 60, 130},
                       arialBlack(16).caps().center())
        .fade({300, 200});
    t.addRectLayer("Panneau principal", {140, 758, 1640, 100}, {28, 60, 130}, 8)
        .shadow(black(200), 12, 26)
        .fly(S, 140, {550, 150});
    t.addRectLayer("Reflet", {140, 758, 1640, 4}, {120, 160, 230, 200}).fade({300, 400});
    t.addBoldTextLayer("Breaking News", "BREAKING NEWS", {160, 762, 600, 64}, kWhite, arialBlack(42).caps())
        .shadow(black(180), 4, 8)
        .fly(W, 200, {500, 350});
    t.addRectLayer("Trait jaune", {160, 826, 540, 6}, kYellow).reveal(W, {500, 600});
    t.addRectLayer("HD chip fond", {1610, 770, 160, 40}, kSignalRed, 6).fly(E, 180, {500, 400});
    t.addBoldTextLayer("HD LIVE TV", "HD LIVE TV", {1610, 770, 160, 40}, kWhite, arialBlack(14).caps().center())
        .fade({350, 550});
    t.addTextLayer("Headline", "Headline Text Here · ${time:hh:mm AP}", {780, 770, 820, 50}, {220, 230, 250}, segoe(20))
        .fade({400, 700});
    t.addRectLayer("24 CH fond", {140, 870, 100, 80}, kSignalRed, 6).shadow(black(160), 6, 12).zoom(0.3, {500, 800});
    t.addBoldTextLayer("24", "24", {140, 870, 100, 50}, kWhite, arialBlack(32).center()).fade({350, 1000});
    t.addBoldTextLayer("CHANNEL", "CHANNEL", {140, 920, 100, 30}, kWhite, arialBlack(10).caps().center())
        .fade({350, 1100});
    return t.finish();
}

std::unique_ptr<DesignerTemplate> buildLiveChipsPack()
{
    PremiumBuilder t("Live Chips Pack",
                     "Famille de chips bleues — LIVE / LIVE HD / LIVE NEWS / LIVE STREAM / 03:00 PM");
    for (int i = 0; i < std::ssize(kLiveChips); ++i)
        addLiveChip(t.group(i + 1, 90 * i), kLiveChips[i]);
    return t.finish();
}

std::unique_ptr<DesignerTemplate> buildBreakingNewsHero()
{
    PremiumBuilder t("Breaking News Hero",
                     "Carton plein écran ‘BREAKING NEWS’ avec fond bleu, glow + slogan + horloge");
    t.addRectLayer("Fond hero", {160, 280, 1600, 520}, {20, 50, 130}, 12)
        .shadow(black(200), 24, 60)
        .zoom(0.85, {600, 0});
    t.addRectLayer("Reflet sup", {160, 280, 1600, 8}, {120, 170, 240, 200}).fade({400, 350});
    t.addEllipseLayer("Halo rouge", {300, 380, 1320, 260}, {220, 40, 60, 80})
        .glow({220, 40, 60, 200}, 80)
        .fade({600, 200});
    t.addRectLayer("Live chip", {220, 320, 130, 50}, kSignalRed, 6).fly(W, 180, {500, 300});
    t.addBoldTextLayer("Live", "LIVE", {220, 320, 130, 50}, kWhite, arialBlack(22).caps().center()).fade({350, 450});
    t.addBoldTextLayer("Breaking", "BREAKING", {160, 400, 1600, 130}, {248, 220, 60}, arialBlack(128).caps().center())
        .shadow(black(220), 8, 16)
        .fly(N, 80, {600, 400});
    t.addBoldTextLayer("News", "NEWS", {160, 540, 1600, 130}, kWhite, arialBlack(128).caps().center())
        .shadow(black(220), 8, 16)
        .fly(S, 80, {600, 550});
    t.addTextLayer("Slogan", "VOTRE INFORMATION EN DIRECT · 24H/24", {160, 690, 1600, 50}, {220, 230, 250},
                   segoe(20).caps().center())
        .fade({500, 800});
    t.addRectLayer("Horloge fond", {1570, 320, 170, 50}, {8, 22, 60}, 6).fly(E, 180, {500, 350});
    t.addBoldTextLayer("Horloge", "${time}", {1570, 320, 170, 50}, {255, 220, 100}, consolas(24).center())
        .glow({255, 200, 80, 140}, 12)
        .fade({400, 550});
    return t.finish();
}

} // namespace sorvane::designer
