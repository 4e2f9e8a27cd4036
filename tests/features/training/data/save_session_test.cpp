/*
 * Runs the save of training sessions against a relational database and a DuckDB store for samples,
 * then checks what the two hold through loaders, counts and snapshots. Hooks give their figures
 * first, then the samples commit, then the rows, and routes are matched last. A journal row in the
 * analytical store covers the time between the two commits, and reconcileTrainingStores repairs a
 * save that was cut off there. Further tests cover loading and saving again, shared device rows,
 * deletion, groups in which one session fails, and saves from several threads.
 */
#include "features/training/data/duckdb/training_sample_reader.h"
#include "features/training/capacity/data/entity/capacity_estimate_table.h"
#include "features/training/data/queries/read_sessions_with_samples.h"
#include "features/training/data/queries/session_queries.h"
#include "features/training/data/save_session.h"
#include "features/training/data/session_row_mapping.h"
#include "features/training/data/session_save_hooks.h"
#include "features/training/data/store_reconciliation.h"
#include "features/training/data/similarity/database_candidate_source.h"
#include "features/training/use_cases/save_trimmed_session/trimmed_session_storage.h"
#include "features/routes/data/route_storage.h"
#include "features/routes/matching/section_efforts.h"
#include "support/failing_sample_store.h"
#include "support/training_session_fixtures.h"
#include "support/training_storage_fixture.h"

#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QHash>

#include <atomic>
#include <functional>
#include <latch>
#include <thread>

namespace vadavuv::training {
namespace {

// The lap with its figures and none of its samples, as a summary from a service has it.
Lap makeLapWithoutSamples(const Lap& lap) {
  // Fields are copied by name, so every sample series stays empty without being listed. A lap
  // figure that a test needs has to be added here by hand.
  Lap bare;
  bare.id = lap.id;
  bare.sessionId = lap.sessionId;
  bare.subSessionId = lap.subSessionId;
  bare.startTime = lap.startTime;
  bare.endTime = lap.endTime;
  bare.type = lap.type;
  bare.totalDistance = lap.totalDistance;
  return bare;
}

// Builds unsaved sessions and takes snapshots of what is stored. The snapshots matter most in the
// failure tests, where a count of rows would miss a changed value.
class SaveSessionTest : public fixtures::TrainingStorageTest {
 protected:
  static TrainingSession fixture() {
    TrainingSession s = fixtures::multiSportSession();
    s.device = s.device->copyWith();  // not stored yet
    // Without an id the save has to find the device by manufacturer, product and type, or add it.
    // A leftover id could point to a row that this test's database doesn't have.
    s.device->id.reset();
    for (auto& d : *s.sessionDevices) d.device.id.reset();
    return s;
  }

  // The fixture under another id, its sub-session and lap ids made unique too.
  static TrainingSession copyAs(const QString& id) {
    TrainingSession s = fixture();
    s.id = id;
    // Sub-session and lap ids are unique across sessions, so two copies that kept the fixture's
    // ids would clash when the second is saved.
    fixtures::giveSessionId(s, id);
    return s;
  }

  // Every stored row of the session in its session, sub-session, lap and session-device tables.
  std::vector<std::pair<QString, std::vector<db::Row>>> storedRows(const QString& id) {
    // Every query has a fixed order, because callers compare two snapshots row by row. Callers
    // also rely on the order of the tables: index 3 is the session devices.
    const char* tables[][2] = {
        {"training_sessions", "SELECT * FROM training_sessions WHERE id = ?"},
        {"training_session_sessions", "SELECT * FROM training_session_sessions WHERE session_id = ? ORDER BY id"},
        {"training_session_laps", "SELECT * FROM training_session_laps WHERE session_id = ? ORDER BY id"},
        {"training_session_devices",
         "SELECT * FROM training_session_devices WHERE session_id = ? ORDER BY device_role, device_id"},
    };
    std::vector<std::pair<QString, std::vector<db::Row>>> out;
    for (const auto& t : tables) out.emplace_back(QString::fromLatin1(t[0]), db_->select(QString::fromLatin1(t[1]), {id}));
    return out;
  }

  // Shared by two tests that differ in the athlete's speed unit. It returns void because
  // googletest's ASSERT macros need that; a failed ASSERT leaves this function, not the calling
  // test.
  void expectLoadAndSaveKeepEveryStoredRowAndColumn();

