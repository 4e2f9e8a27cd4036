/*
 * Exercises the table layer from declaration to stored row and back. Companions are checked
 * against the table description, written as SQL with bound values, and read again as rows that map
 * into typed records. Most database tests share a fixture that gives each one a fresh directory
 * and a database that opens on first use. Change announcements are queued for the main thread, so
 * a test sees them after it calls processEvents().
 */
#include "data/table/database.h"
#include "data/table/example_tables.h"
#include "data/table/sqlite_connection.h"

#include <QCoreApplication>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <thread>

namespace vadavuv::db::testing {
namespace {

// Creates both example tables whenever the writer connection opens. The CREATE text says IF NOT
// EXISTS, so opening a file that already has them changes nothing.
class ExampleDatabase : public Database {
 public:
  explicit ExampleDatabase(const QString& path) : Database(path) {}

 protected:
  void onWriterOpened(SqliteConnection& writer) override {
    // The override extends the base step and does not replace it; leaving this call out would drop
    // whatever the base class sets up on the writer.
    Database::onWriterOpened(writer);
    // Write-ahead logging lets other connections read the last committed state while a write
    // transaction is open.
    writer.execute(QStringLiteral("PRAGMA journal_mode = WAL"));
    writer.executeScript(createTableSql(ExampleOwner::table()));
    writer.executeScript(createTableSql(ExampleNote::table()));
  }
};

class TableLayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here makes the test framework skip the test body, so no test runs with a
    // null db.
    ASSERT_TRUE(dir.isValid());
    db = std::make_unique<ExampleDatabase>(dir.filePath(QStringLiteral("example.sqlite")));
  }
  // Fills exactly the columns an insert can't do without. The time ends in 999 ms on purpose:
  // 1'700'000'000'999 ms is stored as 1'700'000'000 s, so the lost fraction shows when it is read
  // back.
  ExampleNotesCompanion note(const QString& id, const QString& title) {
    ExampleNotesCompanion c;
    c.id = id;
    c.title = title;
    c.writtenAt = QDateTime::fromMSecsSinceEpoch(1'700'000'000'999, Qt::UTC);
    return c;
  }
  // Declared before db so that it is destroyed after it: the database is gone before its directory
  // is removed.
  QTemporaryDir dir;
  std::unique_ptr<ExampleDatabase> db;
};

TEST(TableDescriptionTest, WritesCreateTextFromTheDeclaration) {
  // The literal 0 stands bare after DEFAULT, while the created_at expression is wrapped in
  // parentheses, as SQLite requires for expressions. The Bool column also gets a CHECK that limits
  // it to 0 and 1.
  EXPECT_EQ(createTableSql(ExampleNote::table()),
            QStringLiteral("CREATE TABLE IF NOT EXISTS \"example_notes\" (\"id\" TEXT NOT NULL, \"title\" TEXT NOT NULL, "
                           "\"body\" TEXT NULL, \"pinned\" INTEGER NOT NULL DEFAULT 0 CHECK (\"pinned\" IN (0, 1)), "
                           "\"score\" REAL NULL, \"written_at\" INTEGER NOT NULL, \"created_at\" INTEGER NOT NULL "
                           "DEFAULT (CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER)), \"owner_id\" INTEGER NULL "
                           "REFERENCES example_owners (id), PRIMARY KEY (\"id\"), UNIQUE (\"owner_id\", \"title\"));"));
  // An auto-incrementing key carries its own PRIMARY KEY; no key clause is added.
  EXPECT_EQ(createTableSql(ExampleOwner::table()),
            QStringLiteral("CREATE TABLE IF NOT EXISTS \"example_owners\" (\"id\" INTEGER NOT NULL PRIMARY KEY "
                           "AUTOINCREMENT, \"name\" TEXT NOT NULL);"));
  EXPECT_EQ(ExampleNote::table().columnNames().join(','),
            QStringLiteral("id,title,body,pinned,score,written_at,created_at,owner_id"));
}

