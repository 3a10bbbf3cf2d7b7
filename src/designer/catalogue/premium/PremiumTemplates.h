/*
 * Declares the functions that build the premium templates, grouped by the source that defines
 * them. They take no arguments and return a unique_ptr, so the caller owns the result and decides
 * how long it lives.
 */
#pragma once

#include "designer/model/DesignerTemplate.h"

#include <memory>

/// The builders behind the entries of the premium catalogue.
namespace sorvane::designer {

// LowerThirdTemplates.cpp
std::unique_ptr<DesignerTemplate> buildTricoloreBanners();
std::unique_ptr<DesignerTemplate> buildBlueTabBanners();
std::unique_ptr<DesignerTemplate> buildCircleBadgeBanners();
std::unique_ptr<DesignerTemplate> buildColorTabBanners();
std::unique_ptr<DesignerTemplate> buildChromeBanners();
std::unique_ptr<DesignerTemplate> buildBlackCornerBanners();

// AlertTemplates.cpp
std::unique_ptr<DesignerTemplate> buildBreakingTakeover();
std::unique_ptr<DesignerTemplate> buildRedChevronAlert();
std::unique_ptr<DesignerTemplate> buildYellowMorningAlert();
std::unique_ptr<DesignerTemplate> buildLiveChipsPack();
std::unique_ptr<DesignerTemplate> buildBreakingNewsHero();

// NewsTemplates.cpp
std::unique_ptr<DesignerTemplate> buildStudioNewsLowerThird();
std::unique_ptr<DesignerTemplate> buildDualNewsTicker();
// Shows a loading notice as its initial text and binds the ticker to a field declared with an HTTP
// feed as its source.
std::unique_ptr<DesignerTemplate> buildLiveRssTicker();
// Reads one temperature from a JSON feed through a dotted path; the city name is fixed text and
// does not follow the feed.
std::unique_ptr<DesignerTemplate> buildLiveWeatherBug();

// BoardTemplates.cpp
std::unique_ptr<DesignerTemplate> buildWeatherForecastBoard();
std::unique_ptr<DesignerTemplate> buildElectionResults();
std::unique_ptr<DesignerTemplate> buildFinanceMarketsPro();

// SportsTemplates.cpp
std::unique_ptr<DesignerTemplate> buildSportsScorebugPro();
std::unique_ptr<DesignerTemplate> buildPlayerStatsTakeover();
std::unique_ptr<DesignerTemplate> buildMatchPreviewVs();
std::unique_ptr<DesignerTemplate> buildLiveGameClock();

// EventTemplates.cpp
std::unique_ptr<DesignerTemplate> buildCinemaTitleCard();
std::unique_ptr<DesignerTemplate> buildSpeakerPlate();
std::unique_ptr<DesignerTemplate> buildQuoteTestimonial();
std::unique_ptr<DesignerTemplate> buildCountdownHero();

} // namespace sorvane::designer
