/*
 * Tests reading sessions together with their route points for a map, from the generated SQL to the
 * finished records. The query tests look only at text and arguments, while the database tests fill
 * a temporary SQLite file and take positions from an in-memory source. Session rows are chosen by
 * time range and filters, then joined with tags and route parts. The last tests remove a table to
 * show which read failures cost the whole list and which cost only the tags.
 */
#include "data/table/database.h"
#include "features/training/model/session_with_route.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace vadavuv;
using namespace vadavuv::training;

namespace {

// Stands in for the real point source. Entries come back in their stored order, not in the order
// of the ids, and an id without an entry is simply absent from the result.
class FakeRoutePoints : public RoutePointSource {
 public:
  std::vector<std::pair<QString, RouteParts>> entries;
  QStringList asked;
  std::vector<std::pair<QString, RouteParts>> routePoints(const QStringList& ids) override {
    asked = ids;
    std::vector<std::pair<QString, RouteParts>> out;
    for (const auto& e : entries)
      if (ids.contains(e.first)) out.push_back(e);
    return out;
  }
};

// A filter with one accepted value; anyOf builds the same type with several, where matching one of
// them is enough.
RouteMapFilter filter(const char* metric, Json value) { return RouteMapFilter{QString::fromLatin1(metric), {std::move(value)}}; }
RouteMapFilter anyOf(const char* metric, std::vector<Json> values) {
  return RouteMapFilter{QString::fromLatin1(metric), std::move(values)};
}

class SessionWithRouteDb : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    db = std::make_unique<db::Database>(dir.filePath(QStringLiteral("t.sqlite")));
    db->execute(QStringLiteral("CREATE TABLE training_sessions (id TEXT PRIMARY KEY, type TEXT NOT NULL, integration TEXT NOT NULL, "
                               "start_time INTEGER, end_time INTEGER, total_distance REAL, duration_seconds INTEGER, "
                               "hr_average INTEGER, calories_total INTEGER)"));
    db->execute(QStringLiteral("CREATE TABLE training_session_sessions (id TEXT PRIMARY KEY, session_id TEXT NOT NULL, type TEXT NOT NULL)"));
    db->execute(QStringLiteral("CREATE TABLE abstract_tags (id TEXT PRIMARY KEY, tag_type_code TEXT NOT NULL, custom_name TEXT, "
                               "integration TEXT NOT NULL, color TEXT NOT NULL)"));
    db->execute(QStringLiteral("CREATE TABLE tags (id TEXT PRIMARY KEY, abstract_tag_id TEXT NOT NULL, start_time INTEGER NOT NULL, "
                               "end_time INTEGER NOT NULL, start_day INTEGER NOT NULL, end_day INTEGER NOT NULL, session_id TEXT, "
                               "comment TEXT, integration TEXT NOT NULL)"));
    // end is a SqlValue, not a number, so that a row can be stored with a NULL end time. The
    // insert names no columns, so the values must keep the order of the table definition.
    auto session = [&](const char* id, const char* type, const char* integ, qint64 start, db::SqlValue end, double dist,
                       qint64 hr) {
      db->execute(QStringLiteral("INSERT INTO training_sessions VALUES (?, ?, ?, ?, ?, ?, ?, ?, NULL)"),
                  {QString::fromLatin1(id), QString::fromLatin1(type), QString::fromLatin1(integ), start, end, dist,
                   qint64(600), hr});
    };
    session("s1", "running", "garmin", 2000, qint64(2600), 5000.0, 150);
    session("s2", "cycling", "polar", 3000, qint64(3600), 20000.0, 130);
    session("s3", "trail running", "garmin", 1000, qint64(1600), 8000.0, 140);
    session("s4", "running", "garmin", 9000, qint64(9600), 1.0, 1);      // outside the range
    session("s5", "running", "garmin", 2500, db::SqlValue{}, 1.0, 1);     // no end: skipped
    session("s6", "running", "polar", 1500, qint64(1600), 1.0, 1);        // no sub-session row
    // s6 is left out on purpose, so that it has no sub-session row and must not be returned.
    for (const char* s : {"s1", "s2", "s3", "s4", "s5"})
      db->execute(QStringLiteral("INSERT INTO training_session_sessions VALUES (?, ?, 'x')"),
                  {QString::fromLatin1(s) + QStringLiteral("-a"), QString::fromLatin1(s)});
    // A second sub-session for s1: a plain join would now give s1 twice, yet the tests expect it
    // once.
    db->execute(QStringLiteral("INSERT INTO training_session_sessions VALUES ('s1-b', 's1', 'x')"));
    db->execute(QStringLiteral("INSERT INTO abstract_tags VALUES ('a1', 'race', 'Big race', 'vadavuv', '#ff0000')"));
    db->execute(QStringLiteral("INSERT INTO abstract_tags VALUES ('a2', 'easy', NULL, 'vadavuv', '#00ff00')"));
    db->execute(QStringLiteral("INSERT INTO tags VALUES ('t1', 'a1', 2000, 2600, 0, 0, 's1', 'c', 'vadavuv')"));
    db->execute(QStringLiteral("INSERT INTO tags VALUES ('t2', 'a2', 2000, 2600, 0, 0, 's1', NULL, 'vadavuv')"));
    db->execute(QStringLiteral("INSERT INTO tags VALUES ('t3', 'a2', 1000, 1600, 0, 0, NULL, NULL, 'vadavuv')"));
    // The first part of s1 has no positions and the second has one, so its start can only come
    // from "lap-2". s3 has a part but no position at all.
    points.entries = {{QStringLiteral("s1"), {{QStringLiteral("lap-1"), {}}, {QStringLiteral("lap-2"), {Position{60.123456, 24.9}}}}},
                      {QStringLiteral("s2"), {{QStringLiteral("s2"), {Position{61.0, 25.0}}}}},
                      {QStringLiteral("s3"), {{QStringLiteral("s3"), {}}}}};
  }

  // Both ends of the range are inclusive and apply to the start time: s3 starts at exactly 1000
  // and s2 at exactly 3000, and both are returned although s2 ends at 3600.
  std::vector<TrainingSessionWithRoute> read(const std::vector<RouteMapFilter>& filters, std::optional<qint64> limit = {}) {
    return getSessionsWithRoutesForMap(*db, DateTime::utcFromSeconds(1000), DateTime::utcFromSeconds(3000), filters, limit,
                                       points);
  }

  static QStringList ids(const std::vector<TrainingSessionWithRoute>& s) {
    QStringList out;
    for (const auto& r : s) out << r.id;
    return out;
  }

  // The directory is declared before the database because members are destroyed in reverse order:
  // the database goes first, and only then is the directory with its file removed.
  QTemporaryDir dir;
  std::unique_ptr<db::Database> db;
  FakeRoutePoints points;
};

