/*
 * Checks that a damaged DuckDB file is recognised, reported with its path, reason and companion
 * suffixes, and left byte for byte as it was. The parameterised test writes a real database,
 * damages it in one way, tries to open it and compares the bytes afterwards. The second test
 * covers the edges of the damage check itself: a path with no file, an empty file, another format
 * and an error that only means the file is locked.
 */
#include "support/duckdb_fixture.h"

#include "support/damaged_files.h"

#include <QDir>
#include <QFile>

namespace vadavuv::duck::testing {
namespace {

using test::Damage;

struct DuckDamageCase {
  const char* name;
  Damage damage;
  // A fragment and not the whole text, so the reason may carry more detail around it.
  const char* reasonPart;
};

class DuckDBDamageTest : public ::testing::TestWithParam<DuckDamageCase> {
 protected:
  QTemporaryDir dir;
};

TEST_P(DuckDBDamageTest, InitializeNamesTheDamagedFileAndLeavesItAsItWas) {
  const QString path = QDir(dir.path()).filePath(QString::fromLatin1(kTestDuckFileName));
  test::writeDuckDBDatabase(path);
  test::damageFile(path, GetParam().damage);
  const QByteArray before = test::fileBytes(path);

  DuckDBService service(dir.path(), QString::fromLatin1(kTestDuckFileName));
  try {
    service.initialize();
    // Does not return, unlike FAIL, so the service is still closed and the bytes are still
    // compared.
    ADD_FAILURE() << "a damaged file opened";
  } catch (const DuckDBDamagedFileError& e) {
    EXPECT_EQ(e.damage().path, path);
    EXPECT_TRUE(e.damage().reason.contains(QLatin1String(GetParam().reasonPart))) << e.damage().reason.toStdString();
    EXPECT_EQ(e.damage().companionSuffixes, QStringList{".wal"});
    EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith("The database file " + path + " is damaged"));
  }
  service.close();
  // Compared after close, so a write made while shutting down would show as well.
  EXPECT_EQ(test::fileBytes(path), before);
}

INSTANTIATE_TEST_SUITE_P(
    Damages, DuckDBDamageTest,
    ::testing::Values(DuckDamageCase{"Garbage", Damage::garbage, "not a DuckDB database"},
                      DuckDamageCase{"ZeroedHeader", Damage::zeroedHeader, "not a DuckDB database"},
                      DuckDamageCase{"Truncated", Damage::truncated, "Could not read enough bytes"},
                      DuckDamageCase{"ScrambledHeaderBlock", Damage::scrambledSecondBlock, "Corrupt database file"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DuckDBDamage, EmptyFilesAndOtherFormatsAreDamagedNewFilesAreNot) {
  QTemporaryDir dir;
  const QString path = QDir(dir.path()).filePath(QString::fromLatin1(kTestDuckFileName));
  // No file exists at the path yet, which counts as new and not as damaged.
  EXPECT_FALSE(duckDBHeaderDamage(path));
  test::writeFileBytes(path, QByteArray());
  ASSERT_TRUE(duckDBHeaderDamage(path));
  EXPECT_EQ(duckDBHeaderDamage(path)->reason, "the file is empty");
  // A SQLite file in its place: DuckDB would otherwise go looking for an extension to read it.
  QByteArray sqlite(4096, '\0');
  // The length of 16 is given because the header ends in a NUL that a plain C string would lose.
  sqlite.replace(0, 16, QByteArray("SQLite format 3\0", 16));
  test::writeFileBytes(path, sqlite);
  DuckDBService service(dir.path(), QString::fromLatin1(kTestDuckFileName));
  EXPECT_THROW(service.initialize(), DuckDBDamagedFileError);
  service.close();
  // A lock held elsewhere is not damage.
  EXPECT_FALSE(duckDBDamageOf(path, "IO Error: Could not set lock on file \"x\": Conflicting lock is held"));
}

}  // namespace
}  // namespace vadavuv::duck::testing
