// The analyses on the shapes devices write: smart recording (records 1-8 s apart), a stopped
// timer (ten minutes without records between timer stop and start events), legs and laps that
// meet at a record (a triathlon with T1) and a pool swim with rest laps. Each file is written
// with the FIT fixture, read by the importer's parser, saved with the analyses of every import
// and read back; the reference is worked out here from the published definitions: the recording
// resampled to one value a second (second s of a timer period takes the last record at or
// before it), the timer periods from the file's timer events, and each record in the lap whose
// [start, start + elapsed) holds it.
#include <gtest/gtest.h>

#include "data/table/sql_value.h"
#include "features/athlete_settings/model/athlete_settings.h"
#include "features/training/analytics/analytics_save_hooks.h"
#include "features/training/analytics/stored_analysis_healing.h"
#include "features/training/analytics/stored_sport_healing.h"
#include "features/training/data/queries/session_queries.h"
#include "features/training/data/save_session.h"
#include "features/training/fit/fit_parser/fit_parser.h"
#include "features/training/fit_parser/fit_fixture.h"
#include "features/training/load/training_load_service.h"
#include "features/training/power_curve/data/power_curve_repository.h"
#include "features/training/power_curve/power_curve_mmp_calculator.h"
#include "support/training_storage_fixture.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

