#include "features/training/model/sport_key.h"

#include <gtest/gtest.h>

namespace vadavuv::training {
namespace {

// The names the sources give one sport come to its one key; unknown names keep a stable form.
TEST(SportKey, EachSourcesNameOfASportGivesItsOneKey) {
  const std::pair<const char*, const char*> cases[] = {
      // FIT sport names and profile names, TCX sports, the service's types.
      {"Running", "running"}, {"run", "running"},       {"Trail Run", "running"}, {"VirtualRun", "running"},
      {"Cycling", "cycling"}, {"Biking", "cycling"},    {"road", "cycling"},      {"Ride", "cycling"},
      {"bike", "cycling"},    {"Walking", "walking"},   {"walk", "walking"},      {"Hiking", "walking"},
      {"Swimming", "swimming"}, {" swim ", "swimming"}, {"Yoga", "strength"},     {"Rowing", "rowing"},
      // Names of no known sport: trimmed, lower-cased, blanks as "_".
      {"Multisport", "multisport"}, {"Indoor Cycling", "indoor_cycling"}, {"Fitness Equipment", "fitness_equipment"},
      {"", ""}};
  for (const auto& [name, key] : cases) EXPECT_EQ(sportKey(QString::fromLatin1(name)), QString::fromLatin1(key)) << name;
  EXPECT_FALSE(knownSportKey(QStringLiteral("multisport")).has_value());
  EXPECT_EQ(knownSportKey(QStringLiteral("ROAD")), QStringLiteral("cycling"));
}

}  // namespace
}  // namespace vadavuv::training
