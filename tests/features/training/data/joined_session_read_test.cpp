/*
 * Checks the loaders that read sessions with their sub-sessions and laps through one join, with or
 * without samples. Sessions go in through the regular save function, some tests then alter the
 * rows by plain SQL, and the loaders must still build each session once. A loader is first given
 * its database and services and then called, hence the second pair of parentheses. The loader for
 * a single session serves as the reference for the others.
 */
#include "features/training/data/queries/joined_session_read.h"
#include "features/training/data/queries/read_sessions_with_samples.h"
#include "features/training/data/queries/session_queries.h"
#include "features/training/data/save_session.h"
#include "support/training_session_fixtures.h"
#include "support/training_storage_fixture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

namespace vadavuv::training {
namespace {

class JoinedSessionReadTest : public fixtures::TrainingStorageTest {
 protected:

  // The fixture session under another id, shifted by whole hours.
  void save(const QString& id, qint64 shiftHours = 0) {
    saveTrainingSession(*db_, services())(fixtures::multiSportSessionAs(id), {});
    if (shiftHours != 0) {
      // start_time counts seconds, so a shift of 2 hours adds 7200. Only the session row moves;
      // this statement does not touch its sub-sessions and laps.
      db_->execute(QStringLiteral("UPDATE training_sessions SET start_time = start_time + ? WHERE id = ?"),
                   {shiftHours * 3600, id});
    }
  }
  // Laps are nested in their sub-sessions, so the total is a sum over all of them.
  static std::size_t lapCount(const TrainingSession& s) {
    std::size_t n = 0;
    for (const auto& sub : s.sessions) n += sub.laps.size();
    return n;
  }

};

TEST_F(JoinedSessionReadTest, GroupsEverySubSessionAndLapOnceWithTheSessionsDevice) {
  save(QStringLiteral("a"));
  save(QStringLiteral("b"), 2);
  // The last argument is the sort order, with s standing for the sessions table. "b" starts two
  // hours later and so comes first.
  const JoinedSessions joined = readJoinedSessions(*db_, {}, {}, QStringLiteral("s.start_time DESC"));
  ASSERT_EQ(joined.sessions.size(), 2u);
  EXPECT_EQ(joined.ids(), (QStringList{"b", "a"}));
  for (const auto& s : joined.sessions) {
    SCOPED_TRACE(s.session.id.toStdString());
    EXPECT_EQ(s.subSessions.size(), 2u);  // two sub-sessions x three laps joined: six rows
    EXPECT_EQ(s.laps.size(), 3u);
    // Devices are kept apart from the sessions, and this looks up the one that the session's
    // deviceId names.
    const auto device = joined.deviceOf(s.session);
    ASSERT_TRUE(device.has_value());
    EXPECT_EQ(device->id, s.session.deviceId);
    EXPECT_EQ(device->product, "Edge 540");
  }
}

TEST_F(JoinedSessionReadTest, SessionWithoutSubSessionRowsComesBackWithoutLaps) {
  save(QStringLiteral("a"));
  // Removes the sub-sessions behind the loader's back, leaving a session row whose join finds no
  // partner.
  db_->execute(QStringLiteral("DELETE FROM training_session_sessions WHERE session_id = ?"), {QStringLiteral("a")});
  const JoinedSessions joined = readJoinedSessions(*db_, {}, {}, {});
  // The default join keeps such a session, with empty lists in place of a half-filled sub-session.
  ASSERT_EQ(joined.sessions.size(), 1u);
  EXPECT_TRUE(joined.sessions[0].subSessions.empty());
  EXPECT_TRUE(joined.sessions[0].laps.empty());
  const auto sessions = readSessionsWithSamples(*db_, services(), {})();
  ASSERT_EQ(sessions.size(), 1u);
  EXPECT_TRUE(sessions[0].sessions.empty());
}

TEST_F(JoinedSessionReadTest, InnerJoinsDropSessionsWithoutSubSessionRows) {
  save(QStringLiteral("a"));
  save(QStringLiteral("b"));
  db_->execute(QStringLiteral("DELETE FROM training_session_sessions WHERE session_id = ?"), {QStringLiteral("a")});
  // The final true asks for inner joins, so "a", which the default join would keep, drops out.
  EXPECT_EQ(readJoinedSessions(*db_, {}, {}, {}, true).ids(), QStringList{"b"});
}

TEST_F(JoinedSessionReadTest, SessionsWithSamplesMatchTheSingleSessionLoaderNewestFirst) {
  save(QStringLiteral("a"));
  // Shifted three hours later, so "b" must come first although it was saved second.
  save(QStringLiteral("b"), 3);
  const auto sessions = readSessionsWithSamples(*db_, services(), {QStringLiteral("positionSamples"), QStringLiteral("hrSamples")})();
  ASSERT_EQ(sessions.size(), 2u);
  EXPECT_EQ(sessions[0].id, "b");
  EXPECT_EQ(sessions[1].id, "a");
  const auto single = getTrainingSessionById(*db_, services(), QStringLiteral("a"))();
  ASSERT_TRUE(single.has_value());
  // Compares the whole object, so the join must rebuild what the single-session loader gives. "a"
  // was saved without a shift.
  EXPECT_EQ(sessions[1], *single);
  EXPECT_EQ(lapCount(sessions[1]), 3u);
  EXPECT_TRUE(sessions[1].hasPositionSamples());
  EXPECT_TRUE(sessions[1].hasHrSamples());
}

TEST_F(JoinedSessionReadTest, UnknownSampleSeriesNameRaisesBeforeAnyRead) {
  save(QStringLiteral("a"));
  db_->close();  // a read would fail differently
  try {
    // The first name is valid and the second is not, so the check has to go through the whole
    // list, and the message names only the one that failed.
    readSessionsWithSamples(*db_, services(), {QStringLiteral("positionSamples"), QStringLiteral("heartRate")})();
    FAIL() << "no error";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "Invalid sample column: heartRate");
  }
}

TEST_F(JoinedSessionReadTest, WithoutTheAnalyticalServiceSessionsComeBackWithoutSamples) {
  save(QStringLiteral("a"));
  TrainingServices withoutAnalytical = services();
  // Only this service is taken away. Sessions and laps still load, and the missing samples are not
  // an error.
  withoutAnalytical.analytical = nullptr;
  const auto sessions = readSessionsWithSamples(*db_, withoutAnalytical, {})();
  ASSERT_EQ(sessions.size(), 1u);
  EXPECT_EQ(lapCount(sessions[0]), 3u);
  EXPECT_FALSE(sessions[0].hasAnySamples());
}

TEST_F(JoinedSessionReadTest, RangeAndAllSessionLoadersGiveWholeSessionsFromTheJoin) {
  save(QStringLiteral("a"));
  const auto single = getTrainingSessionById(*db_, services(), QStringLiteral("a"))();
  ASSERT_TRUE(single.has_value());
  const QDateTime start = single->startTime.toQDateTime();
  // Both ends are the same instant, 7200 seconds before the session starts, and it is still found,
  // so the bounds do not act as exact instants.
  const auto range = getTrainingSessionsForRange(*db_, services())(start.addSecs(-7200), start.addSecs(-7200), QStringLiteral("garmin"));
  ASSERT_EQ(range.size(), 1u);
  EXPECT_EQ(range[0], *single);  // samples included
  const auto all = readSessions(*db_, services())();
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(lapCount(all[0]), 3u);
  // This loader brings the laps but no samples, so its result is not compared with the single
  // session as a whole.
  EXPECT_FALSE(all[0].hasAnySamples());
}

TEST_F(JoinedSessionReadTest, SingleSessionWithSamplesChecksTheSeriesNames) {
  save(QStringLiteral("a"));
  // The series has to be given by its full name: "speed" is refused, while "speedSamples" below is
  // accepted.
  EXPECT_THROW(getTrainingSessionByIdWithSamples(*db_, services(), QStringLiteral("a"), {QStringLiteral("speed")})(),
               std::invalid_argument);
  const auto s = getTrainingSessionByIdWithSamples(*db_, services(), QStringLiteral("a"), {QStringLiteral("speedSamples")})();
  ASSERT_TRUE(s.has_value());
  EXPECT_TRUE(s->hasSpeedSamples());
  // An unknown id gives an empty optional, not an exception.
  EXPECT_FALSE(getTrainingSessionByIdWithSamples(*db_, services(), QStringLiteral("zz"), {})().has_value());
}

}  // namespace
}  // namespace vadavuv::training