TEST(TableDescriptionTest, CustomConstraintReplacesEverythingAfterTheType) {
  // customConstraint starts unset here, so the NULL after the type comes from the column being
  // nullable.
  ColumnDescription c{QStringLiteral("notes"), ValueType::text, true, std::nullopt, {}, {}, false, {}};
  EXPECT_EQ(columnDefinitionSql(c), QStringLiteral("\"notes\" TEXT NULL"));
  c.customConstraint = QStringLiteral("NULL");
  EXPECT_EQ(columnDefinitionSql(c), QStringLiteral("\"notes\" TEXT NULL"));
  // A set but empty constraint is not the same as an unset one: it still replaces the derived
  // text, and nothing follows the type.
  c.customConstraint = QString();
  EXPECT_EQ(columnDefinitionSql(c), QStringLiteral("\"notes\" TEXT"));
  EXPECT_EQ(addColumnSql(QStringLiteral("t"), c), QStringLiteral("ALTER TABLE \"t\" ADD COLUMN \"notes\" TEXT;"));
  EXPECT_EQ(dropTableSql(QStringLiteral("t")), QStringLiteral("DROP TABLE IF EXISTS \"t\";"));
}

TEST(TableDescriptionTest, IntegrityNamesMissingRequiredFieldsAndBadValues) {
  ExampleNotesCompanion c;
  c.title = QStringLiteral("t");
  // Assigning nullopt marks the field as present with the value NULL. A field that was never
  // assigned is absent, which is what the required check looks for.
  c.body = std::nullopt;  // NULL is fine for a nullable column
  const QStringList problems = validateIntegrity(ExampleNote::table(), c.toColumns(), true);
  // pinned and createdAt are absent too but have defaults, and score and ownerId may be NULL, so
  // two problems remain. The messages use the field name writtenAt, not the column name
  // written_at.
  EXPECT_EQ(problems, (QStringList{QStringLiteral("id: This value was required, but isn't present"),
                                   QStringLiteral("writtenAt: This value was required, but isn't present")}));
  // Updates need no full record, but NULL in a NOT NULL column is still refused.
  ExampleNotesCompanion u;
  u.title = std::nullopt;
  EXPECT_EQ(validateIntegrity(ExampleNote::table(), u.toColumns(), false),
            QStringList{QStringLiteral("title: This column is not nullable and doesn't have a default value. "
                                       "Null fields thus can't be inserted.")});
  // A raw Record skips the companion's typed fields, so it can hold text for a REAL column and a
  // column the table doesn't have.
  Record wrong{{QStringLiteral("score"), QStringLiteral("high")}, {QStringLiteral("nope"), qint64(1)}};
  EXPECT_EQ(validateIntegrity(ExampleNote::table(), wrong, false).size(), 2);
}

TEST(ColumnTypesTest, DateTimesAreWholeSecondsTruncatedTowardZero) {
  EXPECT_EQ(DateTime::toSql(QDateTime::fromMSecsSinceEpoch(1999, Qt::UTC)), SqlValue(qint64(1)));
  // -1.5 s becomes -1; rounding down would give -2.
  EXPECT_EQ(DateTime::toSql(QDateTime::fromMSecsSinceEpoch(-1500, Qt::UTC)), SqlValue(qint64(-1)));
  const QDateTime back = DateTime::fromSql(qint64(1));
  EXPECT_EQ(back.toMSecsSinceEpoch(), 1000);
  // The value went in as UTC but comes back in local time. The instant is the same, so compare
  // epoch values, not displayed times.
  EXPECT_EQ(back.timeSpec(), Qt::LocalTime);
  EXPECT_TRUE(Bool::fromSql(qint64(7)));
  EXPECT_FALSE(Bool::fromSql(qint64(0)));
}

