// Settings › General: the athlete types an FTP and a max heart rate and presses Save; the file
// in the settings folder holds them and every analysis reads them.
#include <gtest/gtest.h>

#include <QMainWindow>

#include "dependency_injection/service_registry.h"
#include "features/settings/data/repositories/file_athlete_settings_repository.h"
#include "features/settings/providers/athlete_settings_notifier.h"
#include "features/settings/screens/athlete_settings_view.h"
#include "support/journey_driver.h"

namespace vadavuv::test {
namespace {

class AthleteSettingsJourney : public ::testing::TestWithParam<QSize> {};

TEST_P(AthleteSettingsJourney, TypedValuesAreSavedToTheSettingsFile) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  if (app.isPhone()) {
    // The phone settings home opens the athlete rows; each row's picker takes the value.
    ASSERT_TRUE(app.goByTabBar("Settings"));
    ASSERT_TRUE(app.click("Athlete"));
    ASSERT_TRUE(app.waitForWidget("athleteSettingsMobile"));
    for (const auto& [row, value] : {std::pair{"FTP (Functional Threshold Power)", "287"}, std::pair{"Max Heart Rate", "191"}}) {
      ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click(row)); },
                                [&](QWidget* picker) {
                                  ASSERT_TRUE(app.type(app.find("numberField", picker), value));
                                  ASSERT_TRUE(app.click("Done", picker));
                                }));
    }
  } else {
    ASSERT_TRUE(app.goBySidebar({"Settings", "General"}));
    auto* form = app.first<athlete::AthleteSettingsView>();
    ASSERT_TRUE(form) << "Settings shows no athlete form";
    ASSERT_TRUE(app.type(app.find("FTP (Functional Threshold Power)", form), "287"));
    ASSERT_TRUE(app.type(app.find("Max Heart Rate", form), "191"));
    ASSERT_TRUE(app.click("Save", form));
  }

  auto repository = std::dynamic_pointer_cast<athlete::FileAthleteSettingsRepository>(
      app.registry().find<athlete::AbstractAthleteSettingsRepository>());
  ASSERT_TRUE(repository);
  athlete::FileAthleteSettingsRepository onDisk(repository->settingsDirectory(), /*bypassDiskInTests=*/false);
  ASSERT_TRUE(app.waitFor([&] {
    const auto stored = onDisk.loadStoredAthleteSettings();
    return stored && stored->ftp == 287;
  })) << "no FTP of 287 in " << onDisk.filePath().toStdString();
  const auto stored = onDisk.loadStoredAthleteSettings();
  EXPECT_EQ(stored->maxHeartRate, 191);
  auto notifier = app.registry().find<athlete::AthleteSettingsNotifier>();
  ASSERT_TRUE(notifier);
  EXPECT_TRUE(app.waitFor([&] { return notifier->settings().ftp == 287; }));
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, AthleteSettingsJourney,
                         ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()),
                         JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
