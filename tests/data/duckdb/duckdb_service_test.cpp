/*
 * Covers the DuckDB service from opening and migrating a database to transactions, streamed reads,
 * column-wise appends, log checkpoints and shutdown. Most tests use the fixture's open service,
 * send statements through its connection and then count rows to see what was really committed.
 * Work can also be handed over as a transaction that the caller waits for, posts or starts with a
 * future, and the tests fix the order and the error path of each. Checkpoints of the write-ahead
 * log belong to an idle worker, whose delay and observer the tests set. The last tests cover the
 * source codes, SQL escaping and the profiler's output.
 */
#include "support/duckdb_fixture.h"

#include "data/duckdb/duckdb_profiler.h"
#include "data/duckdb/duckdb_util.h"
#include "data/duckdb/migrations.h"
#include "utils/process_memory.h"

#include <QDir>
#include <QFileInfo>

#include <dlfcn.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

namespace vadavuv::duck::testing {
namespace {

TEST(DuckDBServiceTest, FreshDirectoryIsCreatedAndMigratedToVersion5) {
  QTemporaryDir root;
  // Neither nested nor app exists yet, so initialize has to create both levels.
  const QString appDir = root.filePath(QStringLiteral("nested/app"));
  DuckDBService service(appDir, QString::fromLatin1(kTestDuckFileName));
  service.initialize();
  EXPECT_TRUE(service.isInitialized());
  EXPECT_TRUE(QFileInfo::exists(QDir(appDir).filePath(QString::fromLatin1(kTestDuckFileName))));
  EXPECT_EQ(service.getDatabasePath(), QDir(appDir).filePath(QString::fromLatin1(kTestDuckFileName)));
  auto connection = service.getConnection();
  EXPECT_EQ(currentSchemaVersion(*connection), 5);
  auto versions = connection->query(QStringLiteral("SELECT version FROM schema_migrations ORDER BY version"));
  // The recorded versions are 1, 3, 4 and 5: there is no 2, so the number of rows is not the
  // schema version.
  ASSERT_EQ(versions.size(), 4u);
  EXPECT_EQ(toInt(versions.rows[0][0]), 1);
  EXPECT_EQ(toInt(versions.rows[1][0]), 3);
  EXPECT_EQ(toInt(versions.rows[3][0]), 5);
  service.close();
}

// DuckDB's own allocator (the jemalloc its Linux library carries) unmaps what it purges, as the
// program's start has it: a large sort's memory freed and purged leaves no address space retained,
// where it would otherwise stay mapped with nothing resident.
TEST_F(DuckDBFixture, WhatDuckDBsAllocatorPurgesLeavesNoAddressSpaceRetained) {
  using Control = int (*)(const char*, void*, std::size_t*, void*, std::size_t);
  // Looked up at run time, so the test still links against a DuckDB library without this symbol
  // and skips there.
  const auto control = reinterpret_cast<Control>(dlsym(RTLD_DEFAULT, "duckdb_je_mallctl"));
  if (!control) GTEST_SKIP() << "this DuckDB library has no allocator of its own";
  fixAllocatorThresholds();  // as the program's start does
  const auto figure = [&](const char* name) {
    // Writing to epoch makes jemalloc refresh its statistics; without it, the figure read next
    // could be an older snapshot.
    std::uint64_t epoch = 1;
    std::size_t size = sizeof epoch;
    control("epoch", &epoch, &size, &epoch, sizeof epoch);
    std::size_t value = 0;
    size = sizeof value;
    EXPECT_EQ(control(name, &value, &size, nullptr, 0), 0) << name;
    return value;
  };
  // A sort of 4 million rows holds some 64 MB until it ends.
  EXPECT_EQ(count(QStringLiteral("SELECT v FROM (SELECT range * 7919 % 4000000 AS v, range AS w FROM range(4000000)) "
                                 "ORDER BY v DESC, w LIMIT 1")),
            3999999);
  // All arenas at once (MALLCTL_ARENAS_ALL), rather than after the decay time.
  EXPECT_EQ(control("arena.4096.purge", nullptr, nullptr, nullptr, 0), 0);
  EXPECT_EQ(figure("stats.retained"), 0u);
}

TEST_F(DuckDBFixture, TrainingSamplesHas25ColumnsInOrder) {
  // Sorted by ordinal_position because SQL promises no row order without it. The names checked are
  // the 1st, 11th, 17th and 25th, so a column slipped in ahead of one of them shifts its index and
  // shows.
  auto r = service_->getConnection()->query(QStringLiteral(
      "SELECT column_name FROM information_schema.columns WHERE table_name = 'training_samples' ORDER BY ordinal_position"));
  ASSERT_EQ(r.size(), 25u);
  EXPECT_EQ(toText(r.rows[0][0]), QStringLiteral("duckdb_session_id"));
  EXPECT_EQ(toText(r.rows[10][0]), QStringLiteral("rr_interval"));
  EXPECT_EQ(toText(r.rows[16][0]), QStringLiteral("running_stride_length"));
  EXPECT_EQ(toText(r.rows[24][0]), QStringLiteral("right_pedal_smoothness"));
}

TEST_F(DuckDBFixture, MigrationsAreIdempotentAndKeepData) {
  auto connection = service_->getConnection();
  // This row is in place before the statements run again, so a migration that dropped and rebuilt
  // the table would lose it.
  connection->execute(QStringLiteral("INSERT INTO hr_samples VALUES (0, TIMESTAMP '2024-01-01 10:00:00', 60)"));
  // Re-running every migration's statements changes nothing; re-opening runs nothing.
  for (const auto& m : duckDBMigrations()) connection->execute(m.statements);
  service_->close();
  service_->initialize();
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM hr_samples")), 1);
  // Still one row per version: neither the statements nor the second initialize record a migration
  // twice.
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM schema_migrations")), 4);
}

TEST_F(DuckDBFixture, VersionOneDatabaseGetsTheLaterMigrations) {
  auto connection = service_->getConnection();
  // Makes the database look like version 1. Only route_points is dropped, so the later migrations
  // also meet tables that already exist and have to cope with them.
  connection->execute(QStringLiteral("DELETE FROM schema_migrations WHERE version > 1"));
  connection->execute(QStringLiteral("DROP TABLE route_points"));
  runMigrations(*connection);
  EXPECT_EQ(currentSchemaVersion(*connection), 5);
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM information_schema.tables WHERE table_name = 'route_points'")), 1);
}

TEST_F(DuckDBFixture, MissingLowerVersionIsNotAppliedLater) {
  auto connection = service_->getConnection();
  // Versions 4 and 5 stay recorded, so the database still counts as version 5 and the gap at 3 is
  // not filled. A migration added later therefore needs a number above the highest one in use, or
  // existing databases will not get it.
  connection->execute(QStringLiteral("DELETE FROM schema_migrations WHERE version = 3"));
  connection->execute(QStringLiteral("DROP TABLE route_points"));
  runMigrations(*connection);
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM information_schema.tables WHERE table_name = 'route_points'")), 0);
}

TEST_F(DuckDBFixture, GetConnectionReusesTheConnection) {
  // Both returned pointers live until the comparison ends, so equal addresses mean one shared
  // connection and not a freed address used again.
  EXPECT_EQ(service_->getConnection().get(), service_->getConnection().get());
}

TEST_F(DuckDBFixture, AfterCloseConnectionIsRefused) {
  service_->close();
  EXPECT_FALSE(service_->isInitialized());
  try {
    service_->getConnection();
    FAIL() << "expected a state error";
  } catch (const DuckDBStateError& e) {
    EXPECT_STREQ(e.what(), "Database not initialized");
  }
}

TEST_F(DuckDBFixture, FailedTransactionLeavesNoWrites) {
  // Two good writes, one by SQL and one through the appender, come before a heart rate of 300 that
  // does not fit its column. Rolling back has to take the appended row along with the inserted
  // one.
  EXPECT_THROW(service_->executeInTransaction([](DuckDBConnection& c) {
    c.execute(QStringLiteral("INSERT INTO hr_samples VALUES (0, TIMESTAMP '2024-01-01 10:00:00', 60)"));
    c.appendRows(QStringLiteral("hr_samples"), {{int64_t{0}, DuckTimestamp{1}, int64_t{61}}});
    c.execute(QStringLiteral("INSERT INTO hr_samples VALUES (0, TIMESTAMP '2024-01-01 10:01:00', 300)"));
  }),
               std::exception);
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM hr_samples")), 0);
  // The connection is usable again and a good transaction commits.
  const int n = service_->executeInTransaction([](DuckDBConnection& c) {
    c.execute(QStringLiteral("INSERT INTO hr_samples VALUES (0, TIMESTAMP '2024-01-01 10:00:00', 60)"));
    return 1;
  });
  EXPECT_EQ(n, 1);
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM hr_samples")), 1);
}

// A posted transaction returns at once; the next statement finds it committed, or rolled back
// with its failure told to its own handler and not to the caller.
TEST_F(DuckDBFixture, APostedTransactionRunsBeforeTheStatementsAfterIt) {
  // The handlers fill this vector by reference, so it has to outlive both transactions. The count
  // after each post takes its turn behind the posted work, which is why failures can be read
  // afterwards.
  std::vector<std::string> failures;
  service_->postInTransaction(
      [](DuckDBConnection& c) { c.execute(QStringLiteral("INSERT INTO hr_samples VALUES (0, TIMESTAMP '2024-01-01 10:00:00', 60)")); },
      [&](const std::exception& e) { failures.push_back(e.what()); });
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM hr_samples")), 1);
  service_->postInTransaction(
      [](DuckDBConnection& c) {
        // Valid on its own, but it must go with the failing statement after it: the count stays at
        // 1 and does not become 2.
        c.execute(QStringLiteral("INSERT INTO hr_samples VALUES (0, TIMESTAMP '2024-01-01 10:01:00', 61)"));
        c.execute(QStringLiteral("INSERT INTO no_such_table VALUES (1)"));
      },
      [&](const std::exception& e) { failures.push_back(e.what()); });
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM hr_samples")), 1);
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_NE(failures[0].find("no_such_table"), std::string::npos) << failures[0];
}

// A started transaction returns at once, even while its action waits; its future gives the
// commit, or the action's own exception with the writes rolled back.
TEST_F(DuckDBFixture, AStartedTransactionReturnsAtOnceAndItsFutureHoldsTheOutcome) {
  // Holds the first action open for as long as the test wants. The action gets its own copy of the
  // shared future.
  std::promise<void> gate;
  std::shared_future<void> open = gate.get_future().share();
  std::future<void> committed = service_->startInTransaction([open](DuckDBConnection& c) {
    c.execute(QStringLiteral("INSERT INTO hr_samples VALUES (0, TIMESTAMP '2024-01-01 10:00:00', 60)"));
    open.wait();
  });
  // The action cannot have finished, as the gate is still shut, so the status has to be timeout.
  // This also shows that startInTransaction did not wait for it.
  EXPECT_EQ(committed.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout);
  // Has to come before get(), which would otherwise wait forever for an action that is waiting for
  // the gate.
  gate.set_value();
  committed.get();
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM hr_samples")), 1);

  std::future<void> failed = service_->startInTransaction([](DuckDBConnection& c) {
    c.execute(QStringLiteral("INSERT INTO hr_samples VALUES (0, TIMESTAMP '2024-01-01 10:01:00', 61)"));
    c.execute(QStringLiteral("INSERT INTO no_such_table VALUES (1)"));
  });
  try {
    // Rethrows in this thread what the action threw while it ran.
    failed.get();
    FAIL() << "expected the action's failure";
  } catch (const DuckDBError& e) {
    EXPECT_NE(std::string(e.what()).find("no_such_table"), std::string::npos) << e.what();
  }
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM hr_samples")), 1);
}

TEST_F(DuckDBFixture, OtherCallersNeverLandInsideATransaction) {
  // A second thread keeps inserting while a transaction writes and then fails; none of the
  // other thread's rows may be rolled back with it and none of the transaction's may stay.
  std::atomic<bool> inside{false};
  std::atomic<bool> stop{false};
  std::atomic<int> written{0};
  std::thread other([&] {
    // The connection used here is the one the transaction runs on, as getConnection hands out a
    // shared one. Keeping the callers apart is thus up to the service.
    auto c = service_->getConnection();
    int i = 0;
    while (!stop) {
      // The timestamps are in microseconds, so these rows lie one second apart: 1 s, 2 s and so
      // on. The code 1 keeps them apart from the transaction's rows, which carry 2.
      c->execute(QStringLiteral("INSERT INTO met_samples VALUES (1, $1, 1.0)"), {DuckValue{DuckTimestamp{++i * 1000000LL}}});
      // Raised only after the insert has returned, so the number stands for rows reported as
      // written.
      ++written;
    }
  });
  while (written < 5) std::this_thread::yield();
  // By now the other thread has at least five rows in and is still inserting, so the two really
  // compete.
  EXPECT_THROW(service_->executeInTransaction([&](DuckDBConnection& c) {
    inside = true;
    for (int i = 0; i < 50; ++i) {
      c.execute(QStringLiteral("INSERT INTO met_samples VALUES (2, $1, 2.0)"), {DuckValue{DuckTimestamp{i * 1000000LL}}});
      // Fifty pauses of 200 µs keep the transaction open for at least 10 ms, which gives the other
      // thread many chances to get in between.
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    throw DuckDBError("boom");
  }),
               DuckDBError);
  // Stop and join come before the counts; otherwise written could still grow between the query and
  // the comparison.
  stop = true;
  other.join();
  EXPECT_TRUE(inside);
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM met_samples WHERE integration = 2")), 0);
  // A row of the other thread that had landed inside the failed transaction would be rolled back,
  // and the table would hold fewer rows than written says.
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM met_samples WHERE integration = 1")), written.load());
}

TEST_F(DuckDBFixture, ResultsComeBackAsTypedValues) {
  // Small integers widen to int64_t and REAL to double. The literal 1.25 is a DECIMAL in DuckDB
  // and HUGEINT has 128 bits; these two are read through the converting helpers, so the test
  // leaves open which alternative of the value holds them.
  auto r = service_->getConnection()->query(QStringLiteral(
      "SELECT 1::UTINYINT, 2.5::REAL, 'it''s', TIMESTAMP '2024-03-01 01:30:00', NULL, 1.25, 10::HUGEINT"));
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(std::get<int64_t>(r.rows[0][0]), 1);
  EXPECT_DOUBLE_EQ(std::get<double>(r.rows[0][1]), 2.5);
  EXPECT_EQ(std::get<QString>(r.rows[0][2]), QStringLiteral("it's"));
  EXPECT_EQ(std::get<DuckTimestamp>(r.rows[0][3]).toUtc(),
            QDateTime(QDate(2024, 3, 1), QTime(1, 30), Qt::UTC));
  EXPECT_TRUE(isNull(r.rows[0][4]));
  EXPECT_DOUBLE_EQ(toDouble(r.rows[0][5]).value(), 1.25);
  EXPECT_EQ(toInt(r.rows[0][6]), 10);
}

// A streamed read sees every row across chunks and reads each stored type as the cell reads do.
TEST_F(DuckDBFixture, StreamedChunksReadTypedCellsOfEveryRow) {
  auto c = service_->getConnection();
  std::vector<int64_t> ids;
  std::vector<double> reals;
  std::size_t nulls = 0;
  std::size_t chunks = 0;
  // The 5000 rows exceed DuckDB's usual vector of 2048, so the visitor has to be called more than
  // once. The return value is the number of rows over all chunks.
  const std::size_t rows = c->queryChunks(
      QStringLiteral("SELECT (i % 7)::UTINYINT, i::USMALLINT, i * 0.5, CASE WHEN i % 10 = 0 THEN NULL ELSE i::REAL END, "
                     "'s' || (i // 3000)::VARCHAR, TIMESTAMP '2024-03-01 00:00:00' + to_seconds(i), 3.25::DECIMAL(6,2) "
                     "FROM range($1) t(i) ORDER BY i"),
      {DuckValue{int64_t{5000}}}, [&](const DuckChunk& chunk) {
        ++chunks;
        // Inside the visitor a failed ASSERT leaves only this call and not the whole test.
        ASSERT_EQ(chunk.columnCount(), 7u);
        for (std::size_t r = 0; r < chunk.size(); ++r) {
          // Column 1 carries the row number itself, from which the expected value of each other
          // column is worked out. Nothing depends on where a chunk begins.
          const int64_t i = *chunk.integer(1, r);
          ids.push_back(i);
          // Compares an optional with a plain number, so a missing value fails here instead of
          // being read.
          EXPECT_EQ(chunk.integer(0, r), i % 7);
          reals.push_back(*chunk.real(2, r));
          if (chunk.isNull(3, r)) {
            ++nulls;
            EXPECT_FALSE(chunk.real(3, r).has_value());
          } else {
            EXPECT_DOUBLE_EQ(*chunk.real(3, r), double(i));
          }
          // The // in the query is integer division: rows 0 to 2999 give s0, rows 3000 to 4999
          // give s1. With vectors of 2048 the change falls inside a chunk.
          EXPECT_EQ(chunk.text(4, r), i < 3000 ? std::string_view("s0") : std::string_view("s1"));
          EXPECT_FALSE(chunk.text(1, r).has_value());  // not a text column
          // One second per row is 1,000,000 µs, so row 3 lies 3,000,000 µs after midnight UTC.
          EXPECT_EQ(chunk.timestampMicros(5, r), DuckTimestamp::fromDateTime(QDateTime(QDate(2024, 3, 1), QTime(0, 0), Qt::UTC)).micros + i * 1000000);
          // DuckDB keeps a DECIMAL(6,2) as a scaled integer, here 325, so the reader has to apply
          // the scale to get 3.25.
          EXPECT_DOUBLE_EQ(*chunk.real(6, r), 3.25);
        }
      });
  EXPECT_EQ(rows, 5000u);
  EXPECT_GT(chunks, 1u);
  ASSERT_EQ(ids.size(), 5000u);
  EXPECT_EQ(ids.back(), 4999);
  EXPECT_DOUBLE_EQ(reals[4999], 2499.5);
  // One row in ten is NULL, from 0 to 4990, which makes 500 out of 5000.
  EXPECT_EQ(nulls, 500u);
}

// A visitor that fails ends the read with its error and leaves the connection usable.
TEST_F(DuckDBFixture, StreamedReadPassesTheVisitorsErrorOn) {
  auto c = service_->getConnection();
  EXPECT_THROW(c->queryChunks(QStringLiteral("SELECT * FROM range(5000)"), {},
                              [](const DuckChunk&) { throw std::runtime_error("stop"); }),
               std::runtime_error);
  EXPECT_THROW(c->queryChunks(QStringLiteral("SELECT * FROM no_such_table"), {}, [](const DuckChunk&) {}), DuckDBError);
  // Runs on the same connection after both failures, which shows that neither left a half-read
  // result in the way.
  EXPECT_EQ(toInt(c->query(QStringLiteral("SELECT 41 + 1")).rows[0][0]), 42);
}

TEST_F(DuckDBFixture, CheckpointCompletes) { EXPECT_NO_THROW(service_->checkpoint()); }

qint64 duckWalFileBytes(const DuckDBService& service) {
  // The first companion suffix is that of the write-ahead log. A log that does not exist counts as
  // 0 bytes, the same as an emptied one.
  const QFileInfo wal(service.getDatabasePath() + kDuckDBCompanionSuffixes.front());
  return wal.exists() ? wal.size() : 0;
}

// Commits leave the log to the idle worker, also past DuckDB's own threshold (16 MB), so no
// caller's commit pays for a checkpoint.
TEST_F(DuckDBFixture, CommitsDoNotCheckpointTheLog) {
  // With an hour's delay the idle worker stays out of the test, so a checkpoint seen here could
  // only come from a commit.
  service_->setIdleCheckpointDelay(std::chrono::hours(1));
  auto c = service_->getConnection();
  c->execute(QStringLiteral("CREATE TABLE wide (a DOUBLE, b DOUBLE, c DOUBLE, d DOUBLE, e DOUBLE, f DOUBLE, g DOUBLE, "
                            "h DOUBLE)"));
  // Below a row group per transaction, so the rows themselves go to the log.
  for (int i = 0; i < 4; ++i) {
    // Each transaction logs about 100,000 × 8 columns × 8 bytes = 6.4 MB. Four make 25.6 MB, which
    // is above both the 16 MB threshold and the 20 MiB checked below. DuckDB's row group is
    // 122,880 rows by default, so 100,000 stays under it.
    service_->executeInTransaction([](DuckDBConnection& t) {
      t.execute(QStringLiteral("INSERT INTO wide SELECT i, i, i, i, i, i, i, i FROM range(100000) r(i)"));
    });
  }
  EXPECT_GT(duckWalFileBytes(*service_), 20LL * 1024 * 1024);
  EXPECT_EQ(service_->idleCheckpointStats().count, 0);
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM wide")), 400000);
}

// Once the worker is idle it checkpoints: the log is emptied, the rows stay, and the next
// statements run as before.
TEST_F(DuckDBFixture, IdleWorkerCheckpointsTheLog) {
  std::promise<double> done;
  auto checkpointed = done.get_future();
  // A promise takes only one value and throws on a second, while the worker may well checkpoint
  // again later in the test. The flag lets only the first call through.
  service_->setIdleCheckpointObserver([&done, first = true](double ms) mutable {
    if (first) done.set_value(ms);
    first = false;
  });
  // Set after the observer, so the first checkpoint that the zero delay brings finds the observer
  // in place.
  service_->setIdleCheckpointDelay(std::chrono::milliseconds(0));
  service_->executeInTransaction([](DuckDBConnection& t) {
    t.execute(QStringLiteral("INSERT INTO hr_samples SELECT 0, TIMESTAMP '2024-01-01' + to_seconds(i), 60 "
                             "FROM range(1000) r(i)"));
  });
  // The 60 seconds are only an upper limit; the wait ends as soon as the observer has reported.
  ASSERT_EQ(checkpointed.wait_for(std::chrono::seconds(60)), std::future_status::ready);
  EXPECT_GE(checkpointed.get(), 0.0);
  EXPECT_EQ(duckWalFileBytes(*service_), 0);
  EXPECT_GE(service_->idleCheckpointStats().count, 1);
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM hr_samples")), 1000);
  // The observer refers to the local promise, so it is removed before the promise goes out of
  // scope, while the service can still checkpoint.
  service_->setIdleCheckpointObserver({});
}

// An idle checkpoint that is due when the service goes away neither runs on a closed database
// nor outlives the service.
TEST(DuckDBServiceTest, ClosingWithAnIdleCheckpointDueIsSafe) {
  QTemporaryDir root;
  for (int i = 0; i < 3; ++i) {
    auto service = std::make_unique<DuckDBService>(root.path(), QString::fromLatin1(kTestDuckFileName));
    // No delay at all, so a checkpoint is due right after the insert, just when the service is
    // destroyed.
    service->setIdleCheckpointDelay(std::chrono::milliseconds(0));
    service->initialize();
    auto connection = service->getConnection();
    // Adds i seconds to give each round its own key: 10:00:00, 10:00:01 and 10:00:02. All three
    // have to be there at the end, so no round may lose its row on shutdown.
    connection->execute(QStringLiteral("INSERT INTO hr_samples VALUES (0, TIMESTAMP '2024-01-01 10:00:00' + to_seconds(") +
                        QString::number(i) + QStringLiteral("), 60)"));
    service.reset();  // the connection outlives it, and with it the worker
    // The connection object may still be asked after the service is gone; it reports itself
    // closed.
    EXPECT_FALSE(connection->isOpen());
  }
  DuckDBService reopened(root.path(), QString::fromLatin1(kTestDuckFileName));
  reopened.initialize();
  EXPECT_EQ(toInt(reopened.getConnection()->query(QStringLiteral("SELECT COUNT(*) FROM hr_samples")).rows[0][0]), 3);
  reopened.close();
}

// A column-wise append keeps each row's value or NULL across mask words and chunks: a column with
// gaps, one fully valid, one without values, a shared constant, and a column not named at all.
TEST_F(DuckDBFixture, ColumnWiseAppendKeepsEveryRowsValueOrNull) {
  auto c = service_->getConnection();
  c->execute(QStringLiteral("CREATE TABLE appended (k INTEGER, id INTEGER, gaps REAL, full_ DOUBLE, none_ USMALLINT, "
                            "unnamed REAL)"));
  // With vectors of 2048 rows this makes two full chunks and a last one of 904, so the append also
  // has to handle a part-filled chunk.
  constexpr std::size_t kRows = 5000;
  std::vector<std::int32_t> keys(kRows);
  std::vector<float> gaps(kRows);
  std::vector<std::uint8_t> gapValid(kRows);
  std::vector<double> full(kRows);
  const std::vector<std::uint8_t> allValid(kRows, 1);
  const auto isGap = [](std::size_t i) {
    // Besides every seventh row, the gaps sit on the edges: 63 and 64 on either side of a 64-bit
    // mask word, 2047 and 2048 on either side of a chunk, 2111 at the end of the second chunk's
    // first word (2048 + 63), and the last row.
    return i % 7 == 0 || i == 63 || i == 64 || i == 2047 || i == 2048 || i == 2111 || i == kRows - 1;
  };
  for (std::size_t i = 0; i < kRows; ++i) {
    keys[i] = static_cast<std::int32_t>(i);
    // Quarters of these small numbers are exact in a float, and so are the multiples of 1.5 in a
    // double, so the values can be compared for equality after the round trip.
    gaps[i] = static_cast<float>(i) / 4.0f;
    gapValid[i] = isGap(i) ? 0 : 1;
    full[i] = static_cast<double>(i) * 1.5;
  }
  const std::int32_t id = 17;
  // Each entry gives name, type, data, validity and whether one value serves all rows. Data
  // without a validity array means that no row is NULL, as for k and id; no data at all means that
  // each row is NULL, as for none_. The arrays are only pointed to, so they have to live through
  // the call.
  c->appendColumns(QStringLiteral("appended"),
                   {{QStringLiteral("k"), DuckColumnType::integer, keys.data(), nullptr, false},
                    {QStringLiteral("id"), DuckColumnType::integer, &id, nullptr, true},
                    {QStringLiteral("gaps"), DuckColumnType::real, gaps.data(), gapValid.data(), false},
                    {QStringLiteral("full_"), DuckColumnType::doubleType, full.data(), allValid.data(), false},
                    {QStringLiteral("none_"), DuckColumnType::usmallint, nullptr, nullptr, false}},
                   kRows);
  std::size_t seen = 0;
  c->queryChunks(QStringLiteral("SELECT k, id, gaps, full_, none_, unnamed FROM appended ORDER BY k"), {},
                 [&](const DuckChunk& chunk) {
                   for (std::size_t r = 0; r < chunk.size(); ++r, ++seen) {
                     const auto i = static_cast<std::size_t>(*chunk.integer(0, r));
                     // The counter runs on across chunks, so a row that is lost, doubled or out of
                     // order shows at once.
                     ASSERT_EQ(i, seen);
                     EXPECT_EQ(chunk.integer(1, r), 17);
                     // The gaps array holds a number for these rows too, so NULL has to come from
                     // the validity array alone.
                     if (isGap(i)) {
                       EXPECT_TRUE(chunk.isNull(2, r)) << "row " << i;
                     } else {
                       EXPECT_EQ(chunk.real(2, r), static_cast<double>(static_cast<float>(i) / 4.0f)) << "row " << i;
                     }
                     EXPECT_EQ(chunk.real(3, r), static_cast<double>(i) * 1.5) << "row " << i;
                     EXPECT_TRUE(chunk.isNull(4, r)) << "row " << i;
                     EXPECT_TRUE(chunk.isNull(5, r)) << "row " << i;
                   }
                 });
  EXPECT_EQ(seen, kRows);
}


TEST(DuckDBUtilTest, IntegrationCodes) {
  EXPECT_EQ(sourceToInt(QStringLiteral("oura")), 1);
  EXPECT_EQ(sourceToInt(QStringLiteral("strava")), 6);
  // Code 6 is shared: strava is written as 6, but 6 reads back as unknown, so the two functions
  // are not inverses for each name.
  EXPECT_EQ(intToSource(6), QStringLiteral("unknown"));
  EXPECT_EQ(intToSource(3), QStringLiteral("vadavuv"));
  EXPECT_EQ(formatSourceInt(QStringLiteral("intervals")), QStringLiteral("5"));
  // A single quote is doubled, which is how SQL writes one inside a string literal.
  EXPECT_EQ(escapeSql(QStringLiteral("O'Brien")), QStringLiteral("O''Brien"));
  EXPECT_EQ(escapeSql(QStringLiteral("plain")), QStringLiteral("plain"));
}

TEST_F(DuckDBFixture, ProfilerPrintsZeroRowsForEmptyResult) {
  QStringList lines;
  DuckDBProfiler::setConsoleSink([&](const QString& l) { lines << l; });
  auto connection = service_->getConnection();
  // The first callback runs the query and the second maps its rows. Adding 7 to the row count
  // makes the result 7 for no rows, which shows that the mapper also runs on an empty result.
  const int n = DuckDBProfiler::profileQuery<int>(
      QStringLiteral("empty"), [&] { return connection->query(QStringLiteral("SELECT * FROM hr_samples")); },
      [](const std::vector<DuckRow>& rows) { return static_cast<int>(rows.size()) + 7; });
  // The sink refers to the local list, so it is cleared before the list goes out of scope.
  DuckDBProfiler::setConsoleSink(nullptr);
  EXPECT_EQ(n, 7);
  ASSERT_EQ(lines.size(), 1);
  EXPECT_TRUE(lines[0].startsWith(QStringLiteral("⏱️  [empty] Query: ")));
  EXPECT_TRUE(lines[0].endsWith(QStringLiteral(", Rows: 0")));
}

}  // namespace
}  // namespace vadavuv::duck::testing