TEST(RowRecordTest, MapReadsByNameAndPrefixAndRefusesMissingRequiredValues) {
  // The names carry the prefix n. and leave out body and owner_id. Those two are nullable and map
  // to null, so toColumns() below yields six of the eight columns. The integers 2 and 3 check the
  // conversions to true and to 3.0.
  Row row({QStringLiteral("n.id"), QStringLiteral("n.title"), QStringLiteral("n.pinned"), QStringLiteral("n.written_at"),
           QStringLiteral("n.created_at"), QStringLiteral("n.score")},
          {QStringLiteral("a"), QStringLiteral("T"), qint64(2), qint64(10), qint64(11), qint64(3)});
  const ExampleNote n = ExampleNote::map(row, QStringLiteral("n"));
  EXPECT_EQ(n.id, QStringLiteral("a"));
  EXPECT_TRUE(n.pinned);
  EXPECT_EQ(n.score, 3.0);
  EXPECT_FALSE(n.body.has_value());
  EXPECT_EQ(n.writtenAt.toMSecsSinceEpoch(), 10000);
  EXPECT_THROW(ExampleNote::map(row), DatabaseException);  // no bare names
  // Null fields are left out of the insert values.
  EXPECT_EQ(n.toColumns().size(), 6u);
  // JSON is keyed by field name and gives times in milliseconds: the stored 10 s becomes 10000.
  EXPECT_EQ(n.toJson()["writtenAt"], 10000);
  EXPECT_TRUE(n.toJson()["body"].is_null());
  EXPECT_TRUE(n.toString().startsWith(QStringLiteral("ExampleNote(id: a, title: T, body: null")));
}


// A record's fields are found by name wherever its columns stand, and a name a row holds twice
// (two tables' columns side by side) reads its first column, in order or not.
TEST(RowRecordTest, MapReadsTheFirstColumnOfEachNameInAnyOrder) {
  struct Case {
    const char* what;
    QStringList names;
  };
  // Reading by position would fail on these. In the last case, for example, pinned stands third,
  // where the table has body.
  const Case cases[] = {
      {"the table's order, then another table's", {"id", "title", "body", "pinned", "score", "written_at", "created_at",
                                                    "owner_id", "id", "title"}},
      {"shuffled, each name once", {"score", "owner_id", "title", "created_at", "id", "pinned", "written_at", "body"}},
      {"a later name first", {"title", "id", "body", "pinned", "score", "written_at", "created_at", "owner_id", "title"}},
      {"one column moved to the end", {"id", "title", "pinned", "score", "written_at", "created_at", "owner_id", "body"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<QString> names;
    std::vector<SqlValue> values;
    QSet<QString> seen;
    for (const QString& name : c.names) {
      names.push_back(name);
      // The first column of a name holds its value, a second one something else.
      const bool first = !seen.contains(name);
      seen.insert(name);
      if (name == QLatin1String("id")) values.emplace_back(first ? QStringLiteral("a") : QStringLiteral("other"));
      else if (name == QLatin1String("title")) values.emplace_back(first ? QStringLiteral("T") : QStringLiteral("U"));
      else if (name == QLatin1String("body")) values.emplace_back(QStringLiteral("B"));
      else if (name == QLatin1String("score")) values.emplace_back(2.5);
      else values.emplace_back(qint64(7));
    }
    const ExampleNote n = ExampleNote::map(Row(std::move(names), std::move(values)));
    EXPECT_EQ(n.id, QStringLiteral("a"));
    EXPECT_EQ(n.title, QStringLiteral("T"));
    EXPECT_EQ(n.body, QStringLiteral("B"));
    EXPECT_EQ(n.score, 2.5);
    // Columns without a branch of their own hold 7, which reads as owner 7 here and as 7 s, or
    // 7000 ms, for written_at.
    EXPECT_EQ(n.ownerId, 7);
    EXPECT_EQ(n.writtenAt.toMSecsSinceEpoch(), 7000);
  }
}
TEST_F(TableLayerTest, ConstructionTouchesNoFile) {
  // SetUp has already constructed db with this path, so the missing file shows that opening waits
  // for the first use.
  EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("example.sqlite"))));
  EXPECT_FALSE(db->isOpen());
}

