#include "platform/settings_preferences_store.h"

#include "support/full_disk.h"
#include "utils/stored_file_writer.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <vector>

namespace vadavuv::platform {
namespace {

struct StoreKind {
  const char* name;
  std::function<std::shared_ptr<PreferencesStore>(const QString& dir)> make;
};

class PreferencesStoreTest : public ::testing::TestWithParam<StoreKind> {
 protected:
  QTemporaryDir dir;
};

TEST_P(PreferencesStoreTest, RoundTripOfEachKindAndRemoval) {
  auto store = GetParam().make(dir.path());
  const QString json = R"({"storageLocation": "StorageLocation.custom", "path": "C:\\x, y; =z", "list": [1, 2]})";
  EXPECT_TRUE(store->setString("beta-app_settings", json));
  EXPECT_TRUE(store->setBool("auto_check_updates_enabled", false));
  EXPECT_TRUE(store->setInt("count", -42));
  EXPECT_TRUE(store->setString("empty", ""));

  EXPECT_EQ(store->getString("beta-app_settings"), json);
  EXPECT_EQ(store->getBool("auto_check_updates_enabled"), false);
  EXPECT_EQ(store->getInt("count"), -42);
  EXPECT_EQ(store->getString("empty"), QString(""));
  EXPECT_TRUE(store->contains("empty"));

  EXPECT_EQ(store->getString("missing"), std::nullopt);
  EXPECT_EQ(store->getBool("beta-app_settings"), std::nullopt);
  EXPECT_EQ(store->getInt("auto_check_updates_enabled"), std::nullopt);

  EXPECT_TRUE(store->remove("count"));
  EXPECT_FALSE(store->contains("count"));
  EXPECT_EQ(store->getInt("count"), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(
    Stores, PreferencesStoreTest,
    ::testing::Values(StoreKind{"file",
                                [](const QString& dir) {
                                  return std::make_shared<SettingsPreferencesStore>(dir + "/prefs/preferences.ini");
                                }},
                      StoreKind{"memory", [](const QString&) { return std::make_shared<InMemoryPreferencesStore>(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsPreferencesStore, ValuesSurviveANewStoreOverTheSameFile) {
  QTemporaryDir dir;
  const QString path = dir.path() + "/preferences.ini";
  {
    SettingsPreferencesStore store(path);
    store.setString("locale_code", "fi");
    store.setBool("flag", true);
  }
  SettingsPreferencesStore reopened(path);
  EXPECT_EQ(reopened.getString("locale_code"), QString("fi"));
  EXPECT_EQ(reopened.getBool("flag"), true);
}

// A file QSettings cannot parse (a crash mid-write, a disk error) is never written over: it may
// hold the user's chosen storage folder. Each write says it did not reach the file, and the run
// goes on with its values in memory.
TEST(SettingsPreferencesStore, WritesOverADamagedFileReportTheirOwnOutcome) {
  QTemporaryDir dir;
  const QString path = dir.path() + "/preferences.ini";
  QByteArray bytes;
  for (int i = 0; i < 256; ++i) bytes.append(static_cast<char>(i));
  {
    QFile damaged(path);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write(bytes);
  }
  SettingsPreferencesStore store(path);
  ASSERT_TRUE(store.readProblem().has_value());
  EXPECT_FALSE(store.setString("locale_code", "fi"));
  EXPECT_FALSE(store.setBool("auto_check_updates_enabled", false));
  EXPECT_FALSE(store.remove("locale_code"));
  EXPECT_FALSE(store.setInt("count", 3));
  // The run keeps what it was told.
  EXPECT_FALSE(store.contains("locale_code"));
  EXPECT_EQ(store.getBool("auto_check_updates_enabled"), false);
  EXPECT_EQ(store.getInt("count"), 3);

  QFile kept(path);
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), bytes);
}

TEST(SettingsPreferencesStore, AWriteThatDoesNotReachTheFileFails) {
  QTemporaryDir dir;
  // A folder where the file should be: nothing can be written there, whoever runs the test.
  const QString path = dir.path() + "/preferences.ini";
  ASSERT_TRUE(QDir().mkpath(path));
  SettingsPreferencesStore store(path);
  EXPECT_FALSE(store.setString("locale_code", "fi"));
  EXPECT_FALSE(store.setBool("flag", true));
}

// A disk that refuses the new file at any step of its write: the write says so in the
// system's words, the old file stays byte for byte, and the change the file did not take is
// written with the next one once the disk has room again.
TEST(SettingsPreferencesStore, AWriteOnAFullDiskFailsKeepsTheOldFileWholeAndIsWrittenWithTheNextChange) {
  struct Case {
    const char* name;
    StoredFileStep step;
    int error;
  };
  const std::vector<Case> cases = {
      {"full while written", StoredFileStep::write, ENOSPC},
      {"full at the sync", StoredFileStep::syncFile, ENOSPC},
      {"quota at the rename", StoredFileStep::rename, EDQUOT},
      {"failing at the folder's sync", StoredFileStep::syncFolder, EIO},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir dir;
    const QString path = dir.path() + "/preferences.ini";
    SettingsPreferencesStore store(path);
    ASSERT_TRUE(store.setString("locale_code", "fi"));
    ASSERT_TRUE(store.setString("storage", "/home/me/Vadavuv"));
    const QByteArray before = test::bytesOnDisk(path);
    {
      test::FullDisk full(c.error, c.step);
      EXPECT_FALSE(store.setString("locale_code", "en"));
      EXPECT_FALSE(store.remove("storage"));
      ASSERT_TRUE(store.lastWriteProblem().has_value());
      EXPECT_TRUE(store.lastWriteProblem()->contains(QString::fromLocal8Bit(std::strerror(c.error))))
          << store.lastWriteProblem()->toStdString();
      if (c.step != StoredFileStep::syncFolder) {
        EXPECT_EQ(test::bytesOnDisk(path), before);
        EXPECT_EQ(SettingsPreferencesStore(path).getString("locale_code"), QString("fi"));
      }
    }
    // The run goes on with what it was told.
    EXPECT_EQ(store.getString("locale_code"), QString("en"));
    EXPECT_TRUE(store.setBool("flag", true));
    EXPECT_FALSE(store.lastWriteProblem().has_value());
    SettingsPreferencesStore reopened(path);
    EXPECT_EQ(reopened.getString("locale_code"), QString("en"));
    EXPECT_FALSE(reopened.contains("storage"));
    EXPECT_EQ(reopened.getBool("flag"), true);
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot) == QStringList{"preferences.ini"});
  }
}

// Two stores over one file (a second window of the same run, a test's reopened store): each
// change is written over what the file holds then, so neither loses the other's.
TEST(SettingsPreferencesStore, AChangeIsWrittenOverWhatAnotherStoreWroteMeanwhile) {
  QTemporaryDir dir;
  const QString path = dir.path() + "/preferences.ini";
  SettingsPreferencesStore first(path);
  SettingsPreferencesStore second(path);
  ASSERT_TRUE(first.setString("locale_code", "fi"));
  ASSERT_TRUE(second.setString("app_settings", "{}"));
  ASSERT_TRUE(first.setBool("flag", true));
  EXPECT_EQ(first.getString("app_settings"), QString("{}"));
  SettingsPreferencesStore reopened(path);
  EXPECT_EQ(reopened.getString("locale_code"), QString("fi"));
  EXPECT_EQ(reopened.getString("app_settings"), QString("{}"));
  EXPECT_EQ(reopened.getBool("flag"), true);
}

// Values another version wrote in QSettings' own forms are kept as they are when this run writes.
TEST(SettingsPreferencesStore, ValuesOfOtherKindsAndGroupsSurviveAWrite) {
  QTemporaryDir dir;
  const QString path = dir.path() + "/preferences.ini";
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[General]\nlist=a, b, c\nsize=@Size(3 4)\n\n[window]\nmaximized=true\n");
  }
  SettingsPreferencesStore store(path);
  ASSERT_FALSE(store.readProblem().has_value());
  EXPECT_EQ(store.getBool("window/maximized"), true);
  ASSERT_TRUE(store.setString("locale_code", "fi"));
  const QByteArray written = test::bytesOnDisk(path);
  EXPECT_TRUE(written.contains("list=a, b, c")) << written.toStdString();
  EXPECT_TRUE(written.contains("size=@Size(3 4)")) << written.toStdString();
  EXPECT_TRUE(written.contains("[window]\nmaximized=true")) << written.toStdString();
  EXPECT_EQ(SettingsPreferencesStore(path).getString("locale_code"), QString("fi"));
}

// What lies at the preferences file's place: its type, and for a regular file its bytes.
struct PlaceState {
  mode_t type = 0;
  QByteArray bytes;
  qint64 size = -1;
  bool operator==(const PlaceState&) const = default;
};

PlaceState placeState(const QString& path) {
  PlaceState state;
  struct stat info {};
  if (::lstat(QFile::encodeName(path).constData(), &info) != 0) return state;
  state.type = info.st_mode & S_IFMT;
  state.size = S_ISREG(info.st_mode) ? static_cast<qint64>(info.st_size) : -1;
  if (S_ISREG(info.st_mode) && info.st_size < 1024 * 1024) {
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) state.bytes = file.readAll();
  }
  return state;
}

// Opens the store off this thread. A store that waits on a pipe is let go by a writer that comes
// and goes, so the test fails instead of hanging.
std::unique_ptr<SettingsPreferencesStore> openWithoutHanging(const QString& path, const QString& pipe, bool* waited) {
  auto opening = std::async(std::launch::async, [path] { return std::make_unique<SettingsPreferencesStore>(path); });
  *waited = opening.wait_for(std::chrono::seconds(20)) != std::future_status::ready;
  if (*waited && !pipe.isEmpty()) {
    const int fd = ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) ::close(fd);
  }
  return opening.get();
}

// An unreadable preferences file may hold the user's storage folder: the store says why it
// could not be read, never waits on it or reads it without end, and never writes over it.
TEST(SettingsPreferencesStore, AFileThatCannotBeReadIsNamedKeptAsItIsAndTheRunKeepsItsValuesInMemory) {
  struct Case {
    const char* name;
    std::function<void(const QString& path, const QString& dir)> plant;
    const char* words;
    bool skipAsRoot = false;
  };
  const std::vector<Case> cases = {
      {"a named pipe", [](const QString& path, const QString&) { ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0); },
       "it is a named pipe, not a file"},
      {"a link to an endless device", [](const QString& path, const QString&) { ASSERT_TRUE(QFile::link("/dev/zero", path)); },
       "it is a device, not a file"},
      {"a link to a pipe elsewhere", [](const QString& path, const QString& dir) {
         const QString pipe = dir + "/elsewhere.fifo";
         ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
         ASSERT_TRUE(QFile::link(pipe, path));
       },
       "it is a named pipe, not a file"},
      {"a folder", [](const QString& path, const QString&) { ASSERT_TRUE(QDir().mkpath(path)); }, "it is a folder, not a file"},
      {"65 MiB", [](const QString& path, const QString&) {
         QFile file(path);
         ASSERT_TRUE(file.open(QIODevice::WriteOnly));
         file.write("[General]\nlocale_code=fi\n");
         ASSERT_TRUE(file.resize(65ll * 1024 * 1024));
       },
       "it is larger than 16 MiB"},
      {"bytes that are no preferences", [](const QString& path, const QString&) {
         QFile file(path);
         ASSERT_TRUE(file.open(QIODevice::WriteOnly));
         QByteArray bytes;
         for (int i = 0; i < 256; ++i) bytes.append(static_cast<char>(i));
         file.write(bytes);
       },
       "its contents cannot be read"},
      {"closed to its own user", [](const QString& path, const QString&) {
         QFile file(path);
         ASSERT_TRUE(file.open(QIODevice::WriteOnly));
         file.write("[General]\nlocale_code=fi\n");
         file.close();
         ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0), 0);
       },
       "it cannot be read (Permission denied)", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.skipAsRoot && ::geteuid() == 0) continue;  // root reads a file of any mode
    QTemporaryDir dir;
    const QString path = dir.path() + "/preferences.ini";
    c.plant(path, dir.path());
    const PlaceState before = placeState(path);
    bool waited = false;
    const QString pipe = QFileInfo(path).isSymLink() ? QFileInfo(path).symLinkTarget() : path;
    auto store = openWithoutHanging(path, pipe, &waited);
    EXPECT_FALSE(waited) << "the store waited on the pipe";
    ASSERT_TRUE(store->readProblem().has_value());
    EXPECT_TRUE(store->readProblem()->startsWith(QString::fromUtf8(c.words))) << store->readProblem()->toStdString();
    EXPECT_EQ(store->location(), path);

    EXPECT_FALSE(store->setString("app_settings", "{}"));
    EXPECT_FALSE(store->setBool("auto_check_updates_enabled", true));
    EXPECT_EQ(store->getString("app_settings"), QString("{}"));
    EXPECT_EQ(store->getBool("auto_check_updates_enabled"), true);
    EXPECT_FALSE(store->contains("locale_code"));
    store.reset();
    EXPECT_TRUE(placeState(path) == before);
  }
}

