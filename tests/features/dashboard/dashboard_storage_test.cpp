/*
 * Checks how dashboards are kept as one JSON file each, named by the dashboard's id, in a
 * "dashboards" folder below a base path. The tests write files directly or through the repository,
 * load them back, and compare the dashboards, the notices, the log entries and the files left on
 * disk. They cover damaged, oversized, old and misnamed files, ids that would lead out of the
 * folder, and saves that stop halfway. The use cases run on top of the same repository, turning
 * its exceptions into failure results with a message. The fixture gives each test a fresh
 * temporary directory and a log that records in memory.
 */
#include "features/dashboard/data/native_dashboard_repository.h"
#include "features/dashboard/domain/use_cases/dashboard_use_cases.h"
#include "vadavuv_logger/log_manager.h"
#include "support/full_disk.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <mutex>
#include <set>

namespace vadavuv::dashboard {
namespace {

// Both ids have the form of a UUID. That is needed because loading replaces an id of another form,
// and a test comparing ids after a load would then see a different one.
constexpr auto kId = "0b6f3a52-3f6e-4d2c-9a57-2f8e1c4d5a60";
constexpr auto kOtherId = "7d9e1f20-1a2b-4c3d-8e4f-5a6b7c8d9e0f";

struct Entry {
  LogLevel level;
  QString message;
  QString error;
};

// Appends to a list owned by the fixture, so the list must outlive the logger. TearDown resets the
// log manager before the fixture's members go.
class RecordingLogger : public Logger {
 public:
  explicit RecordingLogger(std::vector<Entry>* entries) : entries_(entries) {}
  void log(LogLevel level, const QString& message, const QString& error, const QString&) override {
    std::lock_guard lock(mutex_);
    entries_->push_back({level, message, error});
  }

 private:
  std::mutex mutex_;
  std::vector<Entry>* entries_;
};

// The id is pasted into the JSON text without escaping, so it must hold no quote or backslash.
Json noteWidget(const char* id, int version = 2) {
  return Json::parse(std::string(R"({"version":)") + std::to_string(version) + R"(,"id":")" + id +
                     R"(","title":"Note","kind":"visualization",)"
                     R"("layout":{"x":0,"y":0,"z":0,"width":4,"height":2,"hideHeader":false},)"
                     R"("data":{"type":"staticContent"},"presentation":{"view":"note"},)"
                     R"("content":{"text":"hello"},"timeRange":{"start":1700000000000,"end":1700086400000,"type":"custom"},"filters":[]})");
}

// The layout is lane on purpose: grid is what a missing or unknown layout reads as, so a lost
// layout type would not show with it.
Dashboard sample(const QString& name = QStringLiteral("Running"), const QString& id = QString::fromLatin1(kId)) {
  Dashboard d;
  d.name = name;
  d.id = id;
  d.layoutType = DashboardLayoutType::lane;
  d.widgets.push_back(ui::VadavuvWidgetSpecV2::fromMap(noteWidget("w1")));
  return d;
}

class DashboardStorageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    // The base folder is named but not created, so each test starts from a first run with nothing
    // on disk.
    base_ = dir_.path() + QStringLiteral("/settings");
    LogManager::installForTesting(std::make_unique<RecordingLogger>(&log_));
  }
  void TearDown() override { LogManager::resetForTesting(); }

  QString folder() const { return base_ + QStringLiteral("/dashboards"); }
  void writeRaw(const QString& fileName, const QByteArray& bytes) {
    // Raw files are often written before a repository has saved anything, so the folder may not
    // exist yet.
    QDir().mkpath(folder());
    QFile file(folder() + QLatin1Char('/') + fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  // Gives empty bytes for a file that cannot be opened, so a missing file and an empty one look
  // alike here. Tests that need to know the difference look at the file list.
  QByteArray readRaw(const QString& fileName) const {
    QFile file(folder() + QLatin1Char('/') + fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  // Hidden files are listed too, so a temporary file left behind under a dotted name would also
  // make the comparisons fail. The order is by name.
  QStringList files() const { return QDir(folder()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
  bool logged(LogLevel level, const QString& prefix) const {
    for (const auto& e : log_)
      if (e.level == level && e.message.startsWith(prefix)) return true;
    return false;
  }
  // The pointer leads into the log list and holds until the next entry is logged or the list is
  // cleared. Null when no message starts with the prefix.
  const Entry* find(const QString& prefix) const {
    for (const auto& e : log_)
      if (e.message.startsWith(prefix)) return &e;
    return nullptr;
  }

  QTemporaryDir dir_;
  QString base_;
  std::vector<Entry> log_;
};

TEST_F(DashboardStorageTest, SaveWritesCompactFileWithFiveKeysAndLoadsItBack) {
  NativeDashboardRepository repository(base_);
  EXPECT_TRUE(repository.loadDashboards().empty());  // no folder yet
  const Dashboard dashboard = sample();
  repository.saveSingleDashboard(dashboard);

  const QByteArray text = readRaw(QString::fromLatin1(kId) + QStringLiteral(".json"));
  // No key or value of the sample holds a blank, so one in the file could come only from
  // indentation or spacing.
  EXPECT_FALSE(text.contains(' ')) << text.toStdString();
  const Json stored = Json::parse(text.toStdString());
  std::vector<std::string> keys;
  for (const auto& [key, value] : stored.items()) keys.push_back(key);
  // The comparison includes the order of the keys, which is the order of writing and not the
  // alphabet.
  EXPECT_EQ(keys, (std::vector<std::string>{"name", "id", "layoutType", "widgets", "isPublic"}));
  EXPECT_EQ(stored["layoutType"], "lane");

  const auto loaded = repository.loadDashboards();
  ASSERT_EQ(loaded.size(), 1u);
  EXPECT_EQ(loaded[0], dashboard);
  EXPECT_EQ(repository.getDashboardByName(QStringLiteral("Running")), dashboard);
  // Lookup by name respects case, although the list is sorted without regard to it.
  EXPECT_FALSE(repository.getDashboardByName(QStringLiteral("running")).has_value());
}

TEST_F(DashboardStorageTest, RewriteKeepsVersionFieldsAndDropsUnknownKeys) {
  // Starts from a map the app itself would write and adds three keys it knows and one it does not,
  // so the rewrite shows which of them survive a load and a save.
  Json map = sample().toMap();
  map["fileVersion"] = "3";
  map["updatedAt"] = "2026-03-01T10:00:00.000Z";
  map["createdAt"] = "2026-02-01T10:00:00.000Z";
  map["colour"] = "red";
  writeRaw(QString::fromLatin1(kId) + QStringLiteral(".json"), QByteArray::fromStdString(map.dump()));

  NativeDashboardRepository repository(base_);
  const auto loaded = repository.loadDashboards();
  ASSERT_EQ(loaded.size(), 1u);
  repository.saveSingleDashboard(loaded[0]);
  const Json rewritten = Json::parse(readRaw(QString::fromLatin1(kId) + QStringLiteral(".json")).toStdString());
  EXPECT_FALSE(rewritten.contains("colour"));
  EXPECT_EQ(rewritten["fileVersion"], "3");
  EXPECT_EQ(rewritten["updatedAt"], "2026-03-01T10:00:00.000Z");
  EXPECT_EQ(rewritten["createdAt"], "2026-02-01T10:00:00.000Z");
  EXPECT_EQ(Dashboard::fromMap(rewritten), loaded[0]);
}

TEST_F(DashboardStorageTest, LayoutTypeOtherThanExactlyLaneReadsAsGrid) {
  const std::vector<std::pair<Json, DashboardLayoutType>> cases = {
      {Json(), DashboardLayoutType::grid},       {Json("Lane"), DashboardLayoutType::grid},
      {Json("LANE"), DashboardLayoutType::grid}, {Json(7), DashboardLayoutType::grid},
      {Json("lane"), DashboardLayoutType::lane},
  };
  for (const auto& [value, expected] : cases) {
    Json map = sample().toMap();
    // A null value stands for a file without the key, so the key is removed instead of being
    // stored as null.
    if (value.is_null()) map.erase("layoutType");
    else map["layoutType"] = value;
    EXPECT_EQ(Dashboard::fromMap(map).layoutType, expected) << value.dump();
  }
}

TEST_F(DashboardStorageTest, UnreadableFilesAreSkippedNamedAndTheOthersStillLoad) {
  struct Case {
    const char* file;
    QByteArray bytes;
    bool logsError;
  };
  // Each case is one damaged file and whether it must be reported. The file whose flag is false
  // has to be passed over silently, with neither a log entry nor a notice.
  const std::vector<Case> cases = {
      {"aaaaaaaa-0000-4000-8000-000000000001.json", "", false},
      {"aaaaaaaa-0000-4000-8000-000000000002.json", "   ", true},
      {"aaaaaaaa-0000-4000-8000-000000000003.json", "{\"name\":", true},
      {"aaaaaaaa-0000-4000-8000-000000000004.json", "[1,2]", true},
      // Nested past the reader's limit: refused before anything recursive sees it.
      {"aaaaaaaa-0000-4000-8000-000000000005.json",
       "{\"name\":\"Deep\",\"widgets\":" + QByteArray(20000, '[') + QByteArray(20000, ']') + "}", true},
  };
  for (const auto& c : cases) writeRaw(QString::fromLatin1(c.file), c.bytes);
  // Not dashboards: another extension, an upper-case one, a temporary file left by a crash.
  writeRaw(QStringLiteral("notes.txt"), "x");
  writeRaw(QString::fromLatin1(kOtherId) + QStringLiteral(".JSON"), QByteArray::fromStdString(sample().toMap().dump()));
  writeRaw(QString::fromLatin1(kOtherId) + QStringLiteral(".json.Ab12Cd"), "{\"name\":\"half");
  NativeDashboardRepository repository(base_);
  // One good dashboard stands among the broken files, to show that a failed read does not end the
  // whole load.
  repository.saveSingleDashboard(sample());

  const DashboardLoad load = repository.loadDashboardsWithNotices();
  ASSERT_EQ(load.dashboards.size(), 1u);
  EXPECT_EQ(load.dashboards[0].id, QString::fromLatin1(kId));
  for (const auto& c : cases) {
    // The log names the full path, while the notice below gives just the file name.
    const QString prefix = QStringLiteral("Failed to load dashboard from ") + folder() + QLatin1Char('/') + c.file;
    EXPECT_EQ(logged(LogLevel::error, prefix), c.logsError) << c.file;
    const QString notice = QStringLiteral("The dashboard file \"") + QString::fromLatin1(c.file) +
                           QStringLiteral("\" could not be read (");
    // Counts instead of merely searching, so a file reported twice would fail as well.
    EXPECT_EQ(std::count_if(load.notices.begin(), load.notices.end(), [&](const QString& n) { return n.startsWith(notice); }),
              c.logsError ? 1 : 0)
        << c.file;
  }
  // The nesting limit has its own wording. The text is matched in any notice, because the order of
  // the notices is not part of the check.
  EXPECT_TRUE(std::any_of(load.notices.begin(), load.notices.end(), [](const QString& n) {
    return n.contains(QStringLiteral("nested deeper than 64 levels")) && n.endsWith(QStringLiteral("was kept as it is."));
  }));
  // The four besides the cases are the three foreign files and the saved sample: 5 + 4 = 9. A
  // reader that removed or renamed a file it could not use would change the count.
  EXPECT_EQ(files().size(), cases.size() + 4);  // broken files stay where they are
}

TEST_F(DashboardStorageTest, AFieldOfTheWrongTypeIsLeftOutAndTheDashboardKeptAndNamed) {
  // One kind of damage: how to spoil a good map, what must remain of the dashboard after loading,
  // and the text that must name the loss.
  struct Case {
    const char* what;
    std::function<void(Json&)> spoil;
    std::function<void(const Dashboard&)> check;
    const char* notice;
  };
  // Damage is contained at the smallest level that still makes sense. A wrong field of the
  // dashboard or a wrong widget title is dropped alone, a widget with a wrong version or
  // presentation is dropped whole, and in each case the dashboard itself still loads.
  const std::vector<Case> cases = {
      {"isPublic", [](Json& m) { m["isPublic"] = "yes"; }, [](const Dashboard& d) { EXPECT_FALSE(d.isPublic); },
       "the field \"isPublic\" (not true or false)"},
      {"name", [](Json& m) { m["name"] = 5; }, [](const Dashboard& d) { EXPECT_TRUE(d.name.isEmpty()); },
       "the field \"name\" (not a text)"},
      {"updatedAt", [](Json& m) { m["updatedAt"] = "yesterday"; m["fileVersion"] = "3"; },
       [](const Dashboard& d) {
         // The good fileVersion next to the bad date must survive, which shows that one wrong
         // field does not take its neighbours with it.
         EXPECT_FALSE(d.updatedAtValue);
         EXPECT_EQ(d.fileVersionValue, QStringLiteral("3"));
       },
       "the field \"updatedAt\""},
      {"widget title", [](Json& m) { m["widgets"][0]["title"] = Json::array({1}); },
       [](const Dashboard& d) {
         // Both widgets stay, since a title of the wrong type costs the title alone; the text of
         // the same widget is still there.
         ASSERT_EQ(d.widgets.size(), 2u);
         EXPECT_TRUE(d.widgets[0].title.isEmpty());
         EXPECT_EQ(d.widgets[0].content->text, QStringLiteral("hello"));
       },
       "the field \"title\" of widget 1"},
      {"widget of version 1", [](Json& m) { m["widgets"][1]["version"] = 1; },
       [](const Dashboard& d) {
         // The second widget was spoiled, so the remaining one must be the first, "w1".
         ASSERT_EQ(d.widgets.size(), 1u);
         EXPECT_EQ(d.widgets[0].id, QStringLiteral("w1"));
       },
       "the widget \"Note\" (Unsupported widget schema version."},
      {"widget presentation", [](Json& m) { m["widgets"][1]["presentation"] = Json{{"view", 7}}; },
       [](const Dashboard& d) { EXPECT_EQ(d.widgets.size(), 1u); }, "the widget \"Note\" ("},
      {"widgets", [](Json& m) { m["widgets"] = "none"; }, [](const Dashboard& d) { EXPECT_TRUE(d.widgets.empty()); },
       "the field \"widgets\" (not a list)"},
  };
  for (const auto& c : cases) {
    // The cases share one file name and one folder, so the folder is emptied to keep a former case
    // out of the count of dashboards and notices.
    QDir(folder()).removeRecursively();
    Json map = sample().toMap();
    // A second widget is needed so that dropping one can be told from dropping the whole list.
    map["widgets"].push_back(noteWidget("w2"));
    c.spoil(map);
    const QByteArray stored = QByteArray::fromStdString(map.dump());
    writeRaw(QString::fromLatin1(kId) + QStringLiteral(".json"), stored);

    const DashboardLoad load = NativeDashboardRepository(base_).loadDashboardsWithNotices();
    ASSERT_EQ(load.dashboards.size(), 1u) << c.what;
    EXPECT_EQ(load.dashboards[0].id, QString::fromLatin1(kId)) << c.what;
    // Lane again, though the file was damaged elsewhere: a fallback to an empty dashboard would
    // read as grid.
    EXPECT_EQ(load.dashboards[0].layoutType, DashboardLayoutType::lane) << c.what;
    c.check(load.dashboards[0]);
    // Exactly one notice for one fault; the second, intact widget must not be reported along with
    // it.
    ASSERT_EQ(load.notices.size(), 1u) << c.what;
    EXPECT_TRUE(load.notices[0].contains(QString::fromLatin1(c.notice))) << c.what << ": " << load.notices[0].toStdString();
    EXPECT_TRUE(load.notices[0].startsWith(QStringLiteral("The dashboard \""))) << c.what;
    // The file keeps what could not be read, as it was.
    EXPECT_EQ(readRaw(QString::fromLatin1(kId) + QStringLiteral(".json")), stored) << c.what;
  }
}

TEST_F(DashboardStorageTest, FilesOverTheStatedSizeAreNeitherReadNorWritten) {
  Dashboard big = sample();
  ui::WidgetContent content;
  // The text alone is as long as the limit, so the quotes, keys and other fields around it push
  // the file past it.
  content.text = QString(int(kMaxStoredDashboardBytes), QLatin1Char('x'));
  big.widgets[0].content = content;
  NativeDashboardRepository repository(base_);
  EXPECT_THROW(repository.saveSingleDashboard(big), std::runtime_error);
  // The refusal must come before anything is left on disk, be it the file itself or a temporary
  // one.
  EXPECT_TRUE(files().isEmpty());

  // One written by something else stays as it is and is named.
  const QByteArray bytes = QByteArray::fromStdString(big.toMap().dump());
  writeRaw(QString::fromLatin1(kId) + QStringLiteral(".json"), bytes);
  const DashboardLoad load = repository.loadDashboardsWithNotices();
  EXPECT_TRUE(load.dashboards.empty());
  ASSERT_EQ(load.notices.size(), 1u);
  // The whole sentence is compared, so the stated limit of 16 MB has to change here when the
  // constant does.
  EXPECT_EQ(load.notices[0], QStringLiteral("The dashboard file \"") + QString::fromLatin1(kId) +
                                 QStringLiteral(".json\" could not be read (larger than 16 MB) and was kept as it is."));
  EXPECT_EQ(QFileInfo(folder() + QLatin1Char('/') + QString::fromLatin1(kId) + QStringLiteral(".json")).size(), bytes.size());
}

TEST_F(DashboardStorageTest, SortsByLowerCasedNameWithNamelessFirst) {
  NativeDashboardRepository repository(base_);
  // Both the saving order and the file names run beta, Alpha, nameless, the exact reverse of what
  // is expected. Neither a listing of the folder nor the order of saving could pass for the sort.
  repository.saveSingleDashboard(sample(QStringLiteral("beta"), QStringLiteral("11111111-1111-4111-8111-111111111111")));
  repository.saveSingleDashboard(sample(QStringLiteral("Alpha"), QStringLiteral("22222222-2222-4222-8222-222222222222")));
  repository.saveSingleDashboard(sample(QString(), QStringLiteral("33333333-3333-4333-8333-333333333333")));
  QStringList names;
  for (const auto& d : repository.loadDashboards()) names << d.name;
  EXPECT_EQ(names, (QStringList{QString(), QStringLiteral("Alpha"), QStringLiteral("beta")}));
}

TEST_F(DashboardStorageTest, LegacyFilesAreReportedAndNeverTouched) {
  QDir().mkpath(base_);
  {
    // The block closes the file before the repository looks at the folder, so its bytes are
    // written out by then.
    QFile legacy(base_ + QStringLiteral("/dashboard.json"));
    ASSERT_TRUE(legacy.open(QIODevice::WriteOnly));
    legacy.write("{\"default\":[]}");
  }
  // Here "widgets" is an object instead of a list, which marks the old format. It gets both a
  // warning about its age and an error about the failed load, and the file must remain.
  writeRaw(QStringLiteral("old layout.json"), "{\"widgets\":{}}");
  NativeDashboardRepository repository(base_);
  EXPECT_TRUE(repository.loadDashboards().empty());
  EXPECT_TRUE(logged(LogLevel::warning, QStringLiteral("Legacy dashboard.json detected and skipped by v2 hard cut.")));
  EXPECT_TRUE(logged(LogLevel::warning, QStringLiteral("Skipping legacy dashboard file ") + folder() +
                                            QStringLiteral("/old layout.json: only VadavuvWidgetSpecV2")));
  EXPECT_TRUE(logged(LogLevel::error, QStringLiteral("Failed to load dashboard from ") + folder() +
                                          QStringLiteral("/old layout.json")));
  EXPECT_TRUE(QFileInfo::exists(base_ + QStringLiteral("/dashboard.json")));
  EXPECT_EQ(files(), QStringList{QStringLiteral("old layout.json")});
}

TEST_F(DashboardStorageTest, HostileIdsNeverNameAFile) {
  // Covers an empty id, both kinds of separator, parent steps alone and inside a name, an absolute
  // path, and a NUL in the middle. QStringLiteral takes its length from the array, so the last id
  // keeps all five characters, including the "x" after the NUL.
  const QStringList ids = {QString(), QStringLiteral("../outside"), QStringLiteral("a/b"), QStringLiteral("a\\b"),
                           QStringLiteral(".."), QStringLiteral("x..y"), QStringLiteral("/tmp/abs"),
                           QStringLiteral("nul\0x")};
  NativeDashboardRepository repository(base_);
  repository.saveSingleDashboard(sample());
  for (const QString& id : ids) {
    // Saving and deleting must both refuse the id, as each of them turns it into a path.
    EXPECT_THROW(repository.saveSingleDashboard(sample(QStringLiteral("Evil"), id)), DashboardIdError) << id.toStdString();
    EXPECT_THROW(repository.deleteDashboard(id), DashboardIdError) << id.toStdString();
  }
  // A file that carries such an id is left out of the list and causes no write or delete.
  writeRaw(QStringLiteral("hand made.json"),
           QByteArray::fromStdString(sample(QStringLiteral("Evil"), QStringLiteral("../outside")).toMap().dump()));
  const auto loaded = repository.loadDashboards();
  ASSERT_EQ(loaded.size(), 1u);
  EXPECT_EQ(loaded[0].id, QString::fromLatin1(kId));
  // The log entry must give the reason, not just the file name: the error text speaks of the
  // separator in the id.
  EXPECT_TRUE(find(QStringLiteral("Failed to load dashboard from ") + folder() + QStringLiteral("/hand made.json"))
                  ->error.contains(QStringLiteral("path separator")));
  // Taken from the "dashboards" folder, "../outside" would land in the base folder, so this is
  // where a stray write would show.
  EXPECT_FALSE(QFileInfo::exists(base_ + QStringLiteral("/outside.json")));
  EXPECT_EQ(QDir(base_).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{QStringLiteral("dashboards")});
  // The saved sample and the hand-made file, which is left out of the list but stays on disk.
  EXPECT_EQ(files().size(), 2);

  SaveDashboardUseCase save(std::make_shared<NativeDashboardRepository>(base_));
  // Through the use case the same refusal arrives as a failure value, with the exception's text
  // after a fixed beginning, and nothing is thrown at the caller.
  const auto result = save.call({sample(QStringLiteral("Evil"), QStringLiteral("../outside"))});
  ASSERT_TRUE(result.isFailure());
  EXPECT_EQ(result.error().message,
            QStringLiteral("Failed to save dashboard: The dashboard id \"../outside\" holds a path separator."));
}

TEST_F(DashboardStorageTest, IdThatIsNoUuidGetsANewOneOnLoad) {
  writeRaw(QStringLiteral("my-board.json"),
           QByteArray::fromStdString(sample(QStringLiteral("Mine"), QStringLiteral("my-board")).toMap().dump()));
  // The second argument supplies new ids. A fixed one makes the resulting file name predictable.
  NativeDashboardRepository repository(base_, [] { return QString::fromLatin1(kOtherId); });
  const auto loaded = repository.loadDashboards();
  ASSERT_EQ(loaded.size(), 1u);
  EXPECT_EQ(loaded[0].id, QString::fromLatin1(kOtherId));
  EXPECT_EQ(loaded[0].name, QStringLiteral("Mine"));
  EXPECT_EQ(loaded[0].widgets, sample().widgets);
  // One file under the new id: the old "my-board.json" must be gone, or the next load would find
  // the dashboard twice.
  EXPECT_EQ(files(), QStringList{QString::fromLatin1(kOtherId) + QStringLiteral(".json")});
  EXPECT_EQ(repository.loadDashboards(), loaded);  // stable from now on
}

TEST_F(DashboardStorageTest, AFileNotNamedByItsIdIsMovedToItAndATakenIdGetsANewOne) {
  static constexpr auto kNewId = "5e5e5e5e-5e5e-4e5e-8e5e-5e5e5e5e5e5e";
  // The source returns the same id on each call, which is enough because just one of the three
  // files needs a new one.
  NativeDashboardRepository repository(base_, [] { return QString::fromLatin1(kNewId); });
  repository.saveSingleDashboard(sample());
  // A cloud drive's conflict copy of it, and a hand-named copy of another dashboard.
  const QByteArray copy = readRaw(QString::fromLatin1(kId) + QStringLiteral(".json"));
  writeRaw(QString::fromLatin1(kId) + QStringLiteral(" (conflicted copy).json"), copy);
  // Its id is free, so this file is renamed to the id it holds. The conflict copy holds an id
  // already in use and gets the new one.
  writeRaw(QStringLiteral("cycling.json"),
           QByteArray::fromStdString(sample(QStringLiteral("Cycling"), QString::fromLatin1(kOtherId)).toMap().dump()));

  const auto loaded = repository.loadDashboards();
  ASSERT_EQ(loaded.size(), 3u);
  // "cycling" sorts before "running", so its place is certain. The other two share a name, which
  // leaves their order open, so their ids are sorted before being compared.
  EXPECT_EQ(loaded[0].name, QStringLiteral("Cycling"));
  EXPECT_EQ(loaded[0].id, QString::fromLatin1(kOtherId));
  QStringList runningIds{loaded[1].id, loaded[2].id};
  runningIds.sort();
  EXPECT_EQ(runningIds, (QStringList{QString::fromLatin1(kId), QString::fromLatin1(kNewId)}));
  QStringList expected{QString::fromLatin1(kId) + QStringLiteral(".json"), QString::fromLatin1(kOtherId) + QStringLiteral(".json"),
                       QString::fromLatin1(kNewId) + QStringLiteral(".json")};
  expected.sort();
  EXPECT_EQ(files(), expected);
  // Stable from now on (the two of one name in either order).
  auto byId = [](std::vector<Dashboard> list) {
    std::sort(list.begin(), list.end(), [](const Dashboard& a, const Dashboard& b) { return a.id < b.id; });
    return list;
  };
  EXPECT_EQ(byId(repository.loadDashboards()), byId(loaded));
  EXPECT_EQ(files(), expected);

  // Each one can be deleted for good now.
  for (const auto& d : loaded) EXPECT_TRUE(repository.deleteDashboard(d.id));
  EXPECT_TRUE(files().isEmpty());
  EXPECT_TRUE(repository.loadDashboards().empty());
}

TEST_F(DashboardStorageTest, DeleteKeepsAFileItDidNotReadAsTheDashboard) {
  NativeDashboardRepository repository(base_);
  repository.saveSingleDashboard(sample());
  const QString fileName = QString::fromLatin1(kId) + QStringLiteral(".json");
  // Both stand under the first id's file name: one is a readable dashboard with a different id,
  // the other is broken JSON. In neither case is the file the dashboard that was asked to be
  // deleted.
  const std::vector<QByteArray> others = {
      QByteArray::fromStdString(sample(QStringLiteral("Other"), QString::fromLatin1(kOtherId)).toMap().dump()),
      "{\"name\":",
  };
  for (const QByteArray& other : others) {
    writeRaw(fileName, other);  // replaced behind the app's back, by a sync say
    EXPECT_THROW(repository.deleteDashboard(QString::fromLatin1(kId)), std::runtime_error);
    // The refusal alone is not enough; the bytes must be the same afterwards.
    EXPECT_EQ(readRaw(fileName), other);
    const auto result = DeleteDashboardUseCase(std::make_shared<NativeDashboardRepository>(base_)).call({QString::fromLatin1(kId)});
    ASSERT_TRUE(result.isFailure());
    EXPECT_TRUE(result.error().message.endsWith(QStringLiteral("it was kept"))) << result.error().message.toStdString();
  }
}

TEST_F(DashboardStorageTest, RepeatedWidgetIdsGetNewOnesOnLoadAndKeepThem) {
  Json map = sample().toMap();
  // The twin repeats the id "w1" under another title, and the next widget has no id at all. The
  // first holder keeps its id, and the other two must get new ones.
  Json twin = noteWidget("w1");
  twin["title"] = "Twin";
  Json nameless = noteWidget("x");
  nameless.erase("id");
  map["widgets"].push_back(twin);
  map["widgets"].push_back(nameless);
  map["colour"] = "red";  // what the app does not know stays in the file
  writeRaw(QString::fromLatin1(kId) + QStringLiteral(".json"), QByteArray::fromStdString(map.dump()));

  NativeDashboardRepository repository(base_);
  const auto loaded = repository.loadDashboards();
  ASSERT_EQ(loaded.size(), 1u);
  ASSERT_EQ(loaded[0].widgets.size(), 3u);
  EXPECT_EQ(loaded[0].widgets[0].id, QStringLiteral("w1"));
  EXPECT_EQ(loaded[0].widgets[1].title, QStringLiteral("Twin"));
  std::set<QString> ids;
  for (const auto& w : loaded[0].widgets) {
    EXPECT_FALSE(w.id.isEmpty());
    ids.insert(w.id);
  }
  // Three widgets and three different ids. A set drops repeats, so one left over would make this
  // 2.
  EXPECT_EQ(ids.size(), 3u);
  // New ids made afresh on each load would differ here, so equality means they were written to the
  // file.
  EXPECT_EQ(repository.loadDashboards(), loaded);  // the new ids were stored
  const Json stored = Json::parse(readRaw(QString::fromLatin1(kId) + QStringLiteral(".json")).toStdString());
  // Storing the new ids must leave unknown keys alone, unlike a save of the dashboard, which drops
  // them.
  EXPECT_EQ(stored["colour"], "red");
}

TEST_F(DashboardStorageTest, InterruptedSaveLeavesTheOldFileIntact) {
  NativeDashboardRepository plain(base_);
  plain.saveSingleDashboard(sample());
  const QString fileName = QString::fromLatin1(kId) + QStringLiteral(".json");
  const QByteArray before = readRaw(fileName);

  bool interrupted = false;
  // The third argument is called with the target path just before the new content takes its place.
  // Throwing from it stands for a crash at the last moment; the null before it leaves the id
  // source unset.
  auto crashing = std::make_shared<NativeDashboardRepository>(base_, nullptr, [&](const QString& path) {
    interrupted = true;
    EXPECT_EQ(path, folder() + QLatin1Char('/') + fileName);
    // The new content is complete but has not replaced the file yet.
    EXPECT_EQ(readRaw(fileName), before);
    throw std::runtime_error("power lost");
  });
  Dashboard changed = sample(QStringLiteral("Renamed"));
  // The changed dashboard differs in name and widgets, so part of it in the old file would be
  // noticed.
  changed.widgets.clear();
  EXPECT_THROW(crashing->saveSingleDashboard(changed), std::runtime_error);
  EXPECT_TRUE(interrupted);
  EXPECT_EQ(readRaw(fileName), before);
  EXPECT_EQ(files(), QStringList{fileName});  // no half-written file beside it

  // An update under the same id goes through the same write, so the hook stops it as well. Its
  // text must reach the message of the failure.
  const auto result = UpdateDashboardUseCase(crashing).call({sample(), changed});
  ASSERT_TRUE(result.isFailure());
  EXPECT_EQ(result.error().message, QStringLiteral("Failed to update dashboard: power lost"));
  // Read through the repository without the hook, the dashboard is still the first one, complete
  // with its widget.
  EXPECT_EQ(plain.loadDashboards(), std::vector<Dashboard>{sample()});
}

TEST_F(DashboardStorageTest, UseCasesWriteReplaceAndDeleteFiles) {
  auto repository = std::make_shared<NativeDashboardRepository>(base_);
  // A missing folder counts as no dashboards and not as a failure, which matters on a first start.
  ASSERT_TRUE(SyncDashboardsUseCase(repository).call().isSuccess());
  EXPECT_TRUE(logged(LogLevel::debug, QStringLiteral("SyncDashboardsUseCase: Loaded 0 local dashboards")));

  ASSERT_TRUE(SaveDashboardUseCase(repository).call({sample()}).isSuccess());
  EXPECT_TRUE(logged(LogLevel::debug, QStringLiteral("SaveDashboardUseCase: Saved dashboard to local: Running")));

  // A rename keeps the id: one file, holding the new name.
  const Dashboard renamed = sample().copyWith({.name = QStringLiteral("Cycling")});
  ASSERT_TRUE(UpdateDashboardUseCase(repository).call({sample(), renamed}).isSuccess());
  EXPECT_EQ(repository->loadDashboards(), std::vector<Dashboard>{renamed});
  EXPECT_EQ(files().size(), 1);

  // A new id: the new file first, then the old one goes.
  Dashboard moved = renamed;
  moved.id = QString::fromLatin1(kOtherId);
  ASSERT_TRUE(UpdateDashboardUseCase(repository).call({renamed, moved}).isSuccess());
  // Just the new id's file remains. Writing it before removing the old one means that a failure in
  // between leaves a copy too many instead of none.
  EXPECT_EQ(files(), QStringList{QString::fromLatin1(kOtherId) + QStringLiteral(".json")});

  ASSERT_TRUE(DeleteDashboardUseCase(repository).call({QString::fromLatin1(kOtherId)}).isSuccess());
  EXPECT_TRUE(files().isEmpty());
  // Clears what the earlier steps logged, so the checks below see the second deletion only.
  log_.clear();
  // Deleting a dashboard that is already gone is a success: the wanted state holds, and a warning
  // records it.
  ASSERT_TRUE(DeleteDashboardUseCase(repository).call({QString::fromLatin1(kOtherId)}).isSuccess());
  EXPECT_TRUE(logged(LogLevel::warning,
                     QStringLiteral("DeleteDashboardUseCase: Dashboard not found in local: ") + QString::fromLatin1(kOtherId)));
  // An empty prefix fits each message, so this says that no error of any kind was logged.
  EXPECT_FALSE(logged(LogLevel::error, QString()));
}

TEST_F(DashboardStorageTest, SaveIntoUnwritableDirectoryIsAFailureValue) {
  QFile blocker(dir_.path() + QStringLiteral("/file"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  // No folder can be made below a regular file, so the save fails whatever rights the user running
  // the tests has.
  auto repository = std::make_shared<NativeDashboardRepository>(blocker.fileName());  // a file, not a folder
  const auto result = SaveDashboardUseCase(repository).call({sample()});
  ASSERT_TRUE(result.isFailure());
  EXPECT_TRUE(result.error().message.startsWith(QStringLiteral("Failed to save dashboard: ")));
  // The log entry names the dashboard, while the message of the result carries the reason.
  EXPECT_TRUE(logged(LogLevel::error, QStringLiteral("SaveDashboardUseCase: Failed to save dashboard Running")));

  const auto none = SaveDashboardUseCase(std::make_shared<NativeDashboardRepository>(QString())).call({sample()});
  EXPECT_TRUE(none.isFailure());
}

TEST_F(DashboardStorageTest, ASaveOntoAFullDiskIsRefusedInItsWordsAndTheFileKeepsEveryByte) {
  NativeDashboardRepository repository(base_);
  repository.saveSingleDashboard(sample());
  const QString path = repository.dashboardFilePath(QString::fromLatin1(kId));
  // Taken before the disk fills up, to be compared byte for byte once the failed saves are over.
  const QByteArray before = test::bytesOnDisk(path);
  {
    // Lives for this block alone, so it is destroyed before the file is compared and loaded again.
    test::FullDisk full;
    // A plain try block instead of EXPECT_THROW, because the text of the exception is checked too.
    // It must hold the system's own words for a full disk, so that the user learns the cause.
    try {
      repository.saveSingleDashboard(sample(QStringLiteral("Renamed")));
      ADD_FAILURE() << "a save onto a full disk was taken as saved";
    } catch (const std::exception& e) {
      EXPECT_NE(std::string(e.what()).find("No space left on device"), std::string::npos) << e.what();
    }
    // A new dashboard is not made at all.
    EXPECT_ANY_THROW(repository.saveSingleDashboard(sample(QStringLiteral("New"), QStringLiteral("other-id"))));
  }
  EXPECT_EQ(test::bytesOnDisk(path), before);
  // A new repository object reads the folder afresh, so the result rests on the files and not on
  // anything the first object holds.
  const auto loaded = NativeDashboardRepository(base_).loadDashboards();
  ASSERT_EQ(loaded.size(), 1u);
  // Still the old name: the refused rename left no trace.
  EXPECT_EQ(loaded[0].name, QStringLiteral("Running"));
}

}  // namespace
}  // namespace vadavuv::dashboard
