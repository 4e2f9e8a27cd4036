// A ride with power imported as a user imports it, then Home's Performance widget added from Add
// widget: its preview's "Power" and then the tile's draw the ride's power curves under the sport
// drop-down and the unit switch, and the pointer over the 5 s point reads the ride's best 5 s,
// computed here from the file's watts.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QPushButton>

#include "l10n/texts/home_texts.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "data/table/sql_value.h"
#include "data/vadavuv_database.h"
#include "features/home/controllers/home_page_controller.h"
#include "features/home/dashboard_widget/performance/performance_widget_content.h"
#include "features/home/dashboard_widget/widgets/segmented_choice.h"
#include "features/training/fit_parser/fit_fixture.h"
#include "features/training/screens/power_curve/power_curve_chart.h"
#include "journeys/dashboard_widget_steps.h"
#include "journeys/training_file_steps.h"
#include "support/journey_driver.h"
#include "vadavuv_ui_library/charts/chart_view.h"
#include "vadavuv_ui_library/charts/qcustomplot_include.h"

namespace vadavuv::test {
namespace {

constexpr int kRideSeconds = 1200;

// Watts of second k: 200 W, a minute at 320 W from the fifth minute, a 20 s sprint at 410 W later.
int wattsAt(int k) {
  if (k >= 300 && k < 360) return 320;
  if (k >= 700 && k < 720) return 410;
  return 200 + (k % 7);
}

// The best mean of `seconds` consecutive seconds.
double bestMean(int seconds) {
  double best = 0, sum = 0;
  for (int k = 0; k < kRideSeconds; ++k) {
    sum += wattsAt(k);
    if (k >= seconds) sum -= wattsAt(k - seconds);
    if (k >= seconds - 1) best = std::max(best, sum / seconds);
  }
  return best;
}

// Two days ago, so the ride counts in the last 90 days too (whole minutes, UTC milliseconds).
std::int64_t rideStart() { return (QDateTime::currentDateTimeUtc().addDays(-2).toSecsSinceEpoch() / 60) * 60 * 1000; }

QString writeRide(const QString& folder, std::int64_t start) {
  using namespace training::testing;
  FitFixture fit;
  fit.fileId({{fid::type, i(4)}, {fid::manufacturer, i(1)}, {fid::product, i(3113)},
              {fid::timeCreated, i(start + kRideSeconds * 1000)}});
  for (int k = 0; k < kRideSeconds; ++k) {
    fit.record({{rec::timestamp, i(start + k * 1000)}, {rec::heartRate, i(140)}, {rec::distance, r(k * 8.0)},
                {rec::speed, r(8.0)}, {rec::power, i(wattsAt(k))}});
  }
  fit.lap({{lapf::startTime, i(start)}, {lapf::totalElapsedTime, r(kRideSeconds)}, {lapf::totalDistance, r(kRideSeconds * 8.0)}});
  fit.session({{ses::startTime, i(start)}, {ses::totalElapsedTime, r(kRideSeconds)}, {ses::sport, i(2)},
               {ses::sportProfileName, s("Road")}, {ses::totalDistance, r(kRideSeconds * 8.0)}});
  return writeFitFile(fit, folder, QStringLiteral("power_ride.fit"));
}

qint64 storedBests(JourneyDriver& app) {
  auto database = app.database();
  if (!database) return 0;
  const auto rows = database->select(QStringLiteral("SELECT COUNT(*) AS n FROM power_best_efforts"));
  return rows.empty() ? 0 : db::sqlValueToString(rows.front().value(u"n")).toLongLong();
}

// Presses "Power" on the widget content and waits for its pane to draw a chart; the chart or null.
training::PowerCurveChart* showPower(JourneyDriver& app, home::PerformanceWidgetContent* content) {
  if (!app.click(app.find<QPushButton>(l10n::uiText(l10n::HomeText::homePmcPower), content))) return nullptr;
  training::PowerCurveChart* chart = nullptr;
  app.waitFor([&] {
    app.settle();
    chart = content->pane() ? content->pane()->findChild<training::PowerCurveChart*>() : nullptr;
    return chart && JourneyDriver::isShown(chart);
  });
  return chart;
}

// The curve's chart as drawn; null when the chart draws none.
ui::ChartView* chartViewOf(const training::PowerCurveChart* chart) {
  return chart->findChild<ui::ChartView*>(QStringLiteral("powerCurveChartView"));
}

// What a user sees of the chart: drawn tall enough to read, with the stored curves' series.
void expectDrawnCurves(training::PowerCurveChart* chart, std::int64_t rideStartMs) {
  ASSERT_TRUE(chart);
  ASSERT_TRUE(chartViewOf(chart)) << "the power pane draws no curve";
  EXPECT_GE(chart->height(), 100) << "the chart is squeezed to " << chart->height() << " px";
  EXPECT_GT(chartViewOf(chart)->plotArea().height(), 40);
  QStringList names;
  for (int s = 0; s < chartViewOf(chart)->seriesCount(); ++s) names << chartViewOf(chart)->seriesSpec(s).name;
  // In the first two days of a year the ride is last season's, which then has a curve too.
  QStringList expected{"All-Time", "Last 90d"};
  if (QDateTime::fromMSecsSinceEpoch(rideStartMs).date().year() < QDate::currentDate().year()) expected << "Prev Season";
  EXPECT_EQ(names, expected);
  EXPECT_GT(chartViewOf(chart)->drawnPointCount(0), 3u);
}

class PerformancePowerJourney : public ::testing::TestWithParam<QSize> {};

TEST_P(PerformancePowerJourney, ThePowerPaneDrawsTheStoredCurvesInThePreviewAndTheTile) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  auto home = app.objects().homeController();
  ASSERT_TRUE(home);
  ASSERT_TRUE(app.waitFor([&] { return !home->dashboards().isLoading(); }));
  const std::int64_t start = rideStart();
  const QString ride = writeRide(app.home(), start);
  ASSERT_FALSE(ride.isEmpty());
  ASSERT_TRUE(importTrainingFile(app, ride));
  ASSERT_FALSE(storedSessionId(app).isEmpty());
  ASSERT_TRUE(importNoticeGone(app));
  app.quiet();
  ASSERT_TRUE(app.waitFor([&] { return storedBests(app) > 0; })) << "the ride's bests were never stored";

