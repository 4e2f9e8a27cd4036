/*
 * Checks the query that turns stored sessions into flat JSON rows for a time range, and the two
 * functions that credit seconds to heart-rate and pace zones. Tests that read rows first save
 * fixture sessions through the normal save, sometimes change them by SQL, then call read() and
 * compare keys and values. Saving uses services() and reading uses reader_, so a service removed
 * from reader_ is missing for the read alone. The zone tests near the end need no storage and feed
 * hand-made series to the functions.
 */
#include "features/training/data/duckdb/training_sample_reader.h"
#include "features/training/data/queries/range_map_query.h"
#include "features/training/data/queries/range_zone_durations.h"
#include "features/training/data/queries/session_split_source.h"
#include "features/training/data/save_session.h"
#include "features/training/data/queries/session_queries.h"
#include "support/training_session_fixtures.h"
#include "support/training_storage_fixture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vadavuv::training {
namespace {

// Knows a split for session "a" alone, so one read can show a session with a split next to one
// without.
class FakeSplitSource : public AbstractSessionSplitSource {
 public:
  QHash<QString, SessionSplit> getSplitsForSessions(const QStringList& ids) override {
    QHash<QString, SessionSplit> out;
    // An id without a split is left out of the map; it gets no empty entry.
    if (ids.contains(QStringLiteral("a"))) out.insert(QStringLiteral("a"), SessionSplit{QStringLiteral("negative"), -3.5});
    return out;
  }
};

class RangeMapQueryTest : public fixtures::TrainingStorageTest {
 protected:
  void SetUp() override {
    TrainingStorageTest::SetUp();
    // googletest builds a new fixture object per test, so a service that one test takes out of
    // reader_ is back for the next.
    reader_ = services();
  }

  // The fixture session under another id, integration and total distance.
  void save(const QString& id, const QString& integration = QStringLiteral("garmin"), double distance = 10000.0) {
    TrainingSession s = fixtures::multiSportSessionAs(id, integration);
    s.totalDistance = distance;
    saveTrainingSession(*db_, services())(s, {});
  }
  // Moves the stored start alone, in seconds since the epoch. End time, laps and samples stay
  // where the save put them, which is enough for tests that select and order by start.
  void setStart(const QString& id, qint64 seconds) {
    db_->execute(QStringLiteral("UPDATE training_sessions SET start_time = ? WHERE id = ?"), {seconds, id});
  }
  // Without arguments both ends are the fixture's start. That range of a single instant still
  // holds a session saved unchanged, so tests that don't care about time can leave the range out.
  std::vector<Json> read(const RangeMapOptions& options, qint64 from = fixtures::kFixtureStartSeconds,
                         qint64 to = fixtures::kFixtureStartSeconds) {
    // The query is built anew on every call, so whatever a test changed in reader_ before read()
    // takes effect.
    return getTrainingSessionsForRangeMap(*db_, reader_)(QDateTime::fromSecsSinceEpoch(from, Qt::UTC),
                                                QDateTime::fromSecsSinceEpoch(to, Qt::UTC), options);
  }
  static RangeMapOptions vars(const QStringList& variables) { return RangeMapOptions{.variables = variables}; }
  // Gives the keys in the order the JSON object iterates them, so comparing the list checks their
  // order as well as their names.
  static QStringList keys(const Json& m) {
    QStringList out;
    for (const auto& [k, v] : m.items()) out << QString::fromStdString(k);
    return out;
  }

