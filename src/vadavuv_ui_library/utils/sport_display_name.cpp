/*
 * Turns stored sport types and zone names into the text shown to the user. Both functions look for
 * a known name in a fixed table and fetch its text by key, and both have a fallback for names they
 * don't know. The tables hold keys rather than texts, and the text is looked up on every call, so
 * a language change needs no reset here. Sport types are matched loosely, zone names exactly.
 */
#include "vadavuv_ui_library/utils/sport_display_name.h"

#include <QRegularExpression>

#include <utility>

#include "l10n/texts/planning_texts.h"
#include "l10n/texts/settings_texts.h"

namespace vadavuv::ui {

QString sportDisplayName(const QString& sportType) {
  // The sport families' short spellings, as the sport colours and glyphs read them.
  static const std::pair<const char*, const char*> aliases[] = {
      {"run", "running"}, {"bike", "cycling"}, {"biking", "cycling"}, {"swim", "swimming"},
      {"walk", "walking"}, {"ski", "skiing"},  {"climb", "climbing"}};
  // The types the app and the devices write, named in the language in effect.
  static const std::pair<const char*, l10n::TextKey> named[] = {
      {"running", l10n::PlanningText::sportRunning},
      {"cycling", l10n::PlanningText::sportCycling},
      {"swimming", l10n::PlanningText::sportSwimming},
      {"walking", l10n::PlanningText::sportWalking},
      {"hiking", l10n::PlanningText::sportHiking},
      {"skiing", l10n::PlanningText::sportSkiing},
      {"cross_country_skiing", l10n::PlanningText::sportCrossCountrySkiing},
      {"climbing", l10n::PlanningText::sportClimbing},
      {"rowing", l10n::PlanningText::sportRowing},
      {"trail_running", l10n::PlanningText::sportTrailRunning},
      {"training", l10n::PlanningText::sportTraining},
      {"strength_training", l10n::PlanningText::sportStrengthTraining},
      {"generic", l10n::PlanningText::sportGeneric},
      {"yoga", l10n::PlanningText::sportYoga},
      {"multisport", l10n::PlanningText::sportMultisport},
      {"transition", l10n::PlanningText::sportTransition},
      {"pool_swimming", l10n::PlanningText::sportPoolSwimming},
      {"lap_swimming", l10n::PlanningText::sportPoolSwimming},
      {"pool_swim", l10n::PlanningText::sportPoolSwimming},
      {"open_water_swimming", l10n::PlanningText::sportOpenWaterSwimming},
      {"road_running", l10n::PlanningText::sportRoadRunning},
      {"treadmill_running", l10n::PlanningText::sportTreadmillRunning},
      {"road_biking", l10n::PlanningText::sportRoadBiking},
      {"road_cycling", l10n::PlanningText::sportRoadBiking},
      {"indoor_cycling", l10n::PlanningText::sportIndoorCycling},
      {"mountain_biking", l10n::PlanningText::sportMountainBiking},
      {"nordic_walking", l10n::PlanningText::sportNordicWalking},
      {"ice_skating", l10n::PlanningText::sportIceSkating},
      {"other_indoor", l10n::PlanningText::sportOtherIndoor},
      {"other_outdoor", l10n::PlanningText::sportOtherOutdoor},
  };
  // Trimming and lower-casing come first because every table entry is lower-case.
  QString text = sportType.trimmed().toLower();
  // Blank input ends here; the upper-casing at the end needs at least one character.
  if (text.isEmpty()) return text;
  // Only a whole match is replaced, so "trail run" stays as it is. No full name is itself a short
  // one, so at most one replacement happens.
  for (const auto& [shortName, name] : aliases) {
    if (text == QLatin1String(shortName)) text = QString::fromLatin1(name);
  }
  // "pool swimming" and "pool_swimming" are one type, as the providers spell it either way.
  const QString key = QString(text).replace(QLatin1Char(' '), QLatin1Char('_'));
  // Several spellings may share one text: "Pool Swim" becomes "pool_swim" and gets the same name
  // as "lap_swimming".
  for (const auto& [type, name] : named) {
    if (key == QLatin1String(type)) return l10n::uiText(name);
  }
  // The fallback works on text, not key, after any alias was applied: "E_BIKE" becomes "e bike",
  // then "E bike". It is not translated.
  text.replace(QLatin1Char('_'), QLatin1Char(' '));
  text[0] = text[0].toUpper();
  return text;
}

// Unlike sport types, the name is neither trimmed nor lower-cased, so that a user's own wording is
// not mistaken for a default.
QString zoneDisplayName(const QString& zoneName) {
  // The power zones' default names, as the athlete settings first hold them.
  static const std::pair<const char*, l10n::TextKey> defaults[] = {
      {"Z1 Active Recovery", l10n::SettingsText::zoneActiveRecovery}, {"Z2 Endurance", l10n::SettingsText::zoneEndurance},
      {"Z3 Tempo", l10n::SettingsText::zoneTempo},                    {"Z4 Threshold", l10n::SettingsText::zoneThreshold},
      {"Z5 VO2 Max", l10n::SettingsText::zoneVo2Max},                 {"Z6 Anaerobic", l10n::SettingsText::zoneAnaerobic},
      {"Z7 Neuromuscular", l10n::SettingsText::zoneNeuromuscular},    {"SS Sweet Spot", l10n::SettingsText::zoneSweetSpot},
      {"New Zone", l10n::SettingsText::zoneSheetNewZone},
  };
  for (const auto& [name, key] : defaults) {
    // The comparison is case-sensitive: "Z3 Tempo" is translated, while "z3 tempo" counts as the
    // user's own and comes back unchanged.
    if (zoneName == QLatin1String(name)) return l10n::uiText(key);
  }
  // "Zone 3", as the settings, the onboarding and the providers' zone imports name them.
  static const QRegularExpression numbered(QStringLiteral("^Zone ([0-9]{1,3})$"));
  // The digits are passed on as text, so "Zone 03" keeps its zero. The pattern must cover the
  // whole name: "Zone 2 easy" and "Zone 1000" both fall through to the return below.
  if (const auto match = numbered.match(zoneName); match.hasMatch())
    return l10n::uiText(l10n::SettingsText::zoneNumbered).arg(match.captured(1));
  return zoneName;
}

}  // namespace vadavuv::ui