TEST_F(TableLayerTest, InsertReturnsRowIdAndTypedQueryReadsBack) {
  ExampleOwnersCompanion owner;
  owner.name = QStringLiteral("Ann");
  const qint64 ownerId = db->insert(owner);
  EXPECT_EQ(ownerId, 1);
  // The companion has no id, so using it again adds a second row with the next key instead of
  // clashing with the first.
  EXPECT_EQ(db->insert(owner), 2);

  auto a = note(QStringLiteral("a"), QStringLiteral("first"));
  a.ownerId = ownerId;
  a.pinned = true;
  db->insert(a);
  db->insert(note(QStringLiteral("b"), QStringLiteral("second")));

  // Descending titles put "second" before "first", so rows[0] is note b and rows[1] is note a.
  auto rows = db->from<ExampleNote>().orderBy(QStringLiteral("title"), SortOrder::descending).get();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].id, QStringLiteral("b"));
  EXPECT_EQ(rows[1].ownerId, ownerId);
  EXPECT_TRUE(rows[1].pinned);
  EXPECT_FALSE(rows[0].pinned);  // column default
  EXPECT_EQ(rows[1].writtenAt.toMSecsSinceEpoch(), 1'700'000'000'000);
  // created_at was not sent, so SQLite filled it from the clock. The test can therefore check just
  // a lower bound.
  EXPECT_GT(rows[1].createdAt.toSecsSinceEpoch(), 1'600'000'000);

  auto one = db->from<ExampleNote>().where(QStringLiteral("id"), QStringLiteral("a")).getSingleOrNull();
  ASSERT_TRUE(one.has_value());
  EXPECT_EQ(one->title, QStringLiteral("first"));
  // Two rows exist; skipping one and taking at most one leaves one.
  EXPECT_EQ(db->from<ExampleNote>().limit(1, 1).get().size(), 1u);
  EXPECT_EQ(db->from<ExampleNote>().whereNull(QStringLiteral("owner_id")).count(), 1);
  // Column names come from the description only.
  EXPECT_THROW(db->from<ExampleNote>().where(QStringLiteral("id; DROP TABLE x"), qint64(1)).get(), DatabaseException);
  // A value that looks like SQL is only ever a bound value.
  EXPECT_TRUE(db->from<ExampleNote>().where(QStringLiteral("id"), QStringLiteral("' OR 1=1 --")).get().empty());
}

TEST_F(TableLayerTest, InvalidRecordFailsBeforeSql) {
  ExampleNotesCompanion c;
  c.title = QStringLiteral("no id");
  // Validation throws its own exception type before any statement runs, so callers can tell a bad
  // record from an SQL failure.
  EXPECT_THROW(db->insert(c), InvalidDataException);
  EXPECT_EQ(db->from<ExampleNote>().count(), 0);
}

TEST_F(TableLayerTest, ReplaceIgnoreAndUpsertOnKey) {
  db->insert(note(QStringLiteral("a"), QStringLiteral("one")));
  EXPECT_THROW(db->insert(note(QStringLiteral("a"), QStringLiteral("dup"))), DatabaseException);
  // An ignored insert returns 0, not a row id, so callers can tell that nothing was written.
  EXPECT_EQ(db->insert(note(QStringLiteral("a"), QStringLiteral("dup")), InsertMode::orIgnore), 0);
  // SQLite's REPLACE deletes the conflicting row and inserts a new one, so columns missing from
  // the companion fall back to their defaults. An upsert updates the existing row instead.
  db->insert(note(QStringLiteral("a"), QStringLiteral("replaced")), InsertMode::orReplace);
  EXPECT_EQ(db->from<ExampleNote>().getSingleOrNull()->title, QStringLiteral("replaced"));

  auto up = note(QStringLiteral("a"), QStringLiteral("upserted"));
  up.body = QStringLiteral("text");
  db->upsert(up, {QStringLiteral("id")});
  auto n = db->from<ExampleNote>().getSingleOrNull();
  EXPECT_EQ(n->title, QStringLiteral("upserted"));
  EXPECT_EQ(n->body, QStringLiteral("text"));
  EXPECT_EQ(db->from<ExampleNote>().count(), 1);

  ExampleNotesCompanion change;
  // This writes NULL to body. The fields left unset, title among them, are not part of the update.
  change.body = std::nullopt;
  EXPECT_EQ(db->update(change, Where().eq(QStringLiteral("id"), QStringLiteral("a"))), 1);
  EXPECT_FALSE(db->from<ExampleNote>().getSingleOrNull()->body.has_value());
  EXPECT_EQ(db->from<ExampleNote>().where(QStringLiteral("id"), QStringLiteral("a")).remove(), 1);
}

