#include "vadavuv_ui_library/utils/sport_display_name.h"

#include <QRegularExpression>

#include <utility>

#include "l10n/app_texts.h"

namespace vadavuv::ui {

QString sportDisplayName(const QString& sportType) {
  // The sport families' short spellings, as the sport colours and glyphs read them.
  static const std::pair<const char*, const char*> aliases[] = {
      {"run", "running"}, {"bike", "cycling"}, {"biking", "cycling"}, {"swim", "swimming"},
      {"walk", "walking"}, {"ski", "skiing"},  {"climb", "climbing"}};
  // The types the app and the devices write, named in the language in effect.
  static const std::pair<const char*, l10n::Text> named[] = {
      {"running", l10n::Text::sportRunning},
      {"cycling", l10n::Text::sportCycling},
      {"swimming", l10n::Text::sportSwimming},
      {"walking", l10n::Text::sportWalking},
      {"hiking", l10n::Text::sportHiking},
      {"skiing", l10n::Text::sportSkiing},
      {"cross_country_skiing", l10n::Text::sportCrossCountrySkiing},
      {"climbing", l10n::Text::sportClimbing},
      {"rowing", l10n::Text::sportRowing},
      {"trail_running", l10n::Text::sportTrailRunning},
      {"training", l10n::Text::sportTraining},
      {"strength_training", l10n::Text::sportStrengthTraining},
      {"generic", l10n::Text::sportGeneric},
      {"yoga", l10n::Text::sportYoga},
      {"multisport", l10n::Text::sportMultisport},
      {"pool_swimming", l10n::Text::sportPoolSwimming},
      {"lap_swimming", l10n::Text::sportPoolSwimming},
      {"pool_swim", l10n::Text::sportPoolSwimming},
      {"open_water_swimming", l10n::Text::sportOpenWaterSwimming},
      {"road_running", l10n::Text::sportRoadRunning},
      {"treadmill_running", l10n::Text::sportTreadmillRunning},
      {"road_biking", l10n::Text::sportRoadBiking},
      {"road_cycling", l10n::Text::sportRoadBiking},
      {"indoor_cycling", l10n::Text::sportIndoorCycling},
      {"mountain_biking", l10n::Text::sportMountainBiking},
      {"nordic_walking", l10n::Text::sportNordicWalking},
      {"ice_skating", l10n::Text::sportIceSkating},
      {"other_indoor", l10n::Text::sportOtherIndoor},
      {"other_outdoor", l10n::Text::sportOtherOutdoor},
  };
  QString text = sportType.trimmed().toLower();
  if (text.isEmpty()) return text;
  for (const auto& [shortName, name] : aliases) {
    if (text == QLatin1String(shortName)) text = QString::fromLatin1(name);
  }
  // "pool swimming" and "pool_swimming" are one type, as the providers spell it either way.
  const QString key = QString(text).replace(QLatin1Char(' '), QLatin1Char('_'));
  for (const auto& [type, name] : named) {
    if (key == QLatin1String(type)) return l10n::uiText(name);
  }
  text.replace(QLatin1Char('_'), QLatin1Char(' '));
  text[0] = text[0].toUpper();
  return text;
}

QString zoneDisplayName(const QString& zoneName) {
  // The power zones' default names, as the athlete settings first hold them.
  static const std::pair<const char*, l10n::Text> defaults[] = {
      {"Z1 Active Recovery", l10n::Text::zoneActiveRecovery}, {"Z2 Endurance", l10n::Text::zoneEndurance},
      {"Z3 Tempo", l10n::Text::zoneTempo},                    {"Z4 Threshold", l10n::Text::zoneThreshold},
      {"Z5 VO2 Max", l10n::Text::zoneVo2Max},                 {"Z6 Anaerobic", l10n::Text::zoneAnaerobic},
      {"Z7 Neuromuscular", l10n::Text::zoneNeuromuscular},    {"SS Sweet Spot", l10n::Text::zoneSweetSpot},
      {"New Zone", l10n::Text::zoneSheetNewZone},
  };
  for (const auto& [name, key] : defaults) {
    if (zoneName == QLatin1String(name)) return l10n::uiText(key);
  }
  // "Zone 3", as the settings, the onboarding and the providers' zone imports name them.
  static const QRegularExpression numbered(QStringLiteral("^Zone ([0-9]{1,3})$"));
  if (const auto match = numbered.match(zoneName); match.hasMatch())
    return l10n::uiText(l10n::Text::zoneNumbered).arg(match.captured(1));
  return zoneName;
}

}  // namespace vadavuv::ui