namespace vadavuv::training {
namespace {

using testing::FitFields;
using testing::FitFixture;

const std::int64_t kStartMs = testing::utcMs("2024-04-14T07:00:00Z");
constexpr std::int64_t kFtp = 250;
const int kDurations[] = {5, 15, 30, 60, 120, 300, 600, 1200, 1800, 3600};

struct Record {
  int second;
  std::optional<int> watts;
  int bpm;
  double speed;  // m/s
};

struct Leg {
  int sport;  // FIT sport number
  int from, seconds;
};

struct TimerEvent {
  int second;
  bool start;
};

// A FIT activity: a session message per leg, the laps (start second, seconds), the timer
// events and the records, in the order a device writes them.
std::vector<std::uint8_t> fitFile(const std::vector<Leg>& legs, const std::vector<std::pair<int, int>>& laps,
                                  const std::vector<TimerEvent>& timer, const std::vector<Record>& records,
                                  int timerSeconds) {
  using namespace testing;
  FitFixture f;
  const std::int64_t created = kStartMs + (records.empty() ? 0 : records.front().second) * 1000LL;
  f.fileId({{fid::type, i(4)}, {fid::manufacturer, i(1)}, {fid::product, i(3113)}, {fid::timeCreated, i(created)}});
  std::size_t nextEvent = 0;
  for (const Record& rec : records) {
    for (; nextEvent < timer.size() && timer[nextEvent].second <= rec.second; ++nextEvent)
      f.message(21, {{253, i(kStartMs + timer[nextEvent].second * 1000LL)}, {0, i(0)},
                     {1, i(timer[nextEvent].start ? 0 : 4)}});
    FitFields fields{{rec::timestamp, i(kStartMs + rec.second * 1000LL)}, {rec::heartRate, i(rec.bpm)},
                     {rec::speed, r(rec.speed)}};
    if (rec.watts) fields.push_back({rec::power, i(*rec.watts)});
    f.record(fields);
  }
  for (; nextEvent < timer.size(); ++nextEvent)
    f.message(21, {{253, i(kStartMs + timer[nextEvent].second * 1000LL)}, {0, i(0)}, {1, i(timer[nextEvent].start ? 0 : 4)}});
  for (const auto& [from, seconds] : laps)
    f.lap({{lapf::startTime, i(kStartMs + from * 1000LL)}, {lapf::totalElapsedTime, r(seconds)}});
  for (const Leg& leg : legs)
    f.session({{ses::startTime, i(kStartMs + leg.from * 1000LL)}, {ses::totalElapsedTime, r(leg.seconds)},
               {8, r(legs.size() == 1 ? timerSeconds : leg.seconds)}, {ses::sport, i(leg.sport)}});
  return f.bytes();
}

// [start, stop) of every period the timer ran, from its events.
std::vector<std::pair<int, int>> timerPeriods(const std::vector<TimerEvent>& timer) {
  std::vector<std::pair<int, int>> out;
  std::optional<int> running;
  for (const TimerEvent& e : timer) {
    if (e.start && !running) running = e.second;
    if (!e.start && running) {
      out.emplace_back(*running, e.second);
      running.reset();
    }
  }
  return out;
}

// One value a second of each timer period: the last record at or before the second within the
// period; seconds before the period's first record have none.
template <class Value>
std::vector<std::vector<double>> heldSeconds(const std::vector<Record>& records,
                                             const std::vector<std::pair<int, int>>& periods, Value value) {
  std::vector<std::vector<double>> out;
  for (const auto& [from, to] : periods) {
    std::vector<double> held;
    std::optional<double> current;
    std::size_t next = 0;
    for (int s = from; s < to; ++s) {
      for (; next < records.size() && records[next].second <= s; ++next)
        if (records[next].second >= from) current = value(records[next]);
      if (current) held.push_back(*current);
    }
    out.push_back(std::move(held));
  }
  return out;
}

std::optional<double> wattsOf(const Record& r) { return r.watts ? std::optional<double>(*r.watts) : std::nullopt; }

template <class Value>
std::vector<std::vector<double>> heldPresent(const std::vector<Record>& records,
                                             const std::vector<std::pair<int, int>>& periods, Value value) {
  std::vector<Record> present;
  for (const Record& r : records)
    if (value(r)) present.push_back(r);
  return heldSeconds(present, periods, [&](const Record& r) { return *value(r); });
}

// The highest mean of d consecutive seconds within one period.
std::optional<double> bestMean(const std::vector<std::vector<double>>& periods, int d) {
  std::optional<double> best;
  for (const auto& p : periods)
    for (std::size_t j = 0; j + d <= p.size(); ++j) {
      double sum = 0.0;
      for (std::size_t k = j; k < j + d; ++k) sum += p[k];
      if (!best || sum / d > *best) best = sum / d;
    }
  return best;
}

// Coggan's TSS: NP the fourth root of the mean fourth power of the 30 s rolling means of the
// seconds (from the 30th on), IF = NP / FTP, TSS = seconds x NP x IF / (FTP x 3600) x 100.
double publishedTss(const std::vector<std::vector<double>>& periods) {
  std::vector<double> seconds;
  for (const auto& p : periods) seconds.insert(seconds.end(), p.begin(), p.end());
  double fourth = 0.0;
  int rolled = 0;
  for (std::size_t k = 29; k < seconds.size(); ++k) {
    double sum = 0.0;
    for (std::size_t j = k - 29; j <= k; ++j) sum += seconds[j];
    fourth += std::pow(sum / 30.0, 4);
    ++rolled;
  }
  const double np = std::pow(fourth / rolled, 0.25);
  return double(seconds.size()) * np * (np / kFtp) / (kFtp * 3600.0) * 100.0;
}

// Heart-rate zones that meet without gaps, and the zone of a value: the highest zone whose lower
// bound it reaches, the lowest below them all.
const std::vector<athlete::HeartRateZone> kZones = {{QStringLiteral("Z1"), 0, 120},   {QStringLiteral("Z2"), 121, 140},
                                                    {QStringLiteral("Z3"), 141, 160}, {QStringLiteral("Z4"), 161, 175},
                                                    {QStringLiteral("Z5"), 176, 220}};
std::size_t zoneOf(double bpm) {
  std::size_t zone = 0;
  for (std::size_t k = 0; k < kZones.size(); ++k)
    if (bpm >= double(kZones[k].lowerBound)) zone = k;
  return zone;
}

// An hour's ride of smart recording: records 1-8 s apart from the start to the end.
std::vector<Record> smartRide();

// Deterministic gaps of 1-8 s, as smart recording writes them.
class Gaps {
 public:
  int next() {
    state_ = state_ * 1103515245u + 12345u;
    return 1 + int((state_ >> 16) % 8);
  }

 private:
  std::uint32_t state_ = 2024;
};

// An hour's ride with efforts: warm-up, five 3-minute intervals, a long steady block, sprints.
int rideWatts(int t) {
  if (t < 600) return 160 + t / 20;
  if (t < 2100) return (t - 600) % 300 < 180 ? 330 + (t % 7) * 3 : 140 + (t % 5) * 4;
  if (t < 3300) return 230 + (t % 11);
  return (t - 3300) % 60 < 12 ? 650 - (t % 13) * 9 : 170;
}

class RecordingShapesTest : public fixtures::TrainingStorageTest {
 protected:
  void SetUp() override {
    TrainingStorageTest::SetUp();
    athlete::AthleteSettings own = athlete::AthleteSettings::defaultSettings();
    own.ftp = kFtp;
    own.heartRateZones = kZones;
    settings_->own = own;
  }

