/*
 * Checks the daily training load averages against an independent day-by-day model, then the form
 * category and the snapshot's text and JSON. Sparse daily loads built by day offset go through
 * calculateTrainingLoad, and the resulting series are read back one day at a time. The later tests
 * take such a history as the reference: adding load to a day, or forecasting planned days, has to
 * land on the values that recorded days would have given. Both averages start at zero before the
 * first day, and the expected numbers depend on that.
 */
#include "features/training/load/daily_effort_aggregator.h"
#include "features/training/load/form_category.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace vadavuv::training {
namespace {

const QDate kDay1(2024, 5, 1);

// Only the listed offsets get an entry, so a gap here is a missing day and not a zero. Filling
// gaps is left to the code under test. A repeated offset would keep the last load.
DailyValues days(std::initializer_list<std::pair<int, double>> offsets) {
  DailyValues out;
  for (auto [offset, load] : offsets) out[kDay1.addDays(offset)] = load;
  return out;
}

// The impulse-response model's average of span n over consecutive days, from no load before the
// first: v += (load - v) * 2 / (n + 1) each day.
double impulseResponse(const std::vector<double>& dailyLoads, int span) {
  // With a span of 7 the step is 2 / 8 = 0.25, so loads of 100 and 0 give 25 and then 18.75.
  double v = 0.0;
  for (const double load : dailyLoads) v += (load - v) * 2.0 / (span + 1.0);
  return v;
}

TEST(DailyEffortAggregatorTest, BothAveragesStartFromNothingOnTheFirstDay) {
  struct Case {
    const char* what;
    DailyValues efforts;
    std::vector<double> everyDay;  // the loads of every calendar day from the first
  };
  // everyDay spells out the zeros that efforts leaves out: offsets 0, 1, 3, 4 and 5 become six
  // loads with a 0 in third place. Its length is also the expected length of the series.
  const Case cases[] = {
      {"steady 70 a day", days({{0, 70}, {1, 70}, {2, 70}}), {70, 70, 70}},
      {"100 then a rest day", days({{0, 100}, {1, 0}}), {100, 0}},
      // Every calendar day is a step: eight rest days decay both averages before day 10.
      {"a break of eight days", days({{0, 100}, {9, 100}}), {100, 0, 0, 0, 0, 0, 0, 0, 0, 100}},
      {"no chronic load", days({{0, 0}, {1, 0}}), {0, 0}},
      {"two days into a history", days({{0, 200}, {1, 200}}), {200, 200}},
      {"a rest and three more rides", days({{0, 200}, {1, 200}, {3, 150}, {4, 180}, {5, 160}}),
       {200, 200, 0, 150, 180, 160}},
  };
  for (const Case& c : cases) {
    const TrainingLoadData data = DailyEffortAggregator::calculateTrainingLoad(c.efforts);
    const auto span = c.everyDay.size();
    for (const DailyValues* series : {&data.dailyEfforts, &data.atl, &data.ctl, &data.tsb, &data.acwr})
      EXPECT_EQ(series->size(), span) << c.what;
    // Each prefix of the loads is averaged again from zero, so a wrong value on an early day is
    // reported there and not only at the end of the series.
    for (std::size_t k = 1; k <= span; ++k) {
      const std::vector<double> upTo(c.everyDay.begin(), c.everyDay.begin() + static_cast<std::ptrdiff_t>(k));
      const double atl = impulseResponse(upTo, 7);
      const double ctl = impulseResponse(upTo, 42);
      const TrainingLoadSnapshot s = data.snapshotAt(kDay1.addDays(static_cast<int>(k) - 1));
      EXPECT_NEAR(s.atl, atl, 1e-9) << c.what << " day " << k;
      EXPECT_NEAR(s.ctl, ctl, 1e-9) << c.what << " day " << k;
      EXPECT_NEAR(s.tsb, ctl - atl, 1e-9) << c.what << " day " << k;
      // Without chronic load the ratio is defined as 0, which avoids dividing by zero in the case
      // where the loads are all 0.
      EXPECT_NEAR(s.acwr, ctl > 0 ? atl / ctl : 0.0, 1e-9) << c.what << " day " << k;
    }
  }
  // Closed forms: one load L on the first day leaves L * 2 / (n + 1) that day.
  const TrainingLoadData two = DailyEffortAggregator::calculateTrainingLoad(days({{0, 200}, {1, 200}}));
  // The first day leaves 200 * 2 / 43, about 9.30, and the second reaches 200 * (1 - 0.75 * 0.75)
  // = 87.5 for the short average.
  EXPECT_NEAR(two.ctl.at(kDay1), 200 * 2.0 / 43.0, 1e-9);
  EXPECT_NEAR(two.atl.at(kDay1), 50.0, 1e-9);
  EXPECT_NEAR(two.ctl.at(kDay1.addDays(1)), 200 * (1 - std::pow(41.0 / 43.0, 2)), 1e-9);
  EXPECT_NEAR(two.atl.at(kDay1.addDays(1)), 200 * (1 - 0.75 * 0.75), 1e-9);
}

TEST(DailyEffortAggregatorTest, AddedLoadContinuesTheSeriesAsARecordedDayWould) {
  const TrainingLoadData history = DailyEffortAggregator::calculateTrainingLoad(days({{0, 80}, {1, 60}}));
  struct Case {
    const char* what;
    QDate day;
    DailyValues recorded;
  };
  const Case cases[] = {
      {"on the history's last day", kDay1.addDays(1), days({{0, 80}, {1, 100}})},
      {"after two rest days", kDay1.addDays(4), days({{0, 80}, {1, 60}, {4, 40}})},
  };
  for (const Case& c : cases) {
    // withLoadAdded takes the extra load and not the day's new total. On the last day 100 - 60 =
    // 40 is added to what is already there; after two rest days the whole 40 is new.
    const double added = c.recorded.rbegin()->second - valueAt(history.dailyEfforts, c.day);
    const auto after = DailyEffortAggregator::withLoadAdded(history, c.day, added);
    ASSERT_TRUE(after.has_value()) << c.what;
    const TrainingLoadSnapshot expected = DailyEffortAggregator::calculateTrainingLoad(c.recorded).snapshotAt(c.day);
    EXPECT_EQ(after->date, expected.date) << c.what;
    EXPECT_NEAR(after->dailyEffort, expected.dailyEffort, 1e-9) << c.what;
    EXPECT_NEAR(after->atl, expected.atl, 1e-9) << c.what;
    EXPECT_NEAR(after->ctl, expected.ctl, 1e-9) << c.what;
    EXPECT_NEAR(after->tsb, expected.tsb, 1e-9) << c.what;
    EXPECT_NEAR(after->acwr, expected.acwr, 1e-9) << c.what;
  }
  // A day before the history's first has no state to continue from, so the result is empty.
  EXPECT_FALSE(DailyEffortAggregator::withLoadAdded(history, kDay1.addDays(-1), 50).has_value());
}

TEST(DailyEffortAggregatorTest, RestDaysRunThroughTheGivenDayAndEmptyStaysEmpty) {
  const DailyValues filled = DailyEffortAggregator::withRestDays(days({{0, 40}, {2, 60}}), kDay1.addDays(4));
  EXPECT_EQ(filled, days({{0, 40}, {1, 0}, {2, 60}, {3, 0}, {4, 0}}));
  EXPECT_TRUE(DailyEffortAggregator::calculateTrainingLoad({}, kDay1).ctl.empty());
  const TrainingLoadSnapshot latest = TrainingLoadData{}.getLatest();
  EXPECT_EQ(latest.atl + latest.ctl + latest.tsb + latest.acwr + latest.dailyEffort, 0.0);
  // An empty history dates its latest snapshot with the current time, so the date can only be
  // compared within a tolerance.
  EXPECT_LE(std::abs(latest.date.difference(DateTime::now()).count()), 60'000'000);
}

TEST(DailyEffortAggregatorTest, ForecastStepsBothAveragesPerPlannedDay) {
  EXPECT_TRUE(DailyEffortAggregator::predictTSB({}, 10, 20).empty());
  const auto one = DailyEffortAggregator::predictTSB({100}, 0, 0);
  ASSERT_EQ(one.size(), 1u);
  // The first forecast value already includes the first planned load: about 4.65 - 25 = -20.35.
  EXPECT_NEAR(one[0], 100 * 2.0 / 43.0 - 25, 1e-9);
  // The forecast continues the history: planned days give the same TSB as recorded ones.
  const TrainingLoadData history = DailyEffortAggregator::calculateTrainingLoad(days({{0, 80}, {1, 60}, {2, 0}}));
  // The starting averages include day 0, so the plan begins with day 1 and planned[1] is offset 2.
  // The arguments go short average first, then long.
  const TrainingLoadSnapshot first = history.snapshotAt(kDay1);
  const auto planned = DailyEffortAggregator::predictTSB({60, 0}, first.atl, first.ctl);
  EXPECT_NEAR(planned[1], history.tsb.at(kDay1.addDays(2)), 1e-9);
}

TEST(FormCategoryTest, ThresholdsAreExclusive) {
  struct Case {
    double tsb;
    FormCategory category;
    std::uint32_t color;
  };
  // A value equal to a threshold falls into the lower category: 15.1 is veryFresh but 15 is only
  // fresh, and -30 is already overreached.
  const Case cases[] = {
      {15.1, FormCategory::veryFresh, 0xFF4CAF50}, {15, FormCategory::fresh, 0xFF8BC34A},
      {5, FormCategory::neutral, 0xFF2196F3},      {-5, FormCategory::fatigued, 0xFFFF9800},
      {-15, FormCategory::veryFatigued, 0xFFF44336}, {-30, FormCategory::overreached, 0xFFD32F2F},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(formCategoryOf(c.tsb), c.category) << c.tsb;
    EXPECT_EQ(formCategoryColor(c.category), c.color) << c.tsb;
  }
  EXPECT_EQ(toString(FormCategory::veryFatigued), QStringLiteral("FormCategory.veryFatigued"));
}

TEST(TrainingLoadSnapshotTest, TextAndJsonForms) {
  TrainingLoadSnapshot s;
  s.date = DateTime::localMidnight(2024, 5, 1);
  s.dailyEffort = 12.5;
  s.atl = 42.44;
  s.ctl = 40.06;
  s.tsb = -2.38;
  s.acwr = 1.06;
  // The text rounds to one decimal, so 40.06 reads 40.1, and leaves out the daily effort and the
  // ratio.
  EXPECT_EQ(s.toString(), QStringLiteral("TrainingLoadSnapshot(date: 2024-05-01 00:00:00.000, ATL: 42.4, CTL: 40.1, TSB: -2.4)"));
  const Json json = s.toJson();
  EXPECT_EQ(json.at("date").get<std::string>(), s.date.toIso8601String().toStdString());
  std::vector<std::string> keys;
  for (const auto& [key, value] : json.items()) keys.push_back(key);
  // Comparing a list and not a set makes the order of the keys part of the stored form.
  EXPECT_EQ(keys, (std::vector<std::string>{"date", "dailyEffort", "atl", "ctl", "tsb", "acwr"}));
  EXPECT_DOUBLE_EQ(json.at("acwr").get<double>(), 1.06);
}

}  // namespace
}  // namespace vadavuv::training
