/*
 * Runs the file-backed planning repositories, the settings repository and the streaming list
 * reader against files in temporary folders, and compares records, error texts and raw bytes. Most
 * tests either save through a repository or put bytes on disk directly, then read back, often
 * through a second repository. The rule behind many of them is that an unreadable file reads as
 * empty or as defaults, is reported once through a waiting list shared by the process, and refuses
 * changes with PlanningFileError while its bytes stay. Tests that count those reports empty the
 * list first. Ids and times come from a small counter and clock, so stored values can be
 * predicted.
 */
#include <gtest/gtest.h>

#include "features/planning/repositories/file_planning_repositories.h"
#include "features/planning/repositories/planning_settings_repository.h"
#include "features/planning/usecases/planning_use_cases.h"
#include "utils/process_memory.h"
#include "utils/refused_documents.h"
#include "utils/storage_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <thread>

namespace vadavuv::planning {
namespace {

// A file that cannot be opened gives empty bytes, the same as an empty file; tests that need to
// tell the two apart ask QFile::exists.
QByteArray fileBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces the whole content. It returns void because a fatal gtest assertion needs that; a failed
// open leaves this helper but not the calling test. The folder must already exist.
void writeBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// Ids "id-1", "id-2", ... and a clock that moves a minute per reading.
struct FixedPlanningServices {
  int ids = 0;
  QDateTime clock = QDateTime(QDate(2024, 3, 1), QTime(8, 0));
  // Both functions capture this object, so it must outlive the repositories given them, and
  // repositories built from one object share the counter and the clock. Each value moves before it
  // is handed out: the first id is "id-1" and the first time 08:01, not 08:00.
  PlanningFileServices services() {
    return {[this] { return QStringLiteral("id-%1").arg(++ids); }, [this] {
              clock = clock.addSecs(60);
              return clock;
            }};
  }
};

// The template id and the creation date are fixed, so records differ by id and planned time alone.
// No template "t" needs to exist.
PlannedTrainingSession plannedAt(const QString& id, const QDateTime& when) {
  return PlannedTrainingSession(id, QStringLiteral("t"), when, QDateTime(QDate(2024, 1, 1), QTime(0, 0)));
}

class PlanningFilesTest : public ::testing::Test {
 protected:
  // The folder is not there at the start: a save has to create it, and tests that write bytes
  // themselves call mkpath first.
  QString folder() const { return dir.path() + QStringLiteral("/settings-folder"); }
  QTemporaryDir dir;
  FixedPlanningServices fixed;
};

TEST_F(PlanningFilesTest, SaveGivesNewRecordsAnIdAndUpdateMovesToTheEndWithAStamp) {
  FileTrainingSessionTemplateRepository repo(folder(), fixed.services());
  std::vector<std::vector<TrainingSessionTemplate>> pushed;
  // The subscriber gets the whole list after each change and nothing on subscribing, so three
  // saves give exactly three pushes.
  repo.subscribeTemplates([&](const std::vector<TrainingSessionTemplate>& list) { pushed.push_back(list); });
  // The empty id and the invalid date are both filled in from the injected services.
  repo.saveTemplate(TrainingSessionTemplate(QString(), QStringLiteral("New"), WorkoutType::run, QDateTime()));
  repo.saveTemplate(TrainingSessionTemplate(QStringLiteral("keep"), QStringLiteral("Kept"), WorkoutType::bike,
                                            QDateTime::fromMSecsSinceEpoch(5)));
  repo.saveTemplate(TrainingSessionTemplate(QStringLiteral("keep"), QStringLiteral("Twice"), WorkoutType::bike,
                                            QDateTime::fromMSecsSinceEpoch(5)));
  ASSERT_EQ(pushed.size(), 3u);
  ASSERT_EQ(pushed[0].size(), 1u);
  EXPECT_EQ(pushed[0][0].id, "id-1");
  EXPECT_EQ(pushed[0][0].createdDate, QDateTime(QDate(2024, 3, 1), QTime(8, 1)));
  EXPECT_EQ(repo.getTemplates().size(), 3u);  // no check that an id is new

  // The list starts as id-1, keep, keep. Updating id-1 moves it to the end, giving keep, keep,
  // id-1; index 1 is then the second "keep", and updating it removes both and appends one, leaving
  // id-1, keep.
  auto updated = repo.getTemplates().front();
  updated.title = QStringLiteral("Renamed");
  repo.updateTemplate(updated);
  auto keep = repo.getTemplates()[1];
  repo.updateTemplate(keep);  // both records of that id become one, at the end
  const auto list = repo.getTemplates();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].title, "Renamed");
  EXPECT_TRUE(list[0].modifiedDate.has_value());
  EXPECT_EQ(list[1].id, "keep");
  // Pins the form on disk: a compact list with no spaces, each record starting with its id.
  EXPECT_TRUE(fileBytes(repo.filePath()).startsWith("[{\"id\":\"id-1\""));

  repo.deleteTemplate(QStringLiteral("absent"));
  // Three saves, two updates and this delete make six pushes.
  EXPECT_EQ(pushed.size(), 6u);  // an unknown id still rewrites and pushes
}

TEST_F(PlanningFilesTest, MissingFileUpdateStoresUnchangedAndDeleteDoesNothing) {
  FilePlannedTrainingSessionRepository repo(folder(), fixed.services());
  int pushes = 0;
  repo.subscribePlannedSessions([&](const auto&) { ++pushes; });
  // With no file there is nothing to delete from, so no file is made and nobody is told. This
  // differs from an unknown id in an existing file, which does rewrite and push.
  repo.deletePlannedSession(QStringLiteral("p"));
  EXPECT_EQ(pushes, 0);
  EXPECT_FALSE(QFile::exists(repo.filePath()));
  // An update without a file adds the record as given, and no modified time is stamped because
  // nothing was replaced.
  repo.updatePlannedSession(plannedAt(QStringLiteral("p"), QDateTime(QDate(2024, 3, 2), QTime(7, 0))));
  ASSERT_EQ(repo.getPlannedSessions().size(), 1u);
  EXPECT_FALSE(repo.getPlannedSessions()[0].modifiedDate.has_value());
  EXPECT_EQ(pushes, 1);
}