TEST(SessionRouteQuery, ColumnsAndConditionsFollowExactVariableNames) {
  const DateTime a = DateTime::utcFromSeconds(10), b = DateTime::utcFromSeconds(20);
  const SessionRouteQuery plain = buildSessionRouteQuery(a, b, {}, std::nullopt);
  EXPECT_FALSE(plain.sql.contains(QStringLiteral("LIKE")));
  EXPECT_FALSE(plain.sql.contains(QStringLiteral("LIMIT")));
  EXPECT_TRUE(plain.extraColumns.empty());
  // The two range bounds come first in the argument list, as whole seconds; filter values and the
  // limit follow them.
  EXPECT_EQ(plain.args, (db::SqlArgs{qint64(10), qint64(20)}));

  const SessionRouteQuery q = buildSessionRouteQuery(
      a, b,
      {filter("garmin.training.type", "run"), filter("training.type", "trail"), filter("training.device_type", "watch"),
       filter("training.integration_code", 1), filter("integration", "polar"), filter("garmin.training.distance", 5.0),
       filter("training.pace_max", 5.0), filter("training.hr_samples", 1), filter("training.tags", "race"),
       filter("training.calories", 100), filter("polar.training.distance", 1.0)},
      25);
  // Of the eleven filters only three add a bound value: the two type filters and "integration".
  // Near matches such as "training.integration_code" add no condition, so variable names are
  // matched whole.
  EXPECT_EQ(q.sql.count(QStringLiteral("AND (ts.type LIKE ?")), 2);
  EXPECT_EQ(q.sql.count(QStringLiteral("AND ts.integration IN (?)")), 1);
  // Only the calories filter needs a column beyond the fixed ones. Distance is also filtered on,
  // but total_distance is in the query without being listed as extra.
  EXPECT_EQ(q.extraColumns, (std::vector<QString>{QStringLiteral("calories_total")}));
  EXPECT_TRUE(q.sql.contains(QStringLiteral("ts.total_distance")));
  EXPECT_TRUE(q.sql.endsWith(QStringLiteral("LIMIT ?")));
  // The arguments must stand in the order of the placeholders, so the limit is last, matching the
  // LIMIT at the end of the SQL.
  EXPECT_EQ(q.args, (db::SqlArgs{qint64(10), qint64(20), QStringLiteral("%run%"), QStringLiteral("%trail%"),
                                 QStringLiteral("polar"), qint64(25)}));
  // Wildcards inside a value are literal.
  EXPECT_EQ(buildSessionRouteQuery(a, b, {filter("training.type", "50%_x")}, {}).args[2], db::SqlValue(QStringLiteral("%50\\%\\_x%")));
}

