// The one writer of stored files: a failure at any step keeps the old file byte for byte and
// says why; names that are not files (or links to none) are refused and left as they are.
#include "utils/stored_file_writer.h"
#include "utils/storage_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include <gtest/gtest.h>

namespace vadavuv {
namespace {

// A file that cannot be opened gives a marker text instead of an empty array, so a missing file is
// not mistaken for an empty one.
QByteArray contentOf(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return QByteArrayLiteral("<unreadable>");
  return file.readAll();
}

// Returns void because the ASSERT macros leave a function with a bare return. An existing file is
// truncated and rewritten in place, so it keeps its mode.
void put(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  ASSERT_EQ(file.write(bytes), bytes.size());
}

// Follows links, as stat does, and gives 0 when the path cannot be looked at.
mode_t modeOf(const QString& path) {
  struct stat st {};
  if (::stat(QFile::encodeName(path).constData(), &st) != 0) return 0;
  return st.st_mode & 07777;
}

// The folder's entries besides `keep`: a failed write leaves no temporary file behind.
QStringList othersIn(const QString& folder, const QStringList& keep) {
  // Hidden brings in names that start with a dot, and System brings in pipes, sockets and links to
  // nothing. Without them a leftover temporary file or a changed odd entry would go unseen.
  QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  for (const QString& k : keep) names.removeAll(k);
  return names;
}

class StoredFileWriterTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // The fault and the storage roots are set through free functions and outlast the fixture. Some
    // hooks also capture a case's locals by reference, so they must be gone before anything else
    // writes.
    setStoredFileFault({});
    setStorageRoots({});
  }
  QTemporaryDir dir;
  QString path(const char* name) const { return QDir(dir.path()).filePath(QString::fromLatin1(name)); }
};

TEST_F(StoredFileWriterTest, ReplacesTheWholeFileKeepingItsModeAndMakesANewOneForTheUserAlone) {
  put(path("old.json"), "[1,2,3]");
  // 0640 differs from the 0600 a new file gets, so the check below tells a kept mode from a
  // default one.
  ASSERT_EQ(::chmod(QFile::encodeName(path("old.json")).constData(), 0640), 0);
  ASSERT_TRUE(writeStoredFile(path("old.json"), "[4]").isSuccess());
  EXPECT_EQ(contentOf(path("old.json")), "[4]");
  EXPECT_EQ(modeOf(path("old.json")), 0640u);

  const QString fresh = QDir(dir.path()).filePath("made/deeper/new.json");
  EXPECT_TRUE(writeStoredFile(fresh, "{}").isFailure());  // a folder is made by its owner, never by the write
  // Makes both missing levels, "made" and "made/deeper"; their modes are checked below.
  ASSERT_TRUE(makeFolderInStorage(QFileInfo(fresh).absolutePath()));
  ASSERT_TRUE(writeStoredFile(fresh, "{}").isSuccess());
  EXPECT_EQ(contentOf(fresh), "{}");
  EXPECT_EQ(modeOf(fresh), 0600u);
  EXPECT_EQ(modeOf(path("made")), 0700u);
  EXPECT_EQ(modeOf(path("made/deeper")), 0700u);
  EXPECT_EQ(othersIn(dir.path(), {"old.json", "made"}), QStringList());

  // A name as long as the file system takes is written too.
  const QString longest = QString(250, QLatin1Char('n')) + QStringLiteral(".json");
  // The name is 250 + 5 = 255 bytes, the usual limit for one name on Linux. A temporary name made
  // by adding to the full name would be too long to create.
  ASSERT_TRUE(writeStoredFile(QDir(dir.path()).filePath(longest), "[]").isSuccess());
  EXPECT_EQ(contentOf(QDir(dir.path()).filePath(longest)), "[]");
}