  // Every stored row of the tables a save writes, relational and analytical, in a fixed order.
  struct Stored {
    std::vector<std::vector<db::SqlValue>> rows;
    std::vector<duck::DuckRow> samples;
    // Compares the rows and the samples member by member, so a single changed value in either
    // store makes two snapshots differ.
    bool operator==(const Stored&) const = default;
  };
  Stored stored() {
    Stored out;
    for (const char* table : {"training_sessions", "training_session_sessions", "training_session_laps",
                              "training_session_devices", "devices", "power_best_efforts", "capacity_estimates"}) {
      for (const auto& row : db_->select(QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2").arg(QLatin1String(table))))
        out.rows.push_back(row.values());
      // The table's name closes its block. Without it, a row lost from one table and an equal one
      // gained in the next could cancel out.
      out.rows.push_back({QString::fromLatin1(table)});
    }
    auto c = duck_->getConnection();
    out.samples = c->query(QStringLiteral("SELECT * FROM training_samples ORDER BY duckdb_session_id, timestamp")).rows;
    // The mapping between session ids and the analytical store's own ids is part of the snapshot,
    // so a save that gives a session a new id there shows up even if its samples are the same.
    for (auto& r : c->query(QStringLiteral("SELECT * FROM session_mapping ORDER BY 1")).rows) out.samples.push_back(r);
    return out;
  }

  // The number of session rows with this id: 1 when it is stored, 0 when it is not.
  qint64 sessionsCalled(const QString& id) {
    return count(QStringLiteral("SELECT COUNT(*) FROM training_sessions WHERE id = ?"), {id});
  }
};

// An exception_ptr can be examined only by throwing it again. The pointer must not be null, so
// callers check that first.
std::string errorTextOf(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  }
}

// What the hooks of a save were called with, in order: "step id"; the samples' commit raises
// while `failAtSamplesCommitted`, as a process killed between the two commits stops.
class RecordingSaveHooks : public SessionSaveHooks {
 public:
  // A fixed figure that a test can look for in the stored row, to see that the hook's result was
  // written.
  std::optional<EfficiencyFigures> computeEfficiency(const TrainingSession& s) override {
    calls << QStringLiteral("efficiency ") + s.id;
    EfficiencyFigures figures;
    figures.hrPaceFactor = 1.25;
    return figures;
  }
  void upsertPowerBestEfforts(db::Database&, const TrainingSession& s) override { calls << QStringLiteral("power ") + s.id; }
  void estimateCapacity(db::Database&, const TrainingSession& s) override { calls << QStringLiteral("capacity ") + s.id; }
  void samplesCommitted(const TrainingSession& s) override {
    calls << QStringLiteral("committed ") + s.id;
    // Runs before the throw below, while the samples are committed and the rows are not, so a test
    // can look at the stores in exactly that state.
    if (onSamplesCommitted) onSamplesCommitted(s);
    if (failAtSamplesCommitted) throw std::runtime_error("stopped between the commits");
  }
  void matchRoutes(db::Database&, const std::shared_ptr<duck::DuckDBService>&, const TrainingSession& s) override {
    calls << QStringLiteral("routes ") + s.id;
  }
  QStringList calls;
  // Throws after the call was recorded, so calls still shows how far the save came.
  bool failAtSamplesCommitted = false;
  std::function<void(const TrainingSession&)> onSamplesCommitted;
};

TEST_F(SaveSessionTest, SavedSessionLoadsBackFieldForFieldAndSampleForSample) {
  const TrainingSession s = fixture();
  saveTrainingSession(*db_, services())(s, {});
  auto loaded = getTrainingSessionById(*db_, services(), s.id)();
  ASSERT_TRUE(loaded.has_value());
  // Stored fields.
  EXPECT_EQ(loaded->id, s.id);
  // The type is stored as a lower-case key, so the fixture's spelling doesn't come back.
  EXPECT_EQ(loaded->type, s.type.toLower());
  EXPECT_EQ(loaded->integration, s.integration);
  EXPECT_EQ(loaded->startTime, s.startTime);
  EXPECT_EQ(loaded->endTime, s.endTime);
  EXPECT_EQ(loaded->duration, s.duration);
  EXPECT_DOUBLE_EQ(loaded->totalDistance, s.totalDistance);
  EXPECT_EQ(loaded->hrAverage, s.hrAverage);
  EXPECT_EQ(loaded->notes, s.notes);
  EXPECT_EQ(loaded->hrPaceFactor, s.hrPaceFactor);
  EXPECT_EQ(loaded->decoupling, s.decoupling);
  const auto factor = db_->select(QStringLiteral("SELECT hr_pace_factor FROM training_sessions WHERE id = ?"), {s.id});
  // Read from the column and compared for exact equality, so any rounding on the way into the
  // table fails.
  EXPECT_EQ(std::get<double>(factor.front().values().front()), *s.hrPaceFactor);
  EXPECT_EQ(loaded->userRpe, s.userRpe);
  ASSERT_TRUE(loaded->device.has_value());
  // The id is the one thing the save adds to the device; with it filled in, the two must be equal.
  EXPECT_EQ(*loaded->device, s.device->copyWith(loaded->device->id));
  ASSERT_EQ(loaded->sessions.size(), s.sessions.size());

  // One row per session and time: a time shared by two laps keeps the earlier lap's values, and
  // every stored sample comes back in exactly one lap, the one whose [start, end) holds it (the
  // ride's laps 0-120 s and 120-240 s, the run's 300-420 s; the gap's first half to the ride).
  const auto stored = training::getFullTrainingSamples(duck_.get(), QStringList{s.id})[s.id];
  std::size_t times = 0;
  for (const auto& sub : s.sessions)
    for (const auto& lap : sub.laps) times += lap.hrSamples.size();
  // The sum counts a time shared by two laps twice, while the store holds it once, so the stored
  // number may be lower but never higher.
  EXPECT_LE(stored.hrSamples.size(), times);
  const DateTime start = s.startTime;
  // between() takes both ends, so the first lap stops at 119 s and leaves 120 s to the second. The
  // gap from 240 to 300 s is split at 270 s, which still goes to the ride; the run starts at 271 s
  // and keeps its own end, 420 s.
  const std::pair<DateTime, DateTime> owned[] = {{start, start.plusSeconds(119)},
                                                 {start.plusSeconds(120), start.plusSeconds(270)},
                                                 {start.plusSeconds(271), start.plusSeconds(420)}};
  // Counts laps across both sub-sessions, because the owned ranges form one flat list.
  std::size_t lapIndex = 0, loadedTimes = 0;
  for (std::size_t i = 0; i < s.sessions.size(); ++i) {
    ASSERT_EQ(loaded->sessions[i].laps.size(), s.sessions[i].laps.size());
    EXPECT_EQ(loaded->sessions[i].id, s.sessions[i].id);
    for (std::size_t j = 0; j < s.sessions[i].laps.size(); ++j) {
      const Lap& a = s.sessions[i].laps[j];
      const Lap& b = loaded->sessions[i].laps[j];
      EXPECT_EQ(b.id, a.id);
      // Stops the test before it reads past the three ranges, should the fixture gain a lap.
      ASSERT_LT(lapIndex, std::size(owned));
      const auto& [from, to] = owned[lapIndex++];
      EXPECT_EQ(b.hrSamples, stored.hrSamples.between(from, to)) << i << "/" << j;
      EXPECT_EQ(b.positionSamples, stored.positionSamples.between(from, to)) << i << "/" << j;
      EXPECT_EQ(b.powerSamples, stored.powerSamples.between(from, to)) << i << "/" << j;
      EXPECT_EQ(b.altitudeSamples, stored.altitudeSamples.between(from, to)) << i << "/" << j;
      // The lap's own values come back unchanged.
      for (const auto& e : b.hrSamples) {
        // Samples from the gap, or at a boundary that belongs to the next lap, are not compared
        // with the lap that was saved; the check covers its own [start, end).
        if (e.us >= a.startTime.microseconds() && e.us < a.endTime.microseconds()) {
          EXPECT_EQ(a.hrSamples.valueAt(b.hrSamples.timeOf(e)), e.value);
        }
      }
      loadedTimes += b.hrSamples.size();
    }
  }
  // Together with the ranges above, this shows that no stored sample is lost and none is loaded
  // into two laps.
  EXPECT_EQ(loadedTimes, stored.hrSamples.size());
}

TEST_F(SaveSessionTest, SessionWithAnOffsetStoresItsInstantsAndSavesAgainUnchanged) {
  // Loaded sessions hold the session's wall clock; saving one again must not shift it twice.
  TrainingSession s = fixture();
  s.startTimeUtcOffset = 3 * 3600;
  saveTrainingSession(*db_, services())(s, {.shouldOverride = true});
  const auto stored = db_->select(QStringLiteral("SELECT start_time FROM training_sessions WHERE id = ?"), {s.id});
  // The model holds the wall clock and the table holds the instant: a start of 06:30 at +3 h is
  // stored as 03:30 UTC.
  EXPECT_EQ(std::get<qint64>(stored.front().values().front()), s.startTime.milliseconds() / 1000 - 3 * 3600);
  const auto first = getTrainingSessionById(*db_, services(), s.id)();
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(first->startTime, s.startTime);
  // Saves what was just loaded. If either direction left out the offset, the start would move by
  // three hours with each round.
  saveTrainingSession(*db_, services())(*first, {.shouldOverride = true});
  const auto second = getTrainingSessionById(*db_, services(), s.id)();
  ASSERT_TRUE(second.has_value());
  EXPECT_EQ(second->startTime, first->startTime);
  EXPECT_EQ(second->endTime, first->endTime);
  ASSERT_FALSE(second->getLaps().empty());
  EXPECT_EQ(second->getLaps().front().startTime, first->getLaps().front().startTime);
  // Sample times pass through the same conversion as the starts, so they are compared as well.
  EXPECT_EQ(second->getLaps().front().hrSamples, first->getLaps().front().hrSamples);
}

TEST_F(SaveSessionTest, SessionDevicesBelongToTheSavedSessionEvenInACopy) {
  TrainingSession copy = copyAs(QStringLiteral("copy"));  // its devices still name the original id
  ASSERT_TRUE(copy.sessionDevices && !copy.sessionDevices->empty());
  saveTrainingSession(*db_, services())(copy, {});
  // The rows have to carry the id of the session being saved. Taken from the entries, they would
  // belong to the original session, which isn't stored here.
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM training_session_devices WHERE session_id = ?"), {copy.id}),
            static_cast<qint64>(copy.sessionDevices->size()));
}

TEST_F(SaveSessionTest, SessionWithoutDeviceRefersToUnknownDeviceRow) {
  TrainingSession s = fixture();
  s.device.reset();
  s.sessionDevices.reset();
  saveTrainingSession(*db_, services())(s, {});
  TrainingSession other = copyAs(QStringLiteral("s-2"));
  other.device.reset();
  other.sessionDevices.reset();
  saveTrainingSession(*db_, services())(other, {});
  // The second save finds the placeholder that the first one made and adds no other.
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM devices WHERE manufacturer = 'unknown'")), 1);
  // Both sessions point to a device row that exists, so joining sessions to devices loses neither
  // of them.
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM training_sessions WHERE device_id IN (SELECT id FROM devices)")), 2);
}

TEST_F(SaveSessionTest, DevicesAreSharedByManufacturerProductAndType) {
  TrainingSession s = fixture();
  saveTrainingSession(*db_, services())(s, {});
  TrainingSession other = copyAs(QStringLiteral("s-2"));
  // The serial number is no part of what makes two devices the same, so a missing one must not
  // lead to a new row.
  other.device->serialNumber.clear();
  // Leaves the recording device as the second session's only device, so a third row could come
  // from nowhere else.
  other.sessionDevices.reset();
  saveTrainingSession(*db_, services())(other, {});
  // The recording device and the power meter; the second session reuses the first row.
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM devices")), 2);
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(DISTINCT device_id) FROM training_sessions")), 1);
}

TEST_F(SaveSessionTest, SavingAgainReplacesRowsAndSamples) {
  TrainingSession s = fixture();
  saveTrainingSession(*db_, services())(s, {.shouldOverride = true});
  // The same session saved twice with override must leave the counts of a single save.
  saveTrainingSession(*db_, services())(s, {.shouldOverride = true});
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM training_sessions")), 1);
  std::size_t laps = 0;
  for (const auto& sub : s.sessions) laps += sub.laps.size();
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM training_session_laps")), static_cast<qint64>(laps));
  // Counts the store's own session ids: a second save that wrote its samples under a new one and
  // left the old ones behind would give 2.
  auto r = duck_->getConnection()->query(QStringLiteral("SELECT COUNT(DISTINCT duckdb_session_id) FROM training_samples"));
  EXPECT_EQ(duck::toInt(r.rows[0][0]), 1);
}

TEST_F(SaveSessionTest, AFailedSampleWriteLeavesThePreviousVersionExactlyAsItWas) {
  const TrainingSession first = fixture();
  saveTrainingSession(*db_, services())(first, {.shouldOverride = true});
  // Taken after a good save; every failed attempt below has to leave exactly this.
  const Stored before = stored();
  ASSERT_FALSE(before.samples.empty());

  // The next version: other notes, a lap less, and one heart rate that its store refuses.
  TrainingSession next = first;
  next.notes = QStringLiteral("edited");
  next.sessions.back().laps.pop_back();
  // A reference into next, so the heart rates inserted in the loop become part of the session that
  // is saved.
  Lap& lap = next.sessions.front().laps.front();
  ASSERT_FALSE(lap.hrSamples.isEmpty());
  // The time of an existing sample, so the bad value sits at the start of the lap among good ones.
  const DateTime t = lap.hrSamples.timeOf(*lap.hrSamples.begin());

  struct Case {
    const char* what;
    qint64 hr;
    // Tells apart the two places where a sample can fail: 300 doesn't fit the column, while 200
    // fits and is refused by the store when it is appended.
    bool storeRefuses;
  };
  // The case with the refusing store has to come last, since the store goes on refusing from then
  // on.
  for (const Case& c : {Case{"a value past its column", 300, false}, Case{"the store failing its append", 200, true}}) {
    SCOPED_TRACE(c.what);
    if (c.storeRefuses) vadavuv::testing::rejectTrainingSamplesFromHr(*duck_, 200);
    lap.hrSamples.insert(t, c.hr);
    // None of the options may turn a failed sample write into a save of rows alone.
    for (const SaveTrainingSessionOptions options :
         {SaveTrainingSessionOptions{}, SaveTrainingSessionOptions{.shouldOverride = true},
          SaveTrainingSessionOptions{.shouldOverride = true, .requireDuckDbSamples = true}}) {
      EXPECT_ANY_THROW(saveTrainingSession(*db_, services())(next, options));
      // Checked after every attempt, so a failure can't hide behind a later one. The edited notes
      // and the dropped lap must not show up either.
      EXPECT_TRUE(stored() == before);
    }
  }
  const auto loaded = getTrainingSessionById(*db_, services(), first.id)();
  ASSERT_TRUE(loaded.has_value());
  EXPECT_EQ(loaded->notes, first.notes);
}

TEST_F(SaveSessionTest, AnAnalyticalStoreThatIsNotInitializedFailsARequiredSaveBeforeWriting) {
  duck_->close();
  // The error is the store's own type, which tells callers that the store was not ready, not that
  // the session was bad.
  EXPECT_THROW(saveTrainingSession(*db_, services())(fixture(), {.requireDuckDbSamples = true}), duck::DuckDBStateError);
  // No session row was left behind by the failed save.
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM training_sessions")), 0);
  // Not required, but the session has samples: rows alone would be a session without graphs.
  EXPECT_THROW(saveTrainingSession(*db_, services())(fixture(), {}), duck::DuckDBStateError);
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM training_sessions")), 0);
  // A session without samples needs no analytical store.
  TrainingSession summary = fixture();
  for (auto& sub : summary.sessions)
    for (auto& lap : sub.laps) lap = makeLapWithoutSamples(lap);
  // Makes sure the laps were really emptied; one series left over would make the save below need
  // the closed store.
  ASSERT_FALSE(summary.hasAnySamples());
  saveTrainingSession(*db_, services())(summary, {});
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM training_sessions")), 1);
}

TEST_F(SaveSessionTest, SavedAsNewEveryPartKeepsAnIdOfItsOwn) {
  // A trim that starts where the run starts leaves the ride as a zero-length part at that instant.
  TrainingSession cut = fixture();
  TrainingSubSession& ride = cut.sessions.front();
  const TrainingSubSession& run = cut.sessions.back();
  // Start and end are the same instant, so the ride has no length and shares its start with the
  // run.
  ride.startTime = run.startTime;
  ride.endTime = run.startTime;
  // One lap is left and is set to the same instant below, so the laps of the two parts collide in
  // the same way.
  ride.laps.resize(1);
  ride.laps.front().startTime = run.laps.front().startTime;
  ride.laps.front().endTime = run.laps.front().startTime;

  trimmedSessionStorage(*db_, services()).saveAsNew(cut, QStringLiteral("copy"));

  const auto copy = getTrainingSessionById(*db_, services(), QStringLiteral("copy"))();
  ASSERT_TRUE(copy.has_value());
  ASSERT_EQ(copy->sessions.size(), 2u);
  // Ids derived from the start time alone would be equal here, as both parts begin at the same
  // instant.
  EXPECT_NE(copy->sessions[0].id, copy->sessions[1].id);
  // The zero-length lap is stored as well: one for the ride plus all of the run's.
  EXPECT_EQ(copy->getLaps().size(), 1u + run.laps.size());
  // Laps have to follow their sub-session to its new id; with the old one they would belong to no
  // part of the copy.
  for (const auto& sub : copy->sessions)
    for (const auto& lap : sub.laps) EXPECT_EQ(lap.subSessionId, sub.id);
}

TEST_F(SaveSessionTest, ARowThatAnotherRecordsIdKeepsOutFailsTheSave) {
  const TrainingSession first = copyAs(QStringLiteral("first"));
  saveTrainingSession(*db_, services())(first, {});
  const Stored before = stored();
  TrainingSession clash = copyAs(QStringLiteral("second"));
  clash.sessions.back().id = first.sessions.back().id;  // taken by the first session
  // The laps follow the changed id, so the taken sub-session id is the one thing wrong with this
  // session.
  for (auto& lap : clash.sessions.back().laps) lap.subSessionId = clash.sessions.back().id;
  // Caught by hand because the text is checked too: the message has to name the sub-session that
  // was kept out.
  try {
    saveTrainingSession(*db_, services())(clash, {});
    ADD_FAILURE() << "the save of a sub-session whose id is taken succeeded";
  } catch (const db::DatabaseException& e) {
    EXPECT_THAT(e.message().toStdString(), ::testing::HasSubstr("sub-session first-sub-run was not stored"));
  }
  // Nothing of the second session may stay, neither the parts that didn't clash nor its samples.
  EXPECT_TRUE(stored() == before);
}

TEST_F(SaveSessionTest, DeleteRemovesRowsLinksAndSamples) {
  TrainingSession s = fixture();
  saveTrainingSession(*db_, services())(s, {});
  deleteTrainingSession(*db_, services())(s.id);
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM training_sessions")), 0);
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM training_session_laps")), 0);
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM route_session_matches")), 0);
  // The samples live in another store than the rows, so deleting the rows does not remove them;
  // the delete has to clear both.
  EXPECT_TRUE(training::getFullTrainingSamples(duck_.get(), QStringList{s.id})[s.id].isEmpty());
  EXPECT_FALSE(getTrainingSessionById(*db_, services(), s.id)().has_value());
}

TEST_F(SaveSessionTest, DeletingASessionRanksTheSectionsItHadEffortsOnAgain) {
  const QDateTime now = QDateTime::fromSecsSinceEpoch(1700000000);
  // Sections name their route by id, so the route is stored before them.
  routes::SavedRoute route;
  route.id = QStringLiteral("route");
  route.name = QStringLiteral("Loop");
  route.sportType = QStringLiteral("running");
  route.routeHash = QStringLiteral("hash");
  route.createdAt = now;
  route.updatedAt = now;
  routes::insertSavedRoute(*db_, route);
  for (const char* id : {"hill", "flat"}) {
    routes::RouteSection section;
    section.id = QString::fromLatin1(id);
    section.routeId = route.id;
    section.name = section.id;
    section.startIndex = 0;
    section.endIndex = 1;
    section.startLat = section.startLon = section.endLat = section.endLon = 0.0;
    section.createdAt = now;
    routes::insertRouteSection(*db_, section);
  }
  // Three sessions on the hill, fastest first; the fastest one also on the flat, alone there.
  const std::vector<std::pair<QString, qint64>> hill = {{"fast", 100}, {"middle", 110}, {"slow", 120}};
  // Each session is saved before its effort, which refers to it by id.
  for (const auto& [session, seconds] : hill) {
    saveTrainingSession(*db_, services())(copyAs(session), {});
    routes::SectionEffort effort;
    effort.id = session + QStringLiteral("-hill");
    effort.sectionId = QStringLiteral("hill");
    effort.sessionId = session;
    effort.durationSeconds = seconds;
    effort.createdAt = now;
    routes::insertSectionEffort(*db_, effort);
  }
  routes::SectionEffort flat;
  flat.id = QStringLiteral("fast-flat");
  flat.sectionId = QStringLiteral("flat");
  flat.sessionId = QStringLiteral("fast");
  flat.durationSeconds = 60;
  flat.createdAt = now;
  routes::insertSectionEffort(*db_, flat);
  // Ranks both sections while "fast" still leads, so the delete has an outdated ranking to put
  // right.
  routes::rerankSectionEfforts(*db_, QStringLiteral("hill"));
  routes::rerankSectionEfforts(*db_, QStringLiteral("flat"));

  deleteTrainingSession(*db_, services())(QStringLiteral("fast"));

  // Reduces every effort to session, personal best and rank, in the order the storage returns
  // them, so one comparison covers all three.
  const auto ranks = [this](const QString& section) {
    std::vector<std::tuple<QString, bool, std::optional<qint64>>> out;
    for (const auto& e : routes::getEffortsForSection(*db_, section))
      out.emplace_back(e.sessionId, e.isPersonalBest, e.prRank ? std::optional<qint64>(*e.prRank) : std::nullopt);
    return out;
  };
  using Rank = std::tuple<QString, bool, std::optional<qint64>>;
  // With the 100 s effort gone, 110 s moves from second to first and becomes the personal best,
  // and 120 s moves from third to second.
  EXPECT_EQ(ranks(QStringLiteral("hill")), (std::vector<Rank>{{"middle", true, 1}, {"slow", false, 2}}));
  // The deleted session had the sole effort here, so the section ends up empty, and ranking a
  // section without efforts must not fail.
  EXPECT_TRUE(ranks(QStringLiteral("flat")).empty());
}

// Of the four stored sessions a single one may come back: one differs in duration, one in type,
// and the session that is compared doesn't count as similar to itself.
TEST_F(SaveSessionTest, SimilarSessionsFromTheStorePreFilteredInSql) {
  const TrainingSession s = fixture();
  saveTrainingSession(*db_, services())(s, {});
  TrainingSession near = copyAs(QStringLiteral("near"));
  saveTrainingSession(*db_, services())(near, {});
  TrainingSession longer = copyAs(QStringLiteral("longer"));
  // Twice the duration is outside what the query takes as a candidate.
  longer.duration = s.duration * 2;
  saveTrainingSession(*db_, services())(longer, {});
  TrainingSession other = copyAs(QStringLiteral("other-type"));
  other.type = QStringLiteral("yoga");
  saveTrainingSession(*db_, services())(other, {});

  similarity::DatabaseSimilarityCandidateSource source(*db_, services());
  const auto r = similarity::getSimilarSessions(source, s.id);
  ASSERT_EQ(r.sessions.size(), 1u);
  EXPECT_EQ(r.sessions[0].trainingSession.id, QStringLiteral("near"));
  // "near" differs from the compared session in its ids alone, so it gets the full score.
  EXPECT_DOUBLE_EQ(r.scores.value(QStringLiteral("near")), 1.0);
  // Missing from the scores as well as from the results: it was dropped before scoring, not ranked
  // low.
  EXPECT_FALSE(r.scores.contains(QStringLiteral("longer")));
  // An unknown id raises an error, so a caller can tell it from a session with nothing similar.
  EXPECT_THROW(similarity::getSimilarSessions(source, QStringLiteral("missing")), similarity::SessionNotFoundError);
}

// This reader allows 24 hours past any end. The range map query differs: there an end is the last
// instant unless it falls on midnight.
TEST_F(SaveSessionTest, RangeIncludesSessionsStartingUpTo24HoursAfterTheEnd) {
  const TrainingSession s = fixture();
  saveTrainingSession(*db_, services())(s, {});
  const QDateTime start = s.startTime.toQDateTime();
  auto range = getTrainingSessionsForRange(*db_, services());
  EXPECT_EQ(range(start, start, std::nullopt).size(), 1u);                  // exactly at the start
  EXPECT_EQ(range(start.addSecs(-86400), start.addSecs(-86400), std::nullopt).size(), 1u);  // end + 24 h
  // One second more than 24 hours before the start, and the session is out of range; exactly 24
  // hours still counts.
  EXPECT_EQ(range(start.addSecs(-86401), start.addSecs(-86401), std::nullopt).size(), 0u);
  EXPECT_EQ(range(start, start, QStringLiteral("polar")).size(), 0u);
  // This loader returns the laps with their sample series empty, so listing every session doesn't
  // read the samples.
  const auto all = readSessions(*db_, services())();
  ASSERT_EQ(all.size(), 1u);
  EXPECT_TRUE(all[0].sessions.front().laps.front().hrSamples.isEmpty());  // no samples read
}

void SaveSessionTest::expectLoadAndSaveKeepEveryStoredRowAndColumn() {
  // A session with a value in every column the save writes.
  TrainingSession s = fixture();
  // With an offset in place, every loader has to turn instants into wall clock and the save has to
  // turn them back. One that missed a step would change the stored start by three hours.
  s.startTimeUtcOffset = 3 * 3600;
  s.polarMuscleLoad = 12.5;
  s.polarPerceivedLoad = 30.0;
  s.polarMuscleLoadInterpretation = QStringLiteral("low");
  s.polarPerceivedLoadInterpretation = QStringLiteral("high");
  s.fatPercentage = 60;
  s.carbsPercentage = 30;
  s.hrPowerFactor = 0.75;
  s.runningEconomy = 210.0;
  s.vo2Max = 55.0;
  for (auto& sub : s.sessions) {
    sub.stepsTotal = 300;
    sub.stridesTotal = 150;
    sub.strideLengthAverage = 1.2;
    sub.anaerobicTrainingEffect = 0.8;
    sub.vo2Max = 54.0;
  }
  // The loader derives the session's pace average and zone seconds from the samples and the
  // current zones; store what it derives, so that only stored values are compared.
  saveTrainingSession(*db_, services())(s, {});
  // Loaded just to obtain the derived values. They go into s and are saved, so a later load
  // derives what is already stored and a difference can come only from loading or saving.
  const auto derived = getTrainingSessionById(*db_, services(), s.id)();
  ASSERT_TRUE(derived.has_value());
  s.paceAverage = derived->paceAverage;
  s.hrZone1 = derived->hrZone1, s.hrZone2 = derived->hrZone2, s.hrZone3 = derived->hrZone3;
  s.hrZone4 = derived->hrZone4, s.hrZone5 = derived->hrZone5, s.hrZone6 = derived->hrZone6;
  s.hrZone7 = derived->hrZone7, s.hrZone8 = derived->hrZone8;
  // Overrides, because the rows of the first save are there already and have to take on the
  // derived values.
  saveTrainingSession(*db_, services())(s, {.shouldOverride = true});
  const auto before = storedRows(s.id);
  // Index 3 is the session devices table. Both entries must be stored, or the loader that drops
  // the list would prove nothing.
  ASSERT_EQ(before[3].second.size(), 2u);

  using Loader = std::function<std::optional<TrainingSession>(db::Database&, const TrainingSession&)>;
  // The loaders below capture this by reference, so it has to live as long as they do.
  const TrainingServices svc = services();
  auto first = [](std::vector<TrainingSession> v) { return v.empty() ? std::nullopt : std::optional(v.front()); };
  // Every loader gets the database and the session and returns one session or none, so all the
  // ways to load go through the same comparison.
  const struct {
    const char* name;
    Loader load;
    bool withSessionDevices;
  } loaders[] = {
      {"by id", [&](db::Database& d, const TrainingSession& t) { return getTrainingSessionById(d, svc, t.id)(); }, true},
      {"by ids", [&](db::Database& d, const TrainingSession& t) { return first(getTrainingSessionsByIds(d, svc, {t.id})()); },
       true},
      {"range",
       [&](db::Database& d, const TrainingSession& t) {
         // The session holds its wall clock while the range is given in instants. With the offset
         // of +3 h the stored start is three hours earlier than s.startTime, so the unconverted
         // time would begin the range after the session.
         const QDateTime at = toStoredInstants(t).startTime.toQDateTime();
         return first(getTrainingSessionsForRange(d, svc)(at, at, std::nullopt));
       },
       true},
      {"all with samples",
       [&](db::Database& d, const TrainingSession&) { return first(readSessionsWithSamples(d, svc, {})()); }, true},
      // A caller that drops the devices list: the stored entries stay.
      {"by id without its devices list",
       [&](db::Database& d, const TrainingSession& t) {
         auto loaded = getTrainingSessionById(d, svc, t.id)();
         if (loaded) loaded->sessionDevices.reset();
         return loaded;
       },
       false},
  };
  // The rounds build on each other: each loads what the previous save left and compares it with
  // the first snapshot. A change therefore shows in the round that makes it and may show again in
  // those after it.
  for (const auto& loader : loaders) {
    for (const bool override : {false, true}) {
      SCOPED_TRACE(std::string(loader.name) + (override ? ", overriding" : ", ignoring"));
      const auto loaded = loader.load(*db_, s);
      ASSERT_TRUE(loaded.has_value());
      // The last loader drops the list on purpose, so the check for two devices doesn't apply, but
      // the rows compared below must still be there.
      if (loader.withSessionDevices) {
        EXPECT_TRUE(loaded->sessionDevices.has_value());
        if (loaded->sessionDevices) {
          EXPECT_EQ(loaded->sessionDevices->size(), 2u);
        }
      }
      saveTrainingSession(*db_, services())(*loaded, {.shouldOverride = override});
      const auto after = storedRows(s.id);
      for (std::size_t t = 0; t < before.size(); ++t) {
        const auto& [table, rows] = before[t];
        // Stops on a different number of rows, since the loop below indexes both snapshots alike.
        ASSERT_EQ(after[t].second.size(), rows.size()) << table.toStdString();
        for (std::size_t i = 0; i < rows.size(); ++i) {
          const auto& names = rows[i].names();
          for (std::size_t c = 0; c < names.size(); ++c) {
            // Columns are looked up by name, and the message gives table, row, column and both
            // values, so one failure says which field was lost.
            EXPECT_EQ(after[t].second[i].value(names[c]), rows[i].values()[c])
                << table.toStdString() << " row " << i << " column " << names[c].toStdString() << ": "
                << db::sqlValueToString(rows[i].values()[c]).toStdString() << " became "
                << db::sqlValueToString(after[t].second[i].value(names[c])).toStdString();
          }
        }
      }
    }
  }
}

TEST_F(SaveSessionTest, LoadingAndSavingAgainKeepsEveryStoredRowAndColumn) {
  expectLoadAndSaveKeepEveryStoredRowAndColumn();
}

// The model keeps the stored units for a miles athlete too: a re-save writes no miles values.
TEST_F(SaveSessionTest, LoadingAndSavingAgainKeepsEveryStoredRowAndColumnForAMilesAthlete) {
  // Set before anything is saved or loaded, so every step runs with miles as the athlete's unit.
  useSpeedUnit(athlete::SpeedUnit::miles);
  expectLoadAndSaveKeepEveryStoredRowAndColumn();
}

// -1 is also what fromModelSession gives for a session without a device. It must never be written
// as a reference, as no device row has that id.
TEST_F(SaveSessionTest, DeviceIdMinusOneRefersToTheUnknownDevice) {
  const struct {
    const char* name;
    std::function<void(TrainingSession&)> prepare;
    const char* deviceIdSql;
  } cases[] = {
      {"session device", [](TrainingSession& s) { s.device = s.device->copyWith(-1); },
       "SELECT device_id FROM training_sessions WHERE id = ?"},
      {"session-device entry",
       [](TrainingSession& s) {
         SessionDevice& e = s.sessionDevices->back();
         // An entry holds its device id in two places, and both are set to -1 so that neither can
         // supply a usable one.
         e.deviceId = -1;
         e.device = e.device.copyWith(-1);
       },
       "SELECT device_id FROM training_session_devices WHERE session_id = ? AND device_role = 'power_meter'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TrainingSession s = copyAs(QString::fromLatin1(c.name));
    c.prepare(s);
    // Stops here if the save throws; without the session's rows the lookups below would have
    // nothing to read.
    ASSERT_NO_THROW(saveTrainingSession(*db_, services())(s, {}));
    // count() returns the single number a query gives; here that is the id of the placeholder
    // device, not a count.
    const qint64 unknown = count(QStringLiteral("SELECT id FROM devices WHERE manufacturer = 'unknown' AND "
                                                "product = 'unknown' AND device_type = 'unknown'"));
    EXPECT_EQ(count(QString::fromLatin1(c.deviceIdSql), {s.id}), unknown);
  }
  // The first case creates the placeholder and the second reuses it.
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM devices WHERE manufacturer = 'unknown'")), 1);
}

TEST_F(SaveSessionTest, SavingAgainKeepsCapacityEstimatesWithoutTheirSession) {
  const TrainingSession s = fixture();
  saveTrainingSession(*db_, services())(s, {});
  // Inserted after the first save, because the estimate names the session it came from.
  db_->insert(training::CapacityEstimatesCompanion::insert(QStringLiteral("estimate-1"), QStringLiteral("ftp"), 250.0,
                                                     QStringLiteral("session"), s.startTime.toQDateTime(), s.id));
  saveTrainingSession(*db_, services())(s, {.shouldOverride = true});
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM capacity_estimates WHERE id = 'estimate-1'")), 1);
  // Overriding replaces the session, and the estimate loses its link to it. The estimate itself
  // must survive, since it can't be restored from the session being saved.
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM capacity_estimates WHERE session_id IS NOT NULL")), 0);
}

TEST_F(SaveSessionTest, ConcurrentSavesShareOneRowPerDevice) {
  TrainingServices relationalOnly = services();
  // Works just because the sessions below have no samples; with samples, a save without the
  // analytical store fails.
  relationalOnly.analytical = nullptr;  // the relational side is what races
  constexpr int kThreads = 4, kSessionsEach = 20;
  // Holds all threads until each has built its sessions. Otherwise the first thread could add the
  // device rows before the others start, and nothing would compete for them.
  std::latch start(kThreads);
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // t is captured by value, because the loop changes it while the threads run. Everything else
    // is captured by reference and stays valid until the threads are joined below.
    threads.emplace_back([&, t] {
      std::vector<TrainingSession> sessions;
      for (int i = 0; i < kSessionsEach; ++i) {
        // Without samples, which need the analytical store.
        TrainingSession s = copyAs(QStringLiteral("t%1-%2").arg(t).arg(i));
        for (auto& sub : s.sessions)
          for (auto& lap : sub.laps) lap = makeLapWithoutSamples(lap);
        sessions.push_back(std::move(s));
      }
      start.arrive_and_wait();
      for (const auto& s : sessions) {
        // An exception that leaves a thread's function ends the whole process, so failures are
        // counted here and checked after the join.
        try {
          saveTrainingSession(*db_, relationalOnly)(s, {});
        } catch (const std::exception&) {
          ++failures;
        }
      }
    });
  }
  for (auto& th : threads) th.join();
  EXPECT_EQ(failures.load(), 0);
  // 4 threads with 20 sessions each make 80; the thread and session numbers in the ids keep them
  // apart.
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM training_sessions")), kThreads * kSessionsEach);
  // The recording device and the power meter.
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM devices")), 2);
}

TEST_F(SaveSessionTest, AGroupIsStoredWholeWithEverySaveStepAndSavingItAgainChangesNothing) {
  saveTrainingSession(*db_, services())(copyAs(QStringLiteral("alone")), {});
  // Every copy has the same samples, so this count from a single save is what each session of the
  // group must have.
  const qint64 samplesAlone = samplesOf(QStringLiteral("alone"));
  ASSERT_GT(samplesAlone, 0);

  auto hooks = std::make_shared<RecordingSaveHooks>();
  QHash<QString, QString> journalled;
  // Called between the two commits, the one moment at which the journal can be seen filled.
  hooks->onSamplesCommitted = [&](const TrainingSession& s) {
    const auto rows = duck_->getConnection()
                          ->query(QStringLiteral("SELECT relational_state FROM pending_session_saves WHERE sqlite_session_id = $1"),
                                  {duck::DuckValue{s.id}})
                          .rows;
    // Without a journal row nothing is recorded, and the comparison with the stored state further
    // down fails.
    if (!rows.empty()) journalled[s.id] = duck::toText(rows.at(0).at(0)).value_or(QString());
  };
  TrainingServices withHooks = services();
  withHooks.saveHooks = hooks;
  const std::vector<TrainingSession> group = {copyAs(QStringLiteral("a")), copyAs(QStringLiteral("b")),
                                              copyAs(QStringLiteral("c"))};
  // There is one entry per session of the group, and a null one means that the session was stored.
  for (const auto& error : saveTrainingSessions(*db_, withHooks)(group, {})) EXPECT_FALSE(error);
  // Three steps for three sessions make the nine calls before the commit. Their order among
  // themselves is left open, so both lists are sorted before they are compared.
  QStringList expected;
  for (const char* step : {"efficiency", "power", "capacity"})
    for (const char* id : {"a", "b", "c"}) expected << QStringLiteral("%1 %2").arg(QLatin1String(step), QLatin1String(id));
  std::sort(expected.begin(), expected.end());
  QStringList beforeCommit = hooks->calls.mid(0, 9);
  std::sort(beforeCommit.begin(), beforeCommit.end());
  EXPECT_EQ(beforeCommit, expected);
  // The samples commit for the group, then the rows; routes are matched against stored sessions.
  EXPECT_EQ(hooks->calls.mid(9), (QStringList{"committed a", "committed b", "committed c", "routes a", "routes b",
                                              "routes c"}));
  for (const char* id : {"a", "b", "c"}) {
    SCOPED_TRACE(id);
    const QString sid = QString::fromLatin1(id);
    EXPECT_EQ(samplesOf(sid), samplesAlone);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM training_session_laps WHERE session_id = ?"), {sid}),
              static_cast<qint64>(group.front().getLaps().size()));
    const auto factor = db_->select(QStringLiteral("SELECT hr_pace_factor FROM training_sessions WHERE id = ?"), {sid});
    ASSERT_EQ(factor.size(), 1u);
    // The figure from the hook has replaced the one the fixture came with.
    EXPECT_EQ(std::get<double>(factor.front().values().front()), 1.25);
    // Between the two commits the journal named what the rows were about to become; once both
    // stores hold the save, its row is gone, so start-up has nothing to look at.
    EXPECT_EQ(journalled.value(sid), relationalSaveState(*db_, sid));
  }
  EXPECT_EQ(duck::toInt(duck_->getConnection()->query(QStringLiteral("SELECT COUNT(*) FROM pending_session_saves")).rows.at(0).at(0)),
            0);

