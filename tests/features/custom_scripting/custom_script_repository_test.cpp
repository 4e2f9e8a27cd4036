/*
 * Runs the file-backed script repository on real temporary folders: what a save writes, what a
 * read accepts, and what is left on disk after a bad file, a vanished folder or a full disk.
 * Saving or deleting a script also changes the script metrics in the metric repository, so the
 * fixture keeps both over one folder. Reads leave the file's bytes alone; names are repaired and
 * odd files set aside only at a change. That is why several cases compare the file after
 * getScripts, then save and look again.
 */
#include "features/custom_scripting/repository/custom_script_repository.h"
#include "features/custom_scripting/repository/custom_script_use_cases.h"
#include "features/metrics/custom_metrics/repository/custom_metric_repository.h"
#include "utils/storage_folder.h"
#include "support/full_disk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vadavuv::custom_scripting {
namespace {

class ScriptStore : public ::testing::Test {
 protected:
  void SetUp() override {
    metrics_ = std::make_shared<metrics::LocalCustomMetricRepository>(dir_.path());
    store_ = std::make_shared<FileCustomScriptRepository>(dir_.path(), metrics_);
  }
  QString path() const { return dir_.filePath("custom_scripts.json"); }
  // WriteOnly truncates, so a call replaces the whole file. f closes at the end of the scope,
  // which puts all the bytes on disk before the store reads them.
  void write(const QByteArray& bytes) const {
    QFile f(path());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  // EXPECT and not ASSERT: gtest's ASSERT macros return without a value and do not compile in a
  // function that returns one.
  static QByteArray bytes(const QString& at) {
    QFile f(at);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
  }
  Json file() const {
    QFile f(path());
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return Json::parse(f.readAll().toStdString());
  }
  static std::vector<ui::VadavuvQueryableMetric> variables(std::initializer_list<const char*> names) {
    std::vector<ui::VadavuvQueryableMetric> out;
    for (const char* n : names) out.push_back({QString::fromUtf8(n), QStringLiteral("d")});
    return out;
  }
  // Keeps the metric repository's order, which the cases rely on when they index the result.
  std::vector<metrics::CustomMetric> scriptMetrics() const {
    std::vector<metrics::CustomMetric> out;
    for (const auto& m : metrics_->getCustomMetrics())
      if (m.type == metrics::CustomMetricType::script) out.push_back(m);
    return out;
  }

  // Declared first and so destroyed last: the folder is still there while the repositories go.
  QTemporaryDir dir_;
  std::shared_ptr<metrics::LocalCustomMetricRepository> metrics_;
  std::shared_ptr<FileCustomScriptRepository> store_;
};

// The storage folder moved away while the app runs: the save fails naming it and makes no
// empty folder in its place, so the scripts are whole when it comes back.
TEST(ScriptStoreFolder, ASaveIntoAStorageFolderThatWentAwayFailsAndMakesNoFolder) {
  QTemporaryDir dir;
  const QString root = dir.filePath("storage");
  ASSERT_TRUE(QDir().mkpath(root));
  // This setting is global to the process, so it is cleared again at the end of the case.
  setStorageRoots({root});
  auto metrics = std::make_shared<metrics::LocalCustomMetricRepository>(root);
  FileCustomScriptRepository store(root, metrics);
  store.saveScript("first", "function first(s) return {} end", ScriptType::session, {}, {}, {});
  ASSERT_TRUE(QDir().rename(root, dir.filePath("away")));

  // Stays empty if the save does not throw, and then the search for the message fails the case.
  std::string error;
  try {
    store.saveScript("second", "function second(s) return {} end", ScriptType::session, {}, {}, {});
  } catch (const std::exception& e) {
    error = e.what();
  }
  EXPECT_NE(error.find("the storage folder " + root.toStdString() + " is gone"), std::string::npos) << error;
  EXPECT_FALSE(QFileInfo::exists(root));
  // The rename back needs the old path to be free, which the check above has just shown.
  ASSERT_TRUE(QDir().rename(dir.filePath("away"), root));
  // A new repository has to read the disk, so the count cannot come from what the first one held
  // in memory.
  EXPECT_EQ(FileCustomScriptRepository(root, metrics).getScripts().size(), 1u);
  setStorageRoots({});
}

TEST_F(ScriptStore, SavingByNameKeepsTheIdAndRemakesTheMetrics) {
  int published = 0;
  // Records the size of the last published list, not the number of calls. After two saves under
  // one name it is 1.
  store_->subscribe([&](const auto& list) { published = static_cast<int>(list.size()); });
  const auto first = store_->saveScript("hr_tss", "function hr_tss(s) return {} end", ScriptType::session, {"training.duration"},
                                        variables({"fitness", "custom.fatigue"}), QStringList{"training.distance.lookback(7)"});
  ASSERT_EQ(scriptMetrics().size(), 2u);
  const QString oldMetricId = scriptMetrics()[0].id;
  EXPECT_EQ(scriptMetrics()[0].name, "custom.fitness");
  EXPECT_EQ(scriptMetrics()[1].name, "custom.fatigue");  // the prefix is never doubled
  EXPECT_EQ(scriptMetrics()[0].scriptId, first.id);

  // The same name updates the stored script under its old id. Its metrics are dropped and made
  // again: custom.fatigue is no longer a result and goes, and custom.fitness comes back with a new
  // id.
  const auto second = store_->saveScript("hr_tss", "function hr_tss(s) return {x = 1} end", ScriptType::session, {},
                                         variables({"fitness"}));
  EXPECT_EQ(second.id, first.id);
  ASSERT_EQ(store_->getScripts().size(), 1u);
  EXPECT_EQ(store_->getScripts()[0].script, "function hr_tss(s) return {x = 1} end");
  ASSERT_EQ(scriptMetrics().size(), 1u);
  EXPECT_NE(scriptMetrics()[0].id, oldMetricId);
  EXPECT_EQ(published, 1);

  store_->deleteScript(first.id);
  EXPECT_TRUE(store_->getScripts().empty());
  EXPECT_TRUE(scriptMetrics().empty());
}

TEST_F(ScriptStore, RecordsRoundTripThroughTheFile) {
  const auto saved = store_->saveScript("daily", "function daily(days) return {} end", ScriptType::date, {"sleep.score"},
                                        variables({"fitness"}), QStringList{"training.distance.lookback(7)"});
  const auto read = store_->getScripts().at(0);
  EXPECT_EQ(read.name, "daily");
  EXPECT_EQ(read.scriptType, ScriptType::date);
  EXPECT_EQ(read.usedMetrics, QStringList{"sleep.score"});
  // "fitness" was passed in; the stored name has the prefix.
  EXPECT_EQ(read.resultQueryableVariables, QStringList{"custom.fitness"});
  EXPECT_EQ(read.preCalculatedMetrics, QStringList{"training.distance.lookback(7)"});
  EXPECT_EQ(read.executionTimeoutSeconds, 5);
  // The file format is pinned down to the order of the keys. The key resultQuerableVariables is
  // spelled differently from the field resultQueryableVariables, and files already written carry
  // the key's spelling.
  const Json entry = file().at(0);
  std::vector<std::string> keys;
  for (auto it = entry.begin(); it != entry.end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"id", "name", "script", "scriptType", "usedMetrics", "resultQuerableVariables",
                                             "executionTimeoutSeconds", "preCalculatedMetrics"}));
  // Left out, the list is absent, which is not the same as empty.
  EXPECT_FALSE(store_->saveScript("plain", "", ScriptType::session, {}, {}).preCalculatedMetrics);
}