TEST_F(PlanningFilesTest, UnreadableFilesReadAsEmptyAndRefuseChangesKeepingTheBytes) {
  QDir().mkpath(folder());
  // Five ways to be unreadable: an object instead of a list, a record lacking required fields,
  // JSON cut short, bytes that are not UTF-8, and fields of the wrong type.
  for (const QByteArray& content : {QByteArray("{}"), QByteArray("[{\"id\":\"x\"}]"), QByteArray("[1"),
                                    QByteArray("\xff\xfe"), QByteArray("[{\"createdDate\":1,\"title\":2}]")}) {
    FileTrainingSessionTemplateRepository repo(folder(), fixed.services());
    writeBytes(repo.filePath(), content);
    EXPECT_TRUE(repo.getTemplates().empty()) << content.constData();
    try {
      repo.saveTemplate(TrainingSessionTemplate(QStringLiteral("n"), QStringLiteral("N"), WorkoutType::run, QDateTime()));
      // Reached when the save did not throw, which would mean the unreadable content had been
      // overwritten.
      ADD_FAILURE() << "saved over " << content.constData();
    } catch (const PlanningFileError& e) {
      EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith("training_session_templates.json could not be read")) << e.what();
    }
    EXPECT_EQ(fileBytes(repo.filePath()), content);
  }
  // An empty file and an empty list count as readable with no records, so unlike the contents
  // above they may be saved over.
  for (const QByteArray& content : {QByteArray(""), QByteArray("[]")}) {
    FileTrainingSessionTemplateRepository repo(folder(), fixed.services());
    writeBytes(repo.filePath(), content);
    EXPECT_TRUE(repo.getTemplates().empty());
    repo.saveTemplate(TrainingSessionTemplate(QStringLiteral("n"), QStringLiteral("N"), WorkoutType::run, QDateTime()));
    EXPECT_EQ(repo.getTemplates().size(), 1u);
  }
}