// Each step that can fail, and the words the caller gets: the disk's own for a full one.
TEST_F(StoredFileWriterTest, AFailureAtAnyStepBeforeTheRenameKeepsTheOldFileByteForByte) {
  struct Case {
    StoredFileStep step;
    int error;
    bool diskFull;
  };
  const Case cases[] = {
      {StoredFileStep::write, ENOSPC, true},
      {StoredFileStep::write, EIO, false},
      {StoredFileStep::syncFile, ENOSPC, true},
      {StoredFileStep::syncFile, EIO, false},
      {StoredFileStep::rename, EDQUOT, true},
  };
  // The old text is over 5000 bytes and the new one is two, so a truncated or partly overwritten
  // file cannot pass for the old one.
  const QByteArray old = QByteArray("[\"a template\",") + QByteArray(5000, 'x') + "]";
  for (const Case& c : cases) {
    SCOPED_TRACE(std::strerror(c.error));
    put(path("templates.json"), old);
    // The hook is asked at each step: an errno value makes that step fail, 0 lets it go on.
    setStoredFileFault([&](const QString&, StoredFileStep step) { return step == c.step ? c.error : 0; });
    StoredFileWriter file(path("templates.json"));
    // A fault may come to light in a later call than the one that handed over the bytes, so the
    // three calls are judged together.
    const bool written = file.open() && file.write(QByteArray("[]")) && file.commit();
    EXPECT_FALSE(written);
    EXPECT_EQ(file.error(), QString::fromLocal8Bit(std::strerror(c.error)));
    // A used-up quota (EDQUOT) counts as a full disk just as ENOSPC does, while EIO does not.
    EXPECT_EQ(file.diskFull(), c.diskFull);
    // The words must still be recognised inside a longer message, as callers put their own text in
    // front.
    EXPECT_EQ(namesFullDisk("cannot write templates.json: " + file.error()), c.diskFull);
    EXPECT_EQ(contentOf(path("templates.json")), old);
    EXPECT_EQ(othersIn(dir.path(), {"templates.json"}), QStringList());
  }
}

