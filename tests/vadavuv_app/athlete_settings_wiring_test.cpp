#include "vadavuv_app/athlete_settings_wiring.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "dependency_injection/service_registry.h"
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
  auto store = registry.find<athlete::AbstractAthleteSettingsRepository>();
  auto file = std::dynamic_pointer_cast<athlete::FileAthleteSettingsRepository>(store);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->settingsDirectory(), dir.path());
  EXPECT_NE(registry.find<athlete::UpdateAthleteSettingsUseCase>(), nullptr);
  auto controller = registry.find<athlete::AthleteSettingsController>();
  EXPECT_EQ(controller, registry.find<athlete::AthleteSettingsController>());
  EXPECT_EQ(controller->maxHeartRateText, "180");  // loaded at creation
}

}  // namespace
}  // namespace vadavuv::app
