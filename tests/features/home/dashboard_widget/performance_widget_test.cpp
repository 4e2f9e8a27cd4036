/*
 * Checks how training load numbers become text, a sparkline and a dashboard pane. Most tests call
 * plain functions: a form value gives a category and two rounded texts, a list of values gives
 * points, and a daily series gives the history, a seven-day projection and the peak. The Finnish
 * test switches the current locale, which is shared state, and has to clear it again. The widget
 * tests run without a database and change panes through real clicks on the switch.
 */
#include "support/event_driving.h"
#include "l10n/texts/home_texts.h"
#include "l10n/app_localizations.h"
#include "features/home/dashboard_widget/widgets/segmented_choice.h"
#include "features/home/dashboard_widget/performance/performance_widget_content.h"
#include "features/home/dashboard_widget/performance/pmc_data.h"
#include "features/training/load/training_load_data.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace vadavuv::home {
namespace {

TEST(PmcFormTexts, CategoryFollowsTheUnroundedValue) {
  struct Case {
    double tsb;
    const char* label;
    const char* form;
    const char* projection;
  };
  // A value exactly on a bound belongs to the lower band: 15 is Fresh, -5 is already Fatigued.
  // Rounding is for display only: 4.6 reads +5 in the projection, and -29.9 reads -30 without
  // becoming Overreached. Zero carries a plus sign.
  const std::vector<Case> cases = {
      {15.1, "Very Fresh", "+15.1", "+15 (Very Fresh)"},
      {15, "Fresh", "+15.0", "+15 (Fresh)"},
      {5, "Neutral", "+5.0", "+5 (Neutral)"},
      {4.6, "Neutral", "+4.6", "+5 (Neutral)"},
      {0, "Neutral", "+0.0", "+0 (Neutral)"},
      {-3.21, "Neutral", "-3.2", "-3 (Neutral)"},
      {-5, "Fatigued", "-5.0", "-5 (Fatigued)"},
      {-15, "Very Fatigued", "-15.0", "-15 (Very Fatigued)"},
      {-29.9, "Very Fatigued", "-29.9", "-30 (Very Fatigued)"},
      {-30, "Overreached", "-30.0", "-30 (Overreached)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(formCategoryLabel(training::formCategoryOf(c.tsb)), QString::fromUtf8(c.label)) << c.tsb;
    EXPECT_EQ(formatFormValue(c.tsb), QString::fromUtf8(c.form)) << c.tsb;
    EXPECT_EQ(formatProjection(c.tsb), QString::fromUtf8(c.projection)) << c.tsb;
  }
}

TEST(PmcSparkline, ZeroLineOnlyWhenTheValuesCrossZero) {
  // A single value gives no points, as a line needs two.
  EXPECT_TRUE(sparklineGeometry({3.0}, 80, 40).points.empty());
  // Equal values have no range to scale by, so they are drawn at mid-height, 20 of 40.
  const SparklineGeometry flat = sparklineGeometry(std::vector<double>(7, 2.0), 80, 40);
  ASSERT_EQ(flat.points.size(), 7u);
  EXPECT_FALSE(flat.zeroLineY);
  for (const QPointF& p : flat.points) EXPECT_DOUBLE_EQ(p.y(), 20);
  EXPECT_DOUBLE_EQ(flat.points.back().x(), 80);
  // The range is 10 and zero lies 6 below the maximum, so its line is at 0.6 * 40 = 24. y grows
  // downwards: -4 lands on 40 and 6 on 0.
  const SparklineGeometry crossing = sparklineGeometry({-4, 6}, 80, 40);
  ASSERT_TRUE(crossing.zeroLineY);
  EXPECT_DOUBLE_EQ(*crossing.zeroLineY, 40 * 0.6);  // 60 % of the height from the top
  EXPECT_DOUBLE_EQ(crossing.points[0].y(), 40);
  EXPECT_DOUBLE_EQ(crossing.points[1].y(), 0);
}

TEST(PmcData, HistoryProjectionAndPeakComeFromTheSeries) {
  training::TrainingLoadData series;
  const QDate first(2026, 11, 1);
  const std::vector<double> efforts = {100, 0, 50, 70, 30};  // five days with training (one of them 0)
  const std::vector<double> ctl = {40, 52.4, 52.4, 51, 50.3};
  for (int i = 0; i < 5; ++i) {
    // The entries are two days apart, so the mean shows what it divides by: 250 over five entries
    // is 50, not 250 over the nine calendar days spanned. Leaving out the zero entry would give
    // 62.5.
    const QDate day = first.addDays(i * 2);
    series.dailyEfforts[day] = efforts[static_cast<std::size_t>(i)];
    series.tsb[day] = -i;
    series.ctl[day] = ctl[static_cast<std::size_t>(i)];
  }
  training::TrainingLoadSnapshot today;
  today.ctl = 50.3;
  today.atl = 40;
  today.tsb = 10.3;
  const PmcData data = computePmcData(today, series);
  // The history is the series' own values in date order; today's 10.3 is not appended.
  EXPECT_EQ(data.formHistory, (std::vector<double>{0, -1, -2, -3, -4}));
  // The average load is the mean of the five days: 50 per projected day.
  double c = 50.3, a = 40;
  // Two exponential averages, each giving the new day the weight 2 / (N + 1): 2/43 for N = 42 and
  // 1/4 for N = 7. The projected form is their difference after the seventh step.
  for (int i = 0; i < 7; ++i) {
    c = 50 * 2.0 / 43 + c * 41.0 / 43;
    a = 50 * 0.25 + a * 0.75;
  }
  EXPECT_NEAR(data.projectedForm7d, c - a, 1e-9);
  EXPECT_DOUBLE_EQ(data.peakFitness, 52.4);
  EXPECT_EQ(data.peakDate, first.addDays(2));  // the later equal value does not move it
  // 50.3 is about 96.0 % of the peak and does not count as being at it; the 50.9 used below, about
  // 97.1 %, does.
  EXPECT_FALSE(isAtPeak(data));
  EXPECT_EQ(peakFitnessText(data, first.addDays(14)), QStringLiteral("Peak fitness: 52 CTL · 12d ago"));

  PmcData atPeak = data;
  atPeak.fitness = 50.9;
  // The number shown is the peak, 52.4 as 52; the current 50.9 would read 51.
  EXPECT_EQ(peakFitnessText(atPeak, first), QStringLiteral("At peak fitness (52 CTL)"));

  const PmcData empty = computePmcData(training::TrainingLoadSnapshot{}, training::TrainingLoadData{});
  EXPECT_TRUE(empty.formHistory.empty());
  EXPECT_EQ(empty.peakFitness, 0);
  // Without a series the peak is 0 and its date unset, so the date is what tells a missing peak
  // from a real one.
  EXPECT_FALSE(empty.peakDate);
}

// In Finnish the days of the peak row and of the projections are Finnish too.
TEST(PmcFormTexts, DaysReadFinnishInFinnish) {
  l10n::AppLocalizations::setCurrentLocale(QStringLiteral("fi"));
  PmcData data;
  data.fitness = 40.2;
  data.peakFitness = 52.4;
  data.peakDate = QDate(2026, 11, 3);
  const QString peak = peakFitnessText(data, QDate(2026, 11, 15));
  const QString lead7 = projectionDaysText(7);
  const QString lead14 = projectionDaysText(14);
  // The texts are built while Finnish is in effect and compared afterwards; the last check needs
  // the locale cleared to read the English form again.
  l10n::AppLocalizations::clearCurrent();
  EXPECT_EQ(peak, QStringLiteral("Huippukunto: 52 CTL · 12 pv sitten"));
  EXPECT_EQ(lead7, QStringLiteral("+7 pv "));
  EXPECT_EQ(lead14, QStringLiteral("+14 pv "));
  EXPECT_EQ(projectionDaysText(7), QStringLiteral("+7d "));
}

TEST(PerformanceWidget, WithoutAnAnalyticalStoreTheLoadPaneSaysSo) {
  PmcWidgetContent pane(nullptr);
  EXPECT_EQ(pane.state(), PmcWidgetContent::State::loading);
  // With a null store the state settles inside this call; no turn of the event loop is needed.
  pane.load();
  EXPECT_EQ(pane.state(), PmcWidgetContent::State::noData);
  EXPECT_EQ(pane.findChild<QLabel*>(QStringLiteral("pmcNoData"))->text(), QStringLiteral("Database not available"));
}

// A click on the pane switch's segment that reads `label`.
void pressSegment(QWidget& content, const QString& label) {
  auto* choice = content.findChild<SegmentedChoice*>();
  // A failed ASSERT returns from this helper only, so the calling test still runs its own checks.
  ASSERT_NE(choice, nullptr);
  QPushButton* segment = nullptr;
  for (auto* b : choice->findChildren<QPushButton*>())
    if (b->text() == label) segment = b;
  ASSERT_NE(segment, nullptr) << label.toStdString();
  QTest::mouseClick(segment, Qt::LeftButton);
}

TEST(PerformanceWidget, SwitchingPanesBuildsThemAnew) {
  PerformanceWidgetContent content(PerformanceWidgetServices{}, ui::VadavuvWidgetSpecV2{}, false);
  QWidget* load = content.pane();
  ASSERT_NE(qobject_cast<PmcWidgetContent*>(load), nullptr);
  pressSegment(content, l10n::uiText(l10n::HomeText::homePmcPower));
  // The switch happens during the click itself, so the new pane can be read without pumping
  // events.
  auto* power = qobject_cast<PowerCurveDashboardPane*>(content.pane());
  ASSERT_NE(power, nullptr);
  EXPECT_FALSE(power->hasData());  // no database: the animated icon stays
  pressSegment(content, l10n::uiText(l10n::HomeText::premadeMetricNameLoad));
  test::processPendingEvents();
  ASSERT_NE(qobject_cast<PmcWidgetContent*>(content.pane()), nullptr);
  EXPECT_NE(content.pane(), load);
}

}  // namespace
}  // namespace vadavuv::home
