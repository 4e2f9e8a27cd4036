/*
 * Pins the backup metadata's JSON text, what reading it back accepts, and the file names derived
 * from its time. The tests start from the full record of sample() or from hand-written JSON. Since
 * times are written both as wall time and as UTC, the tests that check either one set the time
 * zone themselves, and do so before they build a record.
 */
#include "backup/backup_metadata.h"

#include <gtest/gtest.h>

#include "support/local_time.h"

namespace vadavuv::backup {
namespace {

// Every optional key is filled. The time is local to the zone in force at the call, and QTime
// stops at milliseconds, so the added 456 microseconds make 14:25:09.120456.
ICloudBackupMetadata sample() {
  ICloudBackupMetadata m;
  m.deviceId = "device-1";
  m.timestamp = DateTime::fromQDateTime(QDateTime(QDate(2025, 3, 7), QTime(14, 25, 9, 120))).plus(Duration(456));
  m.dbChecksum = QString(64, QLatin1Char('a'));
  m.dbSizeBytes = 4096;
  m.schemaVersion = 36;
  m.deviceName = "desk";
  m.hasDuckDB = true;
  m.duckDbChecksum = QString(64, QLatin1Char('b'));
  m.duckDbSizeBytes = 8192;
  return m;
}

TEST(BackupMetadata, FileNamesFollowTheLocalTimestamp) {
  const ICloudBackupMetadata m = sample();
  EXPECT_EQ(backupFileName(m.timestamp), "vadavuv_backup_2025-03-07_142509.sqlite");
  EXPECT_EQ(metadataFileName(backupFileName(m.timestamp)), "vadavuv_backup_2025-03-07_142509.meta.json");
  EXPECT_EQ(analyticalFileName(backupFileName(m.timestamp)), "vadavuv_backup_2025-03-07_142509.duckdb");
}

TEST(BackupMetadata, TextKeepsKeyOrderAndMicrosecondsAndReadsBack) {
  // Must come before sample(): Helsinki is two hours ahead of UTC on this date, which turns 14:25
  // into the 12:25 expected in timestampUtc.
  ScopedTimeZone helsinki("Europe/Helsinki");
  const ICloudBackupMetadata full = sample();
  EXPECT_EQ(full.toJsonString(),
            QStringLiteral("{\"deviceId\":\"device-1\",\"timestamp\":\"2025-03-07T14:25:09.120456\","
                           "\"timestampUtc\":\"2025-03-07T12:25:09.120456Z\",\"dbChecksum\":\"") +
                QString(64, 'a') +
                "\",\"dbSizeBytes\":4096,\"schemaVersion\":36,\"deviceName\":\"desk\",\"hasDuckDB\":true,"
                "\"duckDbChecksum\":\"" + QString(64, 'b') + "\",\"duckDbSizeBytes\":8192}");
  // Unset optionals leave their keys out of the text altogether, and the record must still read
  // back equal.
  ICloudBackupMetadata bare = full;
  bare.deviceName.reset();
  bare.hasDuckDB = false;
  bare.duckDbChecksum.reset();
  bare.duckDbSizeBytes.reset();
  const QString text = bare.toJsonString();
  EXPECT_FALSE(text.contains("deviceName"));
  // The search is case-sensitive, so it finds duckDbChecksum and duckDbSizeBytes but not the
  // hasDuckDB key, which is still allowed.
  EXPECT_FALSE(text.contains("duckDb"));
  for (const ICloudBackupMetadata& m : {full, bare}) {
    auto back = ICloudBackupMetadata::fromJsonText(m.toJsonString().toUtf8());
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, m);
  }
}

// An absent or null hasDuckDB reads as false, while a missing size, an unparsable time or a value
// of the wrong JSON type rejects the whole text: neither the string "1" nor the number 5 is
// converted.
TEST(BackupMetadata, RequiredKeysAndTypesAreChecked) {
  struct Case {
    const char* text;
    bool reads;
    bool hasDuckDB;
  };
  const Case cases[] = {
      {R"({"deviceId":"d","timestamp":"2025-01-01T10:00:00.000","dbChecksum":"c","dbSizeBytes":1,"schemaVersion":36})", true, false},
      {R"({"deviceId":"d","timestamp":"2025-01-01T10:00:00.000","dbChecksum":"c","dbSizeBytes":1,"schemaVersion":36,"hasDuckDB":null})", true, false},
      {R"({"deviceId":"d","timestamp":"2025-01-01T10:00:00.000","dbChecksum":"c","schemaVersion":36})", false, false},
      {R"({"deviceId":"d","timestamp":"not a time","dbChecksum":"c","dbSizeBytes":1,"schemaVersion":36})", false, false},
      {R"({"deviceId":"d","timestamp":"2025-01-01T10:00:00.000","dbChecksum":"c","dbSizeBytes":"1","schemaVersion":36})", false, false},
      {R"({"deviceId":5,"timestamp":"2025-01-01T10:00:00.000","dbChecksum":"c","dbSizeBytes":1,"schemaVersion":36})", false, false},
      {"not json", false, false},
      {"[]", false, false},
  };
  for (const Case& c : cases) {
    auto m = ICloudBackupMetadata::fromJsonText(QByteArray(c.text));
    EXPECT_EQ(m.has_value(), c.reads) << c.text;
    if (m) {
      EXPECT_EQ(m->hasDuckDB, c.hasDuckDB) << c.text;
    }
  }
}

// The wall time names the files as the writer named them; the instant beside it says when. A
// file without the instant reads its wall time as local, as earlier builds did.
TEST(BackupMetadata, TheInstantDecidesAndTheWallTimeNamesTheFiles) {
  // An optional, so that the writer's zone can end and the reader's begin halfway through the
  // test.
  std::optional<ScopedTimeZone> zone;
  zone.emplace("Europe/Helsinki");
  const ICloudBackupMetadata made = sample();
  QByteArray written;
  {
    // The record made at 14:25 in Helsinki is 12:25 UTC, and so is written as 21:25 in Tokyo.
    ScopedTimeZone tokyo("Asia/Tokyo");
    written = made.toJsonString().toUtf8();
    EXPECT_TRUE(written.contains("\"timestamp\":\"2025-03-07T21:25:09.120456\""));
  }
  zone.reset();
  zone.emplace("Europe/London");
  const auto read = ICloudBackupMetadata::fromJsonText(written);
  ASSERT_TRUE(read.has_value());
  EXPECT_TRUE(read->timestamp.isAtSameMomentAs(made.timestamp));
  // Takes the whole record, not just its time: the instant alone would give 122509 in London, a
  // name no file has.
  EXPECT_EQ(backupFileName(*read), "vadavuv_backup_2025-03-07_212509.sqlite");
  const auto legacy = ICloudBackupMetadata::fromJsonText(
      R"({"deviceId":"d","timestamp":"2025-03-07T21:25:09.000","dbChecksum":"c","dbSizeBytes":1,"schemaVersion":36})");
  ASSERT_TRUE(legacy.has_value());
  // Without timestampUtc, 21:25:09 is taken as London time, a different instant from the one
  // above.
  EXPECT_EQ(legacy->timestamp.toQDateTime(), QDateTime(QDate(2025, 3, 7), QTime(21, 25, 9)));
  EXPECT_EQ(backupFileName(*legacy), "vadavuv_backup_2025-03-07_212509.sqlite");
}

// toString() does not show the analytical checksum, so equal texts do not mean equal records;
// compare the records themselves.
TEST(BackupMetadata, RecordsDifferingOnlyInTheAnalyticalChecksumDiffer) {
  ICloudBackupMetadata a = sample();
  ICloudBackupMetadata b = a;
  b.duckDbChecksum = QString(64, 'c');
  EXPECT_NE(a, b);
  EXPECT_EQ(a.toString(), b.toString());
}

}  // namespace
}  // namespace vadavuv::backup
