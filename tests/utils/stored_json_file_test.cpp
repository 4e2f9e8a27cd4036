// The one way the app reads a file whole: regular files only, looked at before a byte is read,
// never blocking on a pipe, never following a stored file's link out of its folder; and the
// writers' check that what they store is what that reader takes back.
#include "utils/stored_json_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace vadavuv {
namespace {

void write(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

TEST(ReadRegularFile, EachOddEntryIsRefusedInWordsAndAFileOfTheFolderIsRead) {
  QTemporaryDir dir, outside;
  const QDir d(dir.path());
  write(d.filePath("plain.json"), "[1]");
  write(outside.filePath("away.json"), "[2]");
  // A plain open for reading waits until a writer comes, so a reader that opened this pipe without
  // care would hang the test.
  ASSERT_EQ(::mkfifo(QFile::encodeName(d.filePath("pipe.json")).constData(), 0600), 0);
  {
    QFile sparse(d.filePath("huge.json"));
    ASSERT_TRUE(sparse.open(QIODevice::WriteOnly));
    // Sets the length without writing the data, so the file takes next to no disk space. 3 GiB is
    // also more than a signed 32-bit size can hold.
    ASSERT_EQ(::ftruncate(sparse.handle(), 3LL * 1024 * 1024 * 1024), 0);
  }
  ASSERT_TRUE(QFile::link(d.filePath("plain.json"), d.filePath("near.json")));
  ASSERT_TRUE(QFile::link(outside.filePath("away.json"), d.filePath("far.json")));
  ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), d.filePath("zero.json")));
  ASSERT_TRUE(QFile::link(d.filePath("pipe.json"), d.filePath("to_pipe.json")));
  constexpr qint64 kLimit = 64LL * 1024 * 1024;

  struct Case {
    const char* name;
    // The same link gets different answers under different rules: near.json is read within its
    // folder and refused where links are.
    FileLinks links;
    const char* says;  // empty: read
    const char* holds;
  };
  // For zero.json the order of the checks shows: withinFolder refuses it for leaving the folder,
  // and followed gets as far as the target and refuses its kind.
  const Case cases[] = {
      {"plain.json", FileLinks::withinFolder, "", "[1]"},
      {"near.json", FileLinks::withinFolder, "", "[1]"},
      {"near.json", FileLinks::refused, "it is a link, not a file", ""},
      {"far.json", FileLinks::withinFolder, "it is a link out of its folder", ""},
      {"far.json", FileLinks::followed, "", "[2]"},
      {"zero.json", FileLinks::withinFolder, "it is a link out of its folder", ""},
      {"zero.json", FileLinks::followed, "it is not a regular file", ""},
      {"pipe.json", FileLinks::withinFolder, "it is not a regular file", ""},
      {"to_pipe.json", FileLinks::withinFolder, "it is not a regular file", ""},
      {"huge.json", FileLinks::withinFolder, "it is larger than 64 MiB", ""},
  };
  for (const Case& c : cases) {
    const auto read = readRegularFile(d.filePath(c.name), kLimit, c.links);
    if (*c.says) {
      ASSERT_TRUE(read.isFailure()) << c.name;
      EXPECT_EQ(read.error(), c.says) << c.name;
    } else {
      ASSERT_TRUE(read.isSuccess() && read.value()) << c.name << ": " << (read.isFailure() ? read.error().toStdString() : "");
      EXPECT_EQ(*read.value(), c.holds) << c.name;
    }
  }
  const auto missing = readRegularFile(d.filePath("none.json"), kLimit, FileLinks::withinFolder);
  // A missing file is a success without a value, so callers have three outcomes to tell apart:
  // refused, not there, and read.
  ASSERT_TRUE(missing.isSuccess());
  EXPECT_FALSE(missing.value());
  // A file of the system that says it is empty but reads on is cut at the bound.
  const auto pagemap = readRegularFile(QStringLiteral("/proc/self/pagemap"), 1 << 20, FileLinks::followed);
  // A look at the reported size would let this file through, so the bound has to hold during the
  // read as well. Passing it is a failure, not a shortened result.
  EXPECT_TRUE(pagemap.isFailure());
}

TEST(StorableJsonText, WhatTheReaderWouldRefuseIsRefusedAndTheRestIsTheCompactText) {
  Json deep = 1;
  // Each turn wraps the value in one more array, so 65 turns give 65 levels, one past the bound.
  for (int i = 0; i < 65; ++i) deep = Json::array({std::move(deep)});
  EXPECT_THROW(
      {
        try {
          storableJsonText(deep);
        } catch (const std::runtime_error& e) {
          EXPECT_STREQ(e.what(), "it would be nested deeper than 64 levels");
          // Thrown again so that EXPECT_THROW around the block still sees it.
          throw;
        }
      },
      std::runtime_error);
  Json atTheBound = 1;
  for (int i = 0; i < 64; ++i) atTheBound = Json::array({std::move(atTheBound)});
  const QByteArray text = storableJsonText(atTheBound);
  EXPECT_EQ(text, QByteArray::fromStdString(atTheBound.dump()));
  // Text at the bound of 64 levels must pass both ways, or the app could store a file it then
  // refuses to load.
  EXPECT_TRUE(readJson(std::string_view(text.constData(), static_cast<std::size_t>(text.size()))).isSuccess());

  const Json big = Json::array({std::string(1000, 'x'), std::string(1000, 'y')});
  // Each string takes 1000 + 2 quotes = 1002 bytes; two of them, a comma and two brackets make
  // 2007. A limit of 2000 refuses that and 2007 itself is still allowed.
  EXPECT_THROW(storableJsonText(big, JsonLimits{64, 2000}), std::runtime_error);
  EXPECT_NO_THROW(storableJsonText(big, JsonLimits{64, 2007}));
}

TEST(KeepFileAs, APipeIsMovedAsideNeverOpened) {
  QTemporaryDir dir;
  const QDir d(dir.path());
  ASSERT_EQ(::mkfifo(QFile::encodeName(d.filePath("pipe.json")).constData(), 0600), 0);
  const QString kept = keepDatedCopy(d.filePath("pipe.json"), QStringLiteral("unreadable"), "no copy");
  EXPECT_FALSE(QFileInfo::exists(d.filePath("pipe.json")));
  struct stat status {};
  // lstat looks at the entry without opening it, so the check cannot wait on the pipe. Finding a
  // pipe under the kept name shows that the entry itself was moved, not its content copied.
  ASSERT_EQ(::lstat(QFile::encodeName(kept).constData(), &status), 0);
  EXPECT_TRUE(S_ISFIFO(status.st_mode));
}

}  // namespace
}  // namespace vadavuv