  addWidget(app, [&](QWidget* dialog) {
    chooseWidgetType(app, dialog, "Performance Management");
    app.settle();
    home::PerformanceWidgetContent* preview = nullptr;
    ASSERT_TRUE(app.waitFor([&] { return (preview = app.first<home::PerformanceWidgetContent>(dialog)) != nullptr; }))
        << "the dialog previews no performance widget";
    SCOPED_TRACE("the preview");
    expectDrawnCurves(showPower(app, preview), start);
    ASSERT_TRUE(app.click("Save", dialog));
  });
  if (HasFatalFailure()) return;
  home->dashboards().setEditMode(false);
  app.quiet();
  app.settle();

  home::PerformanceWidgetContent* performance = nullptr;
  ASSERT_TRUE(app.waitFor([&] { return (performance = app.first<home::PerformanceWidgetContent>()) != nullptr; }));
  training::PowerCurveChart* chart = showPower(app, performance);
  {
    SCOPED_TRACE("the tile");
    expectDrawnCurves(chart, start);
  }
  if (HasFatalFailure()) return;

  // The pointer on the 5 s point: the tooltip reads the best five seconds of the ride.
  ui::ChartView* view = chartViewOf(chart);
  const QRect plot = view->plotArea();
  const QPoint at(static_cast<int>(std::lround(view->xToPixel(std::log10(5.0)))), plot.center().y());
  ASSERT_TRUE(app.moveMouseTo(view->plot(), at));
  app.waitFor([&] {
    app.fireTimers();
    return !view->trackballTooltipText().isEmpty();
  });
  const QString tooltip = view->trackballTooltipText();
  const QString best5 = QString::number(bestMean(5), 'f', 1) + QStringLiteral(" W");
  EXPECT_TRUE(tooltip.contains(best5)) << "expected " << best5.toStdString() << " in " << tooltip.toStdString();
  EXPECT_TRUE(tooltip.contains(QStringLiteral("5s"))) << tooltip.toStdString();
}

// Adding the Performance widget: its form says it has nothing to set, as a widget of its kind,
// not that the widget cannot be edited; the widget is added all the same.
TEST_P(PerformancePowerJourney, AddingThePerformanceWidgetSaysItHasNothingToSet) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  auto home = app.objects().homeController();
  ASSERT_TRUE(home);
  ASSERT_TRUE(app.waitFor([&] { return !home->dashboards().isLoading(); }));
  const QString note = QStringLiteral(
      "Performance Management has nothing to set: it shows your fitness, fatigue and form, and your power curves, "
      "from your training.");
  addWidget(app, [&](QWidget* dialog) {
    chooseWidgetType(app, dialog, "Performance Management");
    app.settle();
    QWidget* said = app.waitForWidget(note, dialog);
    EXPECT_TRUE(said && JourneyDriver::isShown(said)) << "the form does not say the widget has nothing to set";
    QWidget* cannot = app.find("Can't edit this widget", dialog);
    EXPECT_FALSE(cannot && JourneyDriver::isShown(cannot)) << "the form says the new widget cannot be edited";
    ASSERT_TRUE(app.click("Save", dialog));
  });
  if (HasFatalFailure()) return;
  app.quiet();
  EXPECT_TRUE(app.waitFor([&] { return app.first<home::PerformanceWidgetContent>() != nullptr; }))
      << "the widget was not added";
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, PerformancePowerJourney,
                         ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()),
                         JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
