#include "features/training/analytics/analytics_save_hooks.h"
#include "features/training/analytics/stored_sport_healing.h"
#include "features/training/data/queries/session_queries.h"
#include "features/training/data/save_session.h"
#include "features/training/fit/fit_parser/fit_parser.h"
#include "features/training/fit_parser/fit_fixture.h"
#include "features/training/load/training_load_service.h"
#include "features/training/power_curve/data/power_curve_repository.h"
#include "features/training/util/parsing_helpers/session_child_ids.h"
#include "support/training_storage_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <optional>

namespace vadavuv::training {
namespace {

using testing::FitFields;
using testing::FitFixture;

constexpr int kRideSeconds = 1200;

// Watts in second k of a ride: five hard minutes, a few dropouts to zero, then steady.
double sportRideWatts(int k) {
  if (k % 97 == 0) return 0;
  return k <= 300 ? 240 : 170;
}

// The ride's score by the published definition: NP over a 30 s rolling mean, IF = NP / FTP,
// TSS = seconds x NP x IF / (FTP x 3600) x 100; the default athlete's FTP.
double publishedTss() {
  const double ftp = static_cast<double>(athlete::AthleteSettings::defaultSettings().ftp);
  std::deque<double> window;
  double sum = 0, fourth = 0;
  int n = 0;
  for (int k = 1; k <= kRideSeconds; ++k) {
    window.push_back(sportRideWatts(k));
    sum += window.back();
    if (window.size() > 30) {
      sum -= window.front();
      window.pop_front();
    }
    if (window.size() == 30) {
      fourth += std::pow(sum / 30, 4);
      ++n;
    }
  }
  const double np = std::pow(fourth / n, 0.25);
  return kRideSeconds * np * (np / ftp) / (ftp * 3600) * 100;
}

// A Garmin ride as devices write it: the sport field says cycling (2), the profile name is the
// user's; the lap names the sport too. Each ride starts on its own day.
TrainingSession importedRide(const char* profile, int day) {
  using namespace testing;
  const std::int64_t start = utcMs("2024-05-01T06:00:00Z") + std::int64_t{day} * 86'400'000;
  FitFixture f;
  f.fileId({{fid::type, i(4)}, {fid::manufacturer, i(1)}, {fid::product, i(3121)},
            {fid::timeCreated, i(start + kRideSeconds * 1000)}});
  FitFields session{{ses::startTime, i(start)}, {ses::totalElapsedTime, r(kRideSeconds)}, {ses::sport, i(2)}};
  if (profile) session.push_back({ses::sportProfileName, s(profile)});
  f.session(session);
  f.lap({{lapf::startTime, i(start)}, {lapf::totalElapsedTime, r(kRideSeconds)}, {lapf::sport, i(2)}});
  for (int k = 1; k <= kRideSeconds; ++k)
    f.record({{rec::timestamp, i(start + k * 1000)}, {rec::power, i(static_cast<std::int64_t>(sportRideWatts(k)))},
              {rec::heartRate, i(110)}, {rec::speed, r(8.0)}, {rec::cadence, i(88)}});
  auto parsed = fitparser::parseFit(f.bytes());
  EXPECT_TRUE(parsed.has_value());
  TrainingSession out = parsed.value_or(TrainingSession{});
  scopeChildIdsToSession(out);  // as the import does
  return out;
}

// A triathlon: swim, T1, bike, T2 (with the bike computer still counting watts), run.
TrainingSession importedTriathlon() {
  using namespace testing;
  const std::int64_t start = utcMs("2024-05-20T07:00:00Z");
  struct Leg {
    std::int64_t sport;
    const char* profile;
    int watts;
  };
  const Leg legs[] = {{5, "Swim", 0}, {3, "T1", 0}, {2, "Bike", 210}, {3, "T2", 400}, {1, "Run", 0}};
  FitFixture f;
  f.fileId({{fid::type, i(4)}, {fid::manufacturer, i(1)}, {fid::product, i(3113)}, {fid::timeCreated, i(start)}});
  for (std::size_t k = 0; k < std::size(legs); ++k) {
    const std::int64_t legStart = start + static_cast<std::int64_t>(k) * 600'000;
    f.session({{ses::startTime, i(legStart)}, {ses::totalElapsedTime, r(600)}, {ses::sport, i(legs[k].sport)},
               {ses::sportProfileName, s(legs[k].profile)}});
    f.lap({{lapf::startTime, i(legStart)}, {lapf::totalElapsedTime, r(600)}, {lapf::sport, i(legs[k].sport)}});
    for (int t = 1; t <= 600; ++t) {
      FitFields record{{rec::timestamp, i(legStart + t * 1000)}, {rec::heartRate, i(140)}};
      if (legs[k].watts > 0) record.push_back({rec::power, i(legs[k].watts)});
      f.record(record);
    }
  }
  auto parsed = fitparser::parseFit(f.bytes());
  EXPECT_TRUE(parsed.has_value());
  TrainingSession out = parsed.value_or(TrainingSession{});
  scopeChildIdsToSession(out);
  return out;
}

// The same file as the earlier release parsed it: every sub-session's type its profile name in
// lower case, the session's the same (or "multisport"), each lap's the bare FIT sport number.
TrainingSession asTheEarlierReleaseParsedIt(TrainingSession session, const std::vector<QString>& profiles,
                                            const std::vector<int>& lapSports) {
  for (std::size_t k = 0; k < session.sessions.size(); ++k) {
    session.sessions[k].type = profiles[k];
    for (Lap& lap : session.sessions[k].laps) lap.type = QString::number(lapSports[k]);
  }
  session.type = session.sessions.size() == 1 ? profiles.front() : QStringLiteral("multisport");
  return session;
}

class SessionSportTest : public fixtures::TrainingStorageTest {
 protected:
  // The import's save, with the analyses every import runs.
  void save(const TrainingSession& session) {
    auto saving = services();
    saving.saveHooks = std::make_shared<AnalyticsSaveHooks>(settings_);
    saveTrainingSession(*db_, saving)(session, SaveTrainingSessionOptions{true, true});
  }
  QString stored(const QString& sql, const QString& id) {
    const auto rows = db_->select(sql, {id});
    if (rows.empty()) return QStringLiteral("<none>");
    const auto* text = std::get_if<QString>(&rows.front().values().front());
    return text ? *text : QStringLiteral("<null>");
  }
  QStringList storedList(const QString& sql, const QString& id) {
    QStringList out;
    for (const auto& row : db_->select(sql, {id}))
      if (const auto* text = std::get_if<QString>(&row.values().front())) out << *text;
    return out;
  }
  QStringList subTypes(const QString& id) {
    return storedList(QStringLiteral("SELECT type FROM training_session_sessions WHERE session_id = ? ORDER BY start_time"), id);
  }
  QStringList lapTypes(const QString& id) {
    return storedList(QStringLiteral("SELECT type FROM training_session_laps WHERE session_id = ? ORDER BY start_time"), id);
  }
  QStringList bestEffortSports(const QString& id) {
    return storedList(QStringLiteral("SELECT DISTINCT sport_type FROM power_best_efforts WHERE session_id = ? ORDER BY 1"), id);
  }
  double storedLoad(const QString& id) {
    const auto loaded = getTrainingSessionById(*db_, services(), id)();
    EXPECT_TRUE(loaded.has_value());
    return loaded ? TrainingLoadService::getTotalEffortForSession(*loaded) : -1.0;
  }
  // A start's healing: the rows at once, then the recorded sessions' load, as the start's
  // background work does.
  StoredSportHealing heal() {
    const LoadSettings settings = TrainingLoadService(settings_).getAthleteSettings();
    StoredSportHealing healed = healStoredSessionSports(*db_, services());
    rescored_ = rescoreRecordedSessions(*db_, services(), settings);
    return healed;
  }
  int rescored_ = 0;
  // A cycling best of every duration from 5 s to the ride's length, the critical-power model's
  // eFTP from them, and the cycling curve made of them (equal rides: the latest holds it).
  void expectOnTheCyclingCurve(const QString& id) {
    PowerCurveRepository repository(*db_);
    const PowerCurveSummary own = repository.getSessionCurve(id, QStringLiteral("cycling"));
    EXPECT_GE(own.points.size(), 7u) << id.toStdString();  // 5 s to 1200 s
    EXPECT_TRUE(own.eftp.has_value()) << id.toStdString();
    const PowerCurveSummary curve = repository.getCurve(QStringLiteral("cycling"));
    ASSERT_FALSE(curve.points.empty());
    EXPECT_DOUBLE_EQ(curve.points.back().averagePower, own.points.back().averagePower);
    EXPECT_TRUE(curve.eftp.has_value());
  }
};

struct RideCase {
  const char* profile;
  const char* earlierType;  // what the earlier release took for the sport: the profile name, lower case
};
const RideCase kRides[] = {{"Road", "road"},   {"Indoor", "indoor"}, {"Gravel", "gravel"},
                           {"Coast", "coast"}, {"Töihin", "töihin"}, {nullptr, "cycling"}};

TEST_F(SessionSportTest, ARideIsStoredAndScoredAsARideWhateverItsProfileIsCalled) {
  const double tss = publishedTss();
  int day = 0;
  for (const RideCase& c : kRides) {
    const TrainingSession ride = importedRide(c.profile, day++);
    save(ride);
    const std::string what = c.profile ? c.profile : "no profile";
    EXPECT_EQ(stored(QStringLiteral("SELECT type FROM training_sessions WHERE id = ?"), ride.id), "cycling") << what;
    EXPECT_EQ(subTypes(ride.id), QStringList{QStringLiteral("cycling")}) << what;
    EXPECT_EQ(lapTypes(ride.id), QStringList{QStringLiteral("cycling")}) << what;
    EXPECT_EQ(bestEffortSports(ride.id), QStringList{QStringLiteral("cycling")}) << what;
    EXPECT_NEAR(storedLoad(ride.id), tss, tss * 0.02) << what;
    expectOnTheCyclingCurve(ride.id);
  }
}

TEST_F(SessionSportTest, TransitionsAreNoSportsEffort) {
  const TrainingSession tri = importedTriathlon();
  save(tri);
  EXPECT_EQ(subTypes(tri.id), (QStringList{"swimming", "transition", "cycling", "transition", "running"}));
  EXPECT_EQ(lapTypes(tri.id), (QStringList{"swimming", "transition", "cycling", "transition", "running"}));
  EXPECT_EQ(bestEffortSports(tri.id), QStringList{QStringLiteral("cycling")});
  const PowerCurveSummary curve = PowerCurveRepository(*db_).getSessionCurve(tri.id, QStringLiteral("cycling"));
  ASSERT_FALSE(curve.points.empty());
  EXPECT_DOUBLE_EQ(curve.points.front().averagePower, 210);  // T2's 400 W is no bike effort
}

TEST_F(SessionSportTest, AHistoryTheEarlierReleaseStoredHealsAtTheNextStartOnce) {
  const double tss = publishedTss();
  std::vector<TrainingSession> rides;
  int day = 0;
  for (const RideCase& c : kRides) {
    rides.push_back(importedRide(c.profile, day++));
    save(asTheEarlierReleaseParsedIt(rides.back(), {QString::fromUtf8(c.earlierType)}, {2}));
  }
  const TrainingSession tri = importedTriathlon();
  save(asTheEarlierReleaseParsedIt(tri, {"swim", "t1", "bike", "t2", "run"}, {5, 3, 2, 3, 1}));
  // The store as the earlier release left it: a "Road" ride stored as cycling (its profile name
  // is a known one) with its laps as "2", its best efforts under "other" and its load scored by
  // heart rate.
  const QString road = rides.front().id;
  ASSERT_EQ(stored(QStringLiteral("SELECT type FROM training_sessions WHERE id = ?"), road), "cycling");
  ASSERT_EQ(lapTypes(road), QStringList{QStringLiteral("2")});
  ASSERT_EQ(bestEffortSports(road), QStringList{QStringLiteral("other")});
  ASSERT_LT(storedLoad(road), tss * 0.8);
  ASSERT_EQ(stored(QStringLiteral("SELECT type FROM training_sessions WHERE id = ?"), rides[1].id), "indoor");
  const qint64 sessionsBefore = count(QStringLiteral("SELECT COUNT(*) FROM training_sessions"));

  const StoredSportHealing first = heal();
  EXPECT_FALSE(first.ranBefore);
  EXPECT_EQ(first.sessionsRetyped, static_cast<int>(std::size(kRides)) + 1);
  // The rides whose profile name was no cycling name, and the triathlon's best efforts.
  EXPECT_EQ(first.sessionsToRescore, 5 + 1);
  EXPECT_EQ(rescored_, first.sessionsToRescore);
  for (std::size_t k = 0; k < rides.size(); ++k) {
    const QString& id = rides[k].id;
    const std::string what = kRides[k].earlierType;
    EXPECT_EQ(stored(QStringLiteral("SELECT type FROM training_sessions WHERE id = ?"), id), "cycling") << what;
    EXPECT_EQ(subTypes(id), QStringList{QStringLiteral("cycling")}) << what;
    EXPECT_EQ(lapTypes(id), QStringList{QStringLiteral("cycling")}) << what;
    EXPECT_EQ(bestEffortSports(id), QStringList{QStringLiteral("cycling")}) << what;
    EXPECT_NEAR(storedLoad(id), tss, tss * 0.02) << what;
    expectOnTheCyclingCurve(id);
  }
  EXPECT_EQ(subTypes(tri.id), (QStringList{"swimming", "transition", "cycling", "transition", "running"}));
  EXPECT_EQ(bestEffortSports(tri.id), QStringList{QStringLiteral("cycling")});
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM training_sessions")), sessionsBefore);

  // Once per store; importing the files again recognises every one and changes nothing.
  EXPECT_TRUE(heal().ranBefore);
  EXPECT_EQ(rescored_, 0);
  for (const TrainingSession& ride : rides) save(ride);
  save(tri);
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM training_sessions")), sessionsBefore);
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM training_session_sessions")), sessionsBefore + 4);
  EXPECT_EQ(lapTypes(road), QStringList{QStringLiteral("cycling")});
  EXPECT_NEAR(storedLoad(road), tss, tss * 0.02);
}

TEST_F(SessionSportTest, AHealingCutOffGoesOnAtTheNextStartAndDoesNothingTwice) {
  const double tss = publishedTss();
  const TrainingSession ride = importedRide("Indoor", 0);
  save(asTheEarlierReleaseParsedIt(ride, {QStringLiteral("indoor")}, {2}));
  // Cut off after the rows changed, before the scoring: the list of sessions to score and the
  // rows are there, no mark of the step done.
  auto connection = duck_->getConnection();
  connection->execute(QStringLiteral(
      "CREATE TABLE IF NOT EXISTS session_sport_rescoring (sqlite_session_id VARCHAR PRIMARY KEY, best_efforts INTEGER NOT NULL)"));
  connection->execute(QStringLiteral("INSERT INTO session_sport_rescoring VALUES ($1, 0)"), {duck::DuckValue{ride.id}});
  db_->execute(QStringLiteral("UPDATE training_sessions SET type = 'cycling' WHERE id = ?"), {ride.id});
  db_->execute(QStringLiteral("UPDATE training_session_sessions SET type = 'cycling' WHERE session_id = ?"), {ride.id});
  db_->execute(QStringLiteral("UPDATE training_session_laps SET type = 'cycling' WHERE session_id = ?"), {ride.id});
  ASSERT_LT(storedLoad(ride.id), tss * 0.8);

  const StoredSportHealing resumed = heal();
  EXPECT_EQ(rescored_, 1);
  EXPECT_EQ(resumed.sessionsRetyped, 0);
  EXPECT_EQ(bestEffortSports(ride.id), QStringList{QStringLiteral("cycling")});
  EXPECT_NEAR(storedLoad(ride.id), tss, tss * 0.02);
  EXPECT_TRUE(heal().ranBefore);
  EXPECT_NEAR(storedLoad(ride.id), tss, tss * 0.02);
}

}  // namespace
}  // namespace vadavuv::training