TEST_F(ScriptStore, BadNamesAreRefusedWithTheirReason) {
  struct Case {
    const char* name;
    const char* message;
  } cases[] = {{"   ", "Script name cannot be empty"},
               {" hr_tss", "Script name must contain only alphanumeric characters, hyphens, and underscores"},
               {"a\"]..os.exit()--", "Script name must contain only alphanumeric characters, hyphens, and underscores"}};
  // The use case turns the repository's exception into a failed result and puts its own words
  // before the reason. " hr_tss" shows that a name is not trimmed before the character check.
  SaveCustomScriptUseCase save(store_);
  for (const auto& c : cases) {
    SaveCustomScriptParams p;
    p.name = QString::fromUtf8(c.name);
    const auto r = save.call(p);
    ASSERT_TRUE(r.isFailure()) << c.name;
    EXPECT_EQ(r.error().message, QStringLiteral("Failed to save script: ") + c.message) << c.name;
  }
  EXPECT_FALSE(QFile::exists(path()));
}

TEST_F(ScriptStore, AnUnreadableEntryIsWrittenBackAndNamesAreSanitised) {
  // The first entry has no id and no name and is skipped by reads. The second lacks a scriptType
  // and is still read.
  const QByteArray stored = R"([{"script":"orphan"},{"id":"a","name":"my script!","script":"x","executionTimeoutSeconds":12}])";
  write(stored);
  const auto first = store_->getScripts();
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].name, "my script!");
  EXPECT_EQ(first[0].executionTimeoutSeconds, 12);
  // Reads never write: the name comes back as stored until the next change repairs it.
  EXPECT_EQ(store_->getScripts()[0].name, "my script!");
  EXPECT_EQ(bytes(path()), stored);
  // Re-saving keeps the stored time-out; the unreadable entry stays in the file.
  store_->saveScript("my_script_", "y", ScriptType::session, {}, {});
  store_->saveScript("other", "z", ScriptType::session, {}, {});
  const Json f = file();
  // Three entries, not four: the space and the "!" of "my script!" are repaired to underscores, so
  // saving my_script_ hits that entry and replaces its text. The orphan keeps its place at the
  // front.
  ASSERT_EQ(f.size(), 3u);
  EXPECT_EQ(f[0], Json::parse(R"({"script":"orphan"})"));
  EXPECT_EQ(f[1]["executionTimeoutSeconds"], 12);
  EXPECT_EQ(f[1]["script"], "y");
}

