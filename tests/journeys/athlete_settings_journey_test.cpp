// Settings › General: the athlete types an FTP and a max heart rate and presses Save; the file
// in the settings folder holds them and every analysis reads them.
#include <gtest/gtest.h>

#include <QLabel>
#include <QMainWindow>
#include <QTest>

#include "features/athlete_settings/data/repositories/file_athlete_settings_repository.h"
#include "features/athlete_settings/providers/athlete_settings_notifier.h"
#include "features/athlete_settings/screens/athlete_settings_view.h"
#include "support/journey_driver.h"
#include "vadavuv_ui_library/form/ios_settings_list_tile.h"

namespace vadavuv::test {
namespace {

class AthleteSettingsJourney : public ::testing::TestWithParam<QSize> {};

QString rowValueOf(JourneyDriver& app, const QString& row) {
  auto* tile = app.find<ui::IosSettingsListTile>(row);
  return tile && tile->valueLabel() ? tile->valueLabel()->text() : QString();
}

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
      app.objects().athleteSettingsRepository());
  ASSERT_TRUE(repository);
  athlete::FileAthleteSettingsRepository onDisk(repository->settingsDirectory());
  ASSERT_TRUE(app.waitFor([&] {
    const auto stored = onDisk.loadStoredAthleteSettings();
    return stored && stored->ftp == 287;
  })) << "no FTP of 287 in " << onDisk.filePath().toStdString();
  const auto stored = onDisk.loadStoredAthleteSettings();
  EXPECT_EQ(stored->maxHeartRate, 191);
  auto notifier = app.objects().athleteSettingsNotifier();
  ASSERT_TRUE(notifier);
  EXPECT_TRUE(app.waitFor([&] { return notifier->settings().ftp == 287; }));
}

// Phone: Settings › Athlete › Heart Rate Zones: a new maximum, Calculate, a zone added and one
// swiped away, Save; the settings file holds the computed zones and the maximum.
TEST(AthleteZoneSheetJourney, CalculateAddSwipeAndSave) {
  JourneyDriver app(JourneyDriver::phone());
  ASSERT_TRUE(app.start());
  ASSERT_TRUE(app.goByTabBar("Settings"));
  ASSERT_TRUE(app.click("Athlete"));
  ASSERT_TRUE(app.waitForWidget("athleteSettingsMobile"));
  ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click("Heart Rate Zones")); }, [&](QWidget* sheet) {
    ASSERT_TRUE(app.type(app.find("Max Heart Rate", sheet), "190"));
    ASSERT_TRUE(app.click("zoneCalculateButton", sheet));
    ASSERT_TRUE(app.waitFor([&] { return app.findAll("zoneInputRow", sheet).size() == 5; }));
    ASSERT_TRUE(app.click("zoneAddButton", sheet));
    ASSERT_TRUE(app.waitFor([&] { return app.findAll("zoneInputRow", sheet).size() == 6; }));
    // The new zone is swiped away: a leftward drag across the row.
    QWidget* row = app.findAll("zoneInputRow", sheet).last();
    const QPoint start(6, row->height() / 2);
    QTest::mousePress(row, Qt::LeftButton, Qt::NoModifier, start);
    QTest::mouseMove(row, start - QPoint(row->width() / 4, 0));
    QTest::mouseMove(row, start - QPoint(row->width() / 2, 0));
    QTest::mouseRelease(row, Qt::LeftButton, Qt::NoModifier, start - QPoint(row->width() / 2, 0));
    ASSERT_TRUE(app.waitFor([&] { return app.findAll("zoneInputRow", sheet).size() == 5; }));
    ASSERT_TRUE(app.click("zoneSheetSave", sheet));
  }));

  auto notifier = app.objects().athleteSettingsNotifier();
  ASSERT_TRUE(app.waitFor([&] { return notifier->settings().maxHeartRate == 190; }));
  const auto zones = notifier->settings().heartRateZones;
  ASSERT_EQ(zones.size(), 5u);
  EXPECT_EQ(zones[0].upperBound, 114);
  EXPECT_EQ(zones[4].lowerBound, 172);
  EXPECT_EQ(zones[4].upperBound, 190);
  auto repository = std::dynamic_pointer_cast<athlete::FileAthleteSettingsRepository>(
      app.objects().athleteSettingsRepository());
  ASSERT_TRUE(repository);
  athlete::FileAthleteSettingsRepository onDisk(repository->settingsDirectory());
  ASSERT_TRUE(app.waitFor([&] {
    const auto stored = onDisk.loadStoredAthleteSettings();
    return stored && stored->maxHeartRate == 190 && stored->heartRateZones.size() == 5;
  }));
  EXPECT_EQ(rowValueOf(app, "Max Heart Rate"), "190 bpm");
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, AthleteSettingsJourney,
                         ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()),
                         JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
