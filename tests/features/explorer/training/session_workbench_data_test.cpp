/*
 * Follows saved training sessions from storage into workbench records, and from there into the
 * prefixed map and the training model. The storage tests save sessions through the fixture, load
 * them by id and, where sample series matter, attach those in a second call before converting the
 * record. The hover index tests need no storage: they build records in memory, rebuild the index
 * from them and look up a position by time or a time by position.
 */
#include "features/explorer/training/session_workbench_data.h"

#include "features/explorer/training/workbench_hover_index.h"
#include "features/training/data/save_session.h"
#include "features/training/model/session_model.h"
#include "support/training_session_fixtures.h"
#include "support/training_storage_fixture.h"

#include <gtest/gtest.h>

namespace vadavuv::explorer {
namespace {

class WorkbenchDataTest : public fixtures::TrainingStorageTest {
 protected:
  // Stores the same multi-sport fixture under the given id, so one test can hold several sessions
  // that differ by id alone. `giveSessionId` runs after the id is set and before the save, so that
  // the fixture's contents go in under that id too.
  void save(const QString& id) {
    training::TrainingSession s = fixtures::multiSportSession();
    s.id = id;
    s.device.reset();
    s.sessionDevices.reset();
    fixtures::giveSessionId(s, id);
    training::saveTrainingSession(*db_, services())(s, {});
  }
};

TEST_F(WorkbenchDataTest, RecordsFollowTheIdsWithLapTotalsAndPositions) {
  save("a");
  save("b");
  // Only the lap rows of `b` go; the session itself stays and must still load, with its totals
  // falling to zero because they are built from laps.
  db_->execute(QStringLiteral("DELETE FROM training_session_laps WHERE session_id = ?"), {QStringLiteral("b")});
  const QStringList laps = [&] {
    QStringList ids;
    for (const auto& r : db_->select(QStringLiteral("SELECT id FROM training_session_laps WHERE session_id = 'a' ORDER BY start_time")))
      ids << std::get<QString>(r.values()[0]);
    return ids;
  }();
  // The loop below indexes `laps` up to 2, so a different count has to stop the test here.
  ASSERT_EQ(laps.size(), 3);
  // The 0 stands for a lap without an average. The plain mean of 150 and 161 is 155.5, matching
  // the expected 156 once rounded, while counting the 0 would give about 104. The maxima become
  // 170, 171 and 172.
  const qint64 hr[] = {150, 0, 161};
  for (int i = 0; i < 3; ++i)
    db_->execute(QStringLiteral("UPDATE training_session_laps SET hr_average = ?, hr_max = ? WHERE id = ?"),
                 {hr[i], qint64(170 + i), laps[i]});

  // The ids are neither sorted nor all present: the result keeps the requested order and drops the
  // unknown one, which puts `a` at index 1.
  const auto records = getTrainingSessionsForWorkbench(*db_, duck_.get(), {"b", "missing", "a"});
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].id, "b");
  EXPECT_TRUE(records[0].laps.empty());
  EXPECT_EQ(records[0].totalDistance, 0.0);
  EXPECT_EQ(records[0].hrAverage, 0);

  const auto& a = records[1];
  ASSERT_EQ(a.laps.size(), 3u);
  EXPECT_EQ(a.hrAverage, 156);  // laps without an average do not count
  EXPECT_EQ(a.hrMax, 172);
  EXPECT_TRUE(a.hasPositionSamples());
  // The sample at the end of the first lap is the start of the second and belongs to both.
  EXPECT_EQ(a.laps[0].positionSamples.lastTime().microseconds(), a.laps[1].positionSamples.firstTime().microseconds());

  const Json map = a.toMapDomainPrefixed();
  // Summed per lap, so a sample shared by two neighbouring laps counts twice, and the map is
  // expected to keep both copies.
  std::size_t positions = 0;
  for (const auto& lap : a.laps) positions += lap.positionSamples.size();
  EXPECT_EQ(map["garmin.training.position_samples"].size(), positions);
  EXPECT_EQ(map["domainType"], "training");
  EXPECT_EQ(map["garmin.training.hr_average"], 156);

  EXPECT_TRUE(getTrainingSessionsForWorkbench(*db_, duck_.get(), {}).empty());

  // The map's model form: one sub-session over the laps, or over the session without laps.
  const training::TrainingSession noLaps = records[0].toTrainingSession();
  ASSERT_EQ(noLaps.sessions.size(), 1u);
  EXPECT_EQ(noLaps.sessions[0].id, "b_subsession");
  EXPECT_TRUE(noLaps.sessions[0].laps.empty());
  // Without laps to take times from, the sub-session spans the whole session.
  EXPECT_EQ(noLaps.sessions[0].startTime.microseconds(), noLaps.startTime.microseconds());
  EXPECT_EQ(noLaps.sessions[0].endTime.microseconds(), noLaps.endTime.microseconds());
  const training::TrainingSession full = a.toTrainingSession();
  ASSERT_EQ(full.sessions.size(), 1u);
  ASSERT_EQ(full.sessions[0].laps.size(), 3u);
  // With laps, the sub-session starts where the first lap does. The lap holds a `QDateTime`, so it
  // is converted before the microseconds are compared.
  EXPECT_EQ(full.sessions[0].startTime.microseconds(), DateTime::fromQDateTime(a.laps[0].startTime).microseconds());
  EXPECT_EQ(full.sessions[0].laps[2].positionSamples.size(), a.laps[2].positionSamples.size());
  EXPECT_EQ(full.hrMax, 172);
  EXPECT_EQ(full.date.microseconds(), full.startTime.microseconds());
}