TEST_F(ScriptStore, AnUnreadableFileIsKeptAsideBeforeTheNextSave) {
  write("{not json");
  EXPECT_TRUE(store_->getScripts().empty());
  {
    QFile f(path());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "{not json");
  }
  store_->saveScript("fresh", "x", ScriptType::session, {}, {});
  EXPECT_EQ(store_->getScripts().size(), 1u);
  const auto kept = QDir(dir_.path()).entryList({"custom_scripts.json.unreadable-*"});
  ASSERT_EQ(kept.size(), 1);
  QFile k(dir_.filePath(kept[0]));
  ASSERT_TRUE(k.open(QIODevice::ReadOnly));
  EXPECT_EQ(k.readAll(), "{not json");
}

// A hostile file once crashed every start (a field nested 100,000 deep, copied recursively while
// its name was rewritten on a read); a name is repaired only at a change, the entry's other
// keys kept and the file kept under a dated name first.
TEST_F(ScriptStore, AHostileFileIsReadWithinBoundsAndRepairedOnlyAtAChange) {
  // The brackets are balanced, so the text is well-formed JSON and it is the depth alone that gets
  // it refused, usable entry and all. The second file is a single string of 64 MiB plus 10 bytes.
  const QByteArray deep = QByteArray(R"([{"id":"a","name":"../evil name'\"","script":"x","deep":)") + QByteArray(100000, '[') +
                          QByteArray(100000, ']') + "}]";
  const QByteArray tooLarge = "[\"" + QByteArray((64 << 20) + 10, 'x') + "\"]";
  for (const QByteArray& hostile : {deep, tooLarge}) {
    write(hostile);
    EXPECT_TRUE(store_->getScripts().empty());
    EXPECT_EQ(bytes(path()).size(), hostile.size());
  }

  const QByteArray named = R"([{"id":"a","name":"../../evil'\"; --","script":"x","scriptType":"session","future":{"kept":1}}])";
  write(named);
  // Read twice, to show that the first read did not leave a repaired name behind.
  for (int i = 0; i < 2; ++i) {
    const auto scripts = store_->getScripts();
    ASSERT_EQ(scripts.size(), 1u);
    EXPECT_EQ(scripts[0].name, "../../evil'\"; --");
  }
  EXPECT_EQ(bytes(path()), named);
  EXPECT_TRUE(QDir(dir_.path()).entryList({"custom_scripts.json.before-repair-*"}).isEmpty());

  store_->saveScript("other", "y", ScriptType::session, {}, {});
  const Json f = file();
  ASSERT_EQ(f.size(), 2u);
  // "../../" is six characters and becomes six underscores; the two quotes, the semicolon and the
  // space after evil become four; hyphens are allowed and stay. Saving a different script is
  // enough to bring the repair about, and the key future, unknown to the store, goes through it
  // untouched.
  EXPECT_EQ(f[0]["name"], "______evil____--");
  EXPECT_EQ(f[0]["future"], Json::parse(R"({"kept":1})"));
  EXPECT_EQ(f[0]["id"], "a");
  const auto kept = QDir(dir_.path()).entryList({"custom_scripts.json.before-repair-*"});
  ASSERT_EQ(kept.size(), 1);
  EXPECT_EQ(bytes(dir_.filePath(kept[0])), named);
}

TEST_F(ScriptStore, DeletingWithoutAFileDoesNothing) {
  int published = 0;
  store_->subscribe([&](const auto&) { ++published; });
  DeleteCustomScriptUseCase remove(store_);
  EXPECT_TRUE(remove.call("nothing").isSuccess());
  EXPECT_FALSE(QFile::exists(path()));
  EXPECT_EQ(published, 0);
}

TEST_F(ScriptStore, ASaveOntoAFullDiskIsRefusedInItsWordsAndTheFileKeepsEveryByte) {
  store_->saveScript("first", "function first(s) return {} end", ScriptType::session, {}, {}, {});
  const QByteArray before = bytes(path());
  {
    // Lives only in this inner scope, so the file is read back after it has ended.
    test::FullDisk full;
    try {
      store_->saveScript("second", "function second(s) return {} end", ScriptType::session, {}, {}, {});
      // Reached only if the save returns instead of throwing.
      ADD_FAILURE() << "a save onto a full disk was taken as saved";
    } catch (const std::exception& e) {
      EXPECT_NE(std::string(e.what()).find("No space left on device"), std::string::npos) << e.what();
    }
  }
  EXPECT_EQ(bytes(path()), before);
  EXPECT_EQ(FileCustomScriptRepository(dir_.path(), metrics_).getScripts().size(), 1u);
}

}  // namespace
}  // namespace vadavuv::custom_scripting
