/*
 * Checks the arithmetic behind a clock graph, where times of day lie on a circle and 23:50 is
 * twenty minutes from 00:10. Points and ranges become density curves sampled every quarter of an
 * hour, curves and points are reduced to one average per label, and both kinds of input are binned
 * into half-hour clusters. The last test pins equality, map forms and the variables a view mode
 * needs. Helpers build times in March 2024 and read a curve back by time of day.
 */
#include <gtest/gtest.h>

#include "vadavuv_ui_library/vadavuv_widgets/clock_graph/clock_graph_kde.h"

#include <cmath>

namespace vadavuv::ui {
namespace {

// The day matters for ranges that end the next morning and for results that must ignore or keep a
// date; otherwise the times share day 10.
QDateTime statsAt(int h, int m, int day = 10) { return QDateTime(QDate(2024, 3, day), QTime(h, m)); }
ClockGraphPoint point(int h, int m, const QString& label = "Start", int day = 10) {
  return ClockGraphPoint{statsAt(h, m, day), 0xFF2196F3, label};
}
// Compares the time of day alone, so the date the samples carry plays no part. No density is
// negative, so -1 marks a time that is off the sampling grid.
double densityAt(const ClockGraphKDECurve& c, int h, int m) {
  for (const auto& s : c.samples) {
    if (s.time.time() == QTime(h, m)) return s.density;
  }
  return -1;
}

TEST(ClockGraphKDE, CircularMeanOfMinutes) {
  struct Case {
    const char* name;
    std::vector<int> minutes;
    int mean;
  };
  // A plain average of 1430 and 10 would be 720, which is noon; on the circle the two meet at
  // midnight, 0. The noon case guards the opposite mistake, and 1439 with 1 must give 0, not 1440,
  // since results stay below one day. Empty input yields 0.
  const std::vector<Case> cases = {
      {"none", {}, 0},
      {"one", {450}, 450},
      {"across midnight", {23 * 60 + 50, 10}, 0},
      {"evening and night", {22 * 60, 2 * 60}, 0},
      {"noon, not midnight, for two morning times", {11 * 60, 13 * 60}, 12 * 60},
      {"1440 reduces to 0", {1439, 1}, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(ClockGraphKDE::circularMeanMinutes(c.minutes), c.mean) << c.name;
}

TEST(ClockGraphKDE, OnePointCurveAndAverage) {
  const auto curves = ClockGraphKDE::calculateFromPoints({point(7, 30)}, ClockFormat::hour24);
  ASSERT_EQ(curves.size(), 1u);
  const auto& c = curves[0];
  // 24 hours at four samples an hour.
  EXPECT_EQ(c.samples.size(), 96u);
  EXPECT_DOUBLE_EQ(densityAt(c, 7, 30), 1.0);
  // The fall-off fits exp(-d*d / (2*30*30)) with d in minutes: 15 minutes from the point gives
  // exp(-225/1800) = exp(-0.125), the same on both sides.
  EXPECT_NEAR(densityAt(c, 7, 15), std::exp(-0.125), 1e-12);
  EXPECT_NEAR(densityAt(c, 7, 45), std::exp(-0.125), 1e-12);
  EXPECT_EQ(c.label, "Start");
  EXPECT_EQ(c.variable, "Start");
  EXPECT_EQ(c.time, c.samples.front().time);

  // The point and its curve share the label "Start", so they merge into a single average instead
  // of giving one each.
  std::vector<ClockGraphData> items{point(7, 30), c};
  const auto avg = ClockGraphKDE::calculateAverages(items);
  ASSERT_EQ(avg.size(), 1u);
  EXPECT_EQ(avg[0].time.time(), QTime(7, 30));
}

TEST(ClockGraphKDE, DensityAverageSnapsToTheGridWhileAMeanDoesNot) {
  // 07:40 lies 5 minutes from the 07:45 sample and 10 from 07:30. The nearer sample still reads
  // exactly 1.0, because densities are scaled to the highest sample, not to the true peak between
  // samples.
  const auto curves = ClockGraphKDE::calculateFromPoints({point(7, 40)}, ClockFormat::hour24);
  ASSERT_EQ(curves.size(), 1u);
  EXPECT_DOUBLE_EQ(densityAt(curves[0], 7, 45), 1.0);
  EXPECT_LT(densityAt(curves[0], 7, 30), 1.0);
  const QDate today(2024, 5, 5);
  // A curve is averaged by taking the time of its highest sample, hence 07:45, while a bare point
  // keeps its exact 07:40. The second argument supplies the date of the result.
  EXPECT_EQ(ClockGraphKDE::calculateAverages({curves[0]}, today)[0].time.time(), QTime(7, 45));
  const auto mean = ClockGraphKDE::calculateAverages({point(7, 40)}, today);
  EXPECT_EQ(mean[0].time, QDateTime(today, QTime(7, 40)));
}

TEST(ClockGraphKDE, CurveAcrossMidnightIsSymmetric) {
  // The points lie 10 minutes either side of midnight on different dates. Their contributions must
  // wrap round the day's edge and add up at 00:00, otherwise the curve would have a break there.
  const auto curves = ClockGraphKDE::calculateFromPoints({point(23, 50), point(0, 10, "Start", 11)}, ClockFormat::hour24);
  ASSERT_EQ(curves.size(), 1u);
  EXPECT_DOUBLE_EQ(densityAt(curves[0], 0, 0), 1.0);
  EXPECT_NEAR(densityAt(curves[0], 0, 15), densityAt(curves[0], 23, 45), 1e-12);
  EXPECT_NEAR(densityAt(curves[0], 1, 0), densityAt(curves[0], 23, 0), 1e-12);
  EXPECT_LT(densityAt(curves[0], 12, 0), 1e-6);
}

TEST(ClockGraphKDE, TwelveHourFold) {
  const auto curves = ClockGraphKDE::calculateFromPoints({point(19, 30)}, ClockFormat::hour12);
  ASSERT_EQ(curves.size(), 1u);
  // Half a day has 12 * 4 = 48 samples, ending at 11:45. 19:30 is folded by 12 hours and peaks at
  // 07:30.
  EXPECT_EQ(curves[0].samples.size(), 48u);
  EXPECT_DOUBLE_EQ(densityAt(curves[0], 7, 30), 1.0);
  EXPECT_EQ(curves[0].samples.back().time.time(), QTime(11, 45));
}

TEST(ClockGraphKDE, RangesContributeStartMidpointAndEnd) {
  // Eight hours from 23:00 to 07:00 on the following day put the midpoint at 03:00. The three
  // contributions are at least 4 hours apart, so they hardly overlap and reach practically the
  // same height.
  ClockGraphRange night{statsAt(23, 0), statsAt(7, 0, 11), true, std::nullopt, 0xFF1E40AF, "Deep Sleep"};
  const auto curves = ClockGraphKDE::calculateFromRanges({night}, ClockFormat::hour24);
  ASSERT_EQ(curves.size(), 1u);
  const double peak = densityAt(curves[0], 3, 0);
  EXPECT_NEAR(densityAt(curves[0], 23, 0), peak, 1e-9);
  EXPECT_NEAR(densityAt(curves[0], 7, 0), peak, 1e-9);
  EXPECT_GT(peak, 0.99);
  // The range's own average is its midpoint's time of day.
  const auto avg = ClockGraphKDE::calculateAverages({night});
  EXPECT_EQ(avg[0].time.time(), QTime(3, 0));
}

TEST(ClockGraphKDE, AveragesPerLabelInOrderAndNoneForClusters) {
  ClockGraphCluster cluster;
  cluster.label = "Only clusters";
  cluster.time = statsAt(1, 0);
  // "End" comes first and appears again after other items; both are gathered under one entry,
  // 22:00 and 22:30 giving 22:15. The cluster has a label of its own, so an average made from it
  // would show up as a third entry.
  const std::vector<ClockGraphData> items{point(22, 0, "End"), point(23, 0, "Start"), cluster, point(22, 30, "End")};
  const auto avg = ClockGraphKDE::calculateAverages(items, QDate(2024, 1, 2));
  ASSERT_EQ(avg.size(), 2u);
  EXPECT_EQ(avg[0].label, "End");
  EXPECT_EQ(avg[0].time.time(), QTime(22, 15));
  EXPECT_EQ(avg[1].label, "Start");
  EXPECT_TRUE(ClockGraphKDE::calculateAverages({}).empty());
  EXPECT_TRUE(ClockGraphKDE::calculateFromPoints({}, ClockFormat::hour24).empty());
}

TEST(ClockGraphClustering, ThirtyMinuteBins) {
  // Bins go by time of day, so 22:10 on day 1 and 22:20 on day 5 share the bin from 22:00 to
  // 22:30, while 22:40 falls into the next.
  const auto clusters = ClockGraphClustering::clusterTimePoints(
      {point(22, 10, "A", 1), point(22, 20, "B", 5), point(22, 40, "A", 3)});
  ASSERT_EQ(clusters.size(), 2u);
  // The cluster stands at the mean time, 22:15, on the date of its 22:10 point, whereas the
  // minimum and maximum keep their own dates. Intensity is the share of all points, 2 of 3, not a
  // share of the fullest bin.
  EXPECT_EQ(clusters[0].time, statsAt(22, 15, 1));
  EXPECT_EQ(clusters[0].count, 2);
  EXPECT_DOUBLE_EQ(clusters[0].intensity, 2.0 / 3.0);
  EXPECT_EQ(clusters[0].minTime, statsAt(22, 10, 1));
  EXPECT_EQ(clusters[0].maxTime, statsAt(22, 20, 5));
  EXPECT_EQ(clusters[0].label, "A");
  EXPECT_EQ(clusters[0].variable, "time_points");
  EXPECT_EQ(clusters[1].time, statsAt(22, 40, 3));
  EXPECT_DOUBLE_EQ(clusters[1].intensity, 1.0 / 3.0);
}

TEST(ClockGraphClustering, RangesByStartAndRoundedMean) {
  ClockGraphRange night{statsAt(23, 50), statsAt(6, 0, 11), true, std::nullopt, 1, "Awake"};
  // A range is placed by its start alone: the end at 06:00 does not move the cluster away from
  // 23:50.
  const auto byStart = ClockGraphClustering::clusterTimeRanges({night});
  ASSERT_EQ(byStart.size(), 1u);
  EXPECT_EQ(byStart[0].variable, "time_ranges");
  EXPECT_EQ(byStart[0].time, statsAt(23, 50));
  // The mean minute is rounded: 23:58 and 23:59 twice give 23:59 (1438.67).
  const auto late = ClockGraphClustering::clusterTimePoints({point(23, 58), point(23, 59), point(23, 59)});
  ASSERT_EQ(late.size(), 1u);
  EXPECT_EQ(late[0].time, statsAt(23, 59));
  EXPECT_TRUE(ClockGraphClustering::clusterTimePoints({}).empty());
}

TEST(ClockGraphModels, ValueSemanticsAndMapForms) {
  ClockGraphKDECurve a{statsAt(0, 0), "Start", {{statsAt(0, 0), 1.0}}, 1, 5, "Start"};
  ClockGraphKDECurve b = a;
  // Curves with the same number of samples compare equal even when a density differs; adding a
  // sample makes them unequal. Ranges likewise leave intensity out of the comparison, but a single
  // sample does compare its density.
  b.samples[0].density = 0.2;
  EXPECT_EQ(a, b);
  b.samples.push_back({statsAt(0, 15), 0.1});
  EXPECT_NE(a, b);
  ClockGraphRange r1{statsAt(1, 0), statsAt(2, 0), false, 0.5, 5, "x"};
  ClockGraphRange r2 = r1;
  r2.intensity = 0.9;
  EXPECT_EQ(r1, r2);
  EXPECT_NE((KDESample{statsAt(1, 0), 0.5}), (KDESample{statsAt(1, 0), 0.6}));

  ClockGraphConfiguration config;
  const Json map = config.toMap();
  EXPECT_TRUE(map["viewMode"].is_null());
  // The key must be present with null as its value, so an unset option is still visible in the
  // map.
  EXPECT_TRUE(map.contains("customColors") && map["customColors"].is_null());
  EXPECT_EQ(map["clockFormat"], "hour24");
  EXPECT_EQ(map["displayMode"], "circular");
  // The text carries milliseconds and no zone suffix.
  EXPECT_EQ(ClockGraphPoint({statsAt(7, 5), 0xFF2196F3, "Start"}).toMap()["time"], "2024-03-10T07:05:00.000");
  EXPECT_EQ(ClockGraphLegendItem({"Start", 1, "07:05"}).toString(), "LegendItem(variable: Start, color: 1, averageTime: 07:05)");

  // REM sleep needs the phases as well as the two times; with no view mode chosen, nothing is
  // required.
  EXPECT_EQ(getRequiredVariablesForViewMode(ClockGraphViewMode::remSleep),
            (QStringList{"sleep.start_time", "sleep.end_time", "sleep.sleep_phase"}));
  EXPECT_EQ(getRequiredVariablesForViewMode(ClockGraphViewMode::sleepStartAndEnd),
            (QStringList{"sleep.start_time", "sleep.end_time"}));
  EXPECT_TRUE(getRequiredVariablesForViewMode(std::nullopt).isEmpty());
}

}  // namespace
}  // namespace vadavuv::ui