  TrainingSession parsedAndStored(const std::vector<std::uint8_t>& bytes) {
    const auto parsed = fitparser::parseFit(bytes);
    EXPECT_TRUE(parsed.has_value());
    parsed_ = parsed.value_or(TrainingSession{});
    auto saving = services();
    saving.saveHooks = std::make_shared<AnalyticsSaveHooks>(settings_);
    saveTrainingSession(*db_, saving)(parsed_, SaveTrainingSessionOptions{true, true});
    const auto loaded = getTrainingSessionById(*db_, services(), parsed_.id)();
    EXPECT_TRUE(loaded.has_value());
    return loaded.value_or(TrainingSession{});
  }

  std::map<int, double> storedBests(const QString& sport) {
    std::map<int, double> out;
    for (const auto& row : db_->select(QStringLiteral("SELECT duration_seconds, avg_power_w FROM power_best_efforts "
                                                      "WHERE session_id = ? AND sport_type = ?"),
                                       {parsed_.id, sport}))
      out[int(std::get<qint64>(row.values()[0]))] = std::get<double>(row.values()[1]);
    return out;
  }

  TrainingSession parsed_;
};

std::vector<Record> smartRide() {
  std::vector<Record> records;
  Gaps gaps;
  for (int t = 0; t < 3600; t += gaps.next()) records.push_back({t, rideWatts(t), 140, 9.0});
  records.push_back({3600, rideWatts(3600), 140, 9.0});
  return records;
}

TEST_F(RecordingShapesTest, SmartRecordingKeepsItsWholePowerCurveItsCriticalPowerAndItsLoad) {
  const std::vector<Record> records = smartRide();
  const std::vector<TimerEvent> timer{{0, true}, {3600, false}};
  const TrainingSession loaded = parsedAndStored(fitFile({{2, 0, 3600}}, {{0, 3600}}, timer, records, 3600));

  const auto held = heldPresent(records, timerPeriods(timer), wattsOf);
  const std::map<int, double> stored = storedBests(QStringLiteral("cycling"));
  ASSERT_EQ(stored.size(), std::size(kDurations)) << "every duration of an hour's ride has its best";
  for (const int d : kDurations) EXPECT_NEAR(stored.at(d), *bestMean(held, d), 1e-6) << d << " s";

  // Critical power from the 5, 10 and 20-minute bests (a line of power against 1 / t), eFTP 95 %
  // of the 20-minute best.
  double n = 0, sx = 0, sy = 0, sxy = 0, sxx = 0;
  for (const int d : {300, 600, 1200}) {
    const double x = 1.0 / d, y = *bestMean(held, d);
    n += 1;
    sx += x;
    sy += y;
    sxy += x * y;
    sxx += x * x;
  }
  const double wPrime = (n * sxy - sx * sy) / (n * sxx - sx * sx);
  const double cp = (sy - sx * wPrime) / n;
  const PowerCurveSummary curve = PowerCurveRepository(*db_).getSessionCurve(parsed_.id, QStringLiteral("cycling"));
  ASSERT_TRUE(curve.model.has_value());
  EXPECT_NEAR(curve.model->criticalPower, cp, 1e-6);
  EXPECT_NEAR(curve.model->wPrime, wPrime, 1e-3);
  ASSERT_TRUE(curve.eftp.has_value());
  EXPECT_NEAR(*curve.eftp, 0.95 * *bestMean(held, 1200), 1e-6);

  // The stored load series carries the analytical store's precision.
  EXPECT_NEAR(TrainingLoadService::getTotalEffortForSession(loaded), publishedTss(held), 0.02);
}

TEST_F(RecordingShapesTest, AStoppedTimerIsNoTimeInAnyZoneAndNoBestSpansIt) {
  // Thirty minutes climbing to a hard finish before the café (Zone 5 at the stop), the timer
  // stopped for ten minutes, then thirty minutes easier.
  std::vector<Record> records;
  for (int t = 0; t <= 1800; ++t) records.push_back({t, 180 + t / 15, 110 + t * 75 / 1800, 8.0});
  for (int t = 2400; t <= 4200; ++t) records.push_back({t, 200 + (t % 9), 130 + (t % 17), 8.5});
  const std::vector<TimerEvent> timer{{0, true}, {1800, false}, {2400, true}, {4200, false}};
  const TrainingSession loaded = parsedAndStored(fitFile({{2, 0, 4200}}, {{0, 4200}}, timer, records, 3600));

  const auto periods = timerPeriods(timer);
  std::vector<std::int64_t> expected(kZones.size(), 0);
  for (const auto& period : heldSeconds(records, periods, [](const Record& r) { return double(r.bpm); }))
    for (const double bpm : period) ++expected[zoneOf(bpm)];
  std::int64_t total = 0;
  for (std::size_t k = 0; k < kZones.size(); ++k) {
    const auto shown = loaded.hrDurationInZones.value(kZones[k].name);
    ASSERT_TRUE(shown.has_value()) << kZones[k].name.toStdString();
    EXPECT_EQ(wholeSeconds(*shown), expected[k]) << kZones[k].name.toStdString();
    total += wholeSeconds(*shown);
  }
  EXPECT_EQ(total, 3600) << "the zone times add up to the time the timer ran";

  const auto held = heldPresent(records, periods, wattsOf);
  const std::map<int, double> stored = storedBests(QStringLiteral("cycling"));
  EXPECT_EQ(stored.count(3600), 0u) << "no hour ran without a stop";
  ASSERT_EQ(stored.count(1800), 1u);
  for (const auto& [d, watts] : stored) EXPECT_NEAR(watts, *bestMean(held, d), 1e-6) << d << " s";
  EXPECT_NEAR(TrainingLoadService::getTotalEffortForSession(loaded), publishedTss(held), 0.02);
}

TEST_F(RecordingShapesTest, LegsThatMeetAtARecordKeepItInTheLegThatStartsThere) {
  // Swim, T1, bike and run recorded every second, each leg starting at the record the last one
  // ends at; only the bike has power.
  const std::vector<Leg> legs{{5, 0, 1800}, {3, 1800, 60}, {2, 1860, 1800}, {1, 3660, 1800}};
  std::vector<Record> records;
  for (int t = 0; t <= 5460; ++t) {
    if (t < 1800) records.push_back({t, std::nullopt, 135, 1.2});
    else if (t < 1860) records.push_back({t, std::nullopt, 150, 1.5});
    else if (t < 3660) records.push_back({t, 200 + (t % 23), 148, 10.0});
    else records.push_back({t, std::nullopt, 160, 3.5});
  }
  std::vector<std::pair<int, int>> laps;
  for (const Leg& l : legs) laps.emplace_back(l.from, l.seconds);
  const TrainingSession loaded = parsedAndStored(fitFile(legs, laps, {{0, true}, {5460, false}}, records, 5460));

  for (const TrainingSession* s : {static_cast<const TrainingSession*>(&parsed_), &loaded}) {
    SCOPED_TRACE(s == &parsed_ ? "as read from the file" : "as loaded from the store");
    ASSERT_EQ(s->sessions.size(), 4u);
    const Lap& t1 = s->sessions[1].laps.front();
    const Lap& bike = s->sessions[2].laps.front();
    EXPECT_TRUE(t1.powerSamples.isEmpty()) << "T1 holds no bike record";
    EXPECT_EQ(bike.powerSamples.size(), 1800u);
    EXPECT_EQ(bike.powerSamples.firstTime(), s->sessions[2].startTime);
    EXPECT_EQ(t1.speedSamples.size(), 60u);
  }
  const Lap& t1 = loaded.sessions[1].laps.front();
  EXPECT_EQ(t1.powerAverage, 0.0);
  EXPECT_EQ(t1.powerMax, 0.0);
  EXPECT_NEAR(t1.speedMax, 1.5, 1e-5) << "T1's fastest moment is its own, not the bike's first second";

  const auto held = heldPresent(records, {{1860, 3660}}, wattsOf);
  const std::map<int, double> stored = storedBests(QStringLiteral("cycling"));
  ASSERT_EQ(stored.count(1800), 1u) << "the whole bike leg is a 30-minute effort";
  for (const auto& [d, watts] : stored) EXPECT_NEAR(watts, *bestMean(held, d), 1e-6) << d << " s";
  // The curve stored at the save is the one the loaded session gives.
  for (const SportPowerSamples& sport : extractPowerSamplesBySport(loaded)) {
    if (sport.sportType != QLatin1String("cycling")) continue;
    const auto again = PowerCurveMmpCalculator::calculate(sport.samples, loaded.id, loaded.startTime, sport.sportType,
                                                          sport.window);
    ASSERT_EQ(again.size(), stored.size());
    for (const auto& p : again) EXPECT_NEAR(p.averagePower, stored.at(p.durationSeconds), 1e-3) << p.durationSeconds;
  }
}

TEST_F(RecordingShapesTest, APoolSwimsRestLapsHaveNoSpeedOfTheLengthAfterThem) {
  // Eight 100 m repeats of 80 s at 1.25 m/s (4.5 km/h), each followed by 20 s of rest at the
  // wall; the laps carry no speeds of their own.
  std::vector<std::pair<int, int>> laps;
  std::vector<Record> records;
  for (int k = 0; k < 8; ++k) {
    laps.emplace_back(k * 100, 80);
    laps.emplace_back(k * 100 + 80, 20);
  }
  for (int t = 0; t <= 800; ++t) records.push_back({t, std::nullopt, 140, t % 100 < 80 && t < 800 ? 1.25 : 0.0});
  const TrainingSession loaded = parsedAndStored(fitFile({{5, 0, 800}}, laps, {{0, true}, {800, false}}, records, 800));

  for (const TrainingSession* s : {static_cast<const TrainingSession*>(&parsed_), &loaded}) {
    SCOPED_TRACE(s == &parsed_ ? "as read from the file" : "as loaded from the store");
    const auto& read = s->sessions.front().laps;
    ASSERT_EQ(read.size(), laps.size());
    for (std::size_t k = 0; k < read.size(); ++k) {
      double fastest = 0.0;
      for (const auto& e : read[k].speedSamples) fastest = std::max(fastest, e.value);
      EXPECT_NEAR(fastest, k % 2 == 0 ? 4.5 : 0.0, 1e-5) << "lap " << k;
    }
  }
  for (std::size_t k = 1; k < laps.size(); k += 2)
    EXPECT_EQ(loaded.sessions.front().laps[k].speedMax, 0.0) << "rest lap " << k;
}

// A ride an earlier release stored (its bests a single point, its load over samples) and a swim
// without power: at the next start the ride's bests and load are worked out again from its stored
// samples, once; the swim is left alone.
TEST_F(RecordingShapesTest, AStoreAnEarlierReleaseWroteHealsOnceAtTheNextStart) {
  const std::vector<Record> records = smartRide();
  const std::vector<TimerEvent> timer{{0, true}, {3600, false}};
  const TrainingSession ride = parsedAndStored(fitFile({{2, 0, 3600}}, {{0, 3600}}, timer, records, 3600));
  std::vector<Record> swim;
  for (int t = 0; t <= 600; ++t) swim.push_back({t, std::nullopt, 130, 1.1});
  const TrainingSession pool = parsedAndStored(fitFile({{5, 7200, 600}}, {{7200, 600}}, {}, [&] {
    std::vector<Record> shifted = swim;
    for (Record& r : shifted) r.second += 7200;
    return shifted;
  }(), 600));
  parsed_ = ride;
  const auto held = heldPresent(records, timerPeriods(timer), wattsOf);
  const double tss = publishedTss(held);

  db_->execute(QStringLiteral("DELETE FROM power_best_efforts WHERE session_id = ? AND duration_seconds > 5"), {ride.id});
  duck_->getConnection()->execute(QStringLiteral("UPDATE training_samples SET effort_score = 0.5 WHERE effort_score IS NOT NULL"));
  const auto storedLoad = [&] {
    const auto loaded = getTrainingSessionById(*db_, services(), ride.id)();
    return loaded ? TrainingLoadService::getTotalEffortForSession(*loaded) : -1.0;
  };
  const auto swimLoad = [&] {
    const auto loaded = getTrainingSessionById(*db_, services(), pool.id)();
    return loaded ? TrainingLoadService::getTotalEffortForSession(*loaded) : -1.0;
  };
  ASSERT_EQ(storedBests(QStringLiteral("cycling")).size(), 1u);
  ASSERT_GT(std::abs(storedLoad() - tss), 1.0);
  const double swimBefore = swimLoad();
  ASSERT_GT(swimBefore, 0.0);

  const LoadSettings settings = LoadSettings::from(*settings_->own);
  const StoredAnalysisHealing first = healStoredSessionAnalyses(services());
  EXPECT_FALSE(first.ranBefore);
  EXPECT_EQ(first.sessionsToRescore, 1) << "the ride alone has power";
  EXPECT_EQ(rescoreRecordedSessions(*db_, services(), settings), 1);
  const std::map<int, double> healed = storedBests(QStringLiteral("cycling"));
  ASSERT_EQ(healed.size(), std::size(kDurations));
  for (const int d : kDurations) EXPECT_NEAR(healed.at(d), *bestMean(held, d), 1e-6) << d << " s";
  EXPECT_NEAR(storedLoad(), tss, 0.02);
  EXPECT_EQ(swimLoad(), swimBefore) << "the swim has no power: nothing of it is worked out again";

  // The next start finds the step done and changes nothing.
  const StoredAnalysisHealing again = healStoredSessionAnalyses(services());
  EXPECT_TRUE(again.ranBefore);
  EXPECT_EQ(rescoreRecordedSessions(*db_, services(), settings), 0);
  EXPECT_EQ(storedBests(QStringLiteral("cycling")), healed);
}

}  // namespace
}  // namespace vadavuv::training
