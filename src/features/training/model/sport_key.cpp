/*
 * Reduces the many names a sport goes by to one key through a linear search of a fixed table. A
 * name is trimmed and lower-cased before the search, and a second search with blanks as
 * underscores follows if the first finds nothing. The strict lookup then gives no value, while the
 * lenient one builds on it and returns the cleaned name itself.
 */
#include "features/training/model/sport_key.h"

#include <utility>
#include <vector>

namespace vadavuv::training {

namespace {

using SportNames = std::vector<std::pair<const char*, std::vector<const char*>>>;

// The service's activity types by sport, with the names files and profiles give the same sports.
const SportNames& sportNames() {
  // Names here must be lower case, since the key is lower-cased before an exact comparison. Each
  // row also lists its own sport key, so a key that was stored earlier maps to itself.
  static const SportNames table = {
      {"cycling", {"cycling", "ride", "road", "gravel", "virtualride", "e-bike", "ebike", "e_bike", "e-bikeride",
                   "mountain_bike", "mountainbike", "mtb", "bmx", "roller", "bike", "biking", "cycle"}},
      {"running", {"running", "run", "trail_run", "trailrun", "trail run", "virtualrun", "fell_run", "obstacle_run"}},
      {"swimming", {"swimming", "swim", "open_water_swim", "openwaterswim"}},
      {"walking", {"walking", "walk", "hike", "hiking"}},
      {"strength", {"strength", "strength_training", "strength_train", "strengthtraining", "weights", "crossfit",
                    "cross_fit", "cross fit", "calisthenics", "pilates", "yoga"}},
      {"rowing", {"rowing", "row"}},
      {"water_sports", {"water_sports", "surfing", "surf", "kayaking", "kayak", "paddleboarding", "paddleboard", "sup",
                        "windsurfing", "windsurf", "kitesurfing", "kitesurf"}},
      {"skiing", {"skiing", "ski", "downhill_ski", "cross_country_ski", "cross_country_skiing", "xc_ski",
                  "snowboarding", "snowboard", "ice_skating", "ice_skate"}},
      {"team_sports", {"team_sports", "soccer", "football", "basketball", "tennis", "volleyball", "baseball",
                       "american_football", "rugby", "hockey", "cricket"}},
      {"racquet_sports", {"racquet_sports", "badminton", "squash", "racquetball", "table_tennis", "handball"}},
      {"combat_sports", {"combat_sports", "boxing", "martial_arts", "martial arts", "wrestling", "mma", "karate",
                         "judo"}},
      {"dance", {"dance"}},
      {"workout", {"workout", "elliptical", "stair_climbing", "stairclimbing", "rope_skipping", "ropeskipping"}},
      {"flexibility", {"flexibility", "stretching", "meditation"}}};
  return table;
}

// Rows are tried in order and the first match wins, so a name entered under two sports would count
// for the earlier one.
std::optional<QString> lookUp(const QString& key) {
  for (const auto& [sport, names] : sportNames()) {
    for (const char* name : names) {
      if (key == QLatin1String(name)) return QString::fromLatin1(sport);
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<QString> knownSportKey(const QString& name) {
  const QString key = name.trimmed().toLower();
  if (key.isEmpty()) return std::nullopt;
  if (auto sport = lookUp(key)) return sport;
  // Lets "Mountain Bike" match: "mountain bike" is not in the table, but "mountain_bike" is and
  // gives "cycling". Hyphens are left alone, so hyphenated spellings need entries of their own.
  QString underscored = key;
  underscored.replace(QLatin1Char(' '), QLatin1Char('_'));
  return lookUp(underscored);
}

// Applying this to its own result changes nothing, which reading stored rows relies on. An empty
// or blank name gives an empty string.
QString sportKey(const QString& name) {
  if (auto sport = knownSportKey(name)) return *sport;
  QString key = name.trimmed().toLower();
  key.replace(QLatin1Char(' '), QLatin1Char('_'));
  return key;
}

}  // namespace vadavuv::training
