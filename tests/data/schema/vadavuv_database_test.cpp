/*
 * Checks the store's schema from both ends: a new file must come out at version 36 with the
 * expected tables and indexes, and files the fixture writes at versions 5 to 35 must reach the
 * same shape with their rows kept. A typical test prepares a file, lets VadavuvDatabase open it,
 * then inspects it through a separate SqliteConnection. Other tests turn to query plans, refused
 * or failed openings, change announcements, the choice of reader or writer, file preparation and
 * integration codes. Constructing VadavuvDatabase leaves the disk alone; open() or the first query
 * does the work.
 */
#include "data/database/database_opener.h"
#include "data/integration_type_converter.h"
#include "data/schema/current_tables.h"
#include "data/schema/schema_fixture.h"
#include "data/schema/schema_history.h"
#include "data/schema/schema_migration.h"
#include "data/table/sql_value.h"
#include "data/table/sqlite_connection.h"
#include "data/vadavuv_database.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <condition_variable>
#include <fstream>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace vadavuv::db::testing {
namespace {

using schema::SchemaHistory;

// name, type, notnull, default, pk of every column, as SQLite reports them.
using ColumnFacts = std::set<std::tuple<QString, QString, qint64, QString, qint64>>;

// Returns a set, so two tables compare equal whatever their column order; upgraded tables carry
// added columns at the end. A NULL default becomes an empty string. SQLite reports pk as the
// column's position in the key (1, 2, ...), which is folded to 0 or 1, so the order inside a
// composite key is not compared.
ColumnFacts columnFacts(SqliteConnection& c, const QString& table) {
  ColumnFacts out;
  for (const auto& r : c.query(QStringLiteral("SELECT * FROM pragma_table_info(?)"), {table})) {
    out.insert({std::get<QString>(r.value(u"name")), std::get<QString>(r.value(u"type")),
                std::get<qint64>(r.value(u"notnull")),
                isNull(r.value(u"dflt_value")) ? QString() : std::get<QString>(r.value(u"dflt_value")),
                std::get<qint64>(r.value(u"pk")) > 0 ? 1 : 0});
  }
  return out;
}

// Lists tables in the order they stand in sqlite_master, which callers compare with the entity
// list, so creation order counts. The name filter leaves out SQLite's own tables, such as
// sqlite_sequence, which AUTOINCREMENT brings.
QStringList tableNames(SqliteConnection& c) {
  QStringList out;
  for (const auto& r : c.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                                              "'sqlite_%' ORDER BY rowid"))) {
    out << std::get<QString>(r.values().front());
  }
  return out;
}

// Takes the first column of the first row. The query must return at least one row, and that value
// must be an integer, or std::get throws.
qint64 scalar(SqliteConnection& c, const QString& sql) { return std::get<qint64>(c.query(sql).front().values().front()); }

