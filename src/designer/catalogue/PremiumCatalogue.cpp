/*
 * Holds the fixed table of premium templates and answers look-ups in it. The table is built on the
 * first call to premiumTemplateCatalogue() and shared from then on; findPremiumTemplate() searches
 * that same table and returns a pointer into it. The category list stands apart from the table and
 * has to be kept in step with it by hand.
 */
#include "designer/catalogue/PremiumCatalogue.h"

#include "designer/catalogue/premium/PremiumTemplates.h"

#include <algorithm>

namespace sorvane::designer {
namespace {

// Makes the whole table in one go; premiumTemplateCatalogue() calls it a single time and keeps the
// result. Each entry names its build function without calling it, so filling the table builds no
// template. The values are matched to the fields by position, and the three colours in a row share
// one type: two of them swapped would still compile and show only as wrong colours.
std::vector<PremiumTemplateEntry> buildPremiumCatalogue()
{
    // The first string of an entry is the id that findPremiumTemplate() looks for, so it has to be
    // unique: of two entries with the same id, the search would only ever reach the earlier one.
    // The third string is the category, which has to be spelled as in premiumTemplateCategories().
    // The order here is the order in which a caller that walks the catalogue meets the entries.
    return {
        {"studio-news-lt", "Studio News Lower Third", "Broadcast",
         "Chyron dual-tier · chip DIRECT + nom/role + bug horloge", QColor(209, 18, 27), QColor(30, 34, 48),
         QColor(10, 14, 22), buildStudioNewsLowerThird},
        {"news-ticker-dual", "News Ticker Dual Layer", "Broadcast",
         "Ticker bas double bande · categorie + headline + horloge", QColor(210, 170, 90), QColor(20, 40, 80),
         QColor(8, 14, 32), buildDualNewsTicker},
        {"breaking-takeover", "Breaking News Takeover", "Broadcast",
         "Alerte full-bleed · bloc LIVE + headline massive + ticker", QColor(220, 30, 40), QColor(140, 20, 28),
         QColor(40, 6, 10), buildBreakingTakeover},
        {"weather-forecast", "Weather Forecast Pro", "Broadcast", "Meteo · temperature 280pt + previsions 5 jours",
         QColor(120, 200, 255), QColor(24, 52, 100), QColor(8, 20, 44), buildWeatherForecastBoard},
        {"election-results-bar", "Election Results Bar", "Broadcast",
         "Soiree electorale · 3 candidats + barres proportionnelles animees", QColor(210, 170, 90), QColor(18, 30, 66),
         QColor(8, 14, 28), buildElectionResults},
        {"finance-markets-pro", "Finance Markets Pro", "Broadcast",
         "Dashboard bourse · grille 6 indices + ticker forex", QColor(60, 200, 130), QColor(14, 26, 46),
         QColor(6, 10, 20), buildFinanceMarketsPro},
        {"live-rss-ticker", "Ticker RSS en direct", "Broadcast",
         "Bandeau actualités auto-alimenté par flux RSS · rafraîchi 5 min", QColor(255, 120, 60), QColor(30, 22, 14),
         QColor(14, 9, 5), buildLiveRssTicker},
        {"live-weather-bug", "Météo en direct (bug)", "Broadcast",
         "Température live Open-Meteo · aucune clé API requise", QColor(120, 200, 255), QColor(20, 44, 84),
         QColor(8, 18, 38), buildLiveWeatherBug},
        {"sports-scorebug-pro", "Sports Scorebug Pro", "Sports", "Scorebug coin · blocs equipe + angle or + pill LIVE",
         QColor(255, 220, 80), QColor(12, 24, 54), QColor(6, 10, 22), buildSportsScorebugPro},
        {"player-stats-takeover", "Player Stats Takeover", "Sports",
         "Fiche joueur plein ecran · nom italique + grille stats", QColor(210, 170, 90), QColor(0, 42, 100),
         QColor(6, 10, 22), buildPlayerStatsTakeover},
        {"match-preview-vs", "Match Preview VS", "Sports", "Previsualisation match · blocs equipes + VS central",
         QColor(210, 170, 90), QColor(8, 14, 40), QColor(4, 8, 20), buildMatchPreviewVs},
        {"live-game-clock", "Live Game Clock", "Sports", "Bande live · equipe A | horloge | equipe B",
         QColor(255, 220, 120), QColor(16, 24, 48), QColor(6, 10, 20), buildLiveGameClock},
        {"cinema-title-card", "Cinema Title Card", "Corporate", "Titre evenement cinematic · halos + typo dual-tone or",
         QColor(210, 170, 90), QColor(24, 40, 80), QColor(4, 8, 20), buildCinemaTitleCard},
        {"speaker-plate", "Speaker Name Plate Elegant", "Corporate",
         "Chyron raffine · accent or + chip credential + logo", QColor(210, 170, 90), QColor(20, 30, 54),
         QColor(6, 10, 22), buildSpeakerPlate},
        {"quote-testimonial", "Quote Testimonial Premium", "Social",
         "Citation · guillemets geants + portrait + attribution", QColor(210, 170, 90), QColor(16, 28, 58),
         QColor(6, 10, 22), buildQuoteTestimonial},
        {"countdown-hero", "Countdown Hero", "Social", "Compte a rebours hero · halos mesh + CTA",
         QColor(255, 210, 100), QColor(20, 30, 70), QColor(8, 12, 28), buildCountdownHero},
        {"lt-tricolore", "Lower Third Tricolore", "Bandeaux",
         "Trois bandeaux empilés bleu/orange/vert · headline + sous-titre", QColor(30, 87, 175), QColor(232, 124, 35),
         QColor(35, 162, 86), buildTricoloreBanners},
        {"lt-blue-tabs", "Lower Third Tabs Bleu", "Bandeaux",
         "Trois bandeaux inclinés bleu nuit avec onglets NAME/TITLE/HEADLINE", QColor(232, 184, 90), QColor(18, 38, 90),
         QColor(8, 22, 60), buildBlueTabBanners},
        {"bn-red-chevron", "Breaking News Rouge Chevron", "Bandeaux",
         "Bandeau alerte rouge avec chevrons + chip LIVE TV + horloge", QColor(220, 40, 48), QColor(248, 240, 220),
         QColor(150, 8, 14), buildRedChevronAlert},
        {"lt-circle-badges", "Lower Third Pastilles", "Bandeaux",
         "Trois bandeaux avec pastille circulaire TEXT SPACE + headline", QColor(41, 128, 240), QColor(240, 124, 41),
         QColor(35, 162, 86), buildCircleBadgeBanners},
        {"lt-numbered-tabs", "Lower Third Onglets", "Bandeaux",
         "Trois bandeaux avec onglet TEXT SPACE rouge/bleu/sombre + accent bas", QColor(220, 40, 48),
         QColor(40, 130, 220), QColor(24, 28, 44), buildColorTabBanners},
        {"lt-chrome", "Lower Third Chrome", "Bandeaux",
         "Trois bandeaux gris chrome avec accents rouge et bleu — look haut de gamme", QColor(180, 184, 192),
         QColor(220, 40, 48), QColor(40, 110, 220), buildChromeBanners},
        {"bn-yellow-morning", "Breaking News Jaune", "Bandeaux",
         "Bandeau jaune MORNING LIVE + bloc bleu BREAKING NEWS + 24 CHANNEL", QColor(248, 200, 32), QColor(28, 60, 130),
         QColor(220, 40, 48), buildYellowMorningAlert},
        {"live-chips-pack", "Live Chips Pack", "Bandeaux",
         "Famille de chips bleues — LIVE / LIVE HD / LIVE NEWS / LIVE STREAM / 03:00 PM", QColor(28, 60, 160),
         QColor(220, 226, 234), QColor(14, 38, 110), buildLiveChipsPack},
        {"lt-black-corners", "Lower Third Noir Coin", "Bandeaux",
         "Trois bandeaux noir profond avec coin couleur (vert/rouge/jaune) — minimaliste", QColor(35, 162, 86),
         QColor(220, 40, 48), QColor(248, 200, 32), buildBlackCornerBanners},
        {"bn-hero", "Breaking News Hero", "Bandeaux",
         "Carton plein écran BREAKING NEWS sur fond bleu + glow rouge + slogan + horloge", QColor(248, 220, 60),
         QColor(20, 50, 130), QColor(220, 40, 60), buildBreakingNewsHero},
    };
}

} // namespace

// Returns the shared table itself, not a copy. It is const and never grows after it is built, so
// references and pointers to its entries stay valid until the program's static objects are
// destroyed.
const std::vector<PremiumTemplateEntry>& premiumTemplateCatalogue()
{
    // A local static is initialised when control first gets here, and the language makes threads
    // that arrive at the same time wait for that one initialisation. The QColor and string values
    // are therefore not created at program start, and a program that never asks for the catalogue
    // never pays for it.
    static const std::vector<PremiumTemplateEntry> catalogue = buildPremiumCatalogue();
    return catalogue;
}

// Null when no entry has this id, so the caller has to check before using the result. The pointer
// refers to the shared table: it is not to be deleted, and it stays good as long as the table
// does.
const PremiumTemplateEntry* findPremiumTemplate(const QString& id)
{
    // Has to stay a reference: a plain auto would copy the table, and the pointer returned below
    // would dangle as soon as this function ended.
    const auto& catalogue = premiumTemplateCatalogue();
    // Compares the id of one entry after another, from the top, which is cheap for a table this
    // short. The match is exact and minds case: "lt-chrome" is found after 21 entries have been
    // passed over, while "LT-Chrome" runs to the end and gives null.
    const auto entry = std::ranges::find(catalogue, id, &PremiumTemplateEntry::id);
    return entry != catalogue.end() ? &*entry : nullptr;
}

// Builds a new list at each call, which the caller owns. It is written out rather than gathered
// from the entries, so an entry given a new category needs that category added here too, or a
// caller that goes by this list would miss it.
std::vector<QString> premiumTemplateCategories()
{
    // The same order as the groups in the table, from "Broadcast" first to "Bandeaux" last.
    return {"Broadcast", "Sports", "Corporate", "Social", "Bandeaux"};
}

} // namespace sorvane::designer