TEST(SettingsPreferencesStore, AFileThatIsAbsentOrALinkToAFileIsReadAndWrittenThrough) {
  QTemporaryDir dir;
  {
    SettingsPreferencesStore fresh(dir.path() + "/absent/preferences.ini");
    EXPECT_FALSE(fresh.readProblem().has_value());
    EXPECT_TRUE(fresh.setString("locale_code", "fi"));
  }
  // A user's linked dotfiles: the link stays a link and the file it leads to is written.
  QDir().mkpath(dir.path() + "/dotfiles");
  const QString target = dir.path() + "/dotfiles/preferences.ini";
  {
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[General]\nlocale_code=fi\n");
  }
  const QString path = dir.path() + "/preferences.ini";
  ASSERT_TRUE(QFile::link(target, path));
  SettingsPreferencesStore store(path);
  EXPECT_FALSE(store.readProblem().has_value());
  EXPECT_EQ(store.getString("locale_code"), QString("fi"));
  EXPECT_TRUE(store.setString("locale_code", "en"));
  EXPECT_TRUE(QFileInfo(path).isSymLink());
  EXPECT_EQ(SettingsPreferencesStore(target).getString("locale_code"), QString("en"));
}

// A place that became a pipe or a folder after the start (also at the end of a link) is never
// replaced by a write: the write says it failed and the run keeps every value in memory.
TEST(SettingsPreferencesStore, AWriteNeverReplacesAPipeOrAFolderAtThePlaceOrAtTheEndOfItsLink) {
  struct Case {
    const char* name;
    std::function<QString(const QString& path, const QString& dir)> plant;  // gives what must stay
  };
  const std::vector<Case> cases = {
      {"the place made a pipe", [](const QString& path, const QString&) {
         QFile::remove(path);
         EXPECT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
         return path;
       }},
      {"the place made a link to a pipe", [](const QString& path, const QString& dir) {
         const QString pipe = dir + "/system.fifo";
         EXPECT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
         QFile::remove(path);
         EXPECT_TRUE(QFile::link(pipe, path));
         return pipe;
       }},
      {"the place made a link to a folder", [](const QString& path, const QString& dir) {
         const QString folder = dir + "/system";
         EXPECT_TRUE(QDir().mkpath(folder));
         QFile::remove(path);
         EXPECT_TRUE(QFile::link(folder, path));
         return folder;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir dir;
    const QString path = dir.path() + "/preferences.ini";
    SettingsPreferencesStore store(path);
    ASSERT_TRUE(store.setString("locale_code", "fi"));
    const QString kept = c.plant(path, dir.path());
    const PlaceState before = placeState(kept);
    EXPECT_FALSE(store.setString("app_settings", "{\"a\":1}"));
    ASSERT_TRUE(store.memoryOnlyReason().has_value());
    EXPECT_TRUE(store.memoryOnlyReason()->contains(kept)) << store.memoryOnlyReason()->toStdString();
    EXPECT_EQ(store.getString("locale_code"), QString("fi"));
    EXPECT_EQ(store.getString("app_settings"), QString("{\"a\":1}"));
    EXPECT_FALSE(store.remove("locale_code"));
    EXPECT_FALSE(store.contains("locale_code"));
    EXPECT_TRUE(placeState(kept) == before);
    EXPECT_TRUE(QDir(dir.path()).entryList({"*.ini.*", "*.lock"}, QDir::AllEntries | QDir::System).isEmpty());
  }
}

// What a killed run left of its preferences reads goes at the next start, and only that: a folder
// named as the scratch folders are, owned by this user, older than the bound. A link named like
// one is left, and so is the folder of files it names; a fresh folder (another instance's read
// under way), a foreign name, another user's folder and one holding a folder stay.
TEST(SettingsPreferencesStore, TheSweepRemovesOnlyOldScratchFoldersOfItsOwn) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString temporary = dir.filePath("tmp");
  const QString elsewhere = dir.filePath("elsewhere");
  ASSERT_TRUE(QDir().mkpath(temporary));
  ASSERT_TRUE(QDir().mkpath(elsewhere));
  const QDateTime now(QDate(2030, 1, 1), QTime(12, 0), Qt::UTC);
  const qint64 old = now.toSecsSinceEpoch() - 2 * 86400;
  const qint64 fresh = now.toSecsSinceEpoch() - 3600;
  const auto setTime = [](const QString& path, qint64 seconds) {
    const timeval times[2] = {{static_cast<time_t>(seconds), 0}, {static_cast<time_t>(seconds), 0}};
    return ::lutimes(QFile::encodeName(path).constData(), times) == 0;
  };
  const auto writeFile = [](const QString& path) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("[General]\nx=1\n") > 0;
  };
  // The folder a link names: files of the user's that must stay.
  ASSERT_TRUE(writeFile(QDir(elsewhere).filePath("keep.ini")));
  enum class Kind { folder, link, folderInside, otherOwner };
  struct Case {
    const char* name;
    Kind kind;
    qint64 changed;
    bool removed;
  };
  std::vector<Case> cases = {
      {"Vadavuv-Ab12Cd", Kind::folder, old, true},
      {"Vadavuv-Zz9yX8", Kind::folder, fresh, false},
      {"Vadavuv-L1nkAB", Kind::link, old, false},
      {"Other-Ab12Cd", Kind::folder, old, false},
      {"Vadavuv-Ab12Cd7", Kind::folder, old, false},
      {"Vadavuv-Ab_2Cd", Kind::folder, old, false},
      {"Vadavuv-Nest3d", Kind::folderInside, old, false},
  };
  // Only the superuser can hand a folder to another user.
  if (::geteuid() == 0) cases.push_back({"Vadavuv-N0b0dy", Kind::otherOwner, old, false});
  for (const Case& c : cases) {
    const QString path = QDir(temporary).filePath(QString::fromLatin1(c.name));
    if (c.kind == Kind::link) {
      ASSERT_TRUE(QFile::link(elsewhere, path));
    } else {
      ASSERT_TRUE(QDir().mkpath(path));
      ASSERT_TRUE(writeFile(QDir(path).filePath("preferences-1.ini")));
      if (c.kind == Kind::folderInside) {
        ASSERT_TRUE(QDir().mkpath(QDir(path).filePath("inner")));
      }
      if (c.kind == Kind::otherOwner) {
        ASSERT_EQ(::lchown(QFile::encodeName(path).constData(), 65534, 65534), 0);
      }
    }
    ASSERT_TRUE(setTime(path, c.changed)) << c.name;
  }
  const int removed = sweepLeftPreferencesScratch(temporary, "Vadavuv", now, std::chrono::hours(24));
  EXPECT_EQ(removed, 1);
  for (const Case& c : cases) {
    const QString path = QDir(temporary).filePath(QString::fromLatin1(c.name));
    EXPECT_EQ(!QFileInfo(path).isSymLink() && !QFileInfo::exists(path), c.removed) << c.name;
    if (!c.removed && c.kind != Kind::link) {
      EXPECT_TRUE(QFileInfo::exists(QDir(path).filePath("preferences-1.ini"))) << c.name << ": its file went";
    }
  }
  EXPECT_TRUE(QFileInfo(QDir(temporary).filePath("Vadavuv-L1nkAB")).isSymLink());
  EXPECT_TRUE(QFileInfo::exists(QDir(elsewhere).filePath("keep.ini"))) << "the folder the link names was emptied";
  // A second start finds nothing more to remove.
  EXPECT_EQ(sweepLeftPreferencesScratch(temporary, "Vadavuv", now, std::chrono::hours(24)), 0);
}

