// The configuration merge when storage moves: nothing of either side is dropped, ties go to the
// side storage leaves, and every file is replaced whole or not at all.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "app_settings/storage_transition/storage_transition_config_merge_service.h"
#include "app_settings/screens/storage_transition_dialog.h"
#include "utils/json.h"

namespace vadavuv::settings {
namespace storage_merge_test {

// Gives each test its own temporary folder with two subfolders, local for the side storage leaves
// and cloud for the side it moves to. The service takes the cloud path first and the local path
// second, so swapping them would reverse both who wins a tie and which side is written.
class StorageMergeTest : public ::testing::Test {
 protected:
  // A fatal assertion here makes GoogleTest skip the test body, so no test runs against paths
  // under an invalid folder.
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    QDir().mkpath(local());
    QDir().mkpath(cloud());
  }
  QString local() const { return dir.filePath("local"); }
  QString cloud() const { return dir.filePath("cloud"); }
  // Creates the parent folder first, so a test can write "dashboards/d1.json" without preparing
  // "dashboards". The file is flushed and closed when f goes out of scope, before the service
  // reads it. A failed assertion leaves only this helper, not the calling test.
  static void write(const QString& path, const QByteArray& text) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
  }
  // Gives an empty array both for a file that is missing and for one that is empty, so tests that
  // care about absence ask QFileInfo::exists instead.
  static QByteArray read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  static Json json(const QString& path) { return Json::parse(read(path).toStdString()); }
  // Finds the conflict count of one configuration type. A type without a summary gives -1, which
  // cannot be mistaken for a summary that reports 0 conflicts.
  int count(const StorageTransitionConfigMergeResult& r, StorageTransitionConfigType type) {
    for (const auto& s : r.summaries) {
      if (s.type == type) return s.conflictCount;
    }
    return -1;
  }

  // QTemporaryDir deletes its folder when the fixture is destroyed, and GoogleTest builds a new
  // fixture for each test, so no files carry over between tests.
  QTemporaryDir dir;
  StorageTransitionConfigMergeService service;
};

