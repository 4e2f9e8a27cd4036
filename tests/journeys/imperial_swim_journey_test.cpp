// A swimmer who reads miles imports a pool swim: its page gives the distance in yards, as its
// pool is measured (metres / 0.9144), not as a fraction of a mile or in feet.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>

#include <cmath>

#include "features/athlete_settings/providers/athlete_settings_notifier.h"
#include "features/athlete_settings/model/pace_zone_units.h"
#include "features/training/fit_parser/pool_swim_file.h"
#include "features/training/screens/details_view/training_session_details.h"
#include "journeys/training_file_steps.h"
#include "support/journey_driver.h"

namespace vadavuv::test::imperial_swim {
namespace {

QStringList labelTexts(const QWidget* within) {
  QStringList out;
  for (const QLabel* label : within->findChildren<QLabel*>()) out << label->text();
  return out;
}

class ImperialSwimJourney : public ::testing::TestWithParam<QSize> {};

TEST_P(ImperialSwimJourney, APoolSwimReadsItsDistanceInYards) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  auto notifier = app.objects().athleteSettingsNotifier();
  ASSERT_TRUE(notifier);
  notifier->updateSettings(athlete::withSpeedUnit(notifier->settings(), athlete::SpeedUnit::miles));
  app.settle();

  training::TrainingSessionDetails* details = importPoolSwim(app);
  ASSERT_NE(details, nullptr) << "the import's notice opened no details page";

  double metres = 0;
  for (const auto& lap : training::testing::poolSwimLaps()) metres += lap.metres;
  QWidget* distance = app.find("figure_Distance", details);
  ASSERT_TRUE(distance) << "the page shows no distance";
  EXPECT_EQ(labelTexts(distance), (QStringList{"Distance", QString::number(std::llround(metres / 0.9144)), "yd"}));
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, ImperialSwimJourney,
                         ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()), JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test::imperial_swim
