/*
 * Saves made-up training sessions into a DuckDB store and reads them back, checking what lands in
 * training_samples, session_mapping and the pending_session_saves journal. Most tests build laps
 * with lapWithSamples, wrap them with sessionWith, save them through the service the fixture
 * holds, then look at the result with the sample readers or with plain SQL. A second group takes
 * the save apart: buildTrainingSampleColumns turns a session into columns, and PendingSampleWrite
 * carries those columns to a commit or a rollback. The TrainingSampleColumnsTest cases need no
 * database, since they look at the built columns directly. Row counts in the checks follow from
 * the seconds given to lapWithSamples, so changing a range means changing its counts too.
 */
#include "support/duckdb_fixture.h"

#include "features/training/data/duckdb/training_sample_columns.h"
#include "features/training/data/duckdb/training_sample_reader.h"
#include "features/training/data/duckdb/training_sample_writer.h"
#include "data/duckdb/duckdb_profiler.h"
#include "features/training/model/session_model.h"
#include "support/failing_sample_store.h"

#include <cstring>

namespace vadavuv::duck::testing {
namespace {

using training::Lap;
using training::Position;
using training::TrainingSession;
using training::TrainingSubSession;

// The negative power test expects this instant written out in an error message, so a new value
// here must be carried over to that text.
constexpr qint64 kStart = 1714804200;  // 2024-05-04 06:30:00 UTC

// Offsets may be negative: at(-2) is two seconds before kStart, which the column test uses for a
// lap recorded before the others.
DateTime at(qint64 offsetSeconds) { return DateTime::utcFromSeconds(kStart + offsetSeconds); }

// Fills every series with one sample a second, both ends included, so a lap from 0 to 10 has 11
// samples. Only altitude and position depend on base; the rest depend on the second alone or are
// constant. Two laps that overlap therefore need different bases for a test to tell whose value
// was kept.
Lap lapWithSamples(qint64 from, qint64 to, double base) {
  Lap lap;
  lap.id = QStringLiteral("lap-%1").arg(from);
  lap.startTime = at(from);
  lap.endTime = at(to);
  for (qint64 s = from; s <= to; ++s) {
    const double x = base + static_cast<double>(s);
    // The rate stays between 100 and 149 for seconds from 0 up, and second 200 gives 100 again.
    // The tests that reject rows by heart rate pick their limits around this range.
    lap.hrSamples.insert(at(s), 100 + s % 50);
    lap.altitudeSamples.insert(at(s), 10.5 + x);
    lap.positionSamples.insert(at(s), Position{60.1 + x * 1e-5, 24.9 + x * 1e-5});
    lap.distanceSamples.insert(at(s), 3.0 * static_cast<double>(s));
    lap.speedSamples.insert(at(s), 3.25);
    lap.stepSamples.insert(at(s), s);
    lap.activeEnergySamples.insert(at(s), 0.5);
    lap.cadenceSamples.insert(at(s), 85.0);
    lap.powerSamples.insert(at(s), 200.0 + static_cast<double>(s % 7));
    lap.effortScoreSamples.insert(at(s), 1.5);
    lap.estimatedEffortScoreSamples.insert(at(s), 2.5);
    lap.physicalEffortSamples.insert(at(s), 3.5);
    lap.runningStrideLengthSamples.insert(at(s), 1.25);
    lap.runningGroundContactTimeSamples.insert(at(s), 250.0);
    lap.runningVerticalOscillationSamples.insert(at(s), 8.5);
    lap.stanceTimeBalanceSamples.insert(at(s), 50.5);
    lap.leftRightBalanceSamples.insert(at(s), 49.5);
    lap.leftTorqueEffectivenessSamples.insert(at(s), 70.0);
    lap.rightTorqueEffectivenessSamples.insert(at(s), 71.0);
    lap.leftPedalSmoothnessSamples.insert(at(s), 20.0);
    lap.rightPedalSmoothnessSamples.insert(at(s), 21.0);
  }
  return lap;
}

// Puts the laps into a single sub-session in the order given. That order matters, because at a
// time two laps share the value of the lap listed first is stored.
TrainingSession sessionWith(const QString& id, std::vector<Lap> laps) {
  TrainingSession s;
  s.id = id;
  TrainingSubSession sub;
  sub.id = id + QStringLiteral("-sub");
  sub.laps = std::move(laps);
  s.sessions.push_back(sub);
  return s;
}

class TrainingSamplesTest : public DuckDBFixture {};

// Works out the expected series in memory and compares them with what the reader returns, so a
// lost, doubled or altered sample shows up in the series it belongs to.
TEST_F(TrainingSamplesTest, RoundTripSampleForSampleInEverySeries) {
  // Two laps that share the boundary second 10; the earlier lap's values win there.
  TrainingSession s = sessionWith(QStringLiteral("s1"), {lapWithSamples(0, 10, 0.0), lapWithSamples(10, 20, 1000.0)});
  saveTrainingSessionSamplesToDuckDB(*service_, s);
  const auto all = training::getFullTrainingSamples(service_.get(), QStringList{QStringLiteral("s1")});
  ASSERT_TRUE(all.contains(QStringLiteral("s1")));
  const training::LapSamplesData& d = all[QStringLiteral("s1")];
  // Each lap has 11 samples and second 10 is in both, so 11 + 11 - 1 = 21 remain.
  EXPECT_EQ(d.hrSamples.size(), 21u);

  const Lap& a = s.sessions[0].laps[0];
  const Lap& b = s.sessions[0].laps[1];
  // Takes the first series by value and adds a sample of the second only where the first has none
  // at that time. This is the rule the save has to follow, so swapping the arguments would expect
  // the wrong lap's values.
  auto merged = [](auto first, const auto& second) {
    for (const auto& e : second) {
      if (!first.valueAt(second.timeOf(e))) first.insert(second.timeOf(e), e.value);
    }
    return first;
  };
  EXPECT_EQ(d.hrSamples, merged(a.hrSamples, b.hrSamples));
  EXPECT_EQ(d.positionSamples, merged(a.positionSamples, b.positionSamples));
  EXPECT_EQ(d.stepSamples, merged(a.stepSamples, b.stepSamples));
  EXPECT_EQ(d.cadenceSamples, merged(a.cadenceSamples, b.cadenceSamples));
  EXPECT_EQ(d.powerSamples, merged(a.powerSamples, b.powerSamples));
  EXPECT_EQ(d.rightPedalSmoothnessSamples, merged(a.rightPedalSmoothnessSamples, b.rightPedalSmoothnessSamples));
  // REAL columns hold 32-bit floats; values exact in float come back unchanged.
  EXPECT_EQ(d.speedSamples, merged(a.speedSamples, b.speedSamples));
  EXPECT_EQ(d.runningVerticalOscillationSamples,
            merged(a.runningVerticalOscillationSamples, b.runningVerticalOscillationSamples));
  // The first lap gives 10.5 + 0 + 10 = 20.5 here; the second, with base 1000, would give 1020.5.
  // Heart rate could not show the difference, as both laps have 110 at second 10.
  EXPECT_DOUBLE_EQ(*d.altitudeSamples.valueAt(at(10)), 20.5);  // earlier lap at the shared time
  EXPECT_TRUE(d.hrSamples.isUtc());

  // The second reader has to agree with the full one on series that both return.
  const auto nine = training::getTrainingSamples(service_.get(), QStringList{QStringLiteral("s1")});
  EXPECT_EQ(nine[QStringLiteral("s1")].hrSamples, d.hrSamples);
  EXPECT_EQ(nine[QStringLiteral("s1")].positionSamples, d.positionSamples);
}

// The two saves share no second, so rows left from the first would make the count 111 instead of
// 10. The lowest id still being 1 shows that the session kept its number and was not mapped anew.
TEST_F(TrainingSamplesTest, SecondSaveReplacesRowsUnderTheSameId) {
  saveTrainingSessionSamplesToDuckDB(*service_, sessionWith(QStringLiteral("s1"), {lapWithSamples(0, 100, 0)}));
  saveTrainingSessionSamplesToDuckDB(*service_, sessionWith(QStringLiteral("s1"), {lapWithSamples(200, 209, 0)}));
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM training_samples")), 10);
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM session_mapping")), 1);
  EXPECT_EQ(count(QStringLiteral("SELECT MIN(duckdb_session_id) FROM training_samples")), 1);
}

// A re-save over stored rows stores what a first save of the new samples stores: times gone are
// deleted, times that stay take the new values (NULL for a series no longer there, and for the
// column saves never write), new times are added.
TEST_F(TrainingSamplesTest, ResaveStoresWhatAFirstSaveOfTheNewSamplesStores) {
  saveTrainingSessionSamplesToDuckDB(*service_, sessionWith(QStringLiteral("s1"), {lapWithSamples(0, 20, 0.0)}));
  // Saves do not write rr_interval, so it is set by hand. An update that touched only the saved
  // columns would leave 1.5 on seconds 10 to 20, and the comparison with the fresh session would
  // fail.
  service_->getConnection()->execute(QStringLiteral("UPDATE training_samples SET rr_interval = 1.5"));
  // Against the stored seconds 0 to 20, this lap drops 0 to 9, keeps 10 to 20 with other values,
  // and adds 21 to 30.
  Lap changed = lapWithSamples(10, 30, 500.0);
  changed.powerSamples = {};
  changed.hrSamples.insert(at(15), 77);
  saveTrainingSessionSamplesToDuckDB(*service_, sessionWith(QStringLiteral("s1"), {changed}));
  // The same lap under an id with no earlier rows serves as the reference for the re-saved one.
  saveTrainingSessionSamplesToDuckDB(*service_, sessionWith(QStringLiteral("s2"), {changed}));
  // The session number is left out of the selected columns because it has to differ between the
  // two sessions. Ordering by time makes the rows comparable one by one.
  const QString rows = QStringLiteral(
      "SELECT * EXCLUDE (duckdb_session_id) FROM training_samples WHERE duckdb_session_id = (SELECT "
      "duckdb_session_id FROM session_mapping WHERE sqlite_session_id = '%1') ORDER BY timestamp");
  const DuckResult resaved = service_->getConnection()->query(rows.arg(QStringLiteral("s1")));
  const DuckResult fresh = service_->getConnection()->query(rows.arg(QStringLiteral("s2")));
  ASSERT_EQ(resaved.size(), 21u);
  EXPECT_TRUE(resaved.rows == fresh.rows);
  // Two sessions of 21 rows each; old rows of s1 would push the total above 42.
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM training_samples")), 42);
}

// An empty lap still counts as a save: it replaces the six old rows with none, while the mapping
// row stays so that the id keeps its number.
TEST_F(TrainingSamplesTest, SessionWithoutSamplesClearsOldRowsAndKeepsMapping) {
  saveTrainingSessionSamplesToDuckDB(*service_, sessionWith(QStringLiteral("s1"), {lapWithSamples(0, 5, 0)}));
  saveTrainingSessionSamplesToDuckDB(*service_, sessionWith(QStringLiteral("s1"), {Lap{}}));
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM training_samples")), 0);
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM session_mapping")), 1);
}

// A row exists for each time that some series has, and the columns of the other series are NULL
// there rather than zero.
TEST_F(TrainingSamplesTest, PositionOnlyTimeGivesRowWithOnlyPosition) {
  Lap lap;
  lap.positionSamples.insert(at(0), Position{60.5, 25.5});
  saveTrainingSessionSamplesToDuckDB(*service_, sessionWith(QStringLiteral("s1"), {lap}));
  auto r = service_->getConnection()->query(QStringLiteral("SELECT latitude, longitude, hr, speed FROM training_samples"));
  ASSERT_EQ(r.size(), 1u);
  EXPECT_DOUBLE_EQ(*toDouble(r.rows[0][0]), 60.5);
  EXPECT_DOUBLE_EQ(*toDouble(r.rows[0][1]), 25.5);
  EXPECT_TRUE(isNull(r.rows[0][2]));
  EXPECT_TRUE(isNull(r.rows[0][3]));
}

TEST_F(TrainingSamplesTest, OutOfRangeHeartRateFailsWholeWriteAndKeepsPreviousSamples) {
  saveTrainingSessionSamplesToDuckDB(*service_, sessionWith(QStringLiteral("s1"), {lapWithSamples(0, 9, 0)}));
  Lap bad = lapWithSamples(0, 4, 0);
  // Second 2 already holds 102 and now gets a rate that the write refuses. Only this one of five
  // samples is bad, yet the whole save has to fail.
  bad.hrSamples.insert(at(2), 300);
  EXPECT_ANY_THROW(saveTrainingSessionSamplesToDuckDB(*service_, sessionWith(QStringLiteral("s1"), {bad})));
  // The ten rows are those of the first save. Five would mean the new lap had replaced them, and
  // none would mean the old rows were deleted before the failure.
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM training_samples")), 10);
}

// Differs from the test before it in where the save fails: 180 is a rate the columns can hold, so
// the refusal comes from the store, after the old rows' delete has begun. Delete and append must
// therefore share one transaction.
TEST_F(TrainingSamplesTest, AFailedAppendRollsBackItsDeleteToo) {
  saveTrainingSessionSamplesToDuckDB(*service_, sessionWith(QStringLiteral("s1"), {lapWithSamples(0, 9, 0)}));
  const QString all = QStringLiteral("SELECT * FROM training_samples ORDER BY timestamp");
  // Whole rows are kept for the comparison, since a count alone would not notice ten rows with
  // changed values.
  const DuckResult before = service_->getConnection()->query(all);
  ::vadavuv::testing::rejectTrainingSamplesFromHr(*service_, 150);
  Lap bad = lapWithSamples(0, 4, 0);
  bad.hrSamples.insert(at(2), 180);
  EXPECT_THROW(saveTrainingSessionSamplesToDuckDB(*service_, sessionWith(QStringLiteral("s1"), {bad})), DuckDBError);
  const DuckResult after = service_->getConnection()->query(all);
  ASSERT_EQ(after.size(), 10u);
  EXPECT_TRUE(after.rows == before.rows);
}

// A write started ahead of its commit: left undecided it rolls back, its owner's analytical
// calls raise instead of waiting for it forever, commit() stores the new rows, and a failed
// append surfaces at commit() with the rows before it kept.
TEST_F(TrainingSamplesTest, PendingWriteStoresOnlyOnCommit) {
  saveTrainingSessionSamplesToDuckDB(*service_, sessionWith(QStringLiteral("s1"), {lapWithSamples(0, 9, 0)}));
  // Three rows, against the ten stored, so the count tells which of the two versions is in the
  // table.
  const auto shorter = training::buildTrainingSampleColumns(sessionWith(QStringLiteral("s1"), {lapWithSamples(0, 2, 0)}));
  {
    // The braces are part of the test: the write is rolled back when pending is destroyed at their
    // end without a commit.
    training::PendingSampleWrite pending(*service_, QStringLiteral("s1"), shorter);
    // While the write is open, asking the service for its connection raises on this thread.
    // Anything that reads through getConnection has to wait until the write is over.
    EXPECT_THROW(service_->getConnection(), DuckDBStateError);
  }
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM training_samples")), 10);

  {
    training::PendingSampleWrite pending(*service_, QStringLiteral("s1"), shorter);
    pending.commit(QStringLiteral("rows of s1"));
  }
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM training_samples")), 3);

  ::vadavuv::testing::rejectTrainingSamplesFromHr(*service_, 105);
  // The rates run from 100 to 109 and the limit was set at 105, so the first rows are acceptable
  // and later ones are not.
  const auto longer = training::buildTrainingSampleColumns(sessionWith(QStringLiteral("s1"), {lapWithSamples(0, 9, 0)}));
  // Construction stands outside the check on purpose: it must not throw although its rows will be
  // refused. The error is kept until commit.
  training::PendingSampleWrite pending(*service_, QStringLiteral("s1"), longer);
  EXPECT_THROW(pending.commit(QStringLiteral("rows of s1")), DuckDBError);
  // The three rows of the last good commit remain. The count can run with pending still in scope,
  // because a failed commit has already ended the write.
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM training_samples")), 3);
}

// A write takes its sessions' old journal rows out as it begins and puts their new states in at
// commit: a write rolled back, or a commit that does not state each of its sessions once, leaves
// the journal as it was, so a delete cut off earlier is still found at start-up.
TEST_F(TrainingSamplesTest, PendingWriteReplacesItsSessionsJournalRowsOnlyAtItsCommit) {
  // Puts two rows into the journal, both with the state "deleting". Only s1 is written to later,
  // so s2 shows whether a write touches rows of sessions that are not its own.
  service_->executeWithConnection([](DuckDBConnection& c) {
    training::recordPendingSessionDelete(c, QStringLiteral("s1"));
    training::recordPendingSessionDelete(c, QStringLiteral("s2"));
  });
  // Gives each journal row as "id=state", ordered by id so that the lists can be compared
  // directly. It goes through getConnection, so it can only be called when no write is open.
  const auto journal = [&] {
    QStringList rows;
    for (const auto& row : service_->getConnection()
                               ->query(QStringLiteral("SELECT sqlite_session_id, relational_state FROM "
                                                      "pending_session_saves ORDER BY sqlite_session_id"))
                               .rows)
      rows << toText(row.at(0)).value_or(QString()) + QLatin1Char('=') + toText(row.at(1)).value_or(QString());
    return rows;
  };
  const QStringList deleting = {QStringLiteral("s1=deleting"), QStringLiteral("s2=deleting")};
  const auto columns = training::buildTrainingSampleColumns(sessionWith(QStringLiteral("s1"), {lapWithSamples(0, 2, 0)}));
  { training::PendingSampleWrite undecided(*service_, QStringLiteral("s1"), columns); }
  // The write above was destroyed without a commit, so the row it had taken out must be back.
  EXPECT_EQ(journal(), deleting);

  // The write holds s1 alone, and each entry breaks the rule in its own way: nothing stated, only
  // a foreign session, s1 stated twice, and s1 together with a foreign session.
  const std::vector<std::vector<std::pair<QString, QString>>> wrongStates = {
      {}, {{QStringLiteral("s2"), QStringLiteral("rows of s2")}},
      {{QStringLiteral("s1"), QStringLiteral("rows of s1")}, {QStringLiteral("s1"), QStringLiteral("rows of s1")}},
      {{QStringLiteral("s1"), QStringLiteral("rows of s1")}, {QStringLiteral("s2"), QStringLiteral("rows of s2")}}};
  for (const auto& states : wrongStates) {
    // Names the number of states in a failure message. Two of the cases have two states, so the
    // number narrows the case down without always settling it.
    SCOPED_TRACE(states.size());
    training::PendingSampleWrite pending(*service_, QStringLiteral("s1"), columns);
    EXPECT_THROW(pending.commit(states), DuckDBStateError);
  }
  EXPECT_EQ(journal(), deleting);
  // No commit has gone through so far, and s1 had no samples before, so a single row would come
  // from a refused commit.
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM training_samples")), 0);

  // The same session twice in a group is stated once.
  training::PendingSampleWrite twice(*service_, {{QStringLiteral("s1"), &columns}, {QStringLiteral("s1"), &columns}});
  // The group lists s1 twice but one state is enough, and the samples are stored once: three rows,
  // not six.
  twice.commit(std::vector<std::pair<QString, QString>>{{QStringLiteral("s1"), QStringLiteral("rows of s1")}});
  EXPECT_EQ(journal(), (QStringList{QStringLiteral("s1=rows of s1"), QStringLiteral("s2=deleting")}));
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM training_samples")), 3);
}

// Checks the merge without a database. Times come from several series and from laps listed out of
// time order, and must end up as one ascending list without repeats.
TEST(TrainingSampleColumnsTest, TimesOfEverySeriesAndLapAscendAndTheFirstLapGivesEachValue) {
  Lap first;
  // Heart rate takes the even seconds and power the odd ones, so neither series alone has all the
  // times of this lap.
  first.hrSamples.insert(at(0), 100);
  first.hrSamples.insert(at(2), 102);
  first.hrSamples.insert(at(4), 104);
  first.powerSamples.insert(at(1), 2.5);  // stored rounded, ties to even
  first.powerSamples.insert(at(3), 3.5);
  Lap later;
  // Gives 153, 154 and 155. Second 4 clashes with the first lap's 104, while seconds 3 and 5 have
  // no heart rate there.
  for (qint64 t = 3; t <= 5; ++t) later.hrSamples.insert(at(t), 150 + t);
  Lap earlier;  // listed last, recorded first
  earlier.speedSamples.insert(at(-2), 9.5);
  const auto cols = buildTrainingSampleColumns(sessionWith(QStringLiteral("s"), {first, later, earlier}));

  std::vector<std::int64_t> expected;
  for (qint64 t : {-2, 0, 1, 2, 3, 4, 5}) expected.push_back(at(t).microseconds());
  EXPECT_EQ(cols.timestamps, expected);
  const auto& hr = cols.columns[static_cast<int>(training::StoredSampleColumn::hr)];
  // One flag per timestamp, in the order -2, 0, 1, 2, 3, 4, 5. Only speed exists at -2 and only
  // power at 1, so those two rows have no heart rate.
  EXPECT_EQ(hr.valid, (std::vector<std::uint8_t>{0, 1, 0, 1, 1, 1, 1}));
  EXPECT_EQ(hr.values[4], 153);  // only the later lap has second 3
  EXPECT_EQ(hr.values[5], 104);  // both have second 4: the first lap's
  const auto& power = cols.columns[static_cast<int>(training::StoredSampleColumn::power)];
  // Column values are raw bytes. Heart rate takes one byte a row, but power takes two, so row n
  // starts at byte 2 * n and is copied out with memcpy instead of being read through a cast
  // pointer.
  std::uint16_t p1 = 0, p3 = 0;
  std::memcpy(&p1, &power.values[2 * 2], 2);
  std::memcpy(&p3, &power.values[4 * 2], 2);
  // Row 2 is second 1 and row 4 is second 3. Ties to even turn 2.5 into 2 and 3.5 into 4; rounding
  // halves up would give 3 for the first.
  EXPECT_EQ(p1, 2);
  EXPECT_EQ(p3, 4);
  // A series without samples in any lap leaves its column empty, rather than filled with rows
  // marked as missing.
  EXPECT_TRUE(cols.columns[static_cast<int>(training::StoredSampleColumn::cadence)].isEmpty());

  Lap negative;
  negative.powerSamples.insert(at(0), -3.0);
  // Caught by hand because the text matters: it has to name the series, the value and the time.
  // ADD_FAILURE covers the case where nothing is thrown.
  try {
    buildTrainingSampleColumns(sessionWith(QStringLiteral("s"), {negative}));
    ADD_FAILURE() << "a negative power was accepted";
  } catch (const DuckDBError& e) {
    EXPECT_NE(std::string(e.what()).find("power sample -3 at 2024-05-04T06:30:00.000Z"), std::string::npos) << e.what();
  }
}

// Builds the columns without effort scores, adds the scores afterwards, and expects the same bytes
// and flags as a build that had them from the start.
TEST(TrainingSampleColumnsTest, EffortScoresAddedLaterGiveTheColumnsOfABuildWithThem) {
  // Two laps that share seconds 3 and 4 (the first lap's values win), the second lap's scores
  // on every other of its seconds.
  auto withScores = [](qint64 from, qint64 to, qint64 step, double base) {
    Lap lap = lapWithSamples(from, to, base);
    // The helper lap has a constant 1.5 on each second. It is cleared so that the scores vary by
    // lap and time, and so that step can leave seconds without one.
    lap.effortScoreSamples = {};
    for (qint64 t = from; t <= to; t += step) lap.effortScoreSamples.insert(at(t), base + 0.25 * double(t));
    return lap;
  };
  // The last member is the result expected from addEffortScoreColumn: true when the scores fit
  // onto the rows that are already there.
  struct Case {
    const char* what;
    std::vector<Lap> laps;
    bool added;
  };
  Lap scoreOfItsOwn = withScores(0, 4, 1, 1.0);
  // The columns built without scores have no row for second 9. Adding the score would need a new
  // row in every column, so the call returns false instead.
  scoreOfItsOwn.effortScoreSamples.insert(at(9), 5.0);  // no other series has second 9
  Lap noScores = lapWithSamples(0, 4, 0);
  noScores.effortScoreSamples = {};
  const Case cases[] = {
      {"overlapping laps", {withScores(0, 4, 1, 1.0), withScores(3, 8, 2, 7.0)}, true},
      {"a lap without scores", {noScores, withScores(5, 6, 1, 2.0)}, true},
      {"a score at a time of its own", {scoreOfItsOwn}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TrainingSession session = sessionWith(QStringLiteral("s"), c.laps);
    auto columns = buildTrainingSampleColumns(session, false);
    // A copy taken before the call, to show that a refused addition changes nothing.
    const auto without = columns;
    EXPECT_TRUE(columns.columns[static_cast<int>(training::StoredSampleColumn::effortScore)].isEmpty());
    ASSERT_EQ(addEffortScoreColumn(columns, session), c.added);
    // After a success the reference is a full build; after a refusal it is the untouched copy.
    const auto expected = c.added ? buildTrainingSampleColumns(session) : without;
    EXPECT_EQ(columns.timestamps, expected.timestamps);
    for (int i = 0; i < training::kStoredSampleColumnCount; ++i) {
      EXPECT_EQ(columns.columns[i].values, expected.columns[i].values) << "column " << i;
      EXPECT_EQ(columns.columns[i].valid, expected.columns[i].valid) << "column " << i;
    }
  }

  // A score that does not fit its column raises as a build does, and leaves the columns as built.
  Lap huge = withScores(0, 4, 1, 1.0);
  // The largest 32-bit float is about 3.4e38, so 1e39 is a valid double that does not fit the
  // column.
  huge.effortScoreSamples.insert(at(2), 1e39);
  const TrainingSession session = sessionWith(QStringLiteral("s"), {huge});
  auto columns = buildTrainingSampleColumns(session, false);
  try {
    addEffortScoreColumn(columns, session);
    ADD_FAILURE() << "an effort score of 1e39 was accepted";
  } catch (const DuckDBError& e) {
    EXPECT_NE(std::string(e.what()).find("effort_score sample 1e+39"), std::string::npos) << e.what();
  }
  // The failure must not leave half a column behind: the five rows of seconds 0 to 4 stand and the
  // score column is still empty.
  EXPECT_EQ(columns.timestamps.size(), 5u);
  EXPECT_TRUE(columns.columns[static_cast<int>(training::StoredSampleColumn::effortScore)].isEmpty());
}

// The heart rate at the same time makes sure that there is a row to read. The speed in it comes
// back as no sample, not as NaN or zero.
TEST_F(TrainingSamplesTest, NonFiniteValuesAreStoredEmpty) {
  Lap lap;
  lap.speedSamples.insert(at(0), std::numeric_limits<double>::quiet_NaN());
  lap.hrSamples.insert(at(0), 90);
  saveTrainingSessionSamplesToDuckDB(*service_, sessionWith(QStringLiteral("s1"), {lap}));
  auto d = training::getFullTrainingSamples(service_.get(), QStringList{QStringLiteral("s1")})[QStringLiteral("s1")];
  EXPECT_TRUE(d.speedSamples.isEmpty());
  EXPECT_EQ(d.hrSamples.size(), 1u);
}

TEST_F(TrainingSamplesTest, QuotedIdIsStoredAndFound) {
  // The apostrophe would end a quoted SQL string early, so the id only survives if it reaches the
  // database as a value and not as part of the statement's text.
  const QString id = QStringLiteral("it's'); DROP TABLE training_samples; --");
  saveTrainingSessionSamplesToDuckDB(*service_, sessionWith(id, {lapWithSamples(0, 2, 0)}));
  auto r = service_->getConnection()->query(QStringLiteral("SELECT sqlite_session_id FROM session_mapping"));
  EXPECT_EQ(toText(r.rows.at(0).at(0)), id);
  EXPECT_EQ(training::getTrainingSamples(service_.get(), QStringList{id})[id].hrSamples.size(), 3u);
}

TEST_F(TrainingSamplesTest, EveryRequestedIdHasAnEntryAndOnlyRequestedColumnsAreRead) {
  saveTrainingSessionSamplesToDuckDB(*service_, sessionWith(QStringLiteral("a"), {lapWithSamples(0, 2, 0)}));
  QStringList lines;
  // The sink holds a reference to the local list, so it is taken off again before the first
  // ASSERT, which could leave the function early.
  DuckDBProfiler::setConsoleSink([&](const QString& l) { lines << l; });
  auto d = training::getSessionSamplesFromDuckDB(*service_, {QStringLiteral("a"), QStringLiteral("b")},
                                       {training::SampleColumn::steps, training::SampleColumn::activeEnergy});
  DuckDBProfiler::setConsoleSink(nullptr);
  ASSERT_EQ(d.size(), 2);
  // Session b was never saved, yet it has an entry, so callers can look up each id they asked for.
  EXPECT_TRUE(d[QStringLiteral("b")].isEmpty());
  // Heart rate is stored for this session but was not requested, which tells an unread series from
  // a missing one.
  EXPECT_TRUE(d[QStringLiteral("a")].hrSamples.isEmpty());
  EXPECT_EQ(d[QStringLiteral("a")].stepSamples.size(), 3u);
  // A single profiler line for two sessions shows that they were read in one timed operation and
  // not one after the other.
  ASSERT_EQ(lines.size(), 1);
  EXPECT_TRUE(lines[0].startsWith(QStringLiteral("⏱️  [Multiple Session Samples (2 sessions, 2 columns)]")));
  // The loaders' nine series: steps come through, the second session is empty.
  auto nine = training::getTrainingSamples(service_.get(), {QStringLiteral("a"), QStringLiteral("b")}, {training::SampleColumn::steps});
  EXPECT_EQ(nine[QStringLiteral("a")].stepSamples.size(), 3u);
  EXPECT_TRUE(nine[QStringLiteral("b")].isEmpty());
}

// A position needs both coordinates. With the longitude gone, the latitude alone must not produce
// a point with a made-up second half.
TEST_F(TrainingSamplesTest, LatitudeWithoutLongitudeGivesNoPosition) {
  saveTrainingSessionSamplesToDuckDB(*service_, sessionWith(QStringLiteral("a"), {lapWithSamples(0, 1, 0)}));
  service_->getConnection()->execute(QStringLiteral("UPDATE training_samples SET longitude = NULL"));
  auto d = training::getSessionSamplesFromDuckDB(*service_, {QStringLiteral("a")}, {training::SampleColumn::position});
  EXPECT_TRUE(d[QStringLiteral("a")].positionSamples.isEmpty());
}

// Pace and speed are two names for one stored series, so both entries hold equal values and no
// conversion to pace happens here. Latitude can be asked for by itself and comes as plain numbers.
// A name that is not known gives an empty map instead of an error.
TEST_F(TrainingSamplesTest, ByVariablePaceAndSpeedShareTheSeries) {
  saveTrainingSessionSamplesToDuckDB(*service_, sessionWith(QStringLiteral("a"), {lapWithSamples(0, 3, 0)}));
  auto vars = training::getSessionSamplesByVariable(service_.get(), QStringLiteral("a"),
                                          {QStringLiteral("pace"), QStringLiteral("speed"), QStringLiteral("latitude")});
  ASSERT_EQ(vars.size(), 3u);
  EXPECT_EQ(std::get<training::RealSeries>(vars[QStringLiteral("pace")]),
            std::get<training::RealSeries>(vars[QStringLiteral("speed")]));
  EXPECT_EQ(std::get<training::RealSeries>(vars[QStringLiteral("latitude")]).size(), 4u);
  EXPECT_TRUE(training::getMultipleSessionsSamplesByVariable(service_.get(), {QStringLiteral("a")}, {QStringLiteral("bogus")}).isEmpty());
}

// Readers accept a null service and answer with an empty map, so here even a requested id gets no
// entry.
TEST(TrainingSamplesWithoutServiceTest, EmptyMapWithoutAService) {
  EXPECT_TRUE(training::getTrainingSamples(nullptr, QStringList{QStringLiteral("x")}).isEmpty());
  EXPECT_TRUE(training::getTrainingSamples(nullptr, QStringList{}).isEmpty());
}

// The service is constructed but not initialized. Unlike the readers, the writer must raise, since
// returning quietly would lose the samples. The session has no laps, so the refusal cannot depend
// on there being something to store.
TEST(TrainingSamplesWithoutServiceTest, WriterRefusesUninitializedService) {
  QTemporaryDir dir;
  DuckDBService service(dir.path(), QString::fromLatin1(kTestDuckFileName));
  try {
    saveTrainingSessionSamplesToDuckDB(service, sessionWith(QStringLiteral("s"), {}));
    FAIL();
  } catch (const DuckDBStateError& e) {
    EXPECT_STREQ(e.what(), "DuckDB is not initialized");
  }
}

}  // namespace
}  // namespace vadavuv::duck::testing