// Inserts and upserts of one table in runs of one form reuse their statement text: a row of another form,
// and the next of the first form again, still write exactly their own columns.
TEST_F(TableLayerTest, RowsOfDifferentColumnsInTurnWriteTheirOwn) {
  struct Case {
    const char* id;
    std::optional<QString> body;
    std::optional<double> score;
  };
  // The order matters: two rows of one form, then two other forms, then the first form again, then
  // one more. A statement kept too long would write too many or too few columns somewhere in this
  // run.
  const Case cases[] = {{"plain", std::nullopt, std::nullopt}, {"plain2", std::nullopt, std::nullopt},
                        {"body", QStringLiteral("b"), std::nullopt},  {"both", QStringLiteral("c"), 2.5},
                        {"plain3", std::nullopt, std::nullopt},      {"score", std::nullopt, 1.5}};
  for (const Case& c : cases) {
    auto n = note(QString::fromLatin1(c.id), QString::fromLatin1(c.id));
    // The field is assigned just when the case has a value. Assigning nullopt would include the
    // column as NULL and give every row the same form.
    if (c.body) n.body = *c.body;
    if (c.score) n.score = *c.score;
    db->insert(n);
  }
  // Upserts likewise: each sets its own columns of its row, in turn with the other forms.
  for (const Case& c : cases) {
    // body is never set in this round, so the text stored by the insert has to survive the upsert.
    // Scores are doubled, 2.5 to 5 and 1.5 to 3, to show that the update took place.
    auto n = note(QString::fromLatin1(c.id), QStringLiteral("u") + QString::fromLatin1(c.id));
    if (c.score) n.score = *c.score * 2;
    db->upsert(n, {QStringLiteral("id")});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const auto stored = db->from<ExampleNote>().where(QStringLiteral("id"), QString::fromLatin1(c.id)).getSingleOrNull();
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->title, QStringLiteral("u") + QString::fromLatin1(c.id));
    EXPECT_EQ(stored->body, c.body);
    EXPECT_EQ(stored->score, c.score ? std::optional<double>(*c.score * 2) : std::nullopt);
  }
}

TEST_F(TableLayerTest, TransactionsCommitTogetherAndNestThroughSavepoints) {
  // The exception rolls the insert back and still reaches the caller unchanged.
  EXPECT_THROW(db->transaction([&] {
    db->insert(note(QStringLiteral("a"), QStringLiteral("x")));
    throw std::runtime_error("abort");
  }),
               std::runtime_error);
  EXPECT_EQ(db->from<ExampleNote>().count(), 0);

  db->transaction([&] {
    db->insert(note(QStringLiteral("a"), QStringLiteral("kept")));
    // The catch has to sit inside the outer callback. If the exception left that callback, note a
    // would be rolled back along with note b.
    try {
      db->transaction([&] {
        db->insert(note(QStringLiteral("b"), QStringLiteral("dropped")));
        // Reads inside a transaction see its own writes.
        EXPECT_EQ(db->from<ExampleNote>().count(), 2);
        throw std::runtime_error("inner");
      });
    } catch (const std::runtime_error&) {
    }
    // A transaction passes on its callback's return value. The count of 1 shows that the inner
    // rollback removed b and kept a, while the outer transaction is still open.
    const int n = db->transaction([&] { return int(db->from<ExampleNote>().count()); });
    EXPECT_EQ(n, 1);
  });
  auto rows = db->from<ExampleNote>().get();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].id, QStringLiteral("a"));
}

