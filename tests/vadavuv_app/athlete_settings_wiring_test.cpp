/*
 * Registers the athlete settings services on a local AppServices over a temporary directory, then
 * reads the root's slots back. A repeated registration must leave the repository, the update use
 * case and the controller in place, and a repository put in the root beforehand must survive while
 * the controller is still made.
 */
#include "vadavuv_app/athlete_settings_wiring.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "vadavuv_app/app_services.h"
#include "features/athlete_settings/controllers/athlete_settings_controller.h"
#include "features/athlete_settings/data/repositories/file_athlete_settings_repository.h"
#include "features/athlete_settings/use_cases/update_athlete_settings_use_case.h"

namespace vadavuv::app {
namespace {

TEST(AthleteSettingsRegistrations, OneStoreBehindEveryEntry) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  AppServices rootServices;
  registerAthleteSettingsServices(rootServices, dir.path());
  auto store = rootServices.settings.athleteSettingsRepository;
  // The cast gives null for a store of another class, so the assert below also guards the read of
  // its directory.
  auto file = std::dynamic_pointer_cast<athlete::FileAthleteSettingsRepository>(store);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->settingsDirectory(), dir.path());
  EXPECT_NE(rootServices.settings.athleteForms.updateAthleteSettings, nullptr);
  auto controller = rootServices.settings.athleteForms.athleteSettingsController;
  ASSERT_NE(controller, nullptr);
  // This test has saved nothing in the new directory, so 180 is what the controller shows without
  // settings stored by a user.
  EXPECT_EQ(controller->maxHeartRateText, "180");  // loaded at creation
  // A second run keeps the first objects.
  const auto update = rootServices.settings.athleteForms.updateAthleteSettings;
  registerAthleteSettingsServices(rootServices, dir.path());
  // Pointers are compared because a second store over the same directory would report the same
  // path.
  EXPECT_EQ(rootServices.settings.athleteSettingsRepository, store);
  EXPECT_EQ(rootServices.settings.athleteForms.updateAthleteSettings, update);
  EXPECT_EQ(rootServices.settings.athleteForms.athleteSettingsController, controller);
}

// A store the root holds before (a test's) is the one it keeps.
TEST(AthleteSettingsRegistrations, AStoreTheRootHoldsIsKept) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  AppServices rootServices;
  auto held = std::make_shared<athlete::FileAthleteSettingsRepository>(dir.filePath("held"));
  rootServices.settings.athleteSettingsRepository = held;
  registerAthleteSettingsServices(rootServices, dir.path());
  EXPECT_EQ(rootServices.settings.athleteSettingsRepository, held);
  EXPECT_NE(rootServices.settings.athleteForms.athleteSettingsController, nullptr);
}

}  // namespace
}  // namespace vadavuv::app