// A small write sits in a buffer and looks written; the writer must still see the full disk.
TEST_F(StoredFileWriterTest, AFullDiskRefusesEvenASmallTextAndTheSystemSaysSo) {
  if (!QFileInfo::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  put(path("settings.json"), "{\"ftp\":250}");
  setStoredFileFault([](const QString&, StoredFileStep step) { return step == StoredFileStep::write ? ENOSPC : 0; });
  const auto result = writeStoredFile(path("settings.json"), "{\"ftp\":260}");
  ASSERT_TRUE(result.isFailure());
  EXPECT_EQ(result.error(), QStringLiteral("No space left on device"));
  EXPECT_EQ(contentOf(path("settings.json")), "{\"ftp\":250}");

  setStoredFileFault({});  // the disk empties
  // The same path is written again to show that a refused write leaves nothing behind that blocks
  // the next one.
  ASSERT_TRUE(writeStoredFile(path("settings.json"), "{\"ftp\":260}").isSuccess());
  EXPECT_EQ(contentOf(path("settings.json")), "{\"ftp\":260}");
}

TEST_F(StoredFileWriterTest, AFailedFolderSyncIsAFailureThoughTheNewTextIsInPlace) {
  put(path("views.json"), "[1]");
  // The folder sync comes after the rename, so a failure here does not mean the old text is still
  // there. A caller must not take a failure as "nothing changed".
  setStoredFileFault([](const QString&, StoredFileStep step) { return step == StoredFileStep::syncFolder ? EIO : 0; });
  const auto result = writeStoredFile(path("views.json"), "[2]");
  ASSERT_TRUE(result.isFailure());
  EXPECT_EQ(result.error(), QString::fromLocal8Bit(std::strerror(EIO)));
  EXPECT_EQ(othersIn(dir.path(), {"views.json"}), QStringList());
}

TEST_F(StoredFileWriterTest, ALinkToARegularFileIsWrittenThroughAndStaysALink) {
  QTemporaryDir elsewhere;
  const QString real = QDir(elsewhere.path()).filePath("dotfile.json");
  put(real, "old");
  ASSERT_TRUE(QFile::link(real, path("linked.json")));
  ASSERT_TRUE(writeStoredFile(path("linked.json"), "new").isSuccess());
  // Renaming the new file over the link's own name would have put a regular file there and left
  // the target old.
  EXPECT_TRUE(QFileInfo(path("linked.json")).isSymLink());
  EXPECT_EQ(contentOf(real), "new");
  EXPECT_EQ(othersIn(dir.path(), {"linked.json"}), QStringList());
  // Both folders are checked, since a temporary file could have been left beside the link or
  // beside its target.
  EXPECT_EQ(othersIn(elsewhere.path(), {"dotfile.json"}), QStringList());
}

TEST_F(StoredFileWriterTest, WhatIsNoFileIsRefusedByNameAndLeftAsItIs) {
  const QString fifo = path("pipe");
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
  const QString socketPath = path("sock");
  // Binding the socket is what creates the entry in the folder; nothing listens on it.
  const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(s, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const QByteArray socketName = QFile::encodeName(socketPath);
  // sun_path is a short fixed array. Strictly less leaves room for the closing zero byte, which
  // the zeroed address already holds.
  ASSERT_LT(static_cast<size_t>(socketName.size()), sizeof(address.sun_path));
  std::memcpy(address.sun_path, socketName.constData(), static_cast<size_t>(socketName.size()));
  ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
  ASSERT_TRUE(QFile::link("/dev/zero", path("to_zero.json")));
  ASSERT_TRUE(QFile::link(fifo, path("to_pipe.json")));
  ASSERT_TRUE(QFile::link(path("folder"), path("to_folder.json")));
  ASSERT_TRUE(QFile::link(path("nothing"), path("to_nothing.json")));

  struct Case {
    const char* name;
    // A part of the message, because the texts for links can also name a target inside the
    // temporary folder, whose path differs from run to run.
    const char* says;
  };
  const Case cases[] = {
      {"pipe", "it is a pipe (FIFO), not a file"},
      {"folder", "it is a folder, not a file"},
      {"sock", "it is a socket, not a file"},
      {"to_zero.json", "it is a link to /dev/zero, a device, not a file"},
      {"to_pipe.json", "a pipe (FIFO), not a file"},
      {"to_folder.json", "a folder, not a file"},
      {"to_nothing.json", "which does not exist"},
  };
  // Taken after all the odd entries are made, so the list afterwards must match it exactly.
  const QStringList before = othersIn(dir.path(), {});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto result = writeStoredFile(path(c.name), "{\"kept\":\"in memory\"}");
    ASSERT_TRUE(result.isFailure());
    EXPECT_TRUE(result.error().contains(QString::fromLatin1(c.says))) << result.error().toStdString();
    // The same refusal can be asked for without writing anything.
    EXPECT_TRUE(storedFileRefusal(path(c.name)).has_value());
  }
  ::close(s);
  EXPECT_EQ(othersIn(dir.path(), {}), before);
  EXPECT_TRUE(QFileInfo(path("to_zero.json")).isSymLink());
  EXPECT_EQ(QFileInfo(path("to_zero.json")).symLinkTarget(), QStringLiteral("/dev/zero"));
  // Writing through the dangling link would have created its target.
  EXPECT_FALSE(QFileInfo::exists(path("nothing")));
  EXPECT_TRUE(QDir(path("folder")).isEmpty());
}

// A kill at any step of a write leaves the old text or the whole new one under the name, never
// a part of either.
TEST_F(StoredFileWriterTest, AKillAtAnyStepLeavesTheOldTextOrTheWholeNewOne) {
  // Old and new have the same length, so only their content tells them apart, and a mix of the two
  // matches neither.
  const QByteArray old = QByteArray("[\"old\",") + QByteArray(300000, 'o') + "]";
  const QByteArray fresh = QByteArray("[\"new\",") + QByteArray(300000, 'n') + "]";
  struct Case {
    StoredFileStep step;
    // Whether the kill comes after the rename, and so which of the two texts must be under the
    // name.
    bool renamed;
  };
  const Case cases[] = {{StoredFileStep::write, false},
                        {StoredFileStep::syncFile, false},
                        {StoredFileStep::rename, false},
                        {StoredFileStep::syncFolder, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.step));
    put(path("plan.json"), old);
    // The statement runs in a child process, so the kill ends the child and the test then reads
    // what is left on disk. If the step is never reached, the child exits with 0 and the check
    // fails.
    EXPECT_EXIT(
        {
          setStoredFileFault([&](const QString&, StoredFileStep step) {
            // SIGKILL cannot be caught, so no destructor runs and a temporary file may stay
            // behind.
            if (step == c.step) ::raise(SIGKILL);
            return 0;
          });
          StoredFileWriter file(path("plan.json"));
          // Half the text is handed over before the kill at the write step.
          if (file.open() && file.write(fresh.left(fresh.size() / 2)) && file.write(fresh.mid(fresh.size() / 2))) file.commit();
          std::_Exit(0);
        },
        ::testing::KilledBySignal(SIGKILL), "");
    EXPECT_EQ(contentOf(path("plan.json")), c.renamed ? fresh : old);
  }
  // What the kills left beside the file goes with its next write; another file's is kept.
  put(path(".other.json.abcdef"), "theirs");
  // The planted name looks like a temporary file of other.json. The sweep must go by the name of
  // the file being written, or it would take away what another write still needs.
  ASSERT_TRUE(writeStoredFile(path("plan.json"), "[]").isSuccess());
  EXPECT_EQ(othersIn(dir.path(), {"plan.json", ".other.json.abcdef"}), QStringList());
}

TEST_F(StoredFileWriterTest, AGoneStorageFolderIsNotMadeAgain) {
  const QString root = QDir(dir.path()).filePath("store");
  ASSERT_TRUE(QDir().mkpath(root));
  // Only a folder that is known as a root can be reported as gone, so it is registered before it
  // is removed.
  setStorageRoots({root});
  ASSERT_TRUE(QDir(root).removeRecursively());
  const auto result = writeStoredFile(QDir(root).filePath("a.json"), "[]");
  ASSERT_TRUE(result.isFailure());
  EXPECT_EQ(result.error(), storageFolderGoneText(root));
  // Making the folder again would hide the loss and start an empty store in its place.
  EXPECT_FALSE(QFileInfo::exists(root));
}

}  // namespace
}  // namespace vadavuv
