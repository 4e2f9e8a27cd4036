/*
 * Checks how power curves are labelled, drawn and placed on the session page, from plain text
 * helpers up to a whole details page. Hand-made points go straight into a PowerCurveChart, or
 * through summarisePowerCurve into the data that a stub source hands to the section. The stubs
 * take the place of stored curves, so a test decides whether the section receives points, nothing
 * or an exception. Several widgets are looked up by object name, so renaming one of those in the
 * widgets makes its lookup return null here.
 */
#include "analysis_session_builder.h"

#include "features/training/screens/details_view/training_session_details.h"
#include "features/training/screens/power_curve/power_curve_chart.h"
#include "features/training/screens/power_curve/power_unit_switch.h"
#include "features/training/screens/power_curve/session_power_curve_section.h"
#include "support/training_storage_fixture.h"
#include "utils/uuid.h"
#include "vadavuv_ui_library/charts/chart_view.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLabel>
#include <QMouseEvent>
#include <QTimeZone>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <stdexcept>

namespace vadavuv::training {
namespace {

TEST(PowerCurveDurationText, LabelsNearestDurationsAndAxisValues) {
  // Labels truncate to whole units instead of rounding: 90 s gives "1m" and 3599 s stays "59m".
  // The pairs 59/60 and 3599/3600 pin where the unit changes.
  const std::pair<int, const char*> labels[] = {{5, "5s"},   {59, "59s"},   {60, "1m"}, {90, "1m"},
                                                {1200, "20m"}, {3599, "59m"}, {3600, "1h"}, {7200, "2h"}};
  for (const auto& [seconds, text] : labels) EXPECT_EQ(formatPowerCurveDurationLabel(seconds), text) << seconds;

  // Distance is taken in plain seconds and a tie goes to the shorter duration: 45 lies 15 from
  // both 30 and 60 and gives 30. Values beyond the ends clamp, 1 to 5 and 1e6 to 3600.
  const std::pair<double, int> nearest[] = {{45, 30}, {1, 5}, {100, 120}, {1000, 1200}, {1e6, 3600}, {2400, 1800}};
  for (const auto& [value, duration] : nearest) EXPECT_EQ(closestPowerCurveDuration(value), duration) << value;

  // Only values within 25 % of a duration carry text.
  const std::pair<double, const char*> axis[] = {{10, ""}, {100, "2m"}, {1000, "20m"}, {300, "5m"},
                                                 {5.62, "5s"}, {177.8, ""}, {3162, "1h"}};
  // 100 is 20 off 120, about 17 %, and reads "2m"; 177.8 is also nearest to 120 but 48 % off, so
  // it stays blank.
  for (const auto& [value, text] : axis) EXPECT_EQ(powerCurveAxisLabel(value), text) << value;
}

PowerCurvePoint point(int duration, double watts, const DateTime& sessionStart = DateTime::utcFromSeconds(1714804200)) {
  PowerCurvePoint p;
  p.durationSeconds = duration;
  p.averagePower = watts;
  p.sportType = QStringLiteral("cycling");
  p.sessionId = QStringLiteral("s");
  p.sessionStart = sessionStart;
  return p;
}

// The curve's chart as drawn; null when the chart draws none.
ui::ChartView* chartViewOf(const QWidget& chart) {
  return chart.findChild<ui::ChartView*>(QStringLiteral("powerCurveChartView"));
}

TEST(PowerCurveChartView, DrawsSeriesWithPointsOnly) {
  // With no points in any series the chart builds no view and caps its maximum size at 0 x 0, so
  // it takes no room in a layout although a height of 340 was passed.
  PowerCurveChart empty({{"Session", Qt::blue, {}}, {"All-Time", Qt::red, {}}}, false, 70, 340);
  EXPECT_EQ(chartViewOf(empty), nullptr);
  EXPECT_EQ(empty.maximumSize(), QSize(0, 0));

  // The empty middle series is skipped, not drawn blank, so All-Time moves up to index 1.
  PowerCurveChart chart({{"Session", Qt::blue, {point(60, 400)}}, {"Last 90d", Qt::green, {}},
                         {"All-Time", Qt::red, {point(1200, 262.5), point(5, 900)}}},
                        false, 70, 340);
  ASSERT_NE(chartViewOf(chart), nullptr);
  ASSERT_EQ(chartViewOf(chart)->seriesCount(), 2);
  EXPECT_EQ(chartViewOf(chart)->seriesSpec(0).name, "Session");
  EXPECT_EQ(chartViewOf(chart)->seriesSpec(1).name, "All-Time");
  EXPECT_EQ(chart.height(), 340);
}

// Without a height of its own the chart fills what its layout gives it, as the dashboard's power
// pane lays it out under its controls; it never shrinks to nothing.
TEST(PowerCurveChartView, WithoutAHeightItFillsTheHeightItsLayoutGives) {
  for (const int hostHeight : {420, 180}) {
    SCOPED_TRACE(hostHeight);
    QWidget host;
    auto* column = new QVBoxLayout(&host);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* controls = new QLabel(QStringLiteral("Cycling"), &host);
    controls->setFixedHeight(32);
    column->addWidget(controls);
    // Height 0 means no height of its own. Stretch 1 gives the chart what the 32 px label and 8 px
    // spacing leave: 380 of 420, or 140 of 180.
    auto* chart = new PowerCurveChart({{"All-Time", Qt::red, {point(5, 900), point(1200, 262.5)}}}, false, 70, 0, &host);
    column->addWidget(chart, 1);
    host.resize(600, hostHeight);
    // isVisible() needs the ancestors shown, and the layout must have run before heights are read,
    // so both steps come before the checks.
    host.show();
    QCoreApplication::processEvents();
    ASSERT_NE(chartViewOf(*chart), nullptr);
    EXPECT_EQ(chart->height(), hostHeight - 32 - 8);
    EXPECT_TRUE(chartViewOf(*chart)->isVisible());
    EXPECT_GT(chartViewOf(*chart)->plotArea().height(), 0);
  }
}

struct UnitCase {
  const char* name;
  bool perKilogram;
  double weight;
  // The "<" in "262.5 W<" is the markup that follows the unit; without it the text "262.5 W/kg"
  // would match the plain watts case too.
  const char* valueText;
};

class PowerCurveUnitTest : public ::testing::TestWithParam<UnitCase> {};

// The tooltip shows the value as drawn: divided by the weight only with a weight to divide by.
TEST_P(PowerCurveUnitTest, TooltipValueAndUnit) {
  const auto& c = GetParam();
  // 23:30 UTC is already 5 May in zones at least half an hour ahead, so there a tooltip showing
  // the UTC day fails the date check.
  const DateTime start = DateTime::fromQDateTime(QDateTime(QDate(2024, 5, 4), QTime(23, 30), QTimeZone::utc()));
  PowerCurveChart chart({{"All-Time", Qt::red, {point(1200, 262.5, start)}}}, c.perKilogram, c.weight, 340);
  const QString tip = chart.tooltipAt(1200);
  EXPECT_TRUE(tip.contains("All-Time")) << tip.toStdString();
  EXPECT_TRUE(tip.contains("20m")) << tip.toStdString();
  EXPECT_TRUE(tip.contains(QString::fromUtf8(c.valueText))) << tip.toStdString();
  // The local day of the session's start, not its UTC day.
  EXPECT_TRUE(tip.contains(start.toLocal().toQDateTime().toString("yyyy-MM-dd"))) << tip.toStdString();
  EXPECT_TRUE(chart.tooltipAt(60).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Units, PowerCurveUnitTest,
                         ::testing::Values(UnitCase{"watts", false, 75, "262.5 W<"},
                                           UnitCase{"perKilogram", true, 75, "3.5 W/kg"},
                                           UnitCase{"perKilogramWithoutWeight", true, 0, "262.5 W/kg"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The session points lie on P = 250 + 15000 / t (300 s: 250 + 50 = 300 W), so CP is 250 and W'
// 15000, while eFTP is 0.95 x 262.5 = 249.375, shown as 249 W. Of the comparison curves just the
// all-time one has points, which makes two drawn series.
SessionPowerCurveData curves() {
  SessionPowerCurveData d;
  d.session = summarisePowerCurve({point(300, 300), point(600, 275), point(1200, 262.5)});
  d.comparison.allTime = summarisePowerCurve({point(300, 320), point(1200, 270)});
  return d;
}

TEST(SessionPowerCurveSectionView, FiguresOfTheSessionCurveAndTheUnitSwitch) {
  QString askedSport;
  SessionPowerCurveSection section("s", "Road Cycling", 75,
                                   [&](const QString&, const QString& sport) {
                                     askedSport = sport;
                                     return curves();
                                   });
  // The source has run by the time the constructor returns, and it gets the sport text as given,
  // not normalised.
  EXPECT_EQ(askedSport, "Road Cycling");
  ASSERT_TRUE(section.hasContent());
  EXPECT_EQ(section.metricTexts(), QStringList({"eFTP: 249 W", "CP: 250 W", "W': 15000 J"}));
  ASSERT_NE(section.chart(), nullptr);
  EXPECT_EQ(chartViewOf(*section.chart())->seriesCount(), 2);
  EXPECT_TRUE(section.chart()->tooltipAt(1200).contains("262.5 W<"));

  auto* unitSwitch = section.findChild<PowerUnitSwitch*>(QStringLiteral("powerUnitSwitch"));
  ASSERT_NE(unitSwitch, nullptr);
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(unitSwitch->segmentRect(true).center()), QPointF(),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  // sendEvent delivers the press before it returns, so no event loop is needed. The chart is
  // fetched from the section again afterwards because a pointer taken earlier need not survive a
  // unit change.
  QCoreApplication::sendEvent(unitSwitch, &press);
  EXPECT_TRUE(unitSwitch->perKilogram());
  EXPECT_TRUE(section.chart()->tooltipAt(1200).contains("3.5 W/kg"));
}

TEST(SessionPowerCurveSectionView, MissingFiguresEmptyCurvesAndFailures) {
  // A lone 5 s point is outside the 180-1200 s range of the fit and there is no 20-minute point,
  // so the three figures show a dash.
  SessionPowerCurveSection partial("s", "Cycling", 75, [](const QString&, const QString&) {
    SessionPowerCurveData d;
    d.session = summarisePowerCurve({point(5, 900)});
    return d;
  });
  EXPECT_EQ(partial.metricTexts(), QStringList({"eFTP: —", "CP: —", "W': —"}));

  SessionPowerCurveSection empty("s", "Cycling", 75, [](const QString&, const QString&) { return SessionPowerCurveData{}; });
  EXPECT_FALSE(empty.hasContent());

  // An exception from the source counts as content: its message is shown and there is no chart.
  // That keeps a failed load distinct from the empty result above, which hides the section.
  SessionPowerCurveSection failed("s", "Cycling", 75, [](const QString&, const QString&) -> SessionPowerCurveData {
    throw std::runtime_error("disk I/O error");
  });
  ASSERT_TRUE(failed.hasContent());
  auto* error = failed.findChild<QLabel*>("powerCurveError");
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->text(), "Error: disk I/O error");
  EXPECT_EQ(failed.chart(), nullptr);
}

class PowerCurveBlockTest : public fixtures::TrainingStorageTest {
 protected:
  // The returned pointer owns the page and its child widgets, so a section found in it is valid
  // just as long as the caller keeps the page.
  std::unique_ptr<TrainingSessionDetails> openPage(const TrainingSession& shown, SessionPowerCurveSource source) {
    TrainingSessionDetailsServices services{settings_, {}, {}, std::make_shared<Uuid>()};
    services.powerCurve = std::move(source);
    auto page = std::make_unique<TrainingSessionDetails>(shown, services);
    page->resize(1200, 900);
    return page;
  }
};

TEST_F(PowerCurveBlockTest, ShownForSessionsWithPowerAndStoredEfforts) {
  using testing_sessions::Part;
  const auto ride = testing_sessions::analysisSession("ride", DateTime::utcFromSeconds(1714804200), "Cycling",
                                                      {Part{"Cycling", testing_sessions::constant(250, 60), {}, {}}});
  const auto run = testing_sessions::analysisSession("run", DateTime::utcFromSeconds(1714804200), "Running",
                                                     {Part{"Running", {}, std::vector<qint64>(60, 150), {}}});
  QString askedSport;
  const SessionPowerCurveSource source = [&](const QString&, const QString& sport) {
    askedSport = sport;
    return curves();
  };
  auto page = openPage(ride, source);
  auto* section = page->findChild<SessionPowerCurveSection*>();
  ASSERT_NE(section, nullptr);
  EXPECT_EQ(askedSport, "Cycling");
  EXPECT_EQ(section->errorText(), "");
  ASSERT_EQ(section->metricTexts().size(), 3);
  EXPECT_EQ(section->metricTexts().front(), "eFTP: 249 W");

  // These pages lack, in turn, power in the session, points from the source and a source at all.
  // Each is a temporary that dies with its statement, so the found pointer is compared with null
  // and not kept.
  EXPECT_EQ(openPage(run, source)->findChild<SessionPowerCurveSection*>(), nullptr);
  EXPECT_EQ(openPage(ride, [](const QString&, const QString&) { return SessionPowerCurveData{}; })
                ->findChild<SessionPowerCurveSection*>(),
            nullptr);
  EXPECT_EQ(openPage(ride, {})->findChild<SessionPowerCurveSection*>(), nullptr);
}

}  // namespace
}  // namespace vadavuv::training