  // Taken after the group's first save, to check that saving it again, ignoring or overriding,
  // leaves both stores as they are.
  const Stored before = stored();
  for (const SaveTrainingSessionOptions options :
       {SaveTrainingSessionOptions{}, SaveTrainingSessionOptions{.shouldOverride = true}}) {
    for (const auto& error : saveTrainingSessions(*db_, withHooks)(group, options)) EXPECT_FALSE(error);
    EXPECT_TRUE(stored() == before);
  }
}

TEST_F(SaveSessionTest, ASessionThatFailsIsRefusedAloneAndTheOthersOfItsGroupAreStored) {
  const TrainingSession taken = copyAs(QStringLiteral("taken"));
  saveTrainingSession(*db_, services())(taken, {});
  // All copies carry the same samples, so this count is also the expected one for the good
  // sessions below.
  const qint64 samplesTaken = samplesOf(taken.id);
  struct Case {
    const char* what;
    std::function<void(TrainingSession&)> spoil;
    const char* error;
    bool storeRefusesFrom200 = false;  // last: the store keeps refusing from then on
  };
  const Case cases[] = {
      {"its rows clash with another session's",
       [&](TrainingSession& s) {
         // Takes the sub-session id of a session stored before the loop, which must itself stay
         // untouched.
         s.sessions.back().id = taken.sessions.back().id;
         for (auto& lap : s.sessions.back().laps) lap.subSessionId = s.sessions.back().id;
       },
       "was not stored: another record has its id"},
      {"a sample does not fit its column",
       [](TrainingSession& s) { s.sessions.front().laps.front().hrSamples.insert(s.startTime, 300); }, "hr"},
      {"the store refuses its samples",
       [](TrainingSession& s) { s.sessions.front().laps.front().hrSamples.insert(s.startTime, 200); }, "", true},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.storeRefusesFrom200) vadavuv::testing::rejectTrainingSamplesFromHr(*duck_, 200);
    // The case number goes into the ids, so one case's stored sessions can't clash with the next
    // one's.
    const QString prefix = QStringLiteral("case%1-").arg(++n);
    std::vector<TrainingSession> group = {copyAs(prefix + "first"), copyAs(prefix + "bad"), copyAs(prefix + "last")};
    // The bad session stands in the middle, so the test shows that neither the one before it nor
    // the one after it is lost.
    c.spoil(group[1]);
    // The second time over the stored good ones.
    for (const int pass : {1, 2}) {
      SCOPED_TRACE(pass);
      const auto errors = saveTrainingSessions(*db_, services())(group, {});
      // Errors come back in the order of the group, one for each session, so index 1 belongs to
      // the bad one.
      ASSERT_EQ(errors.size(), 3u);
      EXPECT_FALSE(errors[0]);
      EXPECT_FALSE(errors[2]);
      ASSERT_TRUE(errors[1]);
      // For the refusing store the expected text is empty, which every message contains, so there
      // it matters only that an error came back.
      EXPECT_THAT(errorTextOf(errors[1]), ::testing::HasSubstr(c.error));
      for (const auto& good : {group[0], group[2]}) {
        EXPECT_EQ(sessionsCalled(good.id), 1);
        EXPECT_EQ(samplesOf(good.id), samplesTaken);
      }
      // The bad session leaves neither rows nor samples, although its neighbours are in both
      // stores.
      EXPECT_EQ(sessionsCalled(group[1].id), 0);
      EXPECT_EQ(samplesOf(group[1].id), 0);
      // The session whose id the clash took is as it was.
      EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM training_session_sessions WHERE session_id = ?"), {taken.id}),
                static_cast<qint64>(taken.sessions.size()));
      EXPECT_EQ(samplesOf(taken.id), samplesTaken);
    }
  }
}