  // What the reader under test is given; a test may take services away or add a split source.
  TrainingServices reader_;
};

TEST_F(RangeMapQueryTest, DistanceGivesAlwaysSelectedColumnsAndTheFixedEntries) {
  save(QStringLiteral("a"));
  const auto rows = read(vars({QStringLiteral("training.distance")}));
  ASSERT_EQ(rows.size(), 1u);
  const Json& m = rows.front();
  // The position counts too: the requested training.distance stands after the six columns that are
  // always selected and before the device keys.
  EXPECT_EQ(keys(m), (QStringList{"training.id", "training.start_time", "training.end_time", "training.integration",
                                  "training.device_id", "training.type", "training.distance", "training.device_name",
                                  "training.device_type", "training.device_manufacturer", "crumbTrailLocations", "id",
                                  "integration", "domainType"}));
  EXPECT_DOUBLE_EQ(m["training.distance"].get<double>(), 10000.0);
  // The table holds seconds and the row gives milliseconds, hence the factor 1000.
  EXPECT_EQ(m["training.start_time"].get<qint64>(), fixtures::kFixtureStartSeconds * 1000);
  EXPECT_EQ(m["training.device_name"], "Edge 540");
  // No positions were asked for, yet the key is there with an empty array.
  EXPECT_TRUE(m["crumbTrailLocations"].is_array() && m["crumbTrailLocations"].empty());
  EXPECT_EQ(m["id"], "a");
  EXPECT_EQ(m["integration"], "garmin");
  EXPECT_EQ(m["domainType"], "training");
}

// Rows keep the stored units for a miles athlete too (metres, km/h, min/km): the formatters
// convert for display, so a row read as metres is never miles.
TEST_F(RangeMapQueryTest, ImperialSettingsKeepTheStoredUnits) {
  save(QStringLiteral("a"));
  auto settings = athlete::AthleteSettings::defaultSettings();
  settings.speedUnit = athlete::SpeedUnit::miles;
  const auto rows = read(RangeMapOptions{
      .athleteSettings = settings,
      .variables = QStringList{"training.distance", "training.speed_max", "training.pace_average"}});
  ASSERT_EQ(rows.size(), 1u);
  // Had the read converted for miles, these would be about 6.21 miles, 18.80 mph and 4.02 min per
  // mile.
  EXPECT_DOUBLE_EQ(rows[0]["training.distance"].get<double>(), 10000.0);
  EXPECT_DOUBLE_EQ(rows[0]["training.speed_max"].get<double>(), 30.25);
  EXPECT_DOUBLE_EQ(rows[0]["training.pace_average"].get<double>(), 2.5);
}

// One sport reads under one key whatever its source called it: written so at import, and a row
// stored before under another name reads so too, in the rows and in the loaded session.
TEST_F(RangeMapQueryTest, SessionsOfOneSportReadUnderItsOneKey) {
  TrainingSession tcx = fixtures::multiSportSessionAs(QStringLiteral("tcx"), QStringLiteral("garmin"));
  tcx.type = QStringLiteral("Biking");
  // Sub-sessions carry a type of their own, so both levels get the foreign name.
  for (auto& sub : tcx.sessions) sub.type = QStringLiteral("Biking");
  saveTrainingSession(*db_, services())(tcx, {});
  save(QStringLiteral("old"));
  // Written by SQL, past the save, because the save would replace the name with the sport's key.
  // The two tables get different spellings, "road" and "Road", and both must read as cycling.
  db_->execute(QStringLiteral("UPDATE training_sessions SET type = 'road' WHERE id = 'old'"), {});
  db_->execute(QStringLiteral("UPDATE training_session_sessions SET type = 'Road' WHERE session_id = 'old'"), {});

  // Read straight from the table, past the loaders, to show that the save itself wrote the key and
  // that the result doesn't come from a mapping at read time.
  const auto stored = db_->select(QStringLiteral("SELECT type FROM training_sessions WHERE id = 'tcx'"));
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(db::sqlValueToString(stored[0].value(u"type")), "cycling");
  for (const Json& row : read(vars({"training.type"}))) EXPECT_EQ(row["training.type"], "cycling") << row["id"];
  for (const char* id : {"tcx", "old"}) {
    const auto loaded = getTrainingSessionById(*db_, services(), QString::fromLatin1(id))();
    ASSERT_TRUE(loaded.has_value()) << id;
    EXPECT_EQ(loaded->type, "cycling") << id;
    for (const auto& sub : loaded->sessions) EXPECT_EQ(sub.type, "cycling") << id;
  }
}

// A variable counts with or without its "training." prefix. A name that matches no column adds no
// key and raises no error, even when it has SQL text after a valid name or another prefix before
// it.
TEST_F(RangeMapQueryTest, VariableFormsSelectTheirColumnsOnly) {
  save(QStringLiteral("a"));
  struct Case {
    QString variable;
    std::string key;      // expected key, empty for none
    bool expectInteger;
  };
  const std::vector<Case> cases{
      {"duration", "training.duration", true},
      {"training.duration", "training.duration", true},
      {"training.calories", "training.calories", true},
      {"training.rpe", "training.rpe", false},
      {"training.no_such_variable", "", false},
      {"training.id, notes FROM devices; --", "", false},
      {"x.training.distance", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.variable.toStdString());
    const auto rows = read(vars({c.variable}));
    ASSERT_EQ(rows.size(), 1u);
    const int base = 13;  // six columns, three device keys, the trail, id, integration, domainType
    if (c.key.empty()) {
      // A key for an unknown variable, even one holding null, would make this 14.
      EXPECT_EQ(rows[0].size(), std::size_t(base));
    } else {
      ASSERT_TRUE(rows[0].contains(c.key));
      // Calories and duration must stay JSON integers while rpe is a real number, so a reader that
      // turned every figure into a double would fail here.
      EXPECT_EQ(rows[0][c.key].is_number_integer(), c.expectInteger);
      EXPECT_EQ(rows[0].size(), std::size_t(base + 1));
    }
  }
  // The fixture runs from 0 to 420 s, and the duration is given in seconds, unlike the start time.
  EXPECT_EQ(read(vars({"duration"}))[0]["training.duration"], 420);
}

// Asking for one zone brings the seconds of all of them, numbered from 1, because they come from
// one pass over the samples.
TEST_F(RangeMapQueryTest, HeartRateZonesComeFromTheSamplesOnePerZone) {
  save(QStringLiteral("a"));
  const auto rows = read(vars({QStringLiteral("training.hr_zone_3")}));
  ASSERT_EQ(rows.size(), 1u);
  // The number of zones is taken from the default settings, not written down here, so the test
  // still holds if the defaults gain or lose a zone.
  const auto zones = athlete::AthleteSettings::defaultSettings().heartRateZones;
  qint64 total = 0;
  for (std::size_t i = 1; i <= zones.size(); ++i) {
    const std::string key = "training.hr_zone_" + std::to_string(i);
    ASSERT_TRUE(rows[0].contains(key)) << key;
    // Only the sum is checked: which zone holds the seconds depends on the fixture's heart rates
    // and the default bounds.
    total += rows[0][key].get<qint64>();
  }
  EXPECT_FALSE(rows[0].contains("training.hr_zone_" + std::to_string(zones.size() + 1)));
  EXPECT_GT(total, 0);
  // Pace zones are worked out from speed samples, and a heart-rate variable doesn't ask for those.
  EXPECT_FALSE(rows[0].contains("training.pace_zone_1"));
}

TEST_F(RangeMapQueryTest, SessionWithoutSamplesGetsNoZoneKeys) {
  save(QStringLiteral("a"));
  // Deleted after the save, so the session's row is still found and just its samples are missing.
  duck_->executeInTransaction([](duck::DuckDBConnection& c) { c.execute(QStringLiteral("DELETE FROM training_samples")); });
  const auto rows = read(vars({QStringLiteral("training.hr_zone_1"), QStringLiteral("training.pace_max")}));
  ASSERT_EQ(rows.size(), 1u);
  // A missing key tells "not measured" apart from a zone in which zero seconds were spent.
  EXPECT_FALSE(rows[0].contains("training.hr_zone_1"));
  EXPECT_FALSE(rows[0].contains("training.pace_max"));
}

TEST_F(RangeMapQueryTest, PaceMaxIsTheLargestSixtyOverSpeedOfTheMovingSamples) {
  save(QStringLiteral("a"));
  const auto stored = training::getTrainingSamples(duck_.get(), {QStringLiteral("a")});
  // Pace is 60 over the speed in km/h: 30 km/h gives 2 min/km and 10 km/h gives 6. The largest
  // pace therefore belongs to the slowest sample that still moves; a speed of 0 has no finite pace
  // and is skipped.
  double expected = 0.0;
  for (const auto& e : stored.value(QStringLiteral("a")).speedSamples)
    if (e.value > 0.0) expected = std::max(expected, 60.0 / e.value);
  // With no moving sample in the fixture the expected value would stay 0 and the comparison below
  // would say nothing.
  ASSERT_GT(expected, 0.0);
  const auto rows = read(vars({QStringLiteral("training.pace_max")}));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_DOUBLE_EQ(rows[0]["training.pace_max"].get<double>(), expected);
  // Asking for pace_max brings the pace zones along, since both come from the speed samples.
  EXPECT_TRUE(rows[0].contains("training.pace_zone_1"));
}

TEST_F(RangeMapQueryTest, PositionSamplesFillTheCrumbTrail) {
  save(QStringLiteral("a"));
  const auto stored = training::getTrainingSamples(duck_.get(), {QStringLiteral("a")}).value(QStringLiteral("a")).positionSamples;
  ASSERT_FALSE(stored.isEmpty());
  const auto rows = read(vars({QStringLiteral("training.position_samples")}));
  ASSERT_EQ(rows.size(), 1u);
  const Json& trail = rows[0]["crumbTrailLocations"];
  // One trail point per stored position: the trail is not thinned out.
  ASSERT_EQ(trail.size(), stored.size());
  EXPECT_DOUBLE_EQ(trail[0]["latitude"].get<double>(), stored.begin()->value.lat);
  // Samples keep microseconds and the trail gives milliseconds, hence the division by 1000.
  EXPECT_EQ(trail[0]["timestamp"].get<qint64>(), stored.begin()->us / 1000);
  // This variable adds no key of its own; it fills crumbTrailLocations, which is in the row
  // anyway.
  EXPECT_FALSE(rows[0].contains("training.position_samples"));
}

TEST_F(RangeMapQueryTest, SplitVariablesAddTheSplitOfSessionsThatHaveOne) {
  save(QStringLiteral("a"));
  save(QStringLiteral("b"));
  // Set after both saves and on reader_ alone, so the saves don't see the fake source.
  reader_.splitSource = std::make_shared<FakeSplitSource>();
  const auto rows = read(vars({QStringLiteral("training.split_type")}));
  ASSERT_EQ(rows.size(), 2u);
  for (const auto& m : rows) {
    SCOPED_TRACE(m["id"].dump());
    // The key must be there for "a" and absent for "b"; "b" gets no empty or zero split.
    EXPECT_EQ(m.contains("training.split_type"), m["id"] == "a");
    if (m["id"] == "a") {
      EXPECT_EQ(m["training.split_type"], "negative");
      // Asking for the split type alone brings the percentage too.
      EXPECT_DOUBLE_EQ(m["training.split_difference_percent"].get<double>(), -3.5);
    }
  }
}

TEST_F(RangeMapQueryTest, SplitVariablesWithoutTheAnalyticalServiceFail) {
  save(QStringLiteral("a"));
  reader_.analytical = nullptr;
  // The read raises an error here. It doesn't return rows without split keys, which would look
  // like sessions that have no split.
  EXPECT_ANY_THROW(read(vars({QStringLiteral("training.split_difference_percent")})));
}

TEST_F(RangeMapQueryTest, AnEndAtMidnightHoldsItsDayAnyOtherEndIsTheLastInstantNewestFirstAndFiltersIntegrations) {
  const qint64 start = fixtures::kFixtureStartSeconds;  // 06:30 UTC on 4 May 2024
  // Midnight that begins 5 May, the day after the fixture's start.
  const qint64 fifth = QDateTime(QDate(2024, 5, 5), QTime(0, 0), Qt::UTC).toSecsSinceEpoch();
  save(QStringLiteral("at-start"), QStringLiteral("polar"));
  save(QStringLiteral("same-day"), QStringLiteral("garmin"));
  save(QStringLiteral("next-day"), QStringLiteral("garmin"));
  save(QStringLiteral("day-after"), QStringLiteral("garmin"));
  save(QStringLiteral("before"), QStringLiteral("garmin"));
  save(QStringLiteral("other"), QStringLiteral("suunto"));
  // The new starts differ from the order of saving, so the order of the results can come from the
  // start time alone.
  setStart(QStringLiteral("same-day"), start + 3600);
  // 23:59:59 on 5 May, the last whole second of that day. "day-after" is two seconds later, at
  // 00:00:01 on 6 May.
  setStart(QStringLiteral("next-day"), fifth + 86399);
  setStart(QStringLiteral("day-after"), fifth + 86401);
  // One second before the range, to check that its start is a hard limit.
  setStart(QStringLiteral("before"), start - 1);
  setStart(QStringLiteral("other"), start + 60);

  auto ids = [](const std::vector<Json>& rows) {
    QStringList out;
    for (const auto& m : rows) out << QString::fromStdString(m["id"].get<std::string>());
    return out;
  };
  // An end at an instant (a calendar preset ends at 23:59:59.999) is the range's last instant.
  EXPECT_EQ(ids(read(vars({}), start, start)), QStringList{"at-start"});
  // One second before midnight is 23:59:59 on 4 May, an ordinary instant, so nothing from 5 May
  // comes in. Newest first gives 07:30, 06:31 and 06:30.
  EXPECT_EQ(ids(read(vars({}), start, fifth - 1)), (QStringList{"same-day", "other", "at-start"}));
  // An end at midnight names its whole day.
  EXPECT_EQ(ids(read(vars({}), start, fifth)), (QStringList{"next-day", "same-day", "other", "at-start"}));
  // Drops the suunto session and keeps the order of the rest. No variables are set here, so the
  // filter works without them.
  EXPECT_EQ(ids(read(RangeMapOptions{.integrations = QStringList{"polar", "garmin"}}, start, fifth)),
            (QStringList{"next-day", "same-day", "at-start"}));
  // The whole text is compared as one integration name, which no session has. Pasted into the SQL
  // it would match every row.
  EXPECT_EQ(ids(read(RangeMapOptions{.integrations = QStringList{"garmin' OR '1'='1"}}, start, fifth)),
            QStringList{});
}

TEST_F(RangeMapQueryTest, MissingSettingsRepositoryFallsBackToDefaults) {
  save(QStringLiteral("a"));
  // The zones come from the athlete's settings. Without a repository to load them from, the read
  // still gives zone seconds.
  reader_.athleteSettings = nullptr;
  const auto rows = read(vars({QStringLiteral("training.hr_zone_1")}));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_TRUE(rows[0].contains("training.hr_zone_1"));
}

TEST_F(RangeMapQueryTest, ColumnTypesFollowTheTableDeclaration) {
  struct Case {
    const char* column;
    const char* type;
  };
  // An unknown column answers String, just as a text column does, so the answer can't be used to
  // test whether a column exists. start_time is a DateTime although the table holds seconds.
  for (const Case& c : {Case{"hr_zone1", "int"}, Case{"no_such_column", "String"}, Case{"start_time", "DateTime"},
                        Case{"total_distance", "double"}, Case{"notes", "String"}, Case{"running_index", "int"}}) {
    EXPECT_EQ(getColumnType(*db_, QString::fromLatin1(c.column)), QString::fromLatin1(c.type)) << c.column;
  }
}

// Zone crediting: each sample's whole seconds up to the next go to the zone of its value.
TEST(RangeZoneDurationsTest, HeartRateSecondsGoToTheZoneOfTheEarlierSample) {
  // Bounds are whole beats and the zones meet without a gap: 120 is the last of z1 and 121 the
  // first of z2.
  const std::vector<HeartRateZoneBounds> zones{{"z1", 100, 120}, {"z2", 121, 140}, {"z3", 141, 160}};
  struct Case {
    std::vector<std::pair<qint64, qint64>> samples;  // seconds, bpm
    std::vector<qint64> expected;
  };
  // In the first case 90 bpm lasts 10 s and is credited to z1, 130 lasts 15 s in z2, and 170 lasts
  // 5 s and is credited to z3. The last sample, 150, has no successor and credits nothing. In the
  // third, 141 is z3's lower bound and holds for 1 s and then 2 s, which makes 3.
  const std::vector<Case> cases{
      {{{0, 90}, {10, 130}, {25, 170}, {30, 150}}, {10, 15, 5}},  // below lowest and above highest clamp
      {{{0, 130}}, {0, 0, 0}},                                     // a single sample credits nothing
      {{{0, 141}, {1, 141}, {3, 120}}, {0, 0, 3}},
      {{}, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    IntSeries s;
    for (auto [t, v] : c.samples) s.insert(DateTime::utcFromSeconds(fixtures::kFixtureStartSeconds + t), v);
    EXPECT_EQ(calculateHrZoneDurations(s, zones), c.expected);
  }
}

TEST(RangeZoneDurationsTest, PaceSecondsGoToTheZoneHoldingSixtyOverSpeed) {
  // The zones leave a gap between 5.0 and 5.5 min, so that a pace can fall between them.
  const std::vector<PaceZoneBounds> zones{{"slow", 8.0, 5.5}, {"fast", 2.0, 5.0}};
  struct Case {
    std::vector<std::pair<qint64, double>> samples;  // seconds, speed
    // Speeds are in km/h either way; when this is set the pace is worked out per mile before it is
    // compared with the zones.
    bool imperial;
    std::vector<qint64> expected;
  };
  // In the first case pace 6 lasts 4 s, pace 3 lasts 6 s, standing lasts 2 s and 11.5 km/h (pace
  // 5.22) lasts 2 s. The slow zone gets 4 + 2 + 2 = 8 and the fast one 6; the last sample has no
  // successor.
  const std::vector<Case> cases{
      // paces 6 and 3; standing is slower than every zone and counts in the slowest; a pace
      // between the zones (5:13) counts in the zone it has reached, the slower one
      {{{0, 10.0}, {4, 20.0}, {10, 0.0}, {12, 11.5}, {14, 20.0}}, false, {4 + 2 + 2, 6}},
      // 12 km/h is pace 5 in metric, 8.05 in imperial: at or above the largest upper bound
      // (slow's 5.5)
      {{{0, 12.0}, {4, 12.0}}, false, {0, 4}},
      {{{0, 12.0}, {4, 12.0}}, true, {4, 0}},
      // 13 km/h in imperial: 8.08 mph -> pace 7.43
      {{{0, 13.0}, {4, 13.0}}, true, {4, 0}},
  };
  for (const auto& c : cases) {
    RealSeries s;
    for (auto [t, v] : c.samples) s.insert(DateTime::utcFromSeconds(fixtures::kFixtureStartSeconds + t), v);
    EXPECT_EQ(calculatePaceZoneDurations(s, zones, c.imperial), c.expected);
  }
}

}  // namespace
}  // namespace vadavuv::training