// Runs one merge for each row of a table. The field "m" marks where a record came from: L for
// local, C for cloud, S for the same on both sides.
TEST_F(StorageMergeTest, ListFilesKeepEveryRecordAndTheNewerCopyOfEachShared) {
  struct Case {
    const char* name;
    const char* file;
    const char* localJson;
    const char* cloudJson;
    int conflicts;
    const char* mergedIdsAndMarks;  // "id:mark" in merged order
  };
  // The times are compared in steps. With updatedAt on both sides it alone decides: equal values
  // keep "p:L" although the cloud modifiedDate is in March and the local one in January. With
  // updatedAt on the cloud side only, modifiedDate is compared instead, and March beats January,
  // giving "p:C". In the last row only the order of the keys differs, so the records count as
  // equal.
  const Case cases[] = {
      {"only in either side", "custom_metrics.json", R"([{"id":"a","m":"L"}])", R"([{"id":"b","m":"C"}])", 0,
       "a:L b:C"},
      {"shared without times: the leaving side wins", "saved_filters.json", R"([{"id":"a","m":"L"}])",
       R"([{"id":"a","m":"C"}])", 1, "a:L"},
      {"cloud updated later wins", "custom_scripts.json",
       R"([{"id":"a","m":"L","updatedAt":"2025-01-01T10:00:00.000"}])",
       R"([{"id":"a","m":"C","updatedAt":"2025-01-02T10:00:00.000"}])", 1, "a:C"},
      {"equal updatedAt decides for the leaving side before modifiedDate", "planned_training_sessions.json",
       R"([{"id":"p","m":"L","updatedAt":"2025-01-01T10:00:00.000","modifiedDate":"2025-01-01T10:00:00.000"}])",
       R"([{"id":"p","m":"C","updatedAt":"2025-01-01T10:00:00.000","modifiedDate":"2025-03-01T10:00:00.000"}])", 1,
       "p:L"},
      {"without updatedAt on one side the later modifiedDate wins", "planned_training_sessions.json",
       R"([{"id":"p","m":"L","modifiedDate":"2025-01-01T10:00:00.000"}])",
       R"([{"id":"p","m":"C","updatedAt":"2025-01-01T10:00:00.000","modifiedDate":"2025-03-01T10:00:00.000"}])", 1,
       "p:C"},
      {"an object instead of an array counts as empty", "training_session_templates.json", R"({"id":"x"})",
       R"([{"id":"t","m":"C"}])", 0, "t:C"},
      {"identical records are no conflict", "custom_metrics.json", R"([{"m":"S","id":"a"}])",
       R"([{"id":"a","m":"S"}])", 0, "a:S"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A merge also creates files for the other configuration types in the cloud folder, and two
    // rows use the same file name. Clearing both sides keeps one row's output from becoming the
    // next row's input; write() makes the folders again.
    QDir(local()).removeRecursively();
    QDir(cloud()).removeRecursively();
    write(QDir(local()).filePath(c.file), c.localJson);
    write(QDir(cloud()).filePath(c.file), c.cloudJson);
    const QByteArray localBefore = read(QDir(local()).filePath(c.file));
    // The analysis has to run before the merge, because the merge rewrites the cloud side that the
    // analysis compares. Both must then report the same number of conflicts.
    const auto analysis = service.analyze(cloud(), local());
    const auto result = service.mergeLocalIntoICloud(cloud(), local());
    EXPECT_EQ(analysis.totalConflictCount(), c.conflicts);
    EXPECT_EQ(result.totalConflictCount(), c.conflicts);
    QStringList merged;
    for (const auto& r : json(QDir(cloud()).filePath(c.file))) {
      merged << QString::fromStdString(r["id"].get<std::string>() + ":" + r["m"].get<std::string>());
    }
    // Joining the marks checks the order as well as the content: in the first row the local record
    // "a" comes before the cloud record "b".
    EXPECT_EQ(merged.join(' '), QString::fromLatin1(c.mergedIdsAndMarks));
    EXPECT_EQ(read(QDir(local()).filePath(c.file)), localBefore) << "the leaving side is never written";
  }
}

TEST_F(StorageMergeTest, FieldsNoScreenKnowsSurviveTheMove) {
  // Only the local side has the file here, so the record must arrive in the cloud with its unknown
  // nested object intact, including the fraction 2.5 at index 1.
  write(QDir(local()).filePath("custom_metrics.json"), R"([{"id":"a","future":{"nested":[1,2.5,"x"]}}])");
  service.mergeLocalIntoICloud(cloud(), local());
  EXPECT_EQ(json(QDir(cloud()).filePath("custom_metrics.json"))[0]["future"]["nested"][1].get<double>(), 2.5);
}

TEST_F(StorageMergeTest, EmptySidesCreateEmptyCollectionsAndNoSingleObjects) {
  const auto result = service.mergeLocalIntoICloud(cloud(), local());
  // Each of the nine configuration types gets a summary even when neither side has a file for it.
  EXPECT_EQ(result.summaries.size(), 9u);
  EXPECT_EQ(result.totalConflictCount(), 0);
  // Compares the raw text, not parsed JSON, so the empty collection has to be written as exactly
  // "[]".
  EXPECT_EQ(read(QDir(cloud()).filePath("custom_metrics.json")), "[]");
  EXPECT_EQ(read(QDir(cloud()).filePath("saved_views.json")), "[]");
  EXPECT_TRUE(QFileInfo(QDir(cloud()).filePath("dashboards")).isDir());
  // A settings file holds one object rather than a list. With no object on either side there is
  // nothing to write, so the file must stay absent instead of being created empty.
  EXPECT_FALSE(QFileInfo::exists(QDir(cloud()).filePath("settings/athlete_settings.json")));
  EXPECT_FALSE(QFileInfo::exists(QDir(cloud()).filePath("settings/planning_settings.json")));
}

TEST_F(StorageMergeTest, DashboardsAreFilesByIdAndAnIdCannotLeadOutOfTheFolder) {
  write(QDir(local()).filePath("dashboards/d1.json"), R"({"id":"d1","name":"Mine"})");
  // Joined to cloud/dashboards, this id would climb two levels and name escape.json directly in
  // the temporary folder, which is the path checked at the end. The record must instead be kept
  // under its own file name, odd.json.
  write(QDir(local()).filePath("dashboards/odd.json"), R"({"id":"../../escape","name":"Odd"})");
  write(QDir(cloud()).filePath("dashboards/d1.json"), R"({"id":"d1","name":"Theirs"})");
  write(QDir(cloud()).filePath("dashboards/d2.json"), R"({"id":"d2","name":"Other"})");
  // A file with only white space must neither stop the merge nor count as a conflict; the single
  // conflict expected below is d1.
  write(QDir(cloud()).filePath("dashboards/blank.json"), "  \n");
  const auto result = service.mergeLocalIntoICloud(cloud(), local());
  EXPECT_EQ(count(result, StorageTransitionConfigType::dashboards), 1);
  EXPECT_EQ(json(QDir(cloud()).filePath("dashboards/d1.json"))["name"], "Mine");
  EXPECT_EQ(json(QDir(cloud()).filePath("dashboards/d2.json"))["name"], "Other");
  EXPECT_EQ(json(QDir(cloud()).filePath("dashboards/odd.json"))["name"], "Odd");
  EXPECT_FALSE(QFileInfo::exists(dir.filePath("escape.json")));
}

TEST_F(StorageMergeTest, SavedViewsBySingleNameAndSingleObjectsByTime) {
  // Views are matched by name, not by id, and the local list holds "A" twice. The five records of
  // both sides therefore come down to three names: A and B from the local list, then C from the
  // cloud.
  write(QDir(local()).filePath("saved_views.json"),
        R"([{"name":"A","v":1,"updatedAt":"2025-01-01T00:00:00.000"},{"name":"B","v":1},{"name":"A","v":2}])");
  write(QDir(cloud()).filePath("saved_views.json"),
        R"([{"name":"A","v":9,"updatedAt":"2025-02-01T00:00:00.000"},{"name":"C","v":9}])");
  write(QDir(local()).filePath("settings/athlete_settings.json"), R"({"ftp":300,"updatedAt":"2025-05-01T00:00:00.000"})");
  write(QDir(cloud()).filePath("settings/athlete_settings.json"), R"({"ftp":250,"updatedAt":"2025-04-01T00:00:00.000"})");
  // These objects have createdAt but no updatedAt, so createdAt decides: June in the cloud beats
  // January, giving w = 2. The athlete settings above are decided by updatedAt, where the local
  // May beats April, giving ftp = 300.
  write(QDir(local()).filePath("settings/planning_settings.json"), R"({"w":1,"createdAt":"2025-01-01T00:00:00.000"})");
  write(QDir(cloud()).filePath("settings/planning_settings.json"), R"({"w":2,"createdAt":"2025-06-01T00:00:00.000"})");
  const auto result = service.mergeLocalIntoICloud(cloud(), local());
  const Json views = json(QDir(cloud()).filePath("saved_views.json"));
  ASSERT_EQ(views.size(), 3u);
  // "A" keeps its first place; its last decision (the local copy without a time) wins.
  EXPECT_EQ(views[0]["name"], "A");
  EXPECT_EQ(views[0]["v"], 2);
  EXPECT_EQ(views[1]["name"], "B");
  EXPECT_EQ(views[2]["name"], "C");
  EXPECT_EQ(json(QDir(cloud()).filePath("settings/athlete_settings.json"))["ftp"], 300);
  EXPECT_EQ(json(QDir(cloud()).filePath("settings/planning_settings.json"))["w"], 2);
  EXPECT_EQ(count(result, StorageTransitionConfigType::athleteSettings), 1);
  EXPECT_EQ(count(result, StorageTransitionConfigType::planningSettings), 1);
}

TEST_F(StorageMergeTest, AnUnreadableRecordStopsThePassAndLeavesThatFileAsItWas) {
  // The record is valid JSON and only its time cannot be parsed. That must end in an exception
  // rather than being treated as a record without a time, which would let the local side win.
  write(QDir(local()).filePath("custom_scripts.json"), R"([{"id":"s","updatedAt":"not a date"}])");
  write(QDir(cloud()).filePath("custom_scripts.json"), R"([{"id":"kept"}])");
  EXPECT_THROW(service.mergeLocalIntoICloud(cloud(), local()), std::runtime_error);
  EXPECT_EQ(read(QDir(cloud()).filePath("custom_scripts.json")), R"([{"id":"kept"}])");
  // Text that is not JSON at all must stop the analysis too, so the failure shows before any merge
  // is started.
  write(QDir(local()).filePath("custom_scripts.json"), "{ broken");
  EXPECT_THROW(service.analyze(cloud(), local()), std::runtime_error);
}

TEST_F(StorageMergeTest, AtomicWriteFinishesAnInterruptedOneAndKeepsTheFileWhenItCannotWrite) {
  const QString target = QDir(cloud()).filePath("custom_metrics.json");
  // A kill between setting the old file aside and putting the new one in place.
  write(target + ".bak", "[\"old\"]");
  StorageTransitionConfigMergeService::writeStringAtomically(target, "[\"new\"]");
  EXPECT_EQ(read(target), "[\"new\"]");
  EXPECT_FALSE(QFileInfo::exists(target + ".bak"));
  EXPECT_FALSE(QFileInfo::exists(target + ".tmp"));

  // The temporary file cannot be made (a folder stands there): the target stays whole.
  QDir().mkpath(target + ".tmp/blocked");
  // The .tmp path is now a folder with another folder inside, so it can neither be opened as a
  // file nor removed as an empty folder. The error has to come before the target is touched.
  EXPECT_THROW(StorageTransitionConfigMergeService::writeStringAtomically(target, "[\"lost\"]"), std::runtime_error);
  EXPECT_EQ(read(target), "[\"new\"]");
}

// The second argument picks the language, false for English and true for Finnish. An analysis with
// nothing set must give the "nothing found" texts.
TEST(StorageTransitionTexts, SummariesInBothLanguages) {
  StorageTransitionAnalysis a;
  EXPECT_EQ(StorageTransitionDialog::databaseSummary(a, false), "No local database found on this device.");
  EXPECT_EQ(StorageTransitionDialog::backupSummary(a, true), "iCloud-varmuuskopiota ei löytynyt.");
  EXPECT_EQ(StorageTransitionDialog::conflictSummary(a, false), "No config conflicts detected.");

  TransitionDatabaseMetadata backup;
  backup.deviceId = "MAC-1";
  backup.timestamp = *DateTime::tryParse("2025-03-01T08:15:00.000");
  // The size shown is the sum of both database files: 10 MB plus 1 MB gives "11.0 MB". Without the
  // optional second size, as in the local copy below, it is "10.0 MB".
  backup.dbSizeBytes = 10 * 1024 * 1024;
  backup.duckDbSizeBytes = 1024 * 1024;
  a.latestICloudBackup = backup;
  a.isICloudBackupNewer = true;
  EXPECT_EQ(StorageTransitionDialog::backupSummary(a, false),
            "Device: MAC-1\nTimestamp: 2025-03-01 08:15:00.000\nSize: 11.0 MB\n"
            "The latest iCloud backup is newer than the local database.");
  // The copy keeps the device id "MAC-1", yet the local summary is expected to say "Tämä laite",
  // while the backup summary prints the id itself.
  TransitionDatabaseMetadata local = backup;
  local.duckDbSizeBytes.reset();
  a.localDatabase = local;
  EXPECT_EQ(StorageTransitionDialog::databaseSummary(a, true),
            "Laite: Tämä laite\nAikaleima: 2025-03-01 08:15:00.000\nKoko: 10.0 MB");

  // The type with 0 conflicts must not get a line, so three entries give two lines of text.
  a.configConflicts = {{StorageTransitionConfigType::customMetrics, 2},
                       {StorageTransitionConfigType::filters, 0},
                       {StorageTransitionConfigType::planningSettings, 1}};
  EXPECT_EQ(StorageTransitionDialog::conflictSummary(a, false), "Custom metrics: 2\nPlanning settings: 1");
  EXPECT_EQ(StorageTransitionDialog::conflictSummary(a, true), "Mukautetut metriikat: 2\nSuunnitteluasetukset: 1");
}

// Checks the rule that a backup is newer only if it is later, comes from another device and has
// another checksum. Without a local database an existing backup counts as newer.
TEST(StorageTransitionRule, WhenTheBackupIsNewer) {
  TransitionDatabaseMetadata local;
  local.deviceId = "this";
  local.dbChecksum = "aaa";
  local.timestamp = *DateTime::tryParse("2025-03-01T08:00:00.000");
  // Starts from the local metadata and changes only device, checksum and time, so each row differs
  // from the local side just where its arguments say.
  const auto later = [&](const char* device, const char* checksum, int seconds) {
    TransitionDatabaseMetadata b = local;
    b.deviceId = device;
    b.dbChecksum = checksum;
    b.timestamp = local.timestamp.plusSeconds(seconds);
    return b;
  };
  struct Case {
    const char* name;
    std::optional<TransitionDatabaseMetadata> local, backup;
    bool newer;
  };
  // The third row meets all three conditions, and each of the three rows after it breaks exactly
  // one. The second row uses an offset of 0 seconds, so its result comes from the missing local
  // database and not from the time.
  const Case cases[] = {
      {"no backup", local, std::nullopt, false},
      {"no local database", std::nullopt, later("other", "bbb", 0), true},
      {"later, other device and content", local, later("other", "bbb", 60), true},
      {"later but the same content", local, later("other", "aaa", 60), false},
      {"later but made here", local, later("this", "bbb", 60), false},
      {"same time", local, later("other", "bbb", 0), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(isLatestICloudBackupNewerThanLocal(c.local, c.backup), c.newer) << c.name;
  }
}

}  // namespace storage_merge_test
}  // namespace vadavuv::settings