TEST_F(TableLayerTest, WritersOnOtherThreadsWaitForTheTransaction) {
  db->open();
  // Declared outside the callback because the join has to come after the commit. Joining inside
  // would deadlock: the thread waits for the transaction to end, and the transaction would wait
  // for the thread.
  std::thread other;
  db->transaction([&] {
    db->insert(note(QStringLiteral("a"), QStringLiteral("x")));
    other = std::thread([&] { db->insert(note(QStringLiteral("b"), QStringLiteral("y"))); });
    // Gives the other thread time to reach its insert. If that write were let in, the count below
    // could be 2.
    QThread::msleep(50);
    EXPECT_EQ(db->from<ExampleNote>().count(), 1);
  });
  other.join();
  EXPECT_EQ(db->from<ExampleNote>().count(), 2);
}

TEST_F(TableLayerTest, JoinedRowsAreReadByAliasPrefix) {
  ExampleOwnersCompanion owner;
  owner.name = QStringLiteral("Ann");
  const qint64 ownerId = db->insert(owner);
  auto a = note(QStringLiteral("a"), QStringLiteral("x"));
  a.ownerId = ownerId;
  db->insert(a);
  // Both tables have an id column. The aliased column lists label them n.id and o.id, so each
  // map() call can pick its own table's columns out of the shared row.
  const QString sql = QStringLiteral("SELECT %1, %2 FROM example_notes n JOIN example_owners o ON o.id = n.owner_id")
                          .arg(aliasedColumns(ExampleNote::table(), QStringLiteral("n")),
                               aliasedColumns(ExampleOwner::table(), QStringLiteral("o")));
  const auto rows = db->select(sql);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(ExampleNote::map(rows[0], QStringLiteral("n")).id, QStringLiteral("a"));
  EXPECT_EQ(ExampleOwner::map(rows[0], QStringLiteral("o")).name, QStringLiteral("Ann"));
}

TEST_F(TableLayerTest, ChangesAreAnnouncedOnTheUiThreadAfterCommit) {
  QStringList spy;
  // The watcher as context object makes the callback run on the watcher's thread, whichever thread
  // did the write.
  QObject::connect(db->watcher(), &TableWatcher::tableChanged, db->watcher(), [&](const QString& t) {
    EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
    spy << t;
  });
  std::thread worker([&] { db->insert(note(QStringLiteral("a"), QStringLiteral("x"))); });
  worker.join();
  EXPECT_EQ(spy.count(), 0);  // queued, not delivered on the worker
  QCoreApplication::processEvents();
  ASSERT_EQ(spy.count(), 1);
  EXPECT_EQ(spy.at(0), QStringLiteral("example_notes"));

  spy.clear();
  try {
    db->transaction([&] {
      db->insert(note(QStringLiteral("b"), QStringLiteral("y")));
      throw std::runtime_error("abort");
    });
  } catch (const std::runtime_error&) {
  }
  QCoreApplication::processEvents();
  EXPECT_EQ(spy.count(), 0);  // rolled back: nothing changed
}