// Effort series by a function of the test's, as the analyses compute them from the samples.
class EffortSaveHooks : public SessionSaveHooks {
 public:
  TrainingSession calculateEffort(const TrainingSession& s) override {
    // Works on a copy, because the session passed in is const; the scores are in the session that
    // is returned.
    TrainingSession out = s;
    score(out);
    return out;
  }
  // Has to be set before a save uses these hooks: calling an empty std::function throws.
  std::function<void(TrainingSession&)> score;
};

TEST_F(SaveSessionTest, ALongSessionSavedAloneStoresTheEffortSeriesOfItsHooksOrFailsWithTheirFault) {
  // Long enough that the effort series are computed beside the other sample columns.
  constexpr int kSeconds = 6000;
  // Builds a session whose first lap alone has samples, one per second for 6000 s. They run far
  // past that lap's end, which doesn't matter here, as the test reads the stored series and
  // doesn't load the laps.
  auto longRide = [&](const QString& id) {
    TrainingSession s = copyAs(id);
    for (auto& sub : s.sessions)
      for (auto& lap : sub.laps) lap = makeLapWithoutSamples(lap);
    Lap& first = s.sessions.front().laps.front();
    for (int t = 0; t < kSeconds; ++t) {
      // Heart rates cycle from 120 to 159 and power from 200 to 208. All of them fit their
      // columns, so a case that fails does so through what it adds itself.
      first.hrSamples.insert(s.startTime.plusSeconds(t), 120 + t % 40);
      first.powerSamples.insert(s.startTime.plusSeconds(t), 200 + t % 9);
    }
    return s;
  };
  // The first lap's scores: an eighth of its power, every tenth second.
  auto scoreFirstLap = [](TrainingSession& s) {
    // Clears all scores first, so nothing remains but those computed here.
    for (auto& sub : s.sessions)
      for (auto& lap : sub.laps) lap.effortScoreSamples = {};
    Lap& first = s.sessions.front().laps.front();
    // Takes the samples at 0, 10, 20 s and so on up to 5990 s, 600 in all. The one at 10 s has a
    // power of 201 and gets 25.125.
    int k = 0;
    for (const auto& e : first.powerSamples)
      if (k++ % 10 == 0) first.effortScoreSamples.insert(DateTime::fromMicroseconds(e.us, true), e.value / 8.0);
  };
  struct Case {
    // A case either changes what the hook computes or spoils the session itself before the save,
    // and some do both.
    const char* what;
    std::function<void(TrainingSession&)> score;
    std::function<void(TrainingSession&)> spoil;
    const char* error;  // empty: stored
  };
  // When a bad sample and a failing hook come together, the hook's error is the one reported, so
  // the outcome doesn't depend on which is found first.
  const Case cases[] = {
      {"scores at the power's times", scoreFirstLap, nullptr, ""},
      {"a score at a time no other series has",
       [&](TrainingSession& s) {
         scoreFirstLap(s);
         // 6005 s is past the last heart rate and power sample, so this score needs a row of its
         // own.
         s.sessions.front().laps.front().effortScoreSamples.insert(s.startTime.plusSeconds(kSeconds + 5), 3.5);
       },
       nullptr, ""},
      {"the effort series fail", [](TrainingSession&) { throw std::runtime_error("no effort today"); }, nullptr,
       "no effort today"},
      {"a sample does not fit", scoreFirstLap,
       [](TrainingSession& s) { s.sessions.front().laps.front().hrSamples.insert(s.startTime.plusSeconds(7), 300); },
       "hr sample 300"},
      {"a sample does not fit and the effort series fail",
       [](TrainingSession&) { throw std::runtime_error("no effort today"); },
       [](TrainingSession& s) { s.sessions.front().laps.front().hrSamples.insert(s.startTime.plusSeconds(7), 300); },
       "no effort today"},
      {"a score does not fit",
       [&](TrainingSession& s) {
         scoreFirstLap(s);
         // 1e39 is finite as a double but beyond the largest single-precision value, about 3.4e38.
         s.sessions.front().laps.front().effortScoreSamples.insert(s.startTime.plusSeconds(1), 1e39);
       },
       nullptr, "effort_score sample 1e+39"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TrainingSession ride = longRide(QStringLiteral("ride%1").arg(++n));
    if (c.spoil) c.spoil(ride);
    auto hooks = std::make_shared<EffortSaveHooks>();
    hooks->score = c.score;
    TrainingServices withHooks = services();
    withHooks.saveHooks = hooks;
    // Looks at the first character: an empty text marks a case that has to be stored.
    if (*c.error) {
      try {
        saveTrainingSession(*db_, withHooks)(ride, {});
        ADD_FAILURE() << "the save went through";
      } catch (const std::exception& e) {
        EXPECT_THAT(e.what(), ::testing::HasSubstr(c.error));
      }
      // A failed save leaves neither the row nor samples, including the columns that had no fault.
      EXPECT_EQ(sessionsCalled(ride.id), 0);
      EXPECT_EQ(samplesOf(ride.id), 0);
      continue;
    }
    saveTrainingSession(*db_, withHooks)(ride, {});
    TrainingSession scored = ride;
    // Applies the same function to a copy, which gives the scores the store has to hold; the ride
    // itself was passed to the save without them.
    c.score(scored);
    const RealSeries& expected = scored.sessions.front().laps.front().effortScoreSamples;
    const auto stored = training::getFullTrainingSamples(duck_.get(), QStringList{ride.id})[ride.id];
    EXPECT_EQ(stored.effortScoreSamples, expected);
    EXPECT_EQ(stored.hrSamples, ride.sessions.front().laps.front().hrSamples);
    // Scores at times that already have a heart rate share those rows, so 600 scores leave 6000
    // rows. The extra score at 6005 s makes 601 scores and 6001 rows.
    EXPECT_EQ(samplesOf(ride.id), static_cast<qint64>(expected.size() > kSeconds / 10 ? kSeconds + 1 : kSeconds));
  }
}

TEST_F(SaveSessionTest, AGroupCutOffBetweenItsTwoCommitsIsRepairedAtTheNextStart) {
  const TrainingSession earlier = copyAs(QStringLiteral("saved-before"));
  saveTrainingSession(*db_, services())(earlier, {});
  reconcileTrainingStores(*db_, *duck_);  // the first start's full look is behind us
  const qint64 earlierSamples = samplesOf(earlier.id);

  auto hooks = std::make_shared<RecordingSaveHooks>();
  // Stops the save after the samples are committed and before the rows are.
  hooks->failAtSamplesCommitted = true;
  TrainingServices cut = services();
  cut.saveHooks = hooks;
  // Two new sessions and a shorter version of the stored one.
  TrainingSession trimmed = earlier;
  // Dropping a lap gives the stored session fewer samples than its rows speak of, which is the
  // mismatch looked for below.
  trimmed.sessions.front().laps.pop_back();
  const std::vector<TrainingSession> group = {copyAs(QStringLiteral("new-1")), trimmed, copyAs(QStringLiteral("new-2"))};
  // Every session of the group reports the error, since the rows of none of them were committed.
  for (const auto& error : saveTrainingSessions(*db_, cut)(group, {.shouldOverride = true})) EXPECT_TRUE(error);
  // The samples committed, the rows did not: the stored session keeps its earlier rows.
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM training_sessions")), 1);
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM training_session_laps WHERE session_id = ?"), {earlier.id}),
            static_cast<qint64>(earlier.getLaps().size()));
  EXPECT_GT(samplesOf(QStringLiteral("new-1")), 0);
  // The shorter version's samples have already replaced the earlier ones, while the rows still
  // describe the longer session.
  EXPECT_LT(samplesOf(earlier.id), earlierSamples);
  // Routes are matched after the rows are stored, a step that this save never reached.
  EXPECT_FALSE(hooks->calls.contains(QStringLiteral("routes new-1")));

  const TrainingStoreReconciliation repaired = reconcileTrainingStores(*db_, *duck_);
  // The two new sessions have samples and no row, so their samples are removed and the group can
  // be saved again from the start.
  EXPECT_EQ(repaired.removedOrphanedSamples, 2);
  EXPECT_EQ(samplesOf(QStringLiteral("new-1")), 0);
  EXPECT_EQ(samplesOf(QStringLiteral("new-2")), 0);
  // The earlier session has both a row and samples, but they no longer agree. It is reported, not
  // removed, because its row is still good.
  ASSERT_EQ(repaired.mismatchedSessions.size(), 1);
  // The report starts with the session's type in lower case, not with its id.
  EXPECT_TRUE(repaired.mismatchedSessions.front().startsWith(earlier.type.toLower()))
      << repaired.mismatchedSessions.front().toStdString();
}