// A process ended before its destructors run (killed, crashed, a quit past its bound) must not
// leave a folder in the system's temporary folder: the reads and writes of an open store, its
// own and another's, leave nothing there even while it stays open.
TEST(SettingsPreferencesStore, AnOpenStoreKeepsNothingInTheTemporaryFolder) {
  QTemporaryDir dir;
  const QString temporary = dir.filePath("tmp");
  ASSERT_TRUE(QDir().mkpath(temporary));
  // The system's temporary folder is the test's own while the store is open.
  struct TemporaryFolderOf {
    explicit TemporaryFolderOf(const QString& folder) { qputenv("TMPDIR", QFile::encodeName(folder)); }
    ~TemporaryFolderOf() {
      if (wasSet) qputenv("TMPDIR", before);
      else qunsetenv("TMPDIR");
    }
    QByteArray before = qgetenv("TMPDIR");
    bool wasSet = qEnvironmentVariableIsSet("TMPDIR");
  };
  std::optional<TemporaryFolderOf> swapped(std::in_place, temporary);
  ASSERT_EQ(QDir::tempPath(), QDir(temporary).canonicalPath());
  const auto leftInTemporary = [&] {
    return QDir(temporary).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  };
  const QString path = dir.filePath("preferences.ini");
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[General]\nlocale_code=fi\n");
  }
  {
    SettingsPreferencesStore store(path);
    EXPECT_EQ(store.getString("locale_code"), QString("fi"));
    EXPECT_TRUE(store.setString("app_settings", "{}"));
    EXPECT_TRUE(SettingsPreferencesStore(path).setString("theme", "dark"));
    // The other store's write is read before this change goes over it.
    EXPECT_TRUE(store.setBool("auto_check_updates_enabled", true));
    EXPECT_EQ(store.getString("theme"), QString("dark"));
    EXPECT_TRUE(leftInTemporary().isEmpty()) << leftInTemporary().join(", ").toStdString();
  }
  EXPECT_EQ(SettingsPreferencesStore(path).getBool("auto_check_updates_enabled"), true);
  swapped.reset();
  EXPECT_TRUE(leftInTemporary().isEmpty()) << leftInTemporary().join(", ").toStdString();
}

TEST(PreferencesStore, ProcessStoreCanBeReplaced) {
  auto memory = std::make_shared<InMemoryPreferencesStore>();
  setPreferencesStore(memory);
  EXPECT_EQ(preferencesStore(), memory);
  setPreferencesStore(nullptr);
  EXPECT_NE(preferencesStore(), memory);
  // Under the test runner the default file is never the user's own.
  EXPECT_TRUE(defaultPreferencesFilePath().contains("vadavuv-test-preferences-"));
}

}  // namespace
}  // namespace vadavuv::platform
