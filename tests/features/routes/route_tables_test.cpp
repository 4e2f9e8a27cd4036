/*
 * Puts the four route tables into a bare database and checks that rows survive the way through
 * companions, columns and back. The helpers build one linked chain, route r1, section sec1 and
 * efforts on it, so rows have to be inserted in that order and removed in reverse. The tests also
 * pin down the difference between a value left absent, which keeps a default or the present value,
 * and a value holding null, which clears it.
 */
#include "features/routes/data/route_tables.h"
#include "support/row_table_fixture.h"

#include <gtest/gtest.h>

namespace vadavuv::routes {
namespace {

using vadavuv::testing::RowTableDatabase;
using vadavuv::testing::sampleInstant;

class RouteTablesTest : public ::testing::Test {
 protected:
  RowTableDatabase fixture{{&SavedRoute::table(), &RouteSection::table(), &SectionEffort::table(),
                            &RouteSessionMatch::table()}};
  // Refers into fixture, so it must be declared after it: members are initialised in the order of
  // declaration.
  db::Database& db = fixture.db();
  const QDateTime now = sampleInstant().toLocalTime();

  SavedRoute route() {
    SavedRoute r{.id = "r1", .name = "Loop", .sportType = "cycling", .routeHash = "abc", .createdAt = now, .updatedAt = now};
    r.totalDistance = 12000.0;
    return r;
  }
  RouteSection section() {
    // Distance is left empty and sort order is 0, the same value the column default gives.
    return RouteSection{"sec1", "r1", "Climb", 10, 20, 60.1, 24.9, 60.2, 25.0, std::nullopt, 35.0, 0, now};
  }
  SectionEffort effort(const QString& id, qint64 duration) {
    // The flag is false, as the column default, so a row inserted without it still equals this
    // one.
    SectionEffort e{.id = id, .sectionId = "sec1", .sessionId = "s_" + id, .isPersonalBest = false, .createdAt = now};
    e.durationSeconds = duration;
    return e;
  }
};

TEST_F(RouteTablesTest, RowsRoundTripAndDefaultsApply) {
  db.upsert(SavedRoutesCompanion::fromRow(route()), {"id"});
  RouteSectionsCompanion sec = RouteSectionsCompanion::fromRow(section());
  // An absent value leaves the column out of the insert; the row read back must still equal
  // section(), which shows that the default is 0.
  sec.sortOrder = db::Value<qint64>();  // left to the default
  EXPECT_TRUE(validateIntegrity(RouteSection::table(), sec.toColumns(), true).isEmpty());
  db.insert(sec);
  SectionEffortsCompanion e = SectionEffortsCompanion::fromRow(effort("e1", 100));
  e.isPersonalBest = db::Value<bool>();
  db.insert(e);
  // The conflict target is the pair of route and session, so neither id alone makes a match
  // unique.
  db.upsert(RouteSessionMatchesCompanion::fromRow({"r1", "s1", 0.8, now}), {"route_id", "session_id"});

  EXPECT_EQ(db.from<SavedRoute>().get(), std::vector{route()});
  EXPECT_EQ(db.from<RouteSection>().get(), std::vector{section()});
  EXPECT_EQ(db.from<SectionEffort>().get(), std::vector{effort("e1", 100)});
  EXPECT_FALSE(db.from<SectionEffort>().get().front().isPersonalBest);

  // A second match of the same pair updates it; a match to another session is a new row.
  db.upsert(RouteSessionMatchesCompanion::fromRow({"r1", "s1", 0.9, now}), {"route_id", "session_id"});
  db.upsert(RouteSessionMatchesCompanion::fromRow({"r1", "s2", 1.0, now}), {"route_id", "session_id"});
  const auto matches = db.from<RouteSessionMatch>().orderBy("session_id").get();
  ASSERT_EQ(matches.size(), 2u);
  EXPECT_EQ(matches[0].similarityScore, 0.9);
  EXPECT_TRUE(SavedRoutesCompanion::fromRow(route()).toString().endsWith("rowid: Value.absent())"));
}

TEST_F(RouteTablesTest, ReferencesAreEnforced) {
  // Route r1 does not exist yet, so the section has nothing to refer to.
  EXPECT_THROW(db.insert(RouteSectionsCompanion::fromRow(section())), db::DatabaseException);
  db.insert(SavedRoutesCompanion::fromRow(route()));
  db.insert(RouteSectionsCompanion::fromRow(section()));
  db.insert(SectionEffortsCompanion::fromRow(effort("e1", 100)));
  // Effort e1 still refers to the section; removal works only once the efforts are gone.
  EXPECT_THROW(db.remove(RouteSection::table(), db::Where().eq("id", QString("sec1"))), db::DatabaseException);
  db.remove(SectionEffort::table(), db::Where().eq("section_id", QString("sec1")));
  db.remove(RouteSection::table(), db::Where().eq("id", QString("sec1")));
  EXPECT_TRUE(db.from<RouteSection>().get().empty());
}

TEST_F(RouteTablesTest, WholeRowReplaceWritesNullsAndCopyWithKeepsOrClears) {
  db.insert(SavedRoutesCompanion::fromRow(route()));
  db.insert(RouteSectionsCompanion::fromRow(section()));
  auto e = effort("e1", 100);
  e.prRank = 2;
  db.insert(SectionEffortsCompanion::fromRow(e));

  // With no second argument the rank is kept; a value holding null, as in the next check, clears
  // it.
  EXPECT_EQ(e.copyWith(true).prRank, 2);
  EXPECT_FALSE(e.copyWith(true, db::Value<qint64>(std::nullopt)).prRank.has_value());
  const auto ranked = e.copyWith(false, db::Value<qint64>(std::nullopt));
  // Passing false keeps the null columns, which gives all 15. An update from the short form would
  // leave the old rank 2 in place, since a column that is not named is not written.
  db::Record cols = ranked.toColumns(false);
  EXPECT_EQ(cols.size(), 15u);
  cols.erase(cols.begin());  // the key selects the row
  db.update(SectionEffort::table(), cols, db::Where().eq("id", QString("e1")));
  EXPECT_FALSE(db.from<SectionEffort>().get().front().prRank.has_value());
  EXPECT_EQ(ranked.toColumns().size(), 6u);  // id, section_id, session_id, duration, flag, created_at

  const auto exported = route().copyWith(db::Value<QString>(QString("course-7")), now.addSecs(60));
  EXPECT_EQ(exported.garminCourseId, QString("course-7"));
  // The same rule for the course id: an absent value keeps course-7, a null one removes it.
  EXPECT_EQ(exported.copyWith(db::Value<QString>(), now).garminCourseId, QString("course-7"));
  EXPECT_FALSE(exported.copyWith(db::Value<QString>(std::nullopt), now).garminCourseId.has_value());
  EXPECT_NE(exported, route());
}

}  // namespace
}  // namespace vadavuv::routes