TEST(SessionRowMappingTest, Conversions) {
  TrainingSession s;
  s.id = QStringLiteral("x");
  s.type = QStringLiteral("Running");
  s.duration = std::chrono::milliseconds(59900);
  s.proteinPercentage = 20;
  // Without a device the row gets -1, which the save then replaces with the id of the placeholder
  // device.
  EXPECT_EQ(fromModelSession(s).deviceId, -1);
  EXPECT_EQ(fromModelSession(s).type, QStringLiteral("running"));
  // 59.9 s becomes 59: the part below a second is cut off, not rounded.
  EXPECT_EQ(fromModelSession(s).durationSeconds, 59);
  EXPECT_EQ(fromModelSession(s).proteinPercentage, 20.0);
  // A percentage that was never set stays empty and doesn't become 0, unlike the protein value
  // above, which just changes to a real number.
  EXPECT_FALSE(fromModelSession(s).fatPercentage.has_value());
  TrainingSubSession sub;
  // Every row's type is its sport's one key.
  sub.type = QStringLiteral("Biking");
  EXPECT_EQ(fromModelSubSession(sub, QStringLiteral("x")).type, QStringLiteral("cycling"));
  Lap lap;
  lap.sessionId = QStringLiteral("other");
  lap.type = QStringLiteral("AUTO");
  // The id passed in wins over the one in the lap, so the laps of a copied session are stored
  // under the copy.
  EXPECT_EQ(fromModelLap(QStringLiteral("x"), lap).sessionId, QStringLiteral("x"));
  EXPECT_EQ(fromModelLap(QStringLiteral("x"), lap).type, QStringLiteral("auto"));
}

}  // namespace
}  // namespace vadavuv::training
