#include "vadavuv_app/athlete_settings_wiring.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "dependency_injection/service_registry.h"
#include "vadavuv_app/app_services.h"
#include "features/athlete_settings/controllers/athlete_settings_controller.h"
#include "features/athlete_settings/data/repositories/file_athlete_settings_repository.h"
#include "features/athlete_settings/use_cases/update_athlete_settings_use_case.h"

namespace vadavuv::app {
namespace {

TEST(AthleteSettingsRegistrations, OneStoreBehindEveryEntry) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  ServiceRegistry registry;
  registerAthleteSettingsServices(registry, dir.path());
  auto store = app::appServices(registry).athleteSettingsRepository;
  auto file = std::dynamic_pointer_cast<athlete::FileAthleteSettingsRepository>(store);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->settingsDirectory(), dir.path());
  EXPECT_NE(app::appServices(registry).athleteForms.updateAthleteSettings, nullptr);
  auto controller = app::appServices(registry).athleteForms.athleteSettingsController;
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(controller->maxHeartRateText, "180");  // loaded at creation
  // A second run keeps the first objects.
  const auto update = app::appServices(registry).athleteForms.updateAthleteSettings;
  registerAthleteSettingsServices(registry, dir.path());
  EXPECT_EQ(app::appServices(registry).athleteSettingsRepository, store);
  EXPECT_EQ(app::appServices(registry).athleteForms.updateAthleteSettings, update);
  EXPECT_EQ(app::appServices(registry).athleteForms.athleteSettingsController, controller);
}

// A store the root holds before (a test's) is the one it keeps.
TEST(AthleteSettingsRegistrations, AStoreTheRootHoldsIsKept) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  ServiceRegistry registry;
  auto held = std::make_shared<athlete::FileAthleteSettingsRepository>(dir.filePath("held"));
  appServices(registry).athleteSettingsRepository = held;
  registerAthleteSettingsServices(registry, dir.path());
  EXPECT_EQ(appServices(registry).athleteSettingsRepository, held);
  EXPECT_NE(appServices(registry).athleteForms.athleteSettingsController, nullptr);
}

}  // namespace
}  // namespace vadavuv::app
