// A Query Value tile of the distance run reads kilometres; the user switches to miles in
// Settings (the "/mi" segment on a desktop, Speed Unit › Miles on a phone), goes back Home, and
// the same tile, built before the switch, reads miles; the athlete settings file holds the unit.
#include <gtest/gtest.h>

#include <QDateTime>

#include <cmath>

#include "features/athlete_settings/data/repositories/file_athlete_settings_repository.h"
#include "features/athlete_settings/screens/athlete_settings_view.h"
#include "journeys/dashboard_widget_steps.h"
#include "journeys/training_file_steps.h"
#include "journeys/settings_general_steps.h"
#include "support/journey_driver.h"
#include "vadavuv_ui_library/vadavuv_widgets/query_value/query_value_widget.h"

namespace vadavuv::test::imperial_stat_card {
namespace {

constexpr double kRunMetres = 5400;
constexpr double kMetresPerMile = 1609.344;

// On a phone the athlete screen stands over the tabs: its back arrow first.
::testing::AssertionResult goHome(JourneyDriver& app) {
  if (!app.isPhone()) return app.goBySidebar({"Home"});
  if (auto ok = app.click("pushedPageBackButton"); !ok) return ok;
  return app.goByTabBar("Home");
}

// The shown tile's number once it reads `text`; what it reads otherwise.
::testing::AssertionResult tileReads(JourneyDriver& app, const QString& text) {
  QString shown;
  const bool ok = app.waitFor([&] {
    auto* value = app.first<ui::QueryValueWidget>();
    shown = value ? value->valueText() : QString();
    return shown == text;
  });
  if (ok) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the tile reads \"" << shown.toStdString() << "\", not \"" << text.toStdString()
                                       << '"';
}

// The athlete settings file the application wrote holds `unit`, read afresh from the disk.
::testing::AssertionResult storedUnitIs(JourneyDriver& app, athlete::SpeedUnit unit) {
  auto repository = std::dynamic_pointer_cast<athlete::FileAthleteSettingsRepository>(
      app.objects().athleteSettingsRepository());
  if (!repository) return ::testing::AssertionFailure() << "the athlete settings are not kept in a file";
  athlete::FileAthleteSettingsRepository onDisk(repository->settingsDirectory());
  if (app.waitFor([&] {
        const auto stored = onDisk.loadStoredAthleteSettings();
        return stored && stored->speedUnit == unit;
      }))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the unit chosen is not in " << onDisk.filePath().toStdString();
}

class ImperialStatCardJourney : public ::testing::TestWithParam<QSize> {};

TEST_P(ImperialStatCardJourney, AQueryValueTileReadsTheDistanceInTheChosenUnit) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  const std::int64_t recent = QDateTime(QDate::currentDate().addDays(-1), QTime(7, 0)).toMSecsSinceEpoch();
  ASSERT_TRUE(importTrainingFile(
      app, writeSportFit(app.home(), recent, QStringLiteral("recent_run.fit"), 1, kRunMetres)));
  ASSERT_TRUE(app.waitForWidget("View Session")) << "the import showed no notice";
  ASSERT_TRUE(importNoticeGone(app));
  app.settle();
  addWidget(app, [&](QWidget* dialog) {
    app.settle();
    QWidget* field = app.waitForWidget("metricField", dialog);
    ASSERT_TRUE(field) << "the Query Value form shows no metric";
    pickMetric(app, field, QStringLiteral("training.distance"));
    app.settle();
    ASSERT_TRUE(app.click("widgetDialogSave", dialog));
  });
  if (HasFatalFailure()) return;
  // The default range holds the one run: its distance as the card's sum.
  ASSERT_TRUE(tileReads(app, QString::number(kRunMetres / 1000.0, 'f', 1) + " km"));

  ASSERT_TRUE(chooseSpeedUnit(app, true));
  EXPECT_TRUE(storedUnitIs(app, athlete::SpeedUnit::miles));
  ASSERT_TRUE(goHome(app));
  EXPECT_TRUE(tileReads(app, QString::number(kRunMetres / kMetresPerMile, 'f', 1) + " mi"));
  // The tile itself follows the unit, not only the app-wide formatting: it redraws on a change
  // with no new query.
  auto* value = app.first<ui::QueryValueWidget>();
  ASSERT_TRUE(value);
  EXPECT_TRUE(value->values().useImperialUnits);

  // Back to kilometres: the form shown again reads the stored miles, so the press changes it.
  ASSERT_TRUE(chooseSpeedUnit(app, false));
  EXPECT_TRUE(storedUnitIs(app, athlete::SpeedUnit::meters));
  ASSERT_TRUE(goHome(app));
  EXPECT_TRUE(tileReads(app, QString::number(kRunMetres / 1000.0, 'f', 1) + " km"));
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, ImperialStatCardJourney,
                         ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()),
                         JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test::imperial_stat_card
