// Start-up's reconciliation of the two stores: one full look at the samples of a store, then
// only at the sessions a save or a delete named before its relational commit.
#include "data/duckdb/duckdb_service.h"
#include "features/training/data/duckdb/training_sample_writer.h"
#include "features/training/data/save_session.h"
#include "features/training/data/store_reconciliation.h"
#include "features/training/model/session_model.h"
#include "support/training_session_fixtures.h"
#include "support/training_storage_fixture.h"

#include <gtest/gtest.h>

namespace vadavuv::training {
namespace {

class StoreReconciliationTest : public fixtures::TrainingStorageTest {
 protected:
  // The fixture session under its own id (sub-session and lap ids too), not stored yet.
  static TrainingSession sessionCalled(const QString& id) {
    TrainingSession s = fixtures::multiSportSession();
    s.id = id;
    s.device = s.device->copyWith();
    s.device->id.reset();
    for (auto& d : *s.sessionDevices) d.device.id.reset();
    fixtures::giveSessionId(s, id);
    return s;
  }
  void save(const QString& id) { saveTrainingSession(*db_, services())(sessionCalled(id), {}); }
  // Samples without a relational row, as an earlier version cut off between its commits left them.
  void leaveSamplesOnly(const QString& id) { saveTrainingSessionSamplesToDuckDB(*duck_, sessionCalled(id)); }
  qint64 duck(const QString& sql) {
    return duck::toInt(duck_->getConnection()->query(sql).rows.at(0).at(0)).value_or(-1);
  }
  TrainingStoreReconciliation reconcile() { return reconcileTrainingStores(*db_, *duck_); }
};

TEST_F(StoreReconciliationTest, TheFirstRunLooksAtEverySessionWithSamplesLaterRunsOnlyAtTheNamedOnes) {
  save(QStringLiteral("kept"));
  leaveSamplesOnly(QStringLiteral("left-by-an-earlier-version"));

  TrainingStoreReconciliation first = reconcile();
  EXPECT_EQ(first.removedOrphanedSamples, 1);
  EXPECT_TRUE(first.mismatchedSessions.isEmpty());
  EXPECT_EQ(samplesOf(QStringLiteral("left-by-an-earlier-version")), 0);
  EXPECT_GT(samplesOf(QStringLiteral("kept")), 0);
  EXPECT_EQ(duck(QStringLiteral("SELECT COUNT(*) FROM pending_session_saves")), 0);

  // Samples that no save or delete named are no longer looked for: start-up reads the
  // pending ids, never the whole samples table.
  leaveSamplesOnly(QStringLiteral("unnamed"));
  EXPECT_EQ(reconcile().removedOrphanedSamples, 0);
  EXPECT_GT(samplesOf(QStringLiteral("unnamed")), 0);
  EXPECT_GT(samplesOf(QStringLiteral("kept")), 0);

  // A save cut off after its samples committed names its session; so does a delete cut off
  // after its rows went.
  leaveSamplesOnly(QStringLiteral("cut-off-save"));
  duck_->executeWithConnection([](duck::DuckDBConnection& c) {
    c.execute(QStringLiteral("INSERT INTO pending_session_saves VALUES ('cut-off-save', 'state')"));
    recordPendingSessionDelete(c, QStringLiteral("kept"));
  });
  db_->execute(QStringLiteral("DELETE FROM training_sessions WHERE id = 'kept'"));
  const TrainingStoreReconciliation later = reconcile();
  EXPECT_EQ(later.removedOrphanedSamples, 2);
  EXPECT_TRUE(later.mismatchedSessions.isEmpty());
  EXPECT_EQ(samplesOf(QStringLiteral("cut-off-save")), 0);
  EXPECT_EQ(samplesOf(QStringLiteral("kept")), 0);
  EXPECT_EQ(duck(QStringLiteral("SELECT COUNT(*) FROM pending_session_saves")), 0);
}

// After a bulk import the first sweep looks at many sessions at once, through one read of the
// stored ids: the stored ones keep their samples whichever way they are looked up.
TEST_F(StoreReconciliationTest, AFirstSweepOverManySessionsKeepsTheStoredAndRemovesTheRest) {
  save(QStringLiteral("kept-first"));
  for (int i = 0; i < 80; ++i) leaveSamplesOnly(QStringLiteral("left-%1").arg(i));
  save(QStringLiteral("kept-last"));

  EXPECT_EQ(reconcile().removedOrphanedSamples, 80);
  EXPECT_GT(samplesOf(QStringLiteral("kept-first")), 0);
  EXPECT_GT(samplesOf(QStringLiteral("kept-last")), 0);
  EXPECT_EQ(samplesOf(QStringLiteral("left-0")), 0);
  EXPECT_EQ(samplesOf(QStringLiteral("left-79")), 0);
}

TEST_F(StoreReconciliationTest, ADeleteWhoseSamplesCouldNotGoLeavesThemForTheNextStart) {
  save(QStringLiteral("a"));
  save(QStringLiteral("b"));
  reconcile();
  // Another table holding the rows of "a" makes their delete fail after the relational commit.
  duck_->executeWithConnection([](duck::DuckDBConnection& c) {
    c.execute(QStringLiteral("CREATE TABLE holds_samples (sid INTEGER, t TIMESTAMP, FOREIGN KEY (sid, t) REFERENCES "
                             "training_samples (duckdb_session_id, timestamp))"));
    c.execute(QStringLiteral("INSERT INTO holds_samples SELECT duckdb_session_id, timestamp FROM training_samples "
                             "JOIN session_mapping USING (duckdb_session_id) WHERE sqlite_session_id = 'a' LIMIT 1"));
  });
  deleteTrainingSession(*db_, services())(QStringLiteral("a"));
  deleteTrainingSession(*db_, services())(QStringLiteral("b"));
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM training_sessions")), 0);
  EXPECT_GT(samplesOf(QStringLiteral("a")), 0);
  EXPECT_EQ(samplesOf(QStringLiteral("b")), 0);
  // The completed delete took its record with it.
  EXPECT_EQ(duck(QStringLiteral("SELECT COUNT(*) FROM pending_session_saves WHERE sqlite_session_id = 'b'")), 0);

  duck_->executeWithConnection(
      [](duck::DuckDBConnection& c) { c.execute(QStringLiteral("DROP TABLE holds_samples")); });
  EXPECT_EQ(reconcile().removedOrphanedSamples, 1);
  EXPECT_EQ(samplesOf(QStringLiteral("a")), 0);
}

TEST_F(StoreReconciliationTest, ADeleteThatDidNotCommitLeavesTheSessionWholeAndUnnamed) {
  save(QStringLiteral("a"));
  reconcile();
  db_->execute(QStringLiteral("CREATE TRIGGER keep_sessions BEFORE DELETE ON training_sessions BEGIN "
                              "SELECT RAISE(ABORT, 'disk full'); END"));
  EXPECT_ANY_THROW(deleteTrainingSession(*db_, services())(QStringLiteral("a")));
  db_->execute(QStringLiteral("DROP TRIGGER keep_sessions"));

  const TrainingStoreReconciliation result = reconcile();
  EXPECT_EQ(result.removedOrphanedSamples, 0);
  EXPECT_TRUE(result.mismatchedSessions.isEmpty());
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM training_sessions")), 1);
  EXPECT_GT(samplesOf(QStringLiteral("a")), 0);
}

}  // namespace
}  // namespace vadavuv::training
