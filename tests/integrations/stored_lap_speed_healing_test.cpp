// Laps a Polar account export and Apple Health stored in km/h before they kept m/s: the start's
// healing puts them right once, and leaves laps stored in m/s as they are.
#include "features/training/analytics/stored_lap_speed_healing.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QObject>

#include <variant>

#include "data/duckdb/duckdb_connection.h"
#include "features/training/data/save_session.h"
#include "features/training/model/session_model.h"
#include "integrations/apple_health/workout/apple_health_workout.h"
#include "integrations/polar/history_file_parsing/polar_history_training_data_parser.h"
#include "support/training_storage_fixture.h"
#include "utils/json.h"

namespace vadavuv::training {
namespace {

// A ride of an account export on `day`: one recorded lap with its own speed figures and a closing
// lap worked out from the samples (30 km/h); without laps, one lap for the whole exercise.
TrainingSession polarExportRide(const char* id, int day, bool withLaps) {
  const QString start = QStringLiteral("2024-05-%1T10:00:00").arg(day, 2, 10, QLatin1Char('0'));
  const QString stop = QStringLiteral("2024-05-%1T11:00:00").arg(day, 2, 10, QLatin1Char('0'));
  const QString laps = withLaps ? QStringLiteral(R"("autoLaps": [{"durationMillis": 1800000, "distanceMeters": 5100,
      "speed": {"avg": 20.4, "max": 27.0}}],
      "samples": {"samples": [{"type": "SPEED", "intervalMillis": 1800000, "values": [20.0, 30.0]}]},)")
                                : QString();
  const QString text = QStringLiteral(R"({"startTime": "%1", "stopTime": "%2", "durationMillis": 3600000,
    "distanceMeters": 10000, "deviceId": "A1B2", "timezoneOffsetMinutes": 180,
    "exercises": [{"startTime": "%1", "stopTime": "%2", "distanceMeters": 10000, "sport": {"id": 27}, %3
      "speed": {"avg": 25.0, "max": 32.4}}]})")
                           .arg(start, stop, laps);
  auto session = integrations::polar::PolarHistoryTrainingDataParser::parseTrainingSessionFile(
      Json::parse(text.toStdString()), QStringLiteral("training-session-2024-05-01-%1.json").arg(QLatin1String(id)));
  EXPECT_TRUE(session.has_value());
  return session.value_or(TrainingSession{});
}

// A run recorded by a phone at 3 m/s (10.8 km/h), as Apple Health hands it over.
TrainingSession appleHealthRun(const char* uuid, int day) {
  integrations::AppleHealthWorkoutData w;
  w.id = QStringLiteral("com_example_app_%1").arg(QLatin1String(uuid));
  w.uuid = QLatin1String(uuid);
  w.startTime = QDateTime(QDate(2024, 6, day), QTime(7, 0));
  w.endTime = w.startTime.addSecs(600);
  w.durationSeconds = 600;
  w.type = QStringLiteral("RUNNING");
  w.sourceName = QStringLiteral("Anna's iPhone");
  w.sourceDeviceId = QStringLiteral("P1");
  const qint64 t = w.startTime.toMSecsSinceEpoch();
  integrations::AppleHealthWorkoutSamples s;
  s.heartRateSamples = {{t, 140}, {t + 1000, 141}};
  s.runningSpeedSamples = {{t, 3.0}, {t + 5000, 3.0}};
  return integrations::trainingSessionFromAppleHealthWorkoutWithSamples(w, s, -1);  // the shared unknown device
}

// The rows the importers wrote before: a lap's speeds as km/h.
TrainingSession asStoredBefore(TrainingSession session) {
  for (TrainingSubSession& sub : session.sessions) {
    for (Lap& lap : sub.laps) {
      lap.speedAvg *= 3.6;
      lap.speedMax *= 3.6;
    }
  }
  return session;
}

struct StoredCase {
  const char* name;
  TrainingSession imported;  // as the importer makes it now
  bool storedBefore;         // stored by the earlier importer, in km/h
};

class StoredLapSpeedHealingTest : public fixtures::TrainingStorageTest {
 protected:
  std::pair<double, double> storedSpeeds(const QString& lapId) {
    const auto rows = db_->select(
        QStringLiteral("SELECT speed_avg, speed_max FROM training_session_laps WHERE id = ?"), {lapId});
    if (rows.empty()) return {-1, -1};
    const auto real = [](const auto& v) {
      if (const auto* d = std::get_if<double>(&v)) return *d;
      if (const auto* i = std::get_if<qint64>(&v)) return static_cast<double>(*i);
      return -1.0;
    };
    return {real(rows.front().values().at(0)), real(rows.front().values().at(1))};
  }
  void expectLapsAsImportedNow(const std::vector<StoredCase>& cases, const char* when) {
    for (const StoredCase& c : cases) {
      for (const TrainingSubSession& sub : c.imported.sessions) {
        for (const Lap& lap : sub.laps) {
          const auto [avg, max] = storedSpeeds(lap.id);
          EXPECT_NEAR(avg, lap.speedAvg, 1e-9) << when << ", " << c.name << ", lap " << lap.id.toStdString();
          EXPECT_NEAR(max, lap.speedMax, 1e-9) << when << ", " << c.name << ", lap " << lap.id.toStdString();
        }
      }
    }
  }
};

