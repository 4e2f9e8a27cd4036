/*
 * Checks two read queries over stored sessions: the ids that start within a time range, and the
 * list of sport types in the store. Each test builds its rows with store(), which saves a full
 * fixture session and then overwrites its start and type by SQL, and compares the query's result
 * with a list in exact order.
 */
#include "features/training/data/queries/session_queries.h"

#include "features/training/data/save_session.h"
#include "support/training_session_fixtures.h"
#include "support/training_storage_fixture.h"

#include <gtest/gtest.h>

namespace vadavuv::training {
namespace {

// Sessions stored in a database file as an import leaves them, then given their start and sport.
class SessionQueriesTest : public fixtures::TrainingStorageTest {
 protected:
  // The save must come first, as the UPDATE needs an existing row. The start is written in whole
  // seconds, whereas at() builds its DateTime from milliseconds.
  void store(const QString& id, qint64 startSeconds, const QString& type = QStringLiteral("cycling")) {
    saveTrainingSession(*db_, services())(fixtures::multiSportSessionAs(id), {});
    db_->execute(QStringLiteral("UPDATE training_sessions SET start_time = ?, type = ? WHERE id = ?"), {startSeconds, type, id});
  }
  static DateTime at(qint64 seconds, qint64 extraMilliseconds = 0) { return DateTime::utcFromMilliseconds(seconds * 1000 + extraMilliseconds); }
};

TEST_F(SessionQueriesTest, SessionsStartingBetweenTakeBothEndsInStartOrder) {
  // Stored out of time order, with "before" and "after" one second outside the range, so both the
  // sorting and the exact bounds are tested.
  const qint64 t = fixtures::kFixtureStartSeconds;
  store(QStringLiteral("late"), t + 3600);
  store(QStringLiteral("first"), t);
  store(QStringLiteral("before"), t - 1);
  store(QStringLiteral("middle"), t + 60);
  store(QStringLiteral("after"), t + 3601);

  const std::vector<QString> expected{QStringLiteral("first"), QStringLiteral("middle"), QStringLiteral("late")};
  EXPECT_EQ(sessionIdsStartingBetween(*db_, at(t), at(t + 3600)), expected);
  // The bounds count in whole seconds: a fraction past either end still takes that second.
  EXPECT_EQ(sessionIdsStartingBetween(*db_, at(t, 400), at(t + 3600, 999)), expected);
  // A range of a single second still finds the session starting in it, while a start later than
  // the end gives an empty result rather than an error.
  EXPECT_EQ(sessionIdsStartingBetween(*db_, at(t + 3600), at(t + 3600)), std::vector<QString>{QStringLiteral("late")});
  EXPECT_TRUE(sessionIdsStartingBetween(*db_, at(t + 3600), at(t)).empty());
  EXPECT_TRUE(sessionIdsStartingBetween(*db_, at(t + 7200), at(t + 9000)).empty());
}

TEST_F(SessionQueriesTest, StoredSportTypesNameEachSportOnceInOrderWithoutBlanks) {
  EXPECT_TRUE(storedSportTypes(*db_).isEmpty());
  const qint64 t = fixtures::kFixtureStartSeconds;
  store(QStringLiteral("a"), t, QStringLiteral("running"));
  store(QStringLiteral("b"), t + 10, QStringLiteral("cycling"));
  store(QStringLiteral("c"), t + 20, QStringLiteral("running"));
  store(QStringLiteral("d"), t + 30, QString(""));
  store(QStringLiteral("e"), t + 40, QStringLiteral("multisport"));

  // "running" is stored twice but listed once, and the order is alphabetical: "cycling" leads
  // although a "running" session starts earlier.
  EXPECT_EQ(storedSportTypes(*db_), (QStringList{QStringLiteral("cycling"), QStringLiteral("multisport"), QStringLiteral("running")}));
}

}  // namespace
}  // namespace vadavuv::training