// A burst of writes from a worker reaches the window as one delivery, each table once, in the
// order first changed; what is written after it is announced again.
TEST_F(TableLayerTest, ABurstOfWritesIsAnnouncedOncePerTable) {
  QStringList changed;
  QList<std::pair<QString, int>> updated;
  QObject::connect(db->watcher(), &TableWatcher::tableChanged, db->watcher(), [&](const QString& t) { changed << t; });
  QObject::connect(db->watcher(), &TableWatcher::tableUpdated, db->watcher(),
                   [&](const QString& t, int kind) { updated.append({t, kind}); });
  std::thread worker([&] {
    // All fifty notes have the same title, which the unique pair allows because their owner_id is
    // NULL.
    for (int i = 0; i < 50; ++i) db->insert(note(QStringLiteral("n%1").arg(i), QStringLiteral("x")));
    ExampleOwnersCompanion owner;
    owner.name = QStringLiteral("Ann");
    db->insert(owner);
    db->from<ExampleNote>().where(QStringLiteral("id"), QStringLiteral("n0")).remove();
    db->insert(note(QStringLiteral("late"), QStringLiteral("y")));
  });
  worker.join();
  QCoreApplication::processEvents();
  EXPECT_EQ(changed, (QStringList{QStringLiteral("example_notes"), QStringLiteral("example_owners")}));
  // tableUpdated fires once per table and kind of change, in the order these first occurred. The
  // insert of "late" follows the removal but folds into the first entry, while tableChanged
  // ignores the kind and names each table once.
  EXPECT_EQ(updated, (QList<std::pair<QString, int>>{{QStringLiteral("example_notes"), int(ChangeKind::insert)},
                                                     {QStringLiteral("example_owners"), int(ChangeKind::insert)},
                                                     {QStringLiteral("example_notes"), int(ChangeKind::remove)}}));
  // 50 inserted, less n0, plus "late".
  EXPECT_EQ(db->from<ExampleNote>().count(), 50);

  // The earlier delivery is complete, so this write has to start a new announcement and not count
  // as already told.
  changed.clear();
  db->insert(note(QStringLiteral("after"), QStringLiteral("z")));
  QCoreApplication::processEvents();
  EXPECT_EQ(changed, QStringList{QStringLiteral("example_notes")});
}

// A transaction's changes reach the window in one delivery however soon the window takes them:
// a window that takes each delivery the moment it is queued (as a fast one does while a commit's
// changes are still handed over) hears each commit once per table, as a slow one hears the
// commits it took together once.
TEST_F(TableLayerTest, ACommitReachesTheWindowInOneDeliveryHoweverSoonTheWindowTakesIt) {
  constexpr int kCommits = 20, kRowsPerCommit = 40;
  std::map<QString, int> heard;
  QObject::connect(db->watcher(), &TableWatcher::tableChanged, db->watcher(), [&](const QString& t) { ++heard[t]; });
  // Writes 40 notes and 40 owners in one transaction, alternating between the tables. The window
  // name is part of each note id, so the second case doesn't collide with keys left by the first.
  const auto commit = [&](const char* window, int c) {
    db->transaction([&] {
      for (int r = 0; r < kRowsPerCommit; ++r) {
        db->insert(note(QStringLiteral("%1-%2-%3").arg(QLatin1String(window)).arg(c).arg(r), QStringLiteral("x")));
        ExampleOwnersCompanion owner;
        owner.name = QStringLiteral("Ann");
        db->insert(owner);
      }
    });
  };
  struct Case {
    const char* window;
    bool eager;
    int heardPerTable;
  };
  // The fast window hears all 20 commits separately; the slow one hears them as a single delivery.
  // A commit split into two deliveries would push the fast count above 20.
  for (const Case& c : {Case{"fast", true, kCommits}, Case{"slow", false, 1}}) {
    SCOPED_TRACE(c.window);
    heard.clear();
    // These counters form the handshake between the threads: the worker raises committed after
    // each transaction, and the main thread raises taken after handling events.
    std::atomic<int> committed{0}, taken{0};
    std::thread worker([&] {
      for (int k = 0; k < kCommits; ++k) {
        commit(c.window, k);
        committed = k + 1;
        // The next commit waits until the fast window has taken this one.
        while (c.eager && taken.load() < k + 1) std::this_thread::yield();
      }
    });
    if (c.eager) {
      while (taken.load() < kCommits) {
        // Read before the events are processed, so taken covers just those commits that had
        // finished by then. Read afterwards, it could include a commit whose delivery is still
        // queued, and the worker would go on too soon.
        const int now = committed.load();
        QCoreApplication::processEvents();
        taken = now;
      }
    }
    worker.join();
    // For the slow window this is the first time events are handled, after all 20 commits are
    // done.
    QCoreApplication::processEvents();
    EXPECT_EQ(heard[QStringLiteral("example_notes")], c.heardPerTable);
    EXPECT_EQ(heard[QStringLiteral("example_owners")], c.heardPerTable);
  }
}

