#include "features/dashboard/data/native_dashboard_repository.h"
#include "features/dashboard/domain/use_cases/dashboard_use_cases.h"
#include "vadavuv_logger/log_manager.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <mutex>

namespace vadavuv::dashboard {
namespace {

constexpr auto kId = "0b6f3a52-3f6e-4d2c-9a57-2f8e1c4d5a60";
constexpr auto kOtherId = "7d9e1f20-1a2b-4c3d-8e4f-5a6b7c8d9e0f";

struct Entry {
  LogLevel level;
  QString message;
  QString error;
};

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

Json noteWidget(const char* id, int version = 2) {
  return Json::parse(std::string(R"({"version":)") + std::to_string(version) + R"(,"id":")" + id +
                     R"(","title":"Note","kind":"visualization",)"
                     R"("layout":{"x":0,"y":0,"z":0,"width":4,"height":2,"hideHeader":false},)"
                     R"("data":{"type":"staticContent"},"presentation":{"view":"note"},)"
                     R"("content":{"text":"hello"},"timeRange":{"start":1700000000000,"end":1700086400000,"type":"custom"},"filters":[]})");
}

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
    base_ = dir_.path() + QStringLiteral("/settings");
    LogManager::installForTesting(std::make_unique<RecordingLogger>(&log_));
  }
  void TearDown() override { LogManager::resetForTesting(); }

  QString folder() const { return base_ + QStringLiteral("/dashboards"); }
  void writeRaw(const QString& fileName, const QByteArray& bytes) {
    QDir().mkpath(folder());
    QFile file(folder() + QLatin1Char('/') + fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  QByteArray readRaw(const QString& fileName) const {
    QFile file(folder() + QLatin1Char('/') + fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  QStringList files() const { return QDir(folder()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
  bool logged(LogLevel level, const QString& prefix) const {
    for (const auto& e : log_)
      if (e.level == level && e.message.startsWith(prefix)) return true;
    return false;
  }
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
  EXPECT_FALSE(text.contains(' ')) << text.toStdString();
  const Json stored = Json::parse(text.toStdString());
  std::vector<std::string> keys;
  for (const auto& [key, value] : stored.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"name", "id", "layoutType", "widgets", "isPublic"}));
  EXPECT_EQ(stored["layoutType"], "lane");

  const auto loaded = repository.loadDashboards();
  ASSERT_EQ(loaded.size(), 1u);
  EXPECT_EQ(loaded[0], dashboard);
  EXPECT_EQ(repository.getDashboardByName(QStringLiteral("Running")), dashboard);
  EXPECT_FALSE(repository.getDashboardByName(QStringLiteral("running")).has_value());
}

TEST_F(DashboardStorageTest, RewriteKeepsVersionFieldsAndDropsUnknownKeys) {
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
    if (value.is_null()) map.erase("layoutType");
    else map["layoutType"] = value;
    EXPECT_EQ(Dashboard::fromMap(map).layoutType, expected) << value.dump();
  }
}

TEST_F(DashboardStorageTest, UnreadableFilesAreSkippedAndTheOthersStillLoad) {
  struct Case {
    const char* file;
    QByteArray bytes;
    bool logsError;
  };
  Json versionOne = sample(QStringLiteral("Old"), QStringLiteral("11111111-1111-4111-8111-111111111111")).toMap();
  versionOne["widgets"] = Json::array({noteWidget("w1"), noteWidget("w2", 1)});
  Json publicText = sample(QStringLiteral("P"), QStringLiteral("22222222-2222-4222-8222-222222222222")).toMap();
  publicText["isPublic"] = "yes";
  Json numberName = sample(QStringLiteral("N"), QStringLiteral("33333333-3333-4333-8333-333333333333")).toMap();
  numberName["name"] = 5;
  Json badDate = sample(QStringLiteral("D"), QStringLiteral("44444444-4444-4444-8444-444444444444")).toMap();
  badDate["updatedAt"] = "yesterday";
  const std::vector<Case> cases = {
      {"aaaaaaaa-0000-4000-8000-000000000001.json", "", false},
      {"aaaaaaaa-0000-4000-8000-000000000002.json", "   ", true},
      {"aaaaaaaa-0000-4000-8000-000000000003.json", "{\"name\":", true},
      {"aaaaaaaa-0000-4000-8000-000000000004.json", "[1,2]", true},
      {"aaaaaaaa-0000-4000-8000-000000000005.json", QByteArray::fromStdString(versionOne.dump()), true},
      {"aaaaaaaa-0000-4000-8000-000000000006.json", QByteArray::fromStdString(publicText.dump()), true},
      {"aaaaaaaa-0000-4000-8000-000000000007.json", QByteArray::fromStdString(numberName.dump()), true},
      {"aaaaaaaa-0000-4000-8000-000000000008.json", QByteArray::fromStdString(badDate.dump()), true},
  };
  for (const auto& c : cases) writeRaw(QString::fromLatin1(c.file), c.bytes);
  // Not dashboards: another extension, an upper-case one, a temporary file left by a crash.
  writeRaw(QStringLiteral("notes.txt"), "x");
  writeRaw(QString::fromLatin1(kOtherId) + QStringLiteral(".JSON"), QByteArray::fromStdString(sample().toMap().dump()));
  writeRaw(QString::fromLatin1(kOtherId) + QStringLiteral(".json.Ab12Cd"), "{\"name\":\"half");
  NativeDashboardRepository repository(base_);
  repository.saveSingleDashboard(sample());

  const auto loaded = repository.loadDashboards();
  ASSERT_EQ(loaded.size(), 1u);
  EXPECT_EQ(loaded[0].id, QString::fromLatin1(kId));
  for (const auto& c : cases) {
    const QString prefix = QStringLiteral("Failed to load dashboard from ") + folder() + QLatin1Char('/') + c.file;
    EXPECT_EQ(logged(LogLevel::error, prefix), c.logsError) << c.file;
  }
  const Entry* versionError = find(QStringLiteral("Failed to load dashboard from ") + folder() +
                                   QStringLiteral("/aaaaaaaa-0000-4000-8000-000000000005.json"));
  ASSERT_NE(versionError, nullptr);
  EXPECT_TRUE(versionError->error.contains(
      QStringLiteral("Unsupported widget schema version. Expected VadavuvWidgetSpecV2 with version: 2.")));
  EXPECT_EQ(files().size(), cases.size() + 4);  // broken files stay where they are
}

TEST_F(DashboardStorageTest, SortsByLowerCasedNameWithNamelessFirst) {
  NativeDashboardRepository repository(base_);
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
    QFile legacy(base_ + QStringLiteral("/dashboard.json"));
    ASSERT_TRUE(legacy.open(QIODevice::WriteOnly));
    legacy.write("{\"default\":[]}");
  }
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
  const QStringList ids = {QString(), QStringLiteral("../outside"), QStringLiteral("a/b"), QStringLiteral("a\\b"),
                           QStringLiteral(".."), QStringLiteral("x..y"), QStringLiteral("/tmp/abs"),
                           QStringLiteral("nul\0x")};
  NativeDashboardRepository repository(base_);
  repository.saveSingleDashboard(sample());
  for (const QString& id : ids) {
    EXPECT_THROW(repository.saveSingleDashboard(sample(QStringLiteral("Evil"), id)), DashboardIdError) << id.toStdString();
    EXPECT_THROW(repository.deleteDashboard(id), DashboardIdError) << id.toStdString();
  }
  // A file that carries such an id is left out of the list and causes no write or delete.
  writeRaw(QStringLiteral("hand made.json"),
           QByteArray::fromStdString(sample(QStringLiteral("Evil"), QStringLiteral("../outside")).toMap().dump()));
  const auto loaded = repository.loadDashboards();
  ASSERT_EQ(loaded.size(), 1u);
  EXPECT_EQ(loaded[0].id, QString::fromLatin1(kId));
  EXPECT_TRUE(find(QStringLiteral("Failed to load dashboard from ") + folder() + QStringLiteral("/hand made.json"))
                  ->error.contains(QStringLiteral("path separator")));
  EXPECT_FALSE(QFileInfo::exists(base_ + QStringLiteral("/outside.json")));
  EXPECT_EQ(QDir(base_).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{QStringLiteral("dashboards")});
  EXPECT_EQ(files().size(), 2);

  SaveDashboardUseCase save(std::make_shared<NativeDashboardRepository>(base_));
  const auto result = save.call({sample(QStringLiteral("Evil"), QStringLiteral("../outside"))});
  ASSERT_TRUE(result.isFailure());
  EXPECT_EQ(result.error().message,
            QStringLiteral("Failed to save dashboard: The dashboard id \"../outside\" holds a path separator."));
}

TEST_F(DashboardStorageTest, IdThatIsNoUuidGetsANewOneOnLoad) {
  writeRaw(QStringLiteral("my-board.json"),
           QByteArray::fromStdString(sample(QStringLiteral("Mine"), QStringLiteral("my-board")).toMap().dump()));
  NativeDashboardRepository repository(base_, [] { return QString::fromLatin1(kOtherId); });
  const auto loaded = repository.loadDashboards();
  ASSERT_EQ(loaded.size(), 1u);
  EXPECT_EQ(loaded[0].id, QString::fromLatin1(kOtherId));
  EXPECT_EQ(loaded[0].name, QStringLiteral("Mine"));
  EXPECT_EQ(loaded[0].widgets, sample().widgets);
  EXPECT_EQ(files(), QStringList{QString::fromLatin1(kOtherId) + QStringLiteral(".json")});
  EXPECT_EQ(repository.loadDashboards(), loaded);  // stable from now on
}

TEST_F(DashboardStorageTest, InterruptedSaveLeavesTheOldFileIntact) {
  NativeDashboardRepository plain(base_);
  plain.saveSingleDashboard(sample());
  const QString fileName = QString::fromLatin1(kId) + QStringLiteral(".json");
  const QByteArray before = readRaw(fileName);

  bool interrupted = false;
  auto crashing = std::make_shared<NativeDashboardRepository>(base_, nullptr, [&](const QString& path) {
    interrupted = true;
    EXPECT_EQ(path, folder() + QLatin1Char('/') + fileName);
    // The new content is complete but has not replaced the file yet.
    EXPECT_EQ(readRaw(fileName), before);
    throw std::runtime_error("power lost");
  });
  Dashboard changed = sample(QStringLiteral("Renamed"));
  changed.widgets.clear();
  EXPECT_THROW(crashing->saveSingleDashboard(changed), std::runtime_error);
  EXPECT_TRUE(interrupted);
  EXPECT_EQ(readRaw(fileName), before);
  EXPECT_EQ(files(), QStringList{fileName});  // no half-written file beside it

  const auto result = UpdateDashboardUseCase(crashing).call({sample(), changed});
  ASSERT_TRUE(result.isFailure());
  EXPECT_EQ(result.error().message, QStringLiteral("Failed to update dashboard: power lost"));
  EXPECT_EQ(plain.loadDashboards(), std::vector<Dashboard>{sample()});
}

TEST_F(DashboardStorageTest, UseCasesWriteReplaceAndDeleteFiles) {
  auto repository = std::make_shared<NativeDashboardRepository>(base_);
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
  EXPECT_EQ(files(), QStringList{QString::fromLatin1(kOtherId) + QStringLiteral(".json")});

  ASSERT_TRUE(DeleteDashboardUseCase(repository).call({QString::fromLatin1(kOtherId)}).isSuccess());
  EXPECT_TRUE(files().isEmpty());
  log_.clear();
  ASSERT_TRUE(DeleteDashboardUseCase(repository).call({QString::fromLatin1(kOtherId)}).isSuccess());
  EXPECT_TRUE(logged(LogLevel::warning,
                     QStringLiteral("DeleteDashboardUseCase: Dashboard not found in local: ") + QString::fromLatin1(kOtherId)));
  EXPECT_FALSE(logged(LogLevel::error, QString()));
}

TEST_F(DashboardStorageTest, SaveIntoUnwritableDirectoryIsAFailureValue) {
  QFile blocker(dir_.path() + QStringLiteral("/file"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  auto repository = std::make_shared<NativeDashboardRepository>(blocker.fileName());  // a file, not a folder
  const auto result = SaveDashboardUseCase(repository).call({sample()});
  ASSERT_TRUE(result.isFailure());
  EXPECT_TRUE(result.error().message.startsWith(QStringLiteral("Failed to save dashboard: ")));
  EXPECT_TRUE(logged(LogLevel::error, QStringLiteral("SaveDashboardUseCase: Failed to save dashboard Running")));

  const auto none = SaveDashboardUseCase(std::make_shared<NativeDashboardRepository>(QString())).call({sample()});
  EXPECT_TRUE(none.isFailure());
}

}  // namespace
}  // namespace vadavuv::dashboard
