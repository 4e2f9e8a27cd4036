/*
 * Saves sessions to a test database, runs the capacity estimation on them and compares the rows
 * left in capacity_estimates with expected ones. The session helper builds a workout with known
 * heart rate and pace, store writes it, estimate runs the service with chosen settings, and rows
 * reads the result back. A session is stored before it is estimated, and its rows are then looked
 * up by its id. The last test leaves the estimating to the save hooks instead of calling the
 * service.
 */
#include "../power_curve/analysis_session_builder.h"

#include "features/athlete_settings/model/athlete_settings.h"
#include "features/training/analytics/analytics_save_hooks.h"
#include "features/training/capacity/capacity_estimation_service.h"
#include "features/training/data/save_session.h"
#include "support/training_storage_fixture.h"
#include "utils/uuid.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vadavuv::training {
namespace {

using testing_sessions::analysisSession;
using testing_sessions::constant;
using testing_sessions::Part;

struct EstimateRow {
  QString metric;
  QString source;
  double value;
  // Values are compared with a tolerance of 1e-9, because the VO2max rows come from divisions
  // whose last bits may differ from the expected expression.
  bool operator==(const EstimateRow& o) const {
    return metric == o.metric && source == o.source && std::abs(value - o.value) < 1e-9;
  }
};
// GoogleTest prints rows through this operator when a comparison fails, so a mismatch reads like
// lthr/session_hr=160.
std::ostream& operator<<(std::ostream& os, const EstimateRow& r) {
  return os << r.metric.toStdString() << "/" << r.source.toStdString() << "=" << r.value;
}

// 35 minutes at 1 Hz: heart rate 140 for the first half, 160 after; pace 5:00/km when given.
TrainingSession session(const QString& id, const QString& type, bool withPace, std::optional<double> vo2 = {}) {
  std::vector<qint64> hr(2100, 140);
  // The step at sample 1050 makes the later half a flat 160, so a threshold heart rate of 160
  // shows that the first half was left out; a mean over the whole session would give 150.
  std::fill(hr.begin() + 1050, hr.end(), 160);
  TrainingSession s = analysisSession(id, DateTime::utcFromSeconds(1714804200), type,
                                      {Part{type, {}, hr, withPace ? constant(5.0, 2100) : std::vector<double>{}}});
  s.vo2Max = vo2;
  return s;
}

class CapacityEstimationTest : public fixtures::TrainingStorageTest {
 protected:
  // Saving through this helper leaves no estimates behind, as the test without a UUID generator
  // shows; rows found after estimate therefore come from that call.
  void store(const TrainingSession& s) { saveTrainingSession(*db_, services())(s, SaveTrainingSessionOptions{true, false}); }
  std::vector<EstimateRow> rows(const QString& sessionId) {
    std::vector<EstimateRow> out;
    // Ordering by rowid returns the rows as they were inserted, so the expected lists also fix the
    // order ftpa, lthr, vo2max.
    for (const auto& r : db_->select(QStringLiteral("SELECT metric_type, source, value FROM capacity_estimates "
                                                    "WHERE session_id = ? ORDER BY rowid"),
                                     {sessionId}))
      out.push_back({std::get<QString>(r.value(u"metric_type")), std::get<QString>(r.value(u"source")),
                     std::get<double>(r.value(u"value"))});
    return out;
  }
  // Without the last argument the settings hold no threshold pace, which leaves the session itself
  // as the source for ftpa.
  CapacityEstimationResult estimate(const TrainingSession& s, std::optional<qint64> settingsFtpa = std::nullopt) {
    athlete::AthleteSettings settings = athlete::AthleteSettings::defaultSettings();
    settings.ftpa = settingsFtpa;
    return CapacityEstimationService::estimateForSession(settings, *db_, s, &uuid_);
  }
  Uuid uuid_;
};

const double kVo2At315 = 483.0 / (315 * 2.41402 / 60) + 3.5;

TEST_F(CapacityEstimationTest, RunGetsThresholdPaceHeartRateAndVo2MaxFromThePace) {
  const TrainingSession run = session("run", "Trail Running", true);
  store(run);
  const auto result = estimate(run);
  EXPECT_EQ(result.ftpa, 315);
  EXPECT_EQ(result.lthr, 160);
  ASSERT_TRUE(result.vo2max);
  EXPECT_NEAR(*result.vo2max, kVo2At315, 1e-9);
  const std::vector<EstimateRow> expected = {
      {"ftpa", "estimated_20min", 315}, {"lthr", "session_hr", 160}, {"vo2max", "ftpa_formula", kVo2At315}};
  EXPECT_EQ(rows("run"), expected);
  // The three rows of one estimation share a single recorded_at.
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(DISTINCT recorded_at) FROM capacity_estimates")), 1);
}

// One combination of inputs for the session "s" and the rows it must produce; a metric that cannot
// be estimated has no row at all.
struct SourceCase {
  const char* name;
  const char* type;
  bool withPace;
  std::vector<double> storedVo2;  // VO2max of earlier sessions, oldest first
  std::optional<qint64> settingsFtpa;
  std::vector<EstimateRow> expected;
};

class CapacitySourceTest : public CapacityEstimationTest, public ::testing::WithParamInterface<SourceCase> {};

TEST_P(CapacitySourceTest, EstimatesFollowTheirInputs) {
  const auto& c = GetParam();
  for (std::size_t k = 0; k < c.storedVo2.size(); ++k) {
    TrainingSession earlier = session(QStringLiteral("earlier-%1").arg(k), "Cycling", false, c.storedVo2[k]);
    // Start times one day apart from 1700000000 keep the earlier sessions in order and all before
    // the session under test, which starts at 1714804200.
    earlier.startTime = DateTime::utcFromSeconds(1700000000 + qint64(k) * 86400);
    store(earlier);
  }
  const TrainingSession s = session("s", c.type, c.withPace);
  store(s);
  estimate(s, c.settingsFtpa);
  EXPECT_EQ(rows("s"), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, CapacitySourceTest,
    ::testing::Values(
        // Not a run: no threshold pace; devices' VO2max values give the median.
        SourceCase{"rideWithDeviceVo2", "Cycling", true, {50, 52, 54, 60}, 300,
                   {{"lthr", "session_hr", 160}, {"vo2max", "session_vo2max", 53}}},
        // No device values: the settings' threshold pace stands in.
        SourceCase{"rideWithSettingsPace", "Cycling", false, {}, 300,
                   {{"lthr", "session_hr", 160}, {"vo2max", "ftpa_formula", 483.0 / 12.0701 + 3.5}}},
        SourceCase{"rideWithNothing", "Cycling", false, {}, std::nullopt, {{"lthr", "session_hr", 160}}},
        // "Treadmill" holds no "run".
        SourceCase{"treadmillIsNoRun", "Treadmill", true, {}, std::nullopt, {{"lthr", "session_hr", 160}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The same kind of run would yield three rows with a generator; a null one gives an empty result
// and writes nothing.
TEST_F(CapacityEstimationTest, WithoutAUuidGeneratorNothingIsEstimated) {
  const TrainingSession run = session("run", "Running", true);
  store(run);
  athlete::AthleteSettings settings = athlete::AthleteSettings::defaultSettings();
  EXPECT_EQ(CapacityEstimationService::estimateForSession(settings, *db_, run, nullptr), CapacityEstimationResult{});
  EXPECT_TRUE(rows("run").empty());
}

TEST_F(CapacityEstimationTest, EverySaveRecordsItsEstimates) {
  TrainingServices s = services();
  // The hooks must be set before the save function is built from these services, since here no
  // direct call to the estimation service follows.
  s.saveHooks = std::make_shared<AnalyticsSaveHooks>(settings_);
  saveTrainingSession(*db_, s)(session("run", "Running", true), SaveTrainingSessionOptions{true, false});
  EXPECT_EQ(rows("run").size(), 3u);
}

}  // namespace
}  // namespace vadavuv::training