TEST_F(TableLayerTest, ReadOnlyConnectionCannotWrite) {
  // This insert also opens the database and creates the file and table that the read-only
  // connection then reads.
  db->insert(note(QStringLiteral("a"), QStringLiteral("x")));
  auto ro = db->openReadOnlyConnection();
  EXPECT_EQ(ro->query(QStringLiteral("SELECT COUNT(*) AS n FROM example_notes")).front().value(u"n"), SqlValue(qint64(1)));
  EXPECT_THROW(ro->execute(QStringLiteral("DELETE FROM example_notes")), DatabaseException);
  // A leading SELECT must not let a write through behind it; the count at the end confirms that
  // the row is still there.
  EXPECT_THROW(ro->execute(QStringLiteral("SELECT 1; DELETE FROM example_notes")), DatabaseException);
  EXPECT_EQ(db->from<ExampleNote>().count(), 1);
}

TEST_F(TableLayerTest, ClosedDatabaseFailsOperations) {
  db->open();
  db->close();
  EXPECT_TRUE(db->isClosed());
  // Closing is final: a later query throws and does not open the file again, unlike the first use
  // of a database that was never opened.
  EXPECT_THROW(db->select(QStringLiteral("SELECT 1")), DatabaseException);
}

}  // namespace
}  // namespace vadavuv::db::testing

namespace vadavuv::db::testing {
namespace {

TEST_F(TableLayerTest, WatchedQueriesRunAgainOnlyForTheirTables) {
  QObject context;
  int runs = 0;
  db->watch({QStringLiteral("example_owners")}, &context, [&] { ++runs; });
  db->insert(note(QStringLiteral("a"), QStringLiteral("x")));
  QCoreApplication::processEvents();
  // Still zero after a write to the other table, which also shows that registering the watch
  // doesn't run the callback by itself.
  EXPECT_EQ(runs, 0);
  ExampleOwnersCompanion owner;
  owner.name = QStringLiteral("Ann");
  db->insert(owner);
  QCoreApplication::processEvents();
  EXPECT_EQ(runs, 1);
}

TEST(DatabaseOpeningTest, ConcurrentFirstRequestsOpenOnce) {
  QTemporaryDir dir;
  std::atomic<int> resolved{0};
  ExampleDatabase::Options options;
  // Adds no tables, since the test needs nothing more than a path provider and a plain SELECT.
  class Counting : public Database {
   public:
    Counting(PathProvider p, Options o) : Database(std::move(p), o) {}
  };
  Counting db(
      [&] {
        ++resolved;
        // Holds the first opening long enough for the other threads to arrive while it is still in
        // progress. Without the delay they might find the database already open and never meet the
        // race.
        QThread::msleep(30);
        return dir.filePath(QStringLiteral("x.sqlite"));
      },
      options);
  std::vector<std::thread> threads;
  std::atomic<int> ok{0};
  for (int i = 0; i < 6; ++i) {
    threads.emplace_back([&] {
      // Threads count their successes and the test checks the total after joining them. Each query
      // must wait for the shared opening and then return a real row.
      if (db.select(QStringLiteral("SELECT 1 AS one")).front().value(u"one") == SqlValue(qint64(1))) ++ok;
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(resolved.load(), 1);
  EXPECT_EQ(ok.load(), 6);
}

TEST(DatabaseOpeningTest, FailedOpeningIsNotRetried) {
  int resolved = 0;
  // The provider returns a null path, which makes the opening fail.
  Database db([&] { ++resolved; return QString(); }, Database::Options{});
  EXPECT_THROW(db.open(), DatabaseException);
  // The second use reports failure without calling the provider again, so resolved stays at 1. A
  // database object that failed to open stays failed.
  EXPECT_THROW(db.select(QStringLiteral("SELECT 1")), DatabaseException);
  EXPECT_EQ(resolved, 1);
}

}  // namespace
}  // namespace vadavuv::db::testing
