// A user switches to miles in Settings (the "/mi" segment on a desktop, Speed Unit › Miles on a
// phone): the pace zones keep their paces, now per mile; an imported hilly run's details page
// then reads its ascent and altitude in feet, its pace per mile, and its speed axis in mph.
// References from the file's own figures: feet = m / 0.3048, seconds per mile = seconds /
// (metres / 1609.344), mph = km/h / 1.609344.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QLabel>

#include <cmath>

#include "features/athlete_settings/providers/athlete_settings_notifier.h"
#include "features/athlete_settings/screens/athlete_settings_view.h"
#include "features/training/screens/components/metric_statistics_table.h"
#include "features/training/screens/details_view/training_session_details.h"
#include "journeys/training_file_steps.h"
#include "journeys/settings_general_steps.h"
#include "support/journey_driver.h"
#include "vadavuv_ui_library/charts/chart_view.h"
#include "vadavuv_ui_library/input/vadavuv_text_field.h"

namespace vadavuv::test::imperial_switch {
namespace {

constexpr double kRunMetres = 5400;  // 3 m/s for 30 minutes
constexpr int kClimb = 120, kDrop = 45;
constexpr double kMetresPerFoot = 0.3048, kMetresPerMile = 1609.344;

QString minutesAndSeconds(double seconds) {
  const long long total = std::llround(seconds);
  return QString::number(total / 60) + QLatin1Char(':') + QString::number(total % 60).rightJustified(2, QLatin1Char('0'));
}

QStringList labelTexts(const QWidget* within) {
  QStringList out;
  for (const QLabel* label : within->findChildren<QLabel*>()) out << label->text();
  return out;
}

class ImperialSwitchJourney : public ::testing::TestWithParam<QSize> {};

TEST_P(ImperialSwitchJourney, AfterTheSwitchZonesAndAHillyRunReadInMilesAndFeet) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  auto notifier = app.objects().athleteSettingsNotifier();
  ASSERT_TRUE(notifier);
  const auto zonesPerKm = notifier->settings().paceZones;
  ASSERT_FALSE(zonesPerKm.empty());

  ASSERT_TRUE(chooseSpeedUnit(app, true));
  ASSERT_TRUE(app.waitFor([&] { return notifier->settings().speedUnit == athlete::SpeedUnit::miles; }))
      << "the switch did not reach the athlete settings";
  // Each zone keeps its paces: a bound of m:ss per km is 1.609344 times that per mile.
  const auto zonesPerMile = notifier->settings().paceZones;
  ASSERT_EQ(zonesPerMile.size(), zonesPerKm.size());
  for (std::size_t z = 0; z < zonesPerKm.size(); ++z) {
    EXPECT_NEAR(zonesPerMile[z].lowerBound, zonesPerKm[z].lowerBound * kMetresPerMile / 1000.0, 1e-9);
    EXPECT_NEAR(zonesPerMile[z].upperBound, zonesPerKm[z].upperBound * kMetresPerMile / 1000.0, 1e-9);
  }
  if (auto* form = app.first<athlete::AthleteSettingsView>(); form && !app.isPhone()) {
    QStringList fields;
    for (const auto* field : form->findChildren<ui::OutlinedTextFieldBase*>()) fields << field->text();
    const QString firstBound = minutesAndSeconds(zonesPerKm.front().lowerBound * 60.0 * kMetresPerMile / 1000.0);
    EXPECT_TRUE(fields.contains(firstBound)) << "the form shows no " << firstBound.toStdString() << " per mile: "
                                             << fields.join(" | ").toStdString();
  }

  const std::int64_t start = (QDateTime::currentSecsSinceEpoch() - 7200) * 1000;
  const QString path = writeHillyRunFit(app.home(), start, QStringLiteral("hilly_run.fit"), kRunMetres, kClimb, kDrop);
  ASSERT_FALSE(path.isEmpty());
  ASSERT_TRUE(importTrainingFile(app, path));
  training::TrainingSessionDetails* details = viewImportedSession(app);
  ASSERT_TRUE(details) << "the import's notice opened no details page";

  const auto feet = [](double metres) { return QString::number(std::llround(metres / kMetresPerFoot)); };
  QWidget* ascent = app.find("figure_Ascent", details);
  ASSERT_TRUE(ascent) << "the page shows no ascent";
  EXPECT_EQ(labelTexts(ascent), (QStringList{"Ascent", feet(kClimb), "ft"}));
  QWidget* descent = app.find("figure_Descent", details);
  ASSERT_TRUE(descent);
  EXPECT_EQ(labelTexts(descent), (QStringList{"Descent", feet(kDrop), "ft"}));

  auto* statistics = details->findChild<training::MetricStatisticsTable*>();
  ASSERT_TRUE(statistics);
  const QStringList figures = labelTexts(statistics);
  EXPECT_TRUE(figures.contains("ft")) << figures.join(" | ").toStdString();
  EXPECT_FALSE(figures.contains("m")) << "an altitude in metres: " << figures.join(" | ").toStdString();
  EXPECT_TRUE(figures.contains(feet(100 + kClimb))) << "no highest altitude in feet: " << figures.join(" | ").toStdString();
  EXPECT_TRUE(figures.contains("min/mi")) << figures.join(" | ").toStdString();
  EXPECT_TRUE(figures.contains(minutesAndSeconds(1800.0 / (kRunMetres / kMetresPerMile))))
      << "no pace per mile: " << figures.join(" | ").toStdString();

  // The sample chart's speed axis (on the right) spans the run's mph, not its km/h.
  const double kmh = kRunMetres / 1800.0 * 3.6;
  const double mph = kmh * 1000.0 / kMetresPerMile;
  ui::ChartView* chart = nullptr;
  ASSERT_TRUE(app.waitFor([&] {
    for (auto* c : details->findChildren<ui::ChartView*>())
      if (c->objectName() == QLatin1String("single_graph") && JourneyDriver::isShown(c)) chart = c;
    return chart != nullptr;
  })) << "the page shows no sample chart";
  ASSERT_GE(chart->valueAxisCount(), 2) << "no speed axis on the right";
  const auto [low, high] = chart->valueRange(1);
  EXPECT_LE(low, mph);
  EXPECT_GE(high, mph);
  EXPECT_LT(high, kmh) << "the speed axis still reads km/h: " << low << " to " << high;
  // The efficiency tiles beside them: speed per beat in mph.
  if (QWidget* tiles = app.find("efficiencyTiles", details)) {
    const QStringList shown = labelTexts(tiles);
    EXPECT_TRUE(shown.filter("km/h").isEmpty()) << shown.join(" | ").toStdString();
    EXPECT_FALSE(shown.filter("mph").isEmpty()) << shown.join(" | ").toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, ImperialSwitchJourney,
                         ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()),
                         JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test::imperial_switch