TEST_F(SessionWithRouteDb, RangeRoutesHashesAndTags) {
  const auto got = read({});
  // Newest first; s2 has no sub-session? it has; s4 is outside, s5 lacks an end, s6 has no sub-session.
  EXPECT_EQ(ids(got), (QStringList{QStringLiteral("s2"), QStringLiteral("s1"), QStringLiteral("s3")}));
  // Stops the test here if the count is wrong, since the lines below index up to got[2].
  ASSERT_EQ(got.size(), 3u);
  // The hash is the start position rounded to five decimals: 60.123456 becomes 60.12346 and 24.9
  // becomes 24.90000. The stored position keeps its full precision, and a session without any
  // position uses its id instead.
  EXPECT_EQ(got[1].routeHash, QStringLiteral("60.12346_24.90000"));
  EXPECT_EQ(got[1].startPosition()->lat, 60.123456);
  EXPECT_EQ(got[2].routeHash, QStringLiteral("s3"));  // parts without positions
  EXPECT_FALSE(got[2].startPosition().has_value());
  // A tag shows its custom name when it has one, so 'race' reads "Big race"; with a NULL name the
  // type code "easy" is used.
  EXPECT_EQ(got[1].tagNames(), (QStringList{QStringLiteral("Big race"), QStringLiteral("easy")}));
  EXPECT_TRUE(got[0].tags.empty());
  EXPECT_EQ(got[1].startTime, DateTime::utcFromSeconds(2000));
  EXPECT_EQ(got[1].durationSeconds, 600);
  const Json m = got[1].toMap();
  // 2000 seconds after the epoch is 33 minutes and 20 seconds.
  EXPECT_EQ(m["startTime"], "1970-01-01T00:33:20.000Z");
  EXPECT_EQ(m["routePoints"]["lap-2"][0][0], 60.123456);
  EXPECT_EQ(m["tags"].size(), 2u);
}

TEST_F(SessionWithRouteDb, FiltersNarrowTheList) {
  struct Case {
    const char* name;
    std::vector<RouteMapFilter> filters;
    QStringList expected;
  };
  // Type filters act twice. LIKE '%running%' lets both s1 and s3 ("trail running") through, and
  // the exact comparison afterwards keeps only s1. With "running" and "trail" together, only s3
  // passes the SQL and then fails the exact comparison, so nothing is left. Separate filters must
  // all hold, while the values inside one filter are alternatives.
  const std::vector<Case> cases = {
      {"type contains, then exact comparison", {filter("training.type", "running")}, {QStringLiteral("s1")}},
      {"integration", {filter("integration", "polar")}, {QStringLiteral("s2")}},
      {"two type filters both apply", {filter("training.type", "running"), filter("training.type", "trail")}, {}},
      {"tags by name", {filter("training.tags", "Big race")}, {QStringLiteral("s1")}},
      {"extra column value", {filter("garmin.training.hr_average", 140)}, {QStringLiteral("s3")}},
      {"wildcard is literal", {filter("training.type", "%")}, {}},
      // The cycling dashboard's map asks for ["bike", "cycling"] and its chosen integration
      // beside the makers of imported files.
      {"any of the types", {anyOf("training.type", {"bike", "cycling"})}, {QStringLiteral("s2")}},
      {"any of the integrations", {anyOf("integration", {"oura", "polar", "garmin"})},
       {QStringLiteral("s2"), QStringLiteral("s1"), QStringLiteral("s3")}},
      {"both, narrowed", {anyOf("training.type", {"bike", "cycling"}), anyOf("integration", {"garmin", "polar"})},
       {QStringLiteral("s2")}},
  };
  for (const auto& c : cases) EXPECT_EQ(ids(read(c.filters)), c.expected) << c.name;
  // The limit applies after sorting newest first, so a limit of 1 leaves s2.
  EXPECT_EQ(ids(read({}, 1)), (QStringList{QStringLiteral("s2")}));
}

TEST_F(SessionWithRouteDb, ReadErrorsGiveAnEmptyList) {
  // Without this table the session query itself fails. The caller gets an empty list and no
  // exception, so it cannot tell a failed read from a range without sessions.
  db->execute(QStringLiteral("DROP TABLE training_session_sessions"));
  EXPECT_TRUE(read({}).empty());
}

TEST_F(SessionWithRouteDb, TagReadErrorsKeepTheSessions) {
  // Tags are an addition to the sessions: when they cannot be read, all three sessions still come
  // back, each with an empty tag list.
  db->execute(QStringLiteral("DROP TABLE abstract_tags"));
  const auto got = read({});
  EXPECT_EQ(got.size(), 3u);
  for (const auto& s : got) EXPECT_TRUE(s.tags.empty());
}

}  // namespace