TEST_F(WorkbenchDataTest, SamplesAttachOncePerVariableAndReachTheMapForm) {
  save("a");
  // Not const, because `attachWorkbenchSamples` fills `cachedSamples` in these records in place.
  auto records = getTrainingSessionsForWorkbench(*db_, duck_.get(), {"a"});
  attachWorkbenchSamples(duck_.get(), records);
  ASSERT_TRUE(records[0].cachedSamples.has_value());
  // Has to hold before the lookups below, since `at` throws on a missing key.
  ASSERT_TRUE(records[0].cachedSamples->count("hr"));
  EXPECT_FALSE(records[0].cachedSamples->at("hr").empty());
  const Json map = records[0].toMapDomainPrefixed();
  EXPECT_EQ(map["garmin.training.hr_samples"].size(), records[0].cachedSamples->at("hr").size());
}

// Builds a record with a single lap from pairs of whole seconds and positions, leaving every other
// field at its default.
TrainingSessionWorkbenchData sessionWithPositions(const QString& id, std::vector<std::pair<qint64, training::Position>> samples) {
  TrainingSessionWorkbenchData s;
  s.id = id;
  WorkbenchSessionLap lap;
  for (const auto& [seconds, p] : samples) lap.positionSamples.insert(DateTime::utcFromSeconds(seconds), p);
  s.laps.push_back(lap);
  return s;
}

TEST(WorkbenchHoverIndexTest, TimeToPositionWithinTenSeconds) {
  WorkbenchHoverIndex index;
  // The second record has no id set and no laps; rebuilding must cope with it and still index the
  // first.
  index.rebuild({sessionWithPositions("s", {{100, {60.0, 24.0}}, {110, {60.001, 24.0}}}), TrainingSessionWorkbenchData{}});
  struct Case {
    const char* name;
    QString id;
    qint64 seconds;
    std::optional<double> lat;
  };
  // Samples lie at 100 s and 110 s. Time 105 is 5 s from both and takes the earlier one; 91 is 9 s
  // from the first and matches, but 90 is exactly 10 s away and does not, so the limit is
  // exclusive.
  const Case cases[] = {
      {"exact", "s", 110, 60.001},
      {"a tie goes to the first", "s", 105, 60.0},
      {"9 s away", "s", 91, 60.0},
      {"10 s away is too far", "s", 90, std::nullopt},
      {"unknown session", "x", 100, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto p = index.positionAt(c.id, DateTime::utcFromSeconds(c.seconds));
    // Comparing presence first means `*c.lat` is read only when a value is expected; if both are
    // empty the case passes here.
    ASSERT_EQ(p.has_value(), c.lat.has_value());
    if (p) {
      EXPECT_DOUBLE_EQ(p->lat, *c.lat);
    }
  }
}

TEST(WorkbenchHoverIndexTest, PositionToTimeWithinTenMetres) {
  // 0.0001 degrees of latitude is about 11.1 m.
  WorkbenchHoverIndex index;
  // The track returns at 300 s to where it was at 100 s, so one point has two equally near times
  // and the earlier must be returned.
  index.rebuild({sessionWithPositions("s", {{100, {60.0, 24.0}}, {200, {60.0001, 24.0}}, {300, {60.0, 24.0}}})});
  struct Case {
    const char* name;
    ui::GeoPoint point;
    std::optional<qint64> seconds;
  };
  // Latitude 60.00009 is about 10 m from the first sample but only 1.1 m from the second, so 200
  // is returned. Latitude 59.9999 is about 11 m from its nearest samples, beyond the limit.
  const Case cases[] = {
      {"on the first sample; the revisit later loses the tie", {60.0, 24.0}, 100},
      {"about 5.6 m from the first", {60.00005, 24.0}, 100},
      {"nearer the second", {60.00009, 24.0}, 200},
      {"about 11 m from every sample", {59.9999, 24.0}, std::nullopt},
      {"far away", {61.0, 25.0}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto t = index.timeNear("s", c.point);
    ASSERT_EQ(t.has_value(), c.seconds.has_value());
    if (t) {
      // The table holds seconds, so 100 is compared as 100,000,000 microseconds.
      EXPECT_EQ(t->microseconds(), *c.seconds * 1'000'000);
    }
  }
}

}  // namespace
}  // namespace vadavuv::explorer