// The filter leaves out the sqlite_autoindex entries that SQLite makes for PRIMARY KEY and UNIQUE,
// so just the named indexes remain.
std::set<QString> indexNames(SqliteConnection& c) {
  std::set<QString> out;
  for (const auto& r : c.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND name NOT LIKE 'sqlite_%'")))
    out.insert(std::get<QString>(r.values().front()));
  return out;
}

std::set<QString> lookupIndexNames() {
  std::set<QString> out;
  // Takes the sixth word of the statement, counting from 0: CREATE, INDEX, IF, NOT, EXISTS, then
  // the name. An added UNIQUE or a missing IF NOT EXISTS would shift the words and yield the wrong
  // one.
  for (const char* statement : schema::kLookupIndexes) out.insert(QString::fromLatin1(statement).section(QLatin1Char(' '), 5, 5));
  return out;
}

// How SQLite runs a statement: its query plan's lines joined.
QString planOf(SqliteConnection& c, const QString& sql) {
  QStringList lines;
  // Binds one text value, so the statement needs exactly one placeholder. EXPLAIN QUERY PLAN does
  // not run the statement, which is why even a DELETE can be examined on a read-only connection.
  for (const auto& r : c.query(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, {QStringLiteral("s")}))
    lines << std::get<QString>(r.value(u"detail"));
  return lines.join(QStringLiteral("; "));
}

class VadavuvDatabaseTest : public ::testing::Test {
 protected:
  // Paths lie in the test's own temporary folder, which is removed with the fixture, so tests
  // cannot meet each other's files.
  QString path(const QString& name = QStringLiteral("vadavuv.sqlite")) const { return dir.filePath(name); }
  QTemporaryDir dir;
};

TEST_F(VadavuvDatabaseTest, NewFileHasTheCurrentSchemaAtVersion36) {
  VadavuvDatabase db(path());
  EXPECT_FALSE(QFile::exists(path()));  // construction touches nothing
  const auto& first = db.devices();
  // The accessor must return the same object each time, so a reference kept by a caller stays the
  // one in use.
  EXPECT_EQ(&first, &db.devices());
  ASSERT_EQ(db.allTables().size(), 34u);
  EXPECT_EQ(db.allTables().front().name, QStringLiteral("devices"));
  EXPECT_EQ(db.allTables().back().name, QStringLiteral("capacity_estimates"));

  db.open();
  // A second, read-only connection reads what open() left in the file while the database is still
  // open.
  SqliteConnection c(path(), SqliteConnection::Mode::readOnly);
  EXPECT_EQ(c.userVersion(), 36);
  // Compares lists, not sets: the tables must also have been created in the declared order.
  EXPECT_EQ(tableNames(c), SchemaHistory::entityList(36));
  EXPECT_EQ(indexNames(c), lookupIndexNames());
  // 1 is SQLite's full auto-vacuum. Turning it on takes effect without a VACUUM only before the
  // first table exists, so a new file must get it ahead of the schema.
  EXPECT_EQ(scalar(c, QStringLiteral("PRAGMA auto_vacuum")), 1);
  EXPECT_EQ(std::get<QString>(c.query(QStringLiteral("PRAGMA journal_mode")).front().values().front()), QStringLiteral("wal"));
  // Every table holds the version-36 columns in declared order.
  for (const auto& t : SchemaHistory::instance().snapshot(36)) {
    QStringList names;
    for (const auto& r : c.query(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {t.name}))
      names << std::get<QString>(r.values().front());
    EXPECT_EQ(names, t.columnNames()) << t.name.toStdString();
  }
  // Foreign keys are enforced on the writer.
  EXPECT_THROW(db.execute(QStringLiteral("INSERT INTO training_session_devices (session_id, device_id, device_role) "
                                         "VALUES ('nope', 99, 'main')")),
               DatabaseException);
}

TEST_F(VadavuvDatabaseTest, CurrentDefinitionsUseTheEarlierWording) {
  const auto& devices = schema::currentTableDescription(QStringLiteral("devices"));
  // The definitions are compared as exact text, so a change of spacing, quoting or clause order
  // fails here even where SQLite would read it the same way.
  EXPECT_EQ(createTableSql(devices),
            QStringLiteral("CREATE TABLE IF NOT EXISTS \"devices\" (\"id\" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
                           "\"serial_number\" TEXT NOT NULL, \"manufacturer_id\" TEXT NULL, \"manufacturer\" TEXT NOT NULL, "
                           "\"product\" TEXT NOT NULL, \"device_type\" TEXT NOT NULL);"));
  const auto& pbe = schema::currentTableDescription(QStringLiteral("power_best_efforts"));
  EXPECT_EQ(pbe.uniqueKeys.size(), 1u);
  EXPECT_EQ(pbe.requireColumn(u"session_id").constraint,
            QStringLiteral("REFERENCES training_sessions (id) ON DELETE CASCADE"));
  EXPECT_EQ(pbe.requireColumn(u"created_at").defaultExpression,
            QStringLiteral("CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER)"));
  const auto& efforts = schema::currentTableDescription(QStringLiteral("section_efforts"));
  // A boolean is stored as an integer held to 0 or 1 by a CHECK. The default comes before the
  // CHECK; the next column has no default and goes straight from NOT NULL to it.
  EXPECT_EQ(columnDefinitionSql(efforts.requireColumn(u"is_personal_best")),
            QStringLiteral("\"is_personal_best\" INTEGER NOT NULL DEFAULT 0 CHECK (\"is_personal_best\" IN (0, 1))"));
  EXPECT_EQ(columnDefinitionSql(schema::currentTableDescription(QStringLiteral("oura_sleeps")).requireColumn(u"low_battery_alert")),
            QStringLiteral("\"low_battery_alert\" INTEGER NOT NULL CHECK (\"low_battery_alert\" IN (0, 1))"));
  EXPECT_EQ(schema::currentTableDescription(QStringLiteral("oura_sensing_entities")).primaryKey,
            QStringList{QStringLiteral("timestamp")});
}

TEST(SchemaHistoryTest, SnapshotFormsFollowTheVersionManner) {
  const auto& h = SchemaHistory::instance();
  // The same table is written differently from version to version. At 19 the key is a clause of
  // its own at the end and the reference has a space before (id); at 28 that space is gone.
  EXPECT_EQ(createTableSql(h.snapshotTable(19, QStringLiteral("template_tags"))),
            QStringLiteral("CREATE TABLE IF NOT EXISTS \"template_tags\" (\"id\" TEXT NOT NULL, \"template_id\" TEXT NOT NULL, "
                           "\"abstract_tag_id\" TEXT NOT NULL REFERENCES abstract_tags (id), \"created_date\" INTEGER NOT "
                           "NULL, PRIMARY KEY(id));"));
  EXPECT_EQ(columnDefinitionSql(h.snapshotTable(28, QStringLiteral("template_tags")).requireColumn(u"abstract_tag_id")),
            QStringLiteral("\"abstract_tag_id\" TEXT NOT NULL REFERENCES abstract_tags(id)"));
  // Version 27 quotes the column name inside the CHECK and version 28 does not; the rule itself is
  // the same.
  EXPECT_EQ(columnDefinitionSql(h.snapshotTable(27, QStringLiteral("oura_sleeps")).requireColumn(u"low_battery_alert")),
            QStringLiteral("\"low_battery_alert\" INTEGER NOT NULL CHECK (\"low_battery_alert\" IN (0, 1))"));
  EXPECT_EQ(columnDefinitionSql(h.snapshotTable(28, QStringLiteral("oura_sleeps")).requireColumn(u"low_battery_alert")),
            QStringLiteral("\"low_battery_alert\" INTEGER NOT NULL CHECK (low_battery_alert IN (0, 1))"));
  // The text has no space before ON. SQLite reads it all the same, because the closing parenthesis
  // ends the token.
  EXPECT_EQ(columnDefinitionSql(h.snapshotTable(30, QStringLiteral("training_session_devices")).requireColumn(u"session_id")),
            QStringLiteral("\"session_id\" TEXT NOT NULL REFERENCES training_sessions(id)ON DELETE CASCADE"));

  // Column counts that the history states per form.
  const std::vector<std::tuple<const char*, int, int>> counts = {
      {"training_sessions", 5, 47},  {"training_sessions", 8, 51},  {"training_sessions", 24, 52},
      {"training_sessions", 28, 53}, {"training_sessions", 30, 57}, {"training_sessions", 33, 59},
      {"training_session_sessions", 5, 25}, {"training_session_sessions", 8, 29}, {"training_session_sessions", 28, 30},
      {"training_session_sessions", 33, 32}, {"training_session_laps", 5, 33}, {"training_session_laps", 12, 34},
      {"training_session_laps", 23, 26}, {"training_session_laps", 33, 28}, {"devices", 5, 5}, {"devices", 25, 6},
      {"oura_sleeps", 5, 49}, {"oura_sleeps", 17, 53}, {"oura_sleeps", 23, 46}, {"oura_sleeps", 25, 47},
      {"oura_activity_summary", 5, 32}, {"oura_activity_summary", 16, 35}, {"oura_activity_summary", 25, 36},
      {"oura_stress_entities", 25, 10}, {"oura_sensing_entities", 36, 6}, {"polar_sleeps", 5, 32}, {"polar_sleeps", 15, 40},
      {"polar_sleeps", 23, 37}, {"polar_activity_summary", 5, 9}, {"polar_activity_summary", 14, 17},
      {"polar_activity_summary", 16, 20}, {"polar_activity_summary", 25, 21}, {"polar_cardio_load_entities", 25, 13},
      {"polar_sensing_entities", 36, 21}, {"garmin_sleeps", 6, 26}, {"garmin_sleeps", 21, 35}, {"garmin_sleeps", 23, 32},
      {"garmin_sleeps", 25, 33}, {"garmin_daily_activity_entities", 7, 30}, {"garmin_daily_activity_entities", 25, 31},
      {"garmin_stress_entities", 9, 6}, {"garmin_stress_entities", 25, 7}, {"apple_health_sleeps", 20, 16},
      {"apple_health_sleeps", 25, 17}, {"apple_health_sleeps", 28, 23}, {"apple_health_sleeps", 31, 32},
      {"apple_health_workouts", 20, 15}, {"apple_health_vitals", 33, 8}, {"apple_health_vitals", 34, 9},
      {"apple_health_activities", 20, 10}, {"apple_health_activities", 22, 11}, {"apple_health_activities", 25, 12},
      {"intervals_sleeps", 28, 8}, {"intervals_stresses", 28, 7}, {"intervals_sensing_entities", 28, 5},
      {"intervals_sensing_entities", 29, 8}, {"intervals_activity_metrics", 29, 4}, {"tags", 5, 8}, {"tags", 10, 9},
      {"abstract_tags", 5, 5}, {"custom_metric_manual_input_values", 11, 6}, {"generic_period_entities", 13, 4},
      {"session_links", 18, 6}, {"template_tags", 19, 4}, {"saved_routes", 32, 15}, {"route_sections", 32, 13},
      {"section_efforts", 32, 15}, {"route_session_matches", 32, 4}, {"routes", 5, 5}, {"training_session_devices", 26, 5},
      {"power_best_efforts", 34, 8}, {"capacity_estimates", 36, 7}};
  // Counts can fall as well as rise: training_session_laps has 34 columns at version 12, 26 at 23
  // and 28 at 33. A column put into the wrong version's snapshot shows up here under its table and
  // version.
  for (const auto& [table, version, n] : counts) {
    EXPECT_EQ(int(h.snapshotTable(version, QLatin1String(table)).columns.size()), n) << table << " at " << version;
  }
  // Pairs of version and number of tables. The number can drop, as from 19 at version 11 to 18 at
  // version 12, when a version retires more tables than it adds.
  const std::vector<std::pair<int, int>> tableCounts = {{5, 15}, {6, 16}, {7, 17}, {9, 18}, {11, 19}, {12, 18}, {13, 19},
                                                        {18, 20}, {19, 21}, {20, 25}, {23, 24}, {25, 24}, {26, 25},
                                                        {27, 24}, {28, 27}, {29, 28}, {32, 32}, {34, 33}, {36, 34}};
  for (const auto& [version, n] : tableCounts) EXPECT_EQ(int(h.snapshot(version).size()), n) << version;
  // Ties the history's last version to the current definitions, names and order alike, so a table
  // added to one of them alone fails.
  EXPECT_EQ(SchemaHistory::entityList(36), [] {
    QStringList l;
    for (const auto& t : schema::currentTables()) l << t.name;
    return l;
  }());
}

// Every older version upgrades step by step and ends like a new file, rows kept.
class UpgradeTest : public ::testing::TestWithParam<int> {};

TEST_P(UpgradeTest, UpgradesToTheCurrentSchemaKeepingRows) {
  const int version = GetParam();
  QTemporaryDir dir;
  const QString oldPath = dir.filePath(QStringLiteral("old.sqlite"));
  const QString newPath = dir.filePath(QStringLiteral("new.sqlite"));
  writeFixtureAtVersion(oldPath, version);
  // The tables that existed at the starting version; the fixture put one row into each of them.
  const QStringList before = SchemaHistory::entityList(version);
  {
    // Both databases are destroyed at the end of this block, so the checks below read what was
    // left on disk.
    VadavuvDatabase upgraded(oldPath);
    ASSERT_NO_THROW(upgraded.open());
    VadavuvDatabase fresh(newPath);
    fresh.open();
  }
  SqliteConnection o(oldPath, SqliteConnection::Mode::readOnly);
  SqliteConnection n(newPath, SqliteConnection::Mode::readOnly);
  EXPECT_EQ(o.userVersion(), 36);
  for (const auto& t : SchemaHistory::entityList(36)) {
    // Compares the upgraded file with a new one and not with a fixed list, so both ways of
    // building the schema are held to the same result.
    EXPECT_EQ(columnFacts(o, t), columnFacts(n, t)) << t.toStdString() << " from version " << version;
    const qint64 rows = scalar(o, QStringLiteral("SELECT COUNT(*) FROM %1").arg(quoteIdentifier(t)));
    // A table from the starting version must still have its single row, even if a step rebuilt it.
    // A table added on the way must be empty.
    EXPECT_EQ(rows, before.contains(t) ? 1 : 0) << t.toStdString();
  }
  // Starts with all tables of the upgraded file and takes away the current ones, so what is left
  // was carried over from an older version.
  QStringList extra = tableNames(o);
  for (const auto& t : SchemaHistory::entityList(36)) extra.removeAll(t);
  // The old routes table is never dropped; the other retired tables are.
  EXPECT_EQ(extra, version <= 11 ? QStringList{QStringLiteral("routes")} : QStringList{});
  // New and upgraded files have the same indexes, whichever steps made them.
  EXPECT_EQ(indexNames(o), indexNames(n)) << "from version " << version;
}

// The end of Range is not included, so this runs versions 5 to 35. Version 36 is the current one
// and has no step to take.
INSTANTIATE_TEST_SUITE_P(AllVersions, UpgradeTest, ::testing::Range(5, 36));

// A save reads and replaces a session's rows by its id, and a delete cascades into every table
// that names it: each must find them through an index, in a new file and in one upgraded from the
// oldest version, or it scans the whole table and slows with every session stored.
TEST_F(VadavuvDatabaseTest, EveryLookupOfASessionsRowsUsesAnIndex) {
  // Just the old file is written beforehand; new.sqlite does not exist yet and is created by
  // open().
  writeFixtureAtVersion(path(QStringLiteral("old.sqlite")), 5);
  for (const QString& file : {path(QStringLiteral("new.sqlite")), path(QStringLiteral("old.sqlite"))}) {
    {
      VadavuvDatabase database(file);
      database.open();
    }
    SqliteConnection c(file, SqliteConnection::Mode::readOnly);
    for (const char* sql : {"SELECT id FROM training_session_sessions WHERE session_id = ? ORDER BY id",
                            "SELECT id FROM training_session_laps WHERE session_id = ? ORDER BY id",
                            "DELETE FROM training_session_sessions WHERE session_id = ?",
                            "DELETE FROM training_session_laps WHERE session_id = ?",
                            "DELETE FROM training_session_devices WHERE session_id = ?",
                            "DELETE FROM tags WHERE session_id = ?",
                            "DELETE FROM session_links WHERE training_session_id = ?",
                            "DELETE FROM route_session_matches WHERE session_id = ?",
                            "DELETE FROM section_efforts WHERE session_id = ?",
                            "DELETE FROM power_best_efforts WHERE session_id = ?",
                            "DELETE FROM capacity_estimates WHERE session_id = ?"}) {
      const QString plan = planOf(c, QString::fromLatin1(sql));
      // A lookup reads like "SEARCH tags USING INDEX ..." and a full read like "SCAN tags"; one
      // SCAN anywhere in the joined plan fails. SQLite says "USING COVERING INDEX" when the index
      // alone answers the query, and that text would not match here.
      EXPECT_TRUE(plan.contains(QStringLiteral("USING INDEX")) && !plan.contains(QStringLiteral("SCAN")))
          << sql << " in " << QFileInfo(file).fileName().toStdString() << ": " << plan.toStdString();
    }
  }
}

// Every row of every table, as text, in each table's row order.
QStringList allRows(SqliteConnection& c) {
  QStringList out;
  for (const QString& t : tableNames(c)) {
    // Sorting by rowid gives both calls the same order, so the lists can be compared directly. It
    // also means that a table made WITHOUT ROWID could not be read this way.
    for (const auto& r : c.query(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(quoteIdentifier(t)))) {
      QStringList cells;
      for (const auto& v : r.values()) cells << sqlValueToString(v);
      // The table name starts each line, so equal rows of two tables remain distinct.
      out << t + QLatin1Char(' ') + cells.join(QLatin1Char('|'));
    }
  }
  return out;
}

// A file the previous build wrote (version 36 with that build's indexes, none on the sessions'
// start) gets the index at its next opening, its version and rows as they were, so an earlier
// build still opens it; an older version gets it through its upgrade.
TEST_F(VadavuvDatabaseTest, AStoreOfThePreviousBuildGetsTheSessionStartIndexItsVersionAndRowsUnchanged) {
  const QString startIndex = QStringLiteral("idx_training_sessions_start_time");
  // The name must be a current one. Otherwise the filter below would leave out no statement and
  // the file would not lack the index under test.
  ASSERT_TRUE(lookupIndexNames().count(startIndex));
  for (const int version : {36, 35, 5}) {
    SCOPED_TRACE(version);
    const QString file = path(QStringLiteral("v%1.sqlite").arg(version));
    writeFixtureAtVersion(file, version);
    QStringList before;
    {
      SqliteConnection c(file, SqliteConnection::Mode::readWrite);
      // The fixture runs table definitions only, so for version 36 the other indexes are added by
      // hand. Versions 35 and 5 stay as written and receive theirs by upgrading.
      if (version == 36) {
        for (const char* statement : schema::kLookupIndexes) {
          if (!QString::fromLatin1(statement).contains(startIndex)) c.executeScript(QString::fromLatin1(statement));
        }
        ASSERT_FALSE(indexNames(c).count(startIndex));
      }
      // Read before the database opens the file, after the indexes are in place.
      before = allRows(c);
    }
    {
      VadavuvDatabase database(file);
      ASSERT_NO_THROW(database.open());
    }
    SqliteConnection c(file, SqliteConnection::Mode::readOnly);
    EXPECT_EQ(c.userVersion(), 36);
    EXPECT_TRUE(indexNames(c).count(startIndex));
    // At version 36 nothing but the index may change, so the full contents must match. An upgrade
    // adds columns and tables, which alters the row texts, so there just the session's survival is
    // checked.
    if (version == 36) {
      EXPECT_EQ(allRows(c), before);
    } else {
      EXPECT_EQ(scalar(c, QStringLiteral("SELECT COUNT(*) FROM training_sessions")), 1);
    }
  }
}

// The whole history and a range of it, newest first or oldest first, the first session and the
// last few: read through the start's index in start order, without a sort of their own.
TEST_F(VadavuvDatabaseTest, ReadsOfSessionsByTheirStartUseItsIndexAndNoSort) {
  VadavuvDatabase database(path());
  database.open();
  SqliteConnection c(path(), SqliteConnection::Mode::readOnly);
  // The left joins keep the sessions as the outer loop, so rows come out in the order in which the
  // start index is walked.
  const QString joined = QStringLiteral(
      "SELECT s.id FROM training_sessions AS s LEFT OUTER JOIN training_session_sessions AS ss ON ss.session_id = s.id "
      "LEFT OUTER JOIN training_session_laps AS l ON l.session_id = s.id LEFT OUTER JOIN devices AS d ON d.id = s.device_id");
  for (const QString& sql :
       {QStringLiteral("SELECT id, start_time, end_time, duration_seconds FROM training_sessions WHERE start_time BETWEEN 1 "
                       "AND 2 ORDER BY start_time DESC"),
        QStringLiteral("SELECT id, start_time FROM training_sessions WHERE start_time BETWEEN 1 AND 2 AND integration IN "
                       "('polar', 'garmin') ORDER BY start_time DESC"),
        joined + QStringLiteral(" ORDER BY s.start_time DESC"), joined + QStringLiteral(" WHERE s.start_time BETWEEN 1 AND 2"),
        QStringLiteral("SELECT id FROM training_sessions WHERE start_time >= 1 AND start_time <= 2 ORDER BY start_time"),
        QStringLiteral("SELECT MIN(start_time) AS oldest FROM training_sessions"),
        QStringLiteral("SELECT vo2_max FROM training_sessions WHERE vo2_max IS NOT NULL ORDER BY start_time DESC LIMIT 10")}) {
    QStringList lines;
    // These statements have no placeholder, so planOf, which binds a value, cannot be used for
    // them.
    for (const auto& r : c.query(QStringLiteral("EXPLAIN QUERY PLAN ") + sql)) lines << std::get<QString>(r.value(u"detail"));
    const QString plan = lines.join(QStringLiteral("; "));
    // SQLite reports a sort of its own as "USE TEMP B-TREE FOR ORDER BY". Naming the index is not
    // enough: a plan could use it for the range and still sort afterwards.
    EXPECT_TRUE(plan.contains(QStringLiteral("idx_training_sessions_start_time")) && !plan.contains(QStringLiteral("TEMP B-TREE")))
        << sql.toStdString() << ": " << plan.toStdString();
  }
}

TEST_F(VadavuvDatabaseTest, UnknownAndNewerVersionsAreRefusedAndLeftUnchanged) {
  // 3 lies below the oldest version with a snapshot tested here, 5, and 37 is one above the
  // current 36.
  for (const int version : {3, 37}) {
    const QString p = path(QStringLiteral("v%1.sqlite").arg(version));
    {
      SqliteConnection c(p, SqliteConnection::Mode::readWriteCreate);
      // The table keep marks the file's contents: if a refused opening created or dropped
      // anything, the list of tables would no longer be just this one.
      c.executeScript(QStringLiteral("CREATE TABLE keep (x INTEGER); PRAGMA user_version = %1;").arg(version));
    }
    VadavuvDatabase db(p);
    try {
      db.open();
      ADD_FAILURE() << "opened version " << version;
    } catch (const DatabaseException& e) {
      // The two refusals differ: an old version with no step from it is named exactly, while a
      // newer one is told that steps only go upwards.
      EXPECT_TRUE(version == 3 ? e.message() == QStringLiteral("Unknown migration from 3")
                               : e.message().contains(QStringLiteral("Migration steps can only upgrade")))
          << e.message().toStdString();
    }
    // The failure is kept: a second request fails the same way.
    EXPECT_THROW(db.select(QStringLiteral("SELECT 1")), DatabaseException);
    // A raw connection is needed here, since the database object keeps refusing.
    SqliteConnection c(p, SqliteConnection::Mode::readOnly);
    EXPECT_EQ(c.userVersion(), version);
    EXPECT_EQ(tableNames(c), QStringList{QStringLiteral("keep")});
  }
}

TEST_F(VadavuvDatabaseTest, FailedStepLeavesThePreviousVersionAndIsRetried) {
  writeFixtureAtVersion(path(), 21);
  {
    // A column the step to 23 drops is missing: that step fails as a whole.
    SqliteConnection c(path(), SqliteConnection::Mode::readWrite);
    // The step from 21 to 22 does not need this column, so the failure comes one step later.
    c.executeScript(QStringLiteral("ALTER TABLE oura_sleeps DROP COLUMN movement30_sec"));
  }
  {
    VadavuvDatabase db(path());
    EXPECT_THROW(db.open(), DatabaseException);
  }
  {
    SqliteConnection c(path(), SqliteConnection::Mode::readWrite);
    // Version 22 shows that a finished step is kept with its version number, and that the failure
    // undoes just the step it happened in.
    EXPECT_EQ(c.userVersion(), 22);
    // Nothing of the failed step stayed: its first statement dropped this table.
    EXPECT_TRUE(tableNames(c).contains(QStringLiteral("generic_period_entities")));
    // With the column back, the next opening can carry on from 22. A new database object is used
    // for it, because a failed one keeps its failure.
    c.executeScript(QStringLiteral("ALTER TABLE oura_sleeps ADD COLUMN movement30_sec TEXT"));
  }
  VadavuvDatabase db(path());
  EXPECT_NO_THROW(db.open());
  SqliteConnection c(path(), SqliteConnection::Mode::readOnly);
  EXPECT_EQ(c.userVersion(), 36);
}

TEST_F(VadavuvDatabaseTest, GuardedVitalsColumnIsAddedOnce) {
  writeFixtureAtVersion(path(), 33);
  {
    SqliteConnection c(path(), SqliteConnection::Mode::readWrite);
    // Puts the column in ahead of the upgrade. SQLite refuses to add a column whose name is
    // already there, so an unguarded step would fail.
    c.executeScript(QStringLiteral("ALTER TABLE apple_health_vitals ADD COLUMN device_id INTEGER NULL REFERENCES devices(id)"));
  }
  VadavuvDatabase db(path());
  EXPECT_NO_THROW(db.open());
  SqliteConnection c(path(), SqliteConnection::Mode::readOnly);
  EXPECT_EQ(scalar(c, QStringLiteral("SELECT COUNT(*) FROM pragma_table_info('apple_health_vitals') WHERE name = 'device_id'")), 1);
  // Finding the column in place must not cut the upgrade short: this table has to be there as
  // well.
  EXPECT_TRUE(tableNames(c).contains(QStringLiteral("power_best_efforts")));
}

TEST_F(VadavuvDatabaseTest, AddedColumnsStandLastInUpgradedTables) {
  // tags has 8 columns at version 5 and 9 at version 10, so a file at version 9 still lacks the
  // one added.
  writeFixtureAtVersion(path(), 9);
  VadavuvDatabase db(path());
  db.open();
  const auto rows = db.select(QStringLiteral("SELECT name FROM pragma_table_info('tags')"));
  EXPECT_EQ(std::get<QString>(rows.back().values().front()), QStringLiteral("session_id"));
  const auto tags = db.select(QStringLiteral("SELECT * FROM tags"));
  ASSERT_EQ(tags.size(), 1u);
  // The old row has no value for the new column and reads as NULL, while the fixture's sample text
  // in comment is kept.
  EXPECT_TRUE(isNull(tags[0].value(u"session_id")));
  EXPECT_EQ(tags[0].value(u"comment"), SqlValue(QStringLiteral("t")));
}

TEST_F(VadavuvDatabaseTest, SessionDeletionIsAnnouncedForDependentTables) {
  VadavuvDatabase db(path());
  QStringList seen;
  // The watcher is also the context object, so the connection ends with it. The lambda captures
  // seen by reference, which is declared after db and is therefore destroyed first; nothing may be
  // announced after the test body.
  QObject::connect(db.watcher(), &TableWatcher::tableChanged, db.watcher(), [&](const QString& t) { seen << t; });
  // The new database has no session x, so no row is deleted. The announcement follows from the
  // statement, not from the number of rows it hit.
  db.remove(db.trainingSessions(), Where().eq(QStringLiteral("id"), QStringLiteral("x")));
  // Runs the event loop once, so that announcements waiting there are delivered before the list is
  // compared.
  QCoreApplication::processEvents();
  // The last three tables lose rows through the foreign keys' cascade, which the statement does
  // not mention, so they have to be announced on its behalf. Order and number are checked: each
  // name comes once.
  EXPECT_EQ(seen, (QStringList{QStringLiteral("training_sessions"), QStringLiteral("training_session_devices"),
                               QStringLiteral("power_best_efforts"), QStringLiteral("capacity_estimates")}));
}

TEST_F(VadavuvDatabaseTest, ReturningQueriesRunOnTheWriter) {
  VadavuvDatabase db(path());
  // This goes through select because it returns rows, yet it writes. On a query-only reader it
  // would fail, so it must be told apart from a plain SELECT.
  const auto rows = db.select(QStringLiteral("INSERT INTO abstract_tags (id, tag_type_code, integration, color) "
                                             "VALUES ('a', 'c', 'vadavuv', '#fff') RETURNING id"));
  ASSERT_EQ(rows.size(), 1u);
  // Plain selects run on query-only readers.
  EXPECT_THROW(db.select(QStringLiteral("DELETE FROM abstract_tags")), DatabaseException);
  // The row is still there after the refused DELETE, and a reader sees what the writer stored.
  EXPECT_EQ(db.select(QStringLiteral("SELECT COUNT(*) AS n FROM abstract_tags")).front().value(u"n"), SqlValue(qint64(1)));
}

// How many mappings of the file the process holds: each connection that read it maps it whole
// (up to its mapping limit), which is address space an address-space limit meets.
int mappingsOf(const QString& file) {
  std::ifstream maps("/proc/self/maps");
  // The kernel lists resolved paths, so a temporary folder reached through a symbolic link would
  // not match without this.
  const std::string path = QFileInfo(file).canonicalFilePath().toStdString();
  int n = 0;
  for (std::string line; std::getline(maps, line);) {
    // A line counts when it ends with the path, so the -wal and -shm files, whose names go on
    // after it, are left out. The length check comes first because the subtraction is unsigned and
    // would wrap on a shorter line.
    if (line.size() > path.size() && line.compare(line.size() - path.size(), path.size(), path) == 0) ++n;
  }
  return n;
}

// Reads one after another keep to one reader, so that the file is mapped by it (and the writer)
// alone; the other readers map it when reads overlap.
TEST_F(VadavuvDatabaseTest, ReadsOneAtATimeMapTheFileOnceBesideTheWriter) {
#if defined(Q_OS_LINUX)
  VadavuvDatabase db(path());
  db.execute(QStringLiteral("INSERT INTO abstract_tags (id, tag_type_code, integration, color) VALUES ('a', 'c', "
                            "'vadavuv', '#fff')"));
  // Pages still in the log are read from it, not from the mapping.
  db.execute(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
  const QString count = QStringLiteral("SELECT COUNT(*) AS n FROM abstract_tags");
  EXPECT_EQ(db.select(count).front().value(u"n"), SqlValue(qint64(1)));
  // Kept as a baseline instead of a fixed number, because the writer may have a mapping of its own
  // in it.
  const int afterOneRead = mappingsOf(path());
  EXPECT_GE(afterOneRead, 1);
  // Eleven more reads make twelve in a row. If they took turns among several readers, new mappings
  // would appear and the next check would fail.
  for (int i = 0; i < 11; ++i) EXPECT_EQ(db.select(count).front().value(u"n"), SqlValue(qint64(1)));
  EXPECT_EQ(mappingsOf(path()), afterOneRead);

  // Three reads held open at once take three readers.
  std::mutex mutex;
  std::condition_variable allIn;
  int inside = 0;
  std::vector<std::thread> readers;
  for (int t = 0; t < 3; ++t) {
    readers.emplace_back([&] {
      // The count query gives one row, so each thread enters this callback once and holds its
      // reader until the callback returns.
      db.forEachRow(count, {}, [&](const RowCursor&) {
        std::unique_lock lock(mutex);
        ++inside;
        allIn.notify_all();
        // Waiting releases the mutex, so the other threads can enter and count themselves. The
        // wait ends when all three are inside; if reads could not overlap three at a time, it
        // would not end at all.
        allIn.wait(lock, [&] { return inside == 3; });
      });
    });
  }
  for (std::thread& t : readers) t.join();
  EXPECT_EQ(inside, 3);
  // One of the three readers had mapped the file already, so just two mappings are new.
  EXPECT_EQ(mappingsOf(path()), afterOneRead + 2);
#else
  GTEST_SKIP() << "reads the process's mappings from /proc";
#endif
}

TEST_F(VadavuvDatabaseTest, OpenerCreatesFoldersAndProbesWithoutWriting) {
  const QString nested = dir.filePath(QStringLiteral("a/b/c/beta-vadavuv.sqlite"));
  // None of the folders a, b and c exists yet, so this call has to make them before it can create
  // the file.
  prepareDatabaseFile(nested);
  ASSERT_TRUE(QFile::exists(nested));
  {
    SqliteConnection c(nested, SqliteConnection::Mode::readOnly);
    // WAL mode is stored in the file itself, so a new connection sees it without asking for it.
    EXPECT_EQ(std::get<QString>(c.query(QStringLiteral("PRAGMA journal_mode")).front().values().front()), QStringLiteral("wal"));
  }
  // The probe never changes what a file holds; a file SQLite cannot switch to WAL only warns.
  const QString other = dir.filePath(QStringLiteral("other.sqlite"));
  QFile f(other);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("not a database");
  f.close();
  // The content is no SQLite file, yet preparing it does not throw. The bytes are read back below
  // to show that they were left alone.
  EXPECT_NO_THROW(prepareDatabaseFile(other));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("not a database"));
  EXPECT_EQ(getDatabaseFileName(), QStringLiteral("beta-vadavuv.sqlite"));
}

TEST_F(VadavuvDatabaseTest, UnwritableFileGivesTheClearErrorEveryTime) {
  // A folder where the file should be cannot be opened for writing, whoever runs the test.
  QDir().mkpath(path(QStringLiteral("taken.sqlite")));
  // Construction succeeds even for this path; the error belongs to the first query.
  VadavuvDatabase db(path(QStringLiteral("taken.sqlite")));
  // The second attempt must give the same full message, not a vaguer one caused by the first
  // failure.
  for (int attempt = 0; attempt < 2; ++attempt) {
    try {
      db.select(QStringLiteral("SELECT 1"));
      ADD_FAILURE() << "opened";
    } catch (const DatabaseException& e) {
      // Just the start and end are compared, since the path in between changes with the temporary
      // folder.
      EXPECT_TRUE(e.message().startsWith(QStringLiteral("Cannot access database file at "))) << e.message().toStdString();
      EXPECT_TRUE(e.message().endsWith(QStringLiteral("Please check app permissions or choose a different location in settings.")));
    }
  }
  // A folder that cannot be created fails too, without a crash.
  QFile blocker(path(QStringLiteral("file")));
  // Opening for writing creates an ordinary file, which the next path then uses as if it were a
  // folder, so the folder below it cannot be made.
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  VadavuvDatabase blocked(path(QStringLiteral("file/sub/db.sqlite")));
  EXPECT_THROW(blocked.open(), DatabaseException);
}

TEST(IntegrationTypeConverterTest, MapsNamesExactlyAndUnknownCodesToUnknown) {
  const auto& c = IntegrationTypeConverter::instance();
  // Names match exactly, with case and underscore: "polar" gives 0, but "Polar" and "apple-health"
  // give 6, as does an empty name.
  const std::vector<std::pair<const char*, int>> cases = {{"polar", 0},        {"oura", 1},        {"garmin", 2},
                                                          {"vadavuv", 3},      {"apple_health", 4}, {"intervals", 5},
                                                          {"Polar", 6},        {"applehealth", 6}, {"apple-health", 6},
                                                          {"", 6}};
  for (const auto& [name, code] : cases) EXPECT_EQ(c.toSql(QLatin1String(name)), code) << name;
  EXPECT_EQ(c.fromSql(3), QStringLiteral("vadavuv"));
  // 6 is the code written for unknown names, so it reads back as unknown. Codes outside the list,
  // such as 99 and -1, give the same text and no error.
  EXPECT_EQ(c.fromSql(6), QStringLiteral("unknown"));
  EXPECT_EQ(c.fromSql(99), QStringLiteral("unknown"));
  EXPECT_EQ(c.fromSql(-1), QStringLiteral("unknown"));
}

}  // namespace
}  // namespace vadavuv::db::testing