// A file that cannot be read is not an empty list: the reason is kept for the list's place and
// told once to the start-up notices, in the README's words; the bytes stay as they were.
TEST_F(PlanningFilesTest, AnUnreadableFileIsNamedWithItsReasonOnceAndKept) {
  QDir().mkpath(folder());
  struct Case {
    const char* name;
    QByteArray content;
    const char* reason;
  };
  // Each content breaks one rule: 100 nested lists against a limit of 64, 64 MiB of spaces plus
  // two brackets and so two bytes too many, valid JSON with wrong types, and bytes that UTF-8 does
  // not allow.
  const Case cases[] = {
      {"nested too deep", QByteArray(100, '[') + QByteArray(100, ']'), "nested deeper than 64 levels"},
      {"larger than the limit", "[" + QByteArray(64 * 1024 * 1024, ' ') + "]", "it is larger than 64 MiB"},
      {"of the wrong types", "[{\"createdDate\":1,\"title\":2}]", "not in the expected form"},
      {"not UTF-8", "[\"\xff\xfe\"]", "it is not UTF-8 text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The waiting list is shared by the process; without emptying it here, reports from earlier
    // tests or cases would be counted below.
    takeWaitingRefusedDocuments();
    // Both repositories must treat a bad file alike, each under its own file name.
    for (const bool templatesFile : {true, false}) {
      FileTrainingSessionTemplateRepository templates(folder(), fixed.services());
      FilePlannedTrainingSessionRepository planned(folder(), fixed.services());
      const QString path = templatesFile ? templates.filePath() : planned.filePath();
      const QString name = templatesFile ? QStringLiteral("training_session_templates.json")
                                         : QStringLiteral("planned_training_sessions.json");
      writeBytes(path, c.content);
      // Read twice on purpose: the report must still come once.
      for (int read = 0; read < 2; ++read) {
        if (templatesFile) EXPECT_TRUE(templates.getTemplates().empty());
        else EXPECT_TRUE(planned.getPlannedSessions().empty());
      }
      const QString problem = templatesFile ? templates.problem() : planned.problem();
      EXPECT_TRUE(problem.startsWith(name + QStringLiteral(" could not be read: "))) << problem.toStdString();
      EXPECT_TRUE(problem.contains(QLatin1String(c.reason))) << problem.toStdString();
      EXPECT_TRUE(problem.endsWith(QStringLiteral(". It is kept as it is."))) << problem.toStdString();
      const auto told = takeWaitingRefusedDocuments();
      ASSERT_EQ(told.size(), 1u) << "told once, however often read";
      EXPECT_EQ(told.front().text(), problem);
      EXPECT_EQ(fileBytes(path), c.content);
      // Once the file is gone the reason goes as well, and the next round starts without a refused
      // file.
      QFile::remove(path);
      if (templatesFile) EXPECT_TRUE(templates.getTemplates().empty() && templates.problem().isEmpty());
      else EXPECT_TRUE(planned.getPlannedSessions().empty() && planned.problem().isEmpty());
    }
  }
}

// A template file of `steps` steps of the form given.
QByteArray templateWithSteps(int steps, const QByteArray& step) {
  QByteArray bytes = R"([{"id":"long","title":"Long one","workoutType":"run","createdDate":1,"structure":[)";
  // One allocation up front, with a byte per comma and a few for the closing brackets, so that a
  // million steps do not make the buffer grow again and again.
  bytes.reserve(bytes.size() + qsizetype(steps) * (step.size() + 1) + 8);
  for (int i = 0; i < steps; ++i) {
    if (i) bytes += ',';
    bytes += step;
  }
  return bytes + "]}]";
}

// A template holds at most as many steps as a FIT workout file; one past it is refused by name
// and kept, and a file of a million steps (63 MB) is refused without building them.
TEST_F(PlanningFilesTest, ATemplatePastTheStepsItMayHoldIsRefusedByNameKeptAndNotBuilt) {
  QDir().mkpath(folder());
  FileTrainingSessionTemplateRepository templates(folder(), fixed.services());
  // One such repeat counts as three steps: itself and the two inside it.
  const QByteArray repeat = R"({"type":"repeat","length":{"unit":"repetition","value":2},"steps":[{"length":{}},{"length":{}}]})";
  struct Case {
    const char* name;
    QByteArray content;
    const char* reason;  // empty: read
  };
  // 65534 / 3 + 1 is 21845 repeats, at three steps each 65535, exactly one past the limit, so the
  // case fails if nested steps or the repeats themselves are not counted. The million-step file
  // stays below the 64 MiB limit, so the count of values is what refuses it.
  const Case cases[] = {
      {"as many steps as it may hold", templateWithSteps(kTemplateMaxSteps, R"({"length":{}})"), ""},
      {"one step more", templateWithSteps(kTemplateMaxSteps + 1, R"({"length":{}})"),
       "the template \"Long one\" holds more than 65534 steps"},
      {"its steps nested in repeats", templateWithSteps(kTemplateMaxSteps / 3 + 1, repeat),
       "the template \"Long one\" holds more than 65534 steps"},
      {"a million steps", templateWithSteps(1'000'000, R"({"name":"Warm","length":{"unit":"second","value":60}})"),
       "a record in it holds more than 2000000 values"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    takeWaitingRefusedDocuments();
    writeBytes(templates.filePath(), c.content);
    // The peak from here: what earlier cases held does not count.
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    // On Linux, writing 5 here sets the process's peak resident size back to its present size.
    // Where the file cannot be opened, the step is skipped.
    if (clear.open(QIODevice::WriteOnly)) clear.write("5");
    // QFile buffers writes, so the reset reaches the kernel at the close, which must come before
    // the first measurement.
    clear.close();
    const long before = processStatusKb("VmHWM:");
    const auto read = templates.getTemplates();
    // The status values are in KB, so the peak may grow by less than 400 MiB during the read.
    EXPECT_LT(processStatusKb("VmHWM:") - before, 400 * 1024) << "KB held to read it";
    // An empty reason marks the one case that must be accepted, exactly at the limit; the refusal
    // checks below are then skipped.
    if (QByteArray(c.reason).isEmpty()) {
      ASSERT_EQ(read.size(), 1u) << templates.problem().toStdString();
      EXPECT_EQ(countStepNodes(read.front().structure), kTemplateMaxSteps);
      EXPECT_TRUE(templates.problem().isEmpty());
      continue;
    }
    EXPECT_TRUE(read.empty());
    const QString problem = templates.problem();
    EXPECT_TRUE(problem.startsWith(QStringLiteral("training_session_templates.json could not be read: "))) << problem.toStdString();
    EXPECT_TRUE(problem.contains(QString::fromUtf8(c.reason))) << problem.toStdString();
    ASSERT_EQ(takeWaitingRefusedDocuments().size(), 1u);
    EXPECT_EQ(fileBytes(templates.filePath()), c.content);
    // The refusal holds for changes too: saving one small template would otherwise replace the
    // long one that could not be read.
    EXPECT_THROW(templates.saveTemplate(TrainingSessionTemplate(QString(), QStringLiteral("New"), WorkoutType::run, QDateTime())),
                 PlanningFileError);
    EXPECT_EQ(fileBytes(templates.filePath()), c.content);
    // Read without the file: the next case's refusal is told again.
    QFile::remove(templates.filePath());
    EXPECT_TRUE(templates.getTemplates().empty());
  }
}

TEST_F(PlanningFilesTest, WithoutASettingsFolderReadsAreEmptyAndChangesFailNamingTheFile) {
  FilePlannedTrainingSessionRepository repo(QString(), fixed.services());
  EXPECT_TRUE(repo.getPlannedSessions().empty());
  // The use case turns the repository's exception into a failed result whose message still names
  // the file.
  SavePlannedTrainingSessionUseCase save(std::make_shared<FilePlannedTrainingSessionRepository>(QString(), fixed.services()));
  const auto result = save.call(plannedAt(QStringLiteral("p"), QDateTime::currentDateTime()));
  ASSERT_TRUE(result.isFailure());
  EXPECT_TRUE(result.error().message.startsWith("Failed to save planned session: planned_training_sessions.json"))
      << result.error().message.toStdString();
  // An empty folder joined with the file name would give a path at the root of the file system;
  // nothing may be written there.
  EXPECT_FALSE(QFile::exists(QStringLiteral("/planned_training_sessions.json")));
}

// The storage folder is moved away while the app runs (a drive unmounted): a save fails naming
// it, and no empty folder takes its place, so what is there when it comes back is whole.
TEST_F(PlanningFilesTest, ASaveIntoAStorageFolderThatWentAwayFailsAndMakesNoFolder) {
  ASSERT_TRUE(QDir().mkpath(folder()));
  // Registers the folder as a storage root, which is what makes its absence an error here;
  // elsewhere in these tests a missing folder is simply created. The setting is shared by the
  // process, so it is emptied again at the end.
  setStorageRoots({folder()});
  FilePlannedTrainingSessionRepository repo(folder(), fixed.services());
  repo.savePlannedSession(plannedAt(QString(), QDateTime(QDate(2024, 3, 4), QTime(7, 0))));
  const QString away = dir.path() + QStringLiteral("/moved-away");
  // Renaming stands for the unmount: the path disappears while its content stays whole under
  // another name.
  ASSERT_TRUE(QDir().rename(folder(), away));

  SavePlannedTrainingSessionUseCase save(std::make_shared<FilePlannedTrainingSessionRepository>(folder(), fixed.services()));
  const auto result = save.call(plannedAt(QString(), QDateTime(QDate(2024, 3, 5), QTime(7, 0))));
  ASSERT_TRUE(result.isFailure());
  EXPECT_TRUE(result.error().message.contains(QStringLiteral("the storage folder ") + folder() + " is gone"))
      << result.error().message.toStdString();
  EXPECT_FALSE(QFileInfo::exists(folder()));

  ASSERT_TRUE(QDir().rename(away, folder()));
  EXPECT_EQ(FilePlannedTrainingSessionRepository(folder(), fixed.services()).getPlannedSessions().size(), 1u);
  // The use case that failed before works once the folder is back, without being rebuilt. One
  // session from before plus this one makes two, so the failed save left nothing behind.
  ASSERT_TRUE(save.call(plannedAt(QString(), QDateTime(QDate(2024, 3, 5), QTime(7, 0)))).isSuccess());
  EXPECT_EQ(FilePlannedTrainingSessionRepository(folder(), fixed.services()).getPlannedSessions().size(), 2u);
  setStorageRoots({});
}

TEST_F(PlanningFilesTest, AFailedWriteLeavesTheOldFileWhole) {
  FileTrainingSessionTemplateRepository repo(folder(), fixed.services());
  repo.saveTemplate(TrainingSessionTemplate(QStringLiteral("a"), QStringLiteral("A"), WorkoutType::run, QDateTime()));
  const QByteArray before = fileBytes(repo.filePath());
  // Takes write permission from the folder, not from the file, so no new file can be created
  // beside the old one.
  QFile::setPermissions(folder(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  bool refused = false;
  try {
    repo.saveTemplate(TrainingSessionTemplate(QStringLiteral("b"), QStringLiteral("B"), WorkoutType::run, QDateTime()));
  } catch (const PlanningFileError&) {
    refused = true;
  }
  // Restored before the skip or the comparison can end the test, because the temporary folder must
  // be writable to be removed.
  QFile::setPermissions(folder(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  // A superuser is not held back by permission bits, so the save succeeds and there is no failed
  // write to examine.
  if (!refused) GTEST_SKIP() << "the folder stays writable for this user";
  EXPECT_EQ(fileBytes(repo.filePath()), before);
}

TEST_F(PlanningFilesTest, TwoThreadsSavingThroughTheirOwnRepositoriesLoseNothing) {
  // No injected services here: their counter and clock have no lock and would be shared by two
  // threads. The templates carry their own ids instead.
  FileTrainingSessionTemplateRepository first(folder());
  FileTrainingSessionTemplateRepository second(folder());
  auto saveMany = [](FileTrainingSessionTemplateRepository& repo, const QString& prefix) {
    for (int i = 0; i < 40; ++i)
      repo.saveTemplate(TrainingSessionTemplate(prefix + QString::number(i), prefix, WorkoutType::run, QDateTime()));
  };
  std::thread a([&] { saveMany(first, QStringLiteral("a")); });
  std::thread b([&] { saveMany(second, QStringLiteral("b")); });
  a.join();
  b.join();
  // Each save reads the list, adds one record and writes it back; if two saves overlapped, the
  // later write would drop the other's record. 40 from each thread must give 80.
  EXPECT_EQ(first.getTemplates().size(), 80u);
}

TEST_F(PlanningFilesTest, DateRangeTakesCalendarDaysAlsoAcrossTheSpringChange) {
  // Helsinki moves from 03:00 to 04:00 on 31 March 2024: that day has 23 hours.
  FilePlannedTrainingSessionRepository repo(folder(), fixed.services());
  struct Case {
    const char* id;
    QDateTime when;
    bool inRange;
  };
  // The range covers 31 March from its midnight up to, but not including, the next. Adding 24
  // hours to the first midnight would end at 01:00 on 1 April, as the day has 23 hours, and would
  // wrongly take in "nextMidnight" and "nextNight" at 00:30.
  const std::vector<Case> cases{{"before", QDateTime(QDate(2024, 3, 30), QTime(23, 30)), false},
                                {"startOfDay", QDateTime(QDate(2024, 3, 31), QTime(0, 0)), true},
                                {"lateEvening", QDateTime(QDate(2024, 3, 31), QTime(23, 30)), true},
                                {"nextMidnight", QDateTime(QDate(2024, 4, 1), QTime(0, 0)), false},
                                {"nextNight", QDateTime(QDate(2024, 4, 1), QTime(0, 30)), false}};
  for (const auto& c : cases) repo.savePlannedSession(plannedAt(QString::fromLatin1(c.id), c.when));
  QStringList found;
  // Both ends are given as the same noon, so the times of day must be ignored: a range taken
  // literally would hold no session at all.
  for (const auto& s : repo.getPlannedSessionsForDateRange(QDateTime(QDate(2024, 3, 31), QTime(12, 0)),
                                                           QDateTime(QDate(2024, 3, 31), QTime(12, 0))))
    found << s.id;
  for (const auto& c : cases) EXPECT_EQ(found.contains(QString::fromLatin1(c.id)), c.inRange) << c.id;
}

TEST_F(PlanningFilesTest, IntegrationLookUpsMatchSourceAndExternalId) {
  FilePlannedTrainingSessionRepository repo(folder(), fixed.services());
  auto s = plannedAt(QStringLiteral("p"), QDateTime::currentDateTime());
  s.integration = integrations::IntegrationMetadata{QStringLiteral("intervals"), QStringLiteral("e1"), {}, {}};
  repo.savePlannedSession(s);
  // The look-up takes the external id first and the source second, the reverse of the metadata
  // above. The same "e1" under another source is no match.
  EXPECT_TRUE(repo.getSessionByIntegrationId(QStringLiteral("e1"), QStringLiteral("intervals")).has_value());
  EXPECT_FALSE(repo.getSessionByIntegrationId(QStringLiteral("e1"), QStringLiteral("garmin")).has_value());
}

TEST_F(PlanningFilesTest, UseCasesReportSuccessAndDeleteOfAnUnknownIdSucceeds) {
  auto templates = std::make_shared<FileTrainingSessionTemplateRepository>(folder(), fixed.services());
  EXPECT_TRUE(SaveTrainingSessionTemplateUseCase(templates)
                  .call(TrainingSessionTemplate(QString(), QStringLiteral("T"), WorkoutType::swim, QDateTime()))
                  .isSuccess());
  EXPECT_EQ(templates->getTemplates().front().id, "id-1");
  auto planned = std::make_shared<FilePlannedTrainingSessionRepository>(folder(), fixed.services());
  // No planned file exists in this folder yet, so this also shows that deleting without a file
  // counts as success.
  EXPECT_TRUE(DeletePlannedTrainingSessionUseCase(planned).call(QStringLiteral("nothing")).isSuccess());
  EXPECT_TRUE(DeleteTrainingSessionTemplateUseCase(templates).call(QStringLiteral("id-1")).isSuccess());
  EXPECT_TRUE(templates->getTemplates().empty());
}

class PlanningSettingsFileTest : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  // Declared before repo, whose time function reads it through this object at each call; a test
  // moves time by assigning a new value.
  DateTime clock = DateTime::fromQDateTime(QDateTime(QDate(2024, 6, 1), QTime(12, 0)));
  PlanningSettingsRepository repo{dir.path(), [this] { return clock; }};
};

TEST_F(PlanningSettingsFileTest, MissingOrUnreadableFilesLoadAsDefaults) {
  EXPECT_EQ(repo.loadPlanningSettings(), PlanningSettings{});
  // Loading creates the settings folder but not the file; the writes further down rely on that
  // folder being there.
  EXPECT_TRUE(QDir(dir.path() + "/settings").exists());
  EXPECT_FALSE(QFile::exists(repo.filePath()));
  // One bad field discards the whole file: in the last content garminApiExportEnabled is true, but
  // the numeric updatedAt makes everything load as defaults. The empty text and the empty object
  // give defaults as well.
  for (const QByteArray& content : {QByteArray(""), QByteArray("{}"), QByteArray("[]"), QByteArray("{\"garminExportEnabled\":\"true\"}"),
                                    QByteArray("{\"garminApiExportEnabled\":true,\"updatedAt\":3}")}) {
    writeBytes(repo.filePath(), content);
    EXPECT_EQ(repo.loadPlanningSettings(), PlanningSettings{}) << content.constData();
  }
}

// An unreadable settings file loads as the defaults but is named, once, and never written over.
TEST_F(PlanningSettingsFileTest, AnUnreadableFileIsNamedOnceAndASaveKeepsIt) {
  struct Case {
    QByteArray content;
    const char* reason;
  };
  // The oversized case is 64 MiB of spaces between two braces, two bytes past the limit.
  const Case cases[] = {
      {"[]", "it does not hold an object"},
      {"{\"garminExportEnabled\":\"true\"}", "not in the expected form"},
      {QByteArray(100, '[') + QByteArray(100, ']'), "nested deeper than 64 levels"},
      {"{\"a\":\"\xff\"}", "it is not UTF-8 text"},
      {"{" + QByteArray(64 * 1024 * 1024, ' ') + "}", "it is larger than 64 MiB"},
  };
  // The bytes are written before the first load, which would otherwise create this folder.
  QDir().mkpath(dir.path() + QStringLiteral("/settings"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    takeWaitingRefusedDocuments();
    writeBytes(repo.filePath(), c.content);
    EXPECT_EQ(repo.loadPlanningSettings(), PlanningSettings{});
    // The second load must not add a second report.
    EXPECT_EQ(repo.loadPlanningSettings(), PlanningSettings{});
    const auto told = takeWaitingRefusedDocuments();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told.front().fileName, QStringLiteral("planning_settings.json"));
    EXPECT_TRUE(told.front().reason.contains(QLatin1String(c.reason))) << told.front().reason.toStdString();
    try {
      repo.savePlanningSettings(PlanningSettings{});
      ADD_FAILURE() << "saved over it";
    } catch (const PlanningFileError& e) {
      // The save fails with the very text already reported, so a user sees one wording for one
      // problem.
      EXPECT_EQ(QString::fromUtf8(e.what()), told.front().text());
    }
    EXPECT_EQ(fileBytes(repo.filePath()), c.content);
  }
}

TEST_F(PlanningSettingsFileTest, SavesStampTheTimesAndKeepTheFirstCreation) {
  PlanningSettings s;
  s.garminExportEnabled = true;
  repo.savePlanningSettings(s);
  // Pins the exact bytes: key order, updatedAt ahead of createdAt, and times with milliseconds and
  // no zone. On a first save the two times are equal.
  EXPECT_EQ(fileBytes(repo.filePath()),
            "{\"garminExportEnabled\":true,\"garminApiExportEnabled\":false,\"intervalsPlannedSessionSyncEnabled\":false,"
            "\"appleWatchAutoExportEnabled\":false,\"updatedAt\":\"2024-06-01T12:00:00.000\","
            "\"createdAt\":\"2024-06-01T12:00:00.000\"}");
  clock = DateTime::fromQDateTime(QDateTime(QDate(2024, 6, 2), QTime(9, 30)));
  // A new object without a creation time, so the one checked below can come from nowhere but the
  // existing file.
  PlanningSettings next;
  next.appleWatchAutoExportEnabled = true;
  repo.savePlanningSettings(next);
  const auto loaded = repo.loadPlanningSettings();
  EXPECT_TRUE(loaded.appleWatchAutoExportEnabled);
  // A save replaces the switches and does not merge them: garminExportEnabled was true in the
  // first save and is false here because the new object does not set it.
  EXPECT_FALSE(loaded.garminExportEnabled);
  EXPECT_EQ(loaded.createdAt->toIso8601String(), "2024-06-01T12:00:00.000");
  EXPECT_EQ(loaded.updatedAt->toIso8601String(), "2024-06-02T09:30:00.000");
}

TEST(PlanningSettingsWithoutFolderTest, LoadsDefaultsAndRefusesToSave) {
  PlanningSettingsRepository repo{QString()};
  EXPECT_EQ(repo.loadPlanningSettings(), PlanningSettings{});
  EXPECT_THROW(repo.savePlanningSettings(PlanningSettings{}), PlanningFileError);
  EXPECT_FALSE(QFile::exists(QStringLiteral("/settings/planning_settings.json")));
}

}  // namespace
}  // namespace vadavuv::planning

namespace vadavuv::planning {
namespace {

// A file is read from the parser's events straight into records; each case must read exactly
// as the record's reader of a whole parsed document reads it, or be refused alike.
TEST(PlanningStreamedReadTest, ReadsEveryRecordAsTheDocumentReaderDoes) {
  struct Case {
    const char* name;
    const char* templates;
  };
  // Cases where two readers could easily part ways: repeated keys, a later null, older key
  // spellings, nesting, number forms, and records that must fail. In the failing ones the error
  // texts have to be equal.
  const Case cases[] = {
      {"repeated key: the later value",
       R"([{"id":"a","title":"First","title":"Second","workoutType":"bike","createdDate":1}])"},
      {"a later null clears the value",
       R"([{"id":"a","title":"T","description":"d","description":null,"createdDate":1}])"},
      {"legacy tags and snake-case step keys",
       R"([{"id":"a","title":"T","createdDate":1,"tags":["x","y"],"structure":[{"name":"S","length":{"unit":"METER","value":400},"intensity_target":{"unit":"power","value":250},"open_duration":true,"repeat_condition":{"type":"time","value":60}}]}])"},
      {"nested repeats, reals and big integers",
       R"([{"id":"a","title":"T","createdDate":-86400000,"modifiedDate":18446744073709551,"totalTimePlanned":1.25,"distancePlanned":10000,"structure":[{"type":"repetition","name":"R","length":{"unit":"second","value":0},"steps":[{"name":"In","length":{"unit":"second","value":30.5}}],"repeatCondition":{"type":"stepCount","value":3}}]}])"},
      {"integration and version fields",
       R"([{"id":"a","title":"T","createdDate":1,"integration":{"source":"intervals","externalId":"e1"},"fileVersion":"2","updatedAt":"2024-01-02T03:04:05.000Z"}])"},
      {"two records",
       R"([{"id":"a","title":"A","createdDate":1},{"id":"b","title":"B","createdDate":2,"garminWorkoutId":"77"}])"},
      {"a wrong type", R"([{"id":"a","title":2,"createdDate":1}])"},
      {"a step without its length", R"([{"id":"a","title":"T","createdDate":1,"structure":[{"name":"S"}]}])"},
      {"a step with a null length", R"([{"id":"a","title":"T","createdDate":1,"structure":[{"name":"S","length":null}]}])"},
      {"not an object", R"([1])"},
      {"a bad integration", R"([{"id":"a","title":"T","createdDate":1,"integration":{"externalId":"e"}}])"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<TrainingSessionTemplate> fromDocument;
    std::string documentError;
    try {
      // Stops at the first record that throws, and keeps that error's text.
      for (const auto& item : Json::parse(c.templates)) fromDocument.push_back(TrainingSessionTemplate::fromMap(item));
    } catch (const std::exception& e) {
      documentError = e.what();
    }
    std::vector<TrainingSessionTemplate> streamed;
    std::string streamedError;
    const auto refusal = readPlanningArray(c.templates, [&](const RecordValue& item) {
      // The callback does not stop the stream, so records after the first failure are skipped here
      // to match the loop over the parsed document.
      if (!streamedError.empty()) return;
      try {
        streamed.push_back(TrainingSessionTemplate::fromMap(item));
      } catch (const std::exception& e) {
        streamedError = e.what();
      }
    });
    // A record with wrong fields is still valid JSON in a list, so the reader itself does not
    // refuse; the failure shows up in the callback.
    EXPECT_FALSE(refusal.has_value());
    EXPECT_EQ(streamedError, documentError);
    ASSERT_EQ(streamed.size(), documentError.empty() ? fromDocument.size() : streamed.size());
    // Records are compared through their maps, and in the cases where none failed; for the others
    // the equal error texts are the check.
    for (std::size_t i = 0; documentError.empty() && i < streamed.size(); ++i)
      EXPECT_EQ(streamed[i].toMap(), fromDocument[i].toMap());
  }
  // Planned sessions take the same road.
  const char* planned =
      R"([{"id":"p","templateId":"t","scheduledDate":1700000000000,"createdDate":1,"status":"skipped","notes":"n","tagIds":["a"],"garminScheduleId":"9"}])";
  PlannedTrainingSession fromDocument = PlannedTrainingSession::fromMap(Json::parse(planned).at(0));
  std::vector<PlannedTrainingSession> streamed;
  EXPECT_FALSE(readPlanningArray(planned, [&](const RecordValue& item) { streamed.push_back(PlannedTrainingSession::fromMap(item)); }));
  ASSERT_EQ(streamed.size(), 1u);
  EXPECT_EQ(streamed.front().toMap(), fromDocument.toMap());
}

TEST(PlanningStreamedReadTest, RefusesWhatIsNotAListOfRecords) {
  struct Case {
    std::string text;
    const char* reason;
  };
  // Reasons are matched by their beginning, as the byte position of a syntax error follows. 65
  // lists are one level too many. The last text is an object, yet its depth is the reason given,
  // not the missing list.
  const Case cases[] = {
      {"{}", "it does not hold a list"},
      {"5", "it does not hold a list"},
      {"[{\"id\":1", "it is not valid JSON (at byte"},
      // The syntax error after a good item still refuses the file.
      {"[{\"id\":\"a\"}, x]", "it is not valid JSON (at byte"},
      {std::string(65, '[') + std::string(65, ']'), "it is nested deeper than 64 levels"},
      {"{\"a\":" + std::string(70, '[') + std::string(70, ']') + "}", "it is nested deeper than 64 levels"},
  };
  for (const Case& c : cases) {
    // How many items came through before a refusal is not checked, only that the text as a whole
    // is refused.
    int items = 0;
    const auto refusal = readPlanningArray(c.text, [&](const RecordValue&) { ++items; });
    ASSERT_TRUE(refusal.has_value()) << c.text;
    EXPECT_TRUE(refusal->startsWith(QLatin1String(c.reason))) << refusal->toStdString();
  }
  int items = 0;
  // 63 levels are within the limit. The outermost list holds a single item, the 62 nested in it,
  // so the callback runs once.
  EXPECT_FALSE(readPlanningArray(std::string(63, '[') + std::string(63, ']'), [&](const RecordValue&) { ++items; }));
  EXPECT_EQ(items, 1);
}

// The records are kept between reads, yet a change on disk by anyone is seen at the next read.
TEST_F(PlanningFilesTest, KeptRecordsFollowEveryChangeOfTheFile) {
  QDir().mkpath(folder());
  FileTrainingSessionTemplateRepository repo(folder(), fixed.services());
  // A second repository on the same file: what it saves must appear in the first, which has
  // already read and kept its records.
  FileTrainingSessionTemplateRepository other(folder(), fixed.services());
  repo.saveTemplate(TrainingSessionTemplate(QStringLiteral("a"), QStringLiteral("A"), WorkoutType::run, QDateTime()));
  ASSERT_EQ(repo.getTemplates().size(), 1u);
  // Another repository of this process.
  other.saveTemplate(TrainingSessionTemplate(QStringLiteral("b"), QStringLiteral("B"), WorkoutType::run, QDateTime()));
  EXPECT_EQ(repo.getTemplates().size(), 2u);
  // Another program, writing the same number of bytes in place.
  QByteArray bytes = fileBytes(repo.filePath());
  // Searched with its quotes and in upper case, so it finds the title "B" and not the id "b".
  const int at = bytes.indexOf("\"B\"");
  ASSERT_GE(at, 0);
  bytes.replace(at, 3, "\"C\"");
  {
    // ReadWrite does not truncate, so the same file is overwritten in place with the same length,
    // and its size gives no hint of the change.
    QFile f(repo.filePath());
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.write(bytes);
  }
  EXPECT_EQ(repo.getTemplates().back().title, QStringLiteral("C"));
  // Gone, then unreadable: nothing, then the reason.
  QFile::remove(repo.filePath());
  EXPECT_TRUE(repo.getTemplates().empty());
  writeBytes(repo.filePath(), "[1");
  EXPECT_TRUE(repo.getTemplates().empty());
  EXPECT_TRUE(repo.problem().contains(QLatin1String("not valid JSON"))) << repo.problem().toStdString();
  // Takes away the report left by the unreadable "[1", which would otherwise wait for a later
  // test.
  takeWaitingRefusedDocuments();
}

}  // namespace
}  // namespace vadavuv::planning

namespace vadavuv::planning {
namespace {

// A file another program wrote is read whole at the first read of a fresh repository.
TEST_F(PlanningFilesTest, AFileWrittenElsewhereIsReadAtTheFirstRead) {
  QDir().mkpath(folder());
  // The file is built from the records' own maps without a repository, so nothing about it is
  // known beforehand to the one that reads it.
  Json templates = Json::array();
  for (int i = 0; i < 3; ++i) {
    TrainingSessionTemplate t(QStringLiteral("t%1").arg(i), QStringLiteral("T%1").arg(i), WorkoutType::bike,
                              QDateTime(QDate(2024, 1, 1), QTime(8, 0)));
    t.description = QStringLiteral("d");
    templates.push_back(t.toMap());
  }
  writeBytes(folder() + QStringLiteral("/training_session_templates.json"), QByteArray::fromStdString(templates.dump()));
  FileTrainingSessionTemplateRepository repo(folder(), fixed.services());
  const auto list = repo.getTemplates();
  ASSERT_EQ(list.size(), 3u) << repo.problem().toStdString();
  EXPECT_EQ(list[2].title, QStringLiteral("T2"));
  // The second read must give the same records as the first.
  EXPECT_EQ(repo.getTemplates().size(), 3u);
}

}  // namespace
}  // namespace vadavuv::planning

namespace vadavuv::planning {
namespace {

// The store keeps the records and a digest of the file, never the file's bytes: after templates
// of a megabyte each the file is unchanged in form (the compact list of the records' maps) and
// the store holds a few bytes of it, read or written.
TEST_F(PlanningFilesTest, TheStoreKeepsTheRecordsWithoutTheFilesBytes) {
  FileTrainingSessionTemplateRepository repo(folder(), fixed.services());
  for (int i = 0; i < 3; ++i) {
    TrainingSessionTemplate t(QString(), QStringLiteral("Long %1").arg(i), WorkoutType::run, QDateTime());
    // 1 << 20 is 1,048,576 characters, so the file passes 3 MB at the third save while the bound
    // of 64 kept bytes stays the same.
    t.description = QString(1 << 20, QLatin1Char('d'));
    repo.saveTemplate(t);
    EXPECT_LE(repo.keptFileBytes(), 64u) << "after save " << i;
  }
  const auto list = repo.getTemplates();
  ASSERT_EQ(list.size(), 3u);
  Json maps = Json::array();
  for (const auto& t : list) maps.push_back(t.toMap());
  // The file must equal the compact dump of the records' maps byte for byte.
  EXPECT_EQ(fileBytes(repo.filePath()), QByteArray::fromStdString(maps.dump()));
  FileTrainingSessionTemplateRepository fresh(folder(), fixed.services());
  // Nothing is kept before the first read. Afterwards the count must be above zero, so that the
  // upper bound is not met by keeping nothing.
  EXPECT_EQ(fresh.keptFileBytes(), 0u);
  ASSERT_EQ(fresh.getTemplates().size(), 3u);
  EXPECT_GT(fresh.keptFileBytes(), 0u);
  EXPECT_LE(fresh.keptFileBytes(), 64u);
}

// A template read back keeps each text its steps repeat once: the names of a long repeated
// workout (and their units) share one copy instead of one a step.
TEST_F(PlanningFilesTest, StepsOfATemplateShareTheTextsTheyRepeat) {
  FileTrainingSessionTemplateRepository repo(folder(), fixed.services());
  TrainingSessionTemplate t(QStringLiteral("long"), QStringLiteral("Long"), WorkoutType::run, QDateTime());
  WorkoutStep easy;
  easy.name = QStringLiteral("an easy run between the hard ones");
  easy.cadenceTarget = CadenceTarget{QStringLiteral("spm"), 170.0, 180.0};
  WorkoutStep repeat;
  repeat.type = StepType::repetition;
  repeat.repeatCondition = RepeatCondition::stepCount(3);
  repeat.steps = std::vector<WorkoutStep>{easy, easy};
  // The same name stands at the top level twice and inside both repeats, so sharing has to work
  // across levels and not just between neighbours.
  t.structure = {easy, repeat, easy, repeat};
  repo.saveTemplate(t);
  // A new repository, because the first was handed records whose texts already share storage from
  // being copied in this test.
  FileTrainingSessionTemplateRepository fresh(folder(), fixed.services());
  const auto read = fresh.getTemplates();
  ASSERT_EQ(read.size(), 1u);
  const auto& steps = read.front().structure;
  ASSERT_EQ(steps.size(), 4u);
  ASSERT_TRUE(steps[1].steps && steps[3].steps);
  const QString& first = steps[0].name;
  EXPECT_EQ(first, easy.name);
  // Equal addresses mean one shared buffer, where comparing the texts would pass for separate
  // copies too. constData is needed, as data() on a shared string would detach it and make a copy.
  for (const QString* other : {&steps[2].name, &(*steps[1].steps)[0].name, &(*steps[3].steps)[1].name})
    EXPECT_EQ(other->constData(), first.constData());
  EXPECT_EQ(steps[2].cadenceTarget->unit.constData(), steps[0].cadenceTarget->unit.constData());
  EXPECT_EQ(steps[3].repeatCondition->unit->constData(), steps[1].repeatCondition->unit->constData());
}

// Steps nested in repeats past the reader's depth are not written: the file stays as it was,
// and a read after the refusal still gives the stored list.
TEST_F(PlanningFilesTest, ATemplateNestedPastTheReadersDepthIsNotWritten) {
  FileTrainingSessionTemplateRepository repo(folder(), fixed.services());
  repo.saveTemplate(TrainingSessionTemplate(QStringLiteral("a"), QStringLiteral("A"), WorkoutType::run, QDateTime()));
  const QByteArray before = fileBytes(repo.filePath());
  WorkoutStep step;
  // Each round wraps the step so far in one more repeat, which adds two levels of JSON, the object
  // and its steps list. 40 rounds give about 80 levels, well past the 64 the reader takes.
  for (int depth = 0; depth < 40; ++depth) {
    WorkoutStep repeat;
    repeat.type = StepType::repetition;
    repeat.steps = std::vector<WorkoutStep>{step};
    step = repeat;
  }
  TrainingSessionTemplate deep(QStringLiteral("deep"), QStringLiteral("Deep"), WorkoutType::run, QDateTime());
  deep.structure = {step};
  try {
    repo.saveTemplate(deep);
    ADD_FAILURE() << "saved";
  } catch (const PlanningFileError& e) {
    // The message is checked in full: it has to say that the file was not changed, as the fault
    // lies in the new template and not in the stored ones.
    EXPECT_STREQ(e.what(), "training_session_templates.json was not changed: it would be nested deeper than 64 levels");
  }
  EXPECT_EQ(fileBytes(repo.filePath()), before);
  // The records in memory must not have taken in the refused template either, or this read would
  // give two.
  ASSERT_EQ(repo.getTemplates().size(), 1u);
  EXPECT_EQ(repo.getTemplates().front().id, QStringLiteral("a"));
}

}  // namespace
}  // namespace vadavuv::planning
