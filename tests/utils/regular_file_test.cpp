// A file read whole takes its size when opened; what it holds when read is what comes back, or
// a refusal once it grew past the bound.
#include "utils/regular_file.h"

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>

#include <gtest/gtest.h>

namespace vadavuv {
namespace {

struct ChangeWhileOpen {
  const char* name;
  qint64 sizeAtOpen;
  qint64 sizeAtRead;  // the file is cut or grown between the open and the read
  // The bound itself is allowed: 4096 bytes against 4096 are read, 4097 are refused.
  qint64 maxBytes;
  bool tooLarge;
};

TEST(RegularFileReadAll, AFileThatChangesAfterItsOpenIsReadAsItIsThenOrRefusedPastTheBound) {
  const ChangeWhileOpen cases[] = {
      {"unchanged", 100'000, 100'000, 1'000'000, false},
      {"unchanged at the bound", 4096, 4096, 4096, false},
      {"empty", 0, 0, 100, false},
      {"grew by a byte", 100'000, 100'001, 1'000'000, false},
      {"grew by more than a growth step", 1000, 300'000, 1'000'000, false},
      {"grew from nothing", 0, 70'000, 1'000'000, false},
      {"grew a byte past the bound", 4096, 4097, 4096, true},
      {"grew far past the bound", 1000, 500'000, 100'000, true},
      {"cut short", 100'000, 60'000, 1'000'000, false},
      {"cut to nothing", 5000, 0, 1'000'000, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ride.fit"));
    QByteArray content(static_cast<qsizetype>(std::max(c.sizeAtOpen, c.sizeAtRead)), Qt::Uninitialized);
    // The i / 251 term keeps the pattern from repeating every 256 bytes: index 0 holds 0 and index
    // 256 holds 1. A block read twice or put in the wrong place therefore shows in the comparison.
    for (qsizetype i = 0; i < content.size(); ++i) content[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    {
      QFile f(path);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      // QFile may still buffer these bytes; the end of the block closes it, so they are in the
      // file before RegularFile opens it.
      ASSERT_EQ(f.write(content.left(static_cast<qsizetype>(c.sizeAtOpen))), c.sizeAtOpen);
    }
    RegularFile file = RegularFile::open(path, true);
    ASSERT_TRUE(file.isOpen());
    ASSERT_EQ(file.size(), c.sizeAtOpen);
    {
      QFile f(path);
      // Truncating rewrites the same file, so the handle opened above sees the change. A new file
      // renamed over the path would leave that handle on the old content.
      ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
      ASSERT_EQ(f.write(content.left(static_cast<qsizetype>(c.sizeAtRead))), c.sizeAtRead);
    }
    bool tooLarge = false;
    QString error;
    const auto bytes = file.readAll(c.maxBytes, &tooLarge, &error);
    EXPECT_EQ(tooLarge, c.tooLarge);
    // Growth past the bound is told by the flag alone: no bytes come back and the error text stays
    // empty.
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    if (c.tooLarge) {
      EXPECT_FALSE(bytes);
    } else {
      ASSERT_TRUE(bytes);
      EXPECT_EQ(bytes->size(), c.sizeAtRead);
      EXPECT_TRUE(*bytes == content.left(static_cast<qsizetype>(c.sizeAtRead)));
    }
  }
}

}  // namespace
}  // namespace vadavuv
