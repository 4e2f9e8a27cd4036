/*
 * Covers what happens to a database file that SQLite cannot use, in two halves. The first damages
 * a good file in four ways and expects the finder to give the reason without altering a byte, and
 * a query on the file to fail with that same reason in its message. The second moves a damaged
 * file away together with its -wal and -shm companions: setAsideFilePath picks a free dated name,
 * setAsideDamagedFile then does the move, and a move that fails partway must leave the files where
 * they were.
 */
#include "data/database/damaged_file.h"
#include "data/database/database_file_check.h"
#include "data/table/sqlite_connection.h"
#include "data/vadavuv_database.h"
#include "support/damaged_files.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vadavuv::db::testing {
namespace {

using test::Damage;

// One kind of damage with the SQLite wording expected for it. The name becomes the test's suffix,
// so it must be unique and hold just letters, digits or underscores.
struct DamageCase {
  const char* name;
  Damage damage;
  const char* reason;
};

class RelationalDamageTest : public ::testing::TestWithParam<DamageCase> {
 protected:
  QTemporaryDir dir;
};

TEST_P(RelationalDamageTest, IsFoundWithoutChangingTheFileAndNamedWhenOpened) {
  const QString path = dir.filePath(QStringLiteral("beta-vadavuv.sqlite"));
  test::writeSqliteDatabase(path);
  test::damageFile(path, GetParam().damage);
  // Taken after the damage and before the search, so the later comparison shows that looking for
  // damage writes nothing.
  const QByteArray before = test::fileBytes(path);

  const auto damage = findRelationalDatabaseDamage(path);
  ASSERT_TRUE(damage);
  EXPECT_EQ(damage->path, path);
  EXPECT_EQ(damage->reason, GetParam().reason);
  EXPECT_EQ(damage->companionSuffixes, (QStringList{"-wal", "-shm"}));
  EXPECT_EQ(test::fileBytes(path), before);

  // Opening it anyway says in plain words which file it is, not only SQLite's bare text.
  VadavuvDatabase database(path);
  try {
    // The constructor does not touch the file; this first query opens it, so the exception is
    // expected here.
    database.select(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    ADD_FAILURE() << "a damaged file opened";
  } catch (const DatabaseException& e) {
    EXPECT_EQ(e.message(), damagedFileMessage(path, GetParam().reason)) << e.message().toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Damages, RelationalDamageTest,
    ::testing::Values(DamageCase{"Garbage", Damage::garbage, "file is not a database"},
                      DamageCase{"ZeroedHeader", Damage::zeroedHeader, "file is not a database"},
                      DamageCase{"Truncated", Damage::truncated, "database disk image is malformed"},
                      DamageCase{"ScrambledFirstPage", Damage::scrambledFirstPage, "database disk image is malformed"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RelationalDamage, HealthyMissingAndNewFilesAreNotDamaged) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("beta-vadavuv.sqlite"));
  EXPECT_FALSE(findRelationalDatabaseDamage(path));  // missing: a first start
  // A file of zero bytes is a valid empty database to SQLite, so it must not be reported.
  test::writeFileBytes(path, QByteArray());
  EXPECT_FALSE(findRelationalDatabaseDamage(path));  // empty: created by the opener, not yet written
  QFile::remove(path);
  test::writeSqliteDatabase(path);
  EXPECT_FALSE(findRelationalDatabaseDamage(path));
}

TEST(SetAsideDamagedFile, MovesTheFileWithItsCompanionsUnderADatedName) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("beta-vadavuv.sqlite"));
  test::writeFileBytes(path, "damaged main file");
  test::writeFileBytes(path + "-wal", "its log");
  test::writeFileBytes(path + "-shm", "its index");
  // Built by hand, since moving needs the path, reason and suffixes and not a file that is really
  // broken.
  const DamagedFile damage{path, QStringLiteral("file is not a database"), kSqliteCompanionSuffixes};
  const QDateTime when(QDate(2026, 12, 15), QTime(8, 14, 26));

  const QString aside = setAsideFilePath(damage, when);
  // The date and time go before the extension, so the name still ends in .sqlite: 08:14:26 becomes
  // 081426.
  EXPECT_EQ(aside, dir.filePath(QStringLiteral("beta-vadavuv.damaged-2026-12-15-081426.sqlite")));
  setAsideDamagedFile(damage, aside);
  EXPECT_FALSE(QFile::exists(path));
  EXPECT_FALSE(QFile::exists(path + "-wal"));
  EXPECT_FALSE(QFile::exists(path + "-shm"));
  EXPECT_EQ(test::fileBytes(aside), "damaged main file");
  EXPECT_EQ(test::fileBytes(aside + "-wal"), "its log");
  EXPECT_EQ(test::fileBytes(aside + "-shm"), "its index");

  // A second damaged file in the same second gets a name of its own; a missing companion is fine.
  test::writeFileBytes(path, "damaged again");
  // The first name is taken by now, so the same time yields the suffix -2. Without it the second
  // move would meet the earlier copy.
  const QString second = setAsideFilePath(damage, when);
  EXPECT_EQ(second, dir.filePath(QStringLiteral("beta-vadavuv.damaged-2026-12-15-081426-2.sqlite")));
  setAsideDamagedFile(damage, second);
  EXPECT_EQ(test::fileBytes(second), "damaged again");
  // The earlier copy must survive the second move unchanged.
  EXPECT_EQ(test::fileBytes(aside), "damaged main file");
}

TEST(SetAsideDamagedFile, AFailedMoveLeavesEverythingInPlace) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("beta-vadavuv.sqlite"));
  test::writeFileBytes(path, "damaged main file");
  test::writeFileBytes(path + "-wal", "its log");
  const DamagedFile damage{path, QStringLiteral("file is not a database"), kSqliteCompanionSuffixes};
  // The main file's target is taken, so its move fails after the log's has been made.
  const QString aside = dir.filePath(QStringLiteral("aside.sqlite"));
  test::writeFileBytes(aside, "someone else's file");
  // The log moves first, then the main file fails on the taken name. The log has to be moved back,
  // or the database would be parted from its log.
  EXPECT_THROW(setAsideDamagedFile(damage, aside), DatabaseException);
  EXPECT_EQ(test::fileBytes(path), "damaged main file");
  EXPECT_EQ(test::fileBytes(path + "-wal"), "its log");
  EXPECT_FALSE(QFile::exists(aside + "-wal"));
  // The file that held the target name must not be overwritten either.
  EXPECT_EQ(test::fileBytes(aside), "someone else's file");
}

}  // namespace
}  // namespace vadavuv::db::testing