TEST_F(StoredLapSpeedHealingTest, LapsStoredInKmhTakeMetresASecondOnceAndLapsInMetresASecondStay) {
  const std::vector<StoredCase> cases{
      {"a Polar export's recorded and closing laps", polarExportRide("0a1b2c3d-0000-4000-8000-000000000001", 1, true), true},
      {"a Polar export's lap for the whole exercise", polarExportRide("0a1b2c3d-0000-4000-8000-000000000002", 2, false), true},
      {"an Apple Health workout's lap", appleHealthRun("A", 1), true},
      {"a Polar export imported since", polarExportRide("0a1b2c3d-0000-4000-8000-000000000003", 3, true), false},
      {"a Polar export's whole-exercise lap imported since", polarExportRide("0a1b2c3d-0000-4000-8000-000000000004", 4, false),
       false},
      {"an Apple Health workout imported since", appleHealthRun("B", 2), false},
  };
  // What the fixture is made of: the laps now read m/s, 30 km/h the closing lap's samples.
  ASSERT_EQ(cases[0].imported.sessions.at(0).laps.size(), 2u);
  EXPECT_NEAR(cases[0].imported.sessions[0].laps[0].speedMax, 7.5, 1e-9);
  EXPECT_NEAR(cases[0].imported.sessions[0].laps[1].speedMax, 30.0 / 3.6, 1e-9);
  EXPECT_NEAR(cases[1].imported.sessions.at(0).laps.at(0).speedMax, 9.0, 1e-9);
  EXPECT_NEAR(cases[2].imported.sessions.at(0).laps.at(0).speedMax, 3.0, 1e-9);

  const auto save = saveTrainingSession(*db_, services());
  for (const StoredCase& c : cases) save(c.storedBefore ? asStoredBefore(c.imported) : c.imported, {});
  const auto [beforeAvg, beforeMax] = storedSpeeds(cases[2].imported.sessions[0].laps[0].id);
  EXPECT_NEAR(beforeMax, 10.8, 1e-9) << "the Apple Health lap is stored in km/h, as before";

  const StoredLapSpeedHealing healed = healStoredLapSpeeds(*db_, services());
  EXPECT_FALSE(healed.ranBefore);
  EXPECT_EQ(healed.lapsHealed, 4);  // two laps of the first ride, one of the second, one of the run
  expectLapsAsImportedNow(cases, "healed");

  // Marked done: the next start looks at nothing.
  EXPECT_TRUE(healStoredLapSpeeds(*db_, services()).ranBefore);
  // A start cut off before its mark does it again, and no lap is divided twice.
  duck_->getConnection()->execute(QStringLiteral("DELETE FROM training_store_checks"));
  const StoredLapSpeedHealing again = healStoredLapSpeeds(*db_, services());
  EXPECT_FALSE(again.ranBefore);
  EXPECT_EQ(again.lapsHealed, 0);
  expectLapsAsImportedNow(cases, "healed again");
}

// The pages that show stored data fetch again when it changes: healing that put laps right says
// so, and a start that found nothing to put right (every new store's first) says nothing.
TEST_F(StoredLapSpeedHealingTest, OnlyHealingThatChangedLapsAnnouncesAChange) {
  QObject context;
  int announced = 0;
  db_->watch({QStringLiteral("training_session_laps"), QStringLiteral("training_sessions")}, &context,
             [&] { ++announced; });
  const auto deliver = [] { QCoreApplication::sendPostedEvents(); };

  ASSERT_EQ(healStoredLapSpeeds(*db_, services()).lapsHealed, 0);
  deliver();
  EXPECT_EQ(announced, 0) << "an empty store's check announced a change";

  const TrainingSession run = appleHealthRun("C", 3);
  saveTrainingSession(*db_, services())(asStoredBefore(run), {});
  duck_->getConnection()->execute(QStringLiteral("DELETE FROM training_store_checks"));
  deliver();
  announced = 0;
  ASSERT_EQ(healStoredLapSpeeds(*db_, services()).lapsHealed, 1);
  deliver();
  EXPECT_GT(announced, 0) << "the laps put right were not announced";

  duck_->getConnection()->execute(QStringLiteral("DELETE FROM training_store_checks"));
  announced = 0;
  ASSERT_EQ(healStoredLapSpeeds(*db_, services()).lapsHealed, 0);
  deliver();
  EXPECT_EQ(announced, 0) << "a check that put nothing right announced a change";
}

}  // namespace
}  // namespace vadavuv::training
