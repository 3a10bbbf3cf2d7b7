/*
 * Declares one builder per title preset, all with the same signature. A builder returns a new
 * template that the caller owns, filled with sample texts where nothing was typed. How bars in the
 * typed line are read differs between builders.
 */
#pragma once

#include "designer/model/DesignerTemplate.h"

#include <QString>

#include <memory>

/// The builders behind TitlePresets::build(). Each takes the line that the operator typed.
namespace sorvane::TitlePresets {

using TemplatePtr = std::unique_ptr<designer::DesignerTemplate>;

// GeneralPresets.cpp
TemplatePtr buildLowerThird(const QString& typed);
TemplatePtr buildNewsTicker(const QString& typed);
// Cuts at the first bar only, so "A|B|C" gives the title "A" and the tagline "B|C".
TemplatePtr buildTitleCard(const QString& typed);
TemplatePtr buildBreakingNews(const QString& typed);

// NewsPresets.cpp
TemplatePtr buildWeatherForecast(const QString& typed);
TemplatePtr buildNewsLowerThirdPro(const QString& typed);
TemplatePtr buildNewsHeadline(const QString& typed);

// SportPresets.cpp
TemplatePtr buildSportScoreBar(const QString& typed);
// The typed text replaces the header; the player rows are fixed.
TemplatePtr buildSportLineup(const QString& typed);
TemplatePtr buildSportPlayerStats(const QString& typed);

// ChurchPresets.cpp
TemplatePtr buildVerseOfTheDay(const QString& typed);
TemplatePtr buildSermonTitle(const QString& typed);

// CinemaPresets.cpp
TemplatePtr buildMovieTitle(const QString& typed);
TemplatePtr buildEndCredits(const QString& typed);

// DynamicPresets.cpp
TemplatePtr buildHypeIntro(const QString& typed);
// Takes the line whole, so a bar would be shown as a character.
TemplatePtr buildGoalFlash(const QString& typed);
TemplatePtr buildUrgentAlert(const QString& typed);
TemplatePtr buildNeonTitle(const QString& typed);
TemplatePtr buildDramaticReveal(const QString& typed);
TemplatePtr buildPraiseAnnouncement(const QString& typed);

} // namespace sorvane::TitlePresets
