#include "integrations/history_archives/export_archive.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "integrations/history_archives/export_import_run.h"
#include "utils/worker_thread.h"

#include "export_fixture.h"

namespace vadavuv::integrations::history {
namespace {

using testing::ZipEntry;

class ExportArchiveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    limits.scratchParent = dir.filePath(QStringLiteral("scratch"));
    QDir().mkpath(limits.scratchParent);
  }
  // Unpacks the archive; the refusals by entry name.
  std::vector<Refusal> unpack(const std::vector<ZipEntry>& entries, QString* target = nullptr) {
    const QString zip = dir.filePath(QStringLiteral("export.zip"));
    testing::writeZip(zip, entries);
    scratch = std::make_unique<ScratchFolder>(QStringLiteral("test_"), limits.scratchParent);
    const QString folder = scratch->newArchiveFolder();
    if (target) *target = folder;
    std::vector<Refusal> refusals;
    ExtractOptions options;
    options.limits = &limits;
    options.budget = &budget;
    options.refusals = &refusals;
    extractZip(zip, folder, options);
    return refusals;
  }

  QTemporaryDir dir;
  ExportImportLimits limits;
  ExtractionBudget budget;
  std::unique_ptr<ScratchFolder> scratch;
};

TEST(ExportEntryNames, HostileNamesAreRefusedAndPlainOnesPass) {
  struct Case {
    const char* name;
    bool refused;
  };
  const Case cases[] = {
      {"DI_CONNECT/a.fit", false}, {"a..b/c.json", false},  {"../evil.fit", true},   {"a/../../evil.fit", true},
      {"/etc/passwd", true},       {"\\Windows\\x.fit", true}, {"C:/x.fit", true},   {"c:x.fit", true},
      {"a\\..\\..\\x.fit", true},  {"a/\x01.fit", true},     {"", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(unsafeEntryNameReason(QString::fromUtf8(c.name)).has_value(), c.refused) << c.name;
  }
  EXPECT_TRUE(unsafeEntryNameReason(QString(QChar(0)) + QStringLiteral("x.fit")).has_value());
}

// One hostile entry among sound ones refuses the whole archive, naming the entry, before
// anything of it is written (a real export never holds one; a part-imported one is worse).
TEST_F(ExportArchiveTest, OneHostileEntryRefusesTheWholeArchiveNamingItAndNothingIsWritten) {
  struct Case {
    ZipEntry hostile;
    const char* because;
  };
  const Case cases[] = {
      {{"../escape.fit", "x"}, "climbs out"},
      {{"/abs.fit", "x"}, "absolute"},
      {{"sub\\..\\..\\win.fit", "x"}, "climbs out"},
      {{"C:/drive.fit", "x"}, "drive letter"},
      {{"link.fit", "/etc/passwd", true}, "is a link"},
      {{"secret.fit", "hidden", false, true}, "is encrypted"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hostile.name.toStdString());
    QString target;
    try {
      unpack({{"good/a.fit", "fit"}, c.hostile, {"good/b.fit", "fit"}}, &target);
      ADD_FAILURE() << "the archive was unpacked";
    } catch (const ExportImportError& e) {
      EXPECT_TRUE(e.message().contains(QStringLiteral("export.zip"))) << e.message().toStdString();
      EXPECT_TRUE(e.message().contains(QLatin1Char('"') + c.hostile.name + QLatin1Char('"'))) << e.message().toStdString();
      EXPECT_TRUE(e.message().contains(QLatin1String(c.because))) << e.message().toStdString();
    }
    EXPECT_TRUE(testing::filesBelow(target).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("escape.fit"))));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(target).absolutePath() + QStringLiteral("/escape.fit")));
  }
}

// An entry of exactly the size the ratio check starts at is checked too.
TEST_F(ExportArchiveTest, AnEntryOfExactlyOneMebibytePackedTooTightlyIsRefused) {
  QString target;
  const auto refusals = unpack({{"zeros.fit", QByteArray(1024 * 1024, '\0')}, {"ok.fit", "fit"}}, &target);
  EXPECT_EQ(testing::filesBelow(target), QStringList({QStringLiteral("ok.fit")}));
  ASSERT_EQ(refusals.size(), 1u);
  EXPECT_TRUE(refusals[0].file.endsWith(QStringLiteral("zeros.fit")));
  EXPECT_TRUE(refusals[0].reason.contains(QStringLiteral("200:1")));
}

// Many entries each under the size the per-entry check starts at still may not unpack to more
// than 200 times the archive: the archive is refused by name before it fills the disk.
TEST_F(ExportArchiveTest, AnArchiveUnpackingToMoreThanTwoHundredTimesItsSizeIsRefusedByName) {
  limits.totalRatioCheckAbove = 1024 * 1024;  // as the default 64 MiB, on a smaller archive
  std::vector<ZipEntry> entries;
  for (int i = 0; i < 64; ++i) entries.push_back({QStringLiteral("z%1.fit").arg(i), QByteArray(512 * 1024, '\0')});
  QString target;
  try {
    unpack(entries, &target);
    ADD_FAILURE() << "32 MiB unpacked from a few kilobytes";
  } catch (const ExportImportError& e) {
    EXPECT_TRUE(e.message().contains(QStringLiteral("export.zip"))) << e.message().toStdString();
    EXPECT_TRUE(e.message().contains(QStringLiteral("200 times its own size"))) << e.message().toStdString();
  }
  EXPECT_TRUE(testing::filesBelow(target).isEmpty());
  EXPECT_EQ(budget.bytesWritten, 0u);
}

// The central directory says one size, the data holds another: the entry is named.
TEST_F(ExportArchiveTest, AnEntryWhoseDirectoryLiesAboutItsSizeRefusesTheArchiveNamingIt) {
  for (const std::uint32_t claimed : {50u, 400u}) {
    SCOPED_TRACE(claimed);
    const QString zip = dir.filePath(QStringLiteral("lying.zip"));
    testing::writeZip(zip, {{"first.fit", QByteArray(100, 'a'), false, false, true},
                            {"data.fit", QByteArray(200, 'b'), false, false, true}});
    QFile file(zip);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    // Both the local header and the central directory record of "data.fit" claim the size.
    int patched = 0;
    for (qsizetype at = bytes.indexOf("data.fit"); at >= 0; at = bytes.indexOf("data.fit", at + 1)) {
      const bool central = at >= 46 && bytes.mid(at - 46, 4) == QByteArray("PK\x01\x02", 4);
      const bool local = at >= 30 && bytes.mid(at - 30, 4) == QByteArray("PK\x03\x04", 4);
      const qsizetype sizes = central ? at - 46 + 20 : local ? at - 30 + 18 : -1;
      if (sizes < 0) continue;
      for (int field = 0; field < 2; ++field)  // compressed and uncompressed size, stored alike
        for (int b = 0; b < 4; ++b) bytes[sizes + field * 4 + b] = static_cast<char>((claimed >> (8 * b)) & 0xff);
      ++patched;
    }
    ASSERT_EQ(patched, 2);
    file.seek(0);
    file.write(bytes);
    file.close();
    scratch = std::make_unique<ScratchFolder>(QStringLiteral("test_"), limits.scratchParent);
    const QString target = scratch->newArchiveFolder();
    ExtractOptions options;
    options.limits = &limits;
    try {
      extractZip(zip, target, options);
      ADD_FAILURE() << "unpacked";
    } catch (const ExportImportError& e) {
      EXPECT_TRUE(e.message().contains(QStringLiteral("lying.zip"))) << e.message().toStdString();
      EXPECT_TRUE(e.message().contains(QStringLiteral("\"data.fit\""))) << e.message().toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("/data.fit")));
  }
}

// A data file is read only when it is a regular file, and never past the limit.
TEST(ExportDataFiles, OnlyRegularFilesAreReadAndNeverPastTheLimit) {
  QTemporaryDir dir;
  const QString plain = dir.filePath(QStringLiteral("plain.json"));
  testing::writeFile(plain, "{\"a\": 1}");
  const QString device = dir.filePath(QStringLiteral("zero.json"));
  ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), device));
  QString reason;
  EXPECT_EQ(readExportFile(plain, 64, &reason), std::optional<QByteArray>(QByteArray("{\"a\": 1}")));
  EXPECT_FALSE(readExportFile(plain, 5, &reason));
  EXPECT_TRUE(reason.contains(QStringLiteral("larger than"))) << reason.toStdString();
  EXPECT_FALSE(readExportFile(device, 1024, &reason));
  EXPECT_TRUE(reason.contains(QStringLiteral("not a regular file"))) << reason.toStdString();
  // A pipe, and a link to one, are refused at once: opening one to read would wait for a writer.
  const QString pipe = dir.filePath(QStringLiteral("pipe.json"));
  ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
  const QString toPipe = dir.filePath(QStringLiteral("to-pipe.json"));
  ASSERT_TRUE(QFile::link(pipe, toPipe));
  for (const QString& path : {pipe, toPipe}) {
    EXPECT_FALSE(readExportFile(path, 1024, &reason));
    EXPECT_TRUE(reason.contains(QStringLiteral("not a regular file"))) << reason.toStdString();
  }
  EXPECT_FALSE(readExportFile(dir.filePath(QStringLiteral("absent.json")), 1024, &reason));
  EXPECT_TRUE(reason.contains(QStringLiteral("cannot be read"))) << reason.toStdString();
  ExportImportLimits limits;
  EXPECT_THROW(readExportJson(device, limits), std::runtime_error);
}

TEST_F(ExportArchiveTest, SizeAndRatioLimitsRefuseTheEntryAndTotalsStopTheImport) {
  limits.ratioCheckAbove = 64 * 1024;
  limits.maxEntryBytes = 512 * 1024;
  const QByteArray zeros(256 * 1024, '\0');  // packs far tighter than 200:1
  QByteArray noise(300 * 1024, '\0');
  std::uint32_t x = 12345;
  for (char& c : noise) c = static_cast<char>((x = x * 1103515245u + 12345u) >> 24);
  const QByteArray big = noise + noise;  // 600 KiB, over the entry limit
  QString target;
  const auto refusals = unpack({{"bomb.fit", zeros}, {"big.fit", big, false, false, true}, {"ok.fit", noise}}, &target);
  EXPECT_EQ(testing::filesBelow(target), QStringList({QStringLiteral("ok.fit")}));
  ASSERT_EQ(refusals.size(), 2u);
  EXPECT_TRUE(refusals[0].file.endsWith(QStringLiteral("bomb.fit")));
  EXPECT_TRUE(refusals[0].reason.contains(QStringLiteral("200:1")));
  EXPECT_TRUE(refusals[1].file.endsWith(QStringLiteral("big.fit")));
  EXPECT_TRUE(refusals[1].reason.contains(QStringLiteral("more than")));

  limits.maxTotalBytes = 400 * 1024;
  budget = {};
  EXPECT_THROW(unpack({{"one.fit", noise}, {"two.fit", noise}}), ExportImportError);

  limits.maxTotalBytes = 20ull << 30;
  limits.maxEntries = 1;
  budget = {};
  EXPECT_THROW(unpack({{"one.fit", "a"}, {"two.fit", "b"}}), ExportImportError);
}

TEST_F(ExportArchiveTest, FreeDiskIsCheckedBeforeAnythingIsWritten) {
  limits.freeBytes = [](const QString&) { return std::optional<std::uint64_t>(10); };
  QString target;
  try {
    unpack({{"a.fit", QByteArray(1000, 'a')}}, &target);
    FAIL() << "expected the free-disk check to refuse the archive";
  } catch (const ExportImportError& e) {
    EXPECT_TRUE(e.message().contains(QStringLiteral("free disk space"))) << e.message().toStdString();
  }
  EXPECT_TRUE(testing::filesBelow(target).isEmpty());
}

TEST_F(ExportArchiveTest, ScratchFolderIsOwnerOnlyAndGoesWithEverythingInIt) {
  QString target;
  unpack({{"deep/down/a.fit", "x"}}, &target);
  const QString root = scratch->path();
  EXPECT_EQ(QFileInfo(root).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteOther),
            QFileDevice::Permissions());
  EXPECT_TRUE(QFileInfo::exists(target + QStringLiteral("/deep/down/a.fit")));
  scratch.reset();
  EXPECT_FALSE(QFileInfo::exists(root));
}

// What the run lists stays until it is read; what it will not read goes beside the run; a file
// of the user's own export (outside the folder) is never removed, however it is named.
TEST_F(ExportArchiveTest, ScratchFilesGoOnceReadOrNotListedAndNoFileOutsideItIsTouched) {
  QString target;
  unpack({{"sessions/a.fit", "a"}, {"sessions/b.fit", "b"}, {"wellness/2024-01-01_sleep.fit", "n"},
          {"wellness/2024-01-02_sleep.fit", "n"}, {".hidden", "h"}},
         &target);
  const QString a = target + QStringLiteral("/sessions/a.fit"), b = target + QStringLiteral("/sessions/b.fit");
  const QString own = dir.filePath(QStringLiteral("own/a.fit"));
  testing::writeFile(own, "mine");
  // Named as the run names its files: through the folder's own path, not a cleaned one.
  scratch->discardAllBut({target + QStringLiteral("/sessions/./a.fit"), b, own});
  scratch->discard(own);
  scratch->discard(dir.filePath(QStringLiteral("scratch/../own/a.fit")));
  scratch->discard(a);
  scratch->waitUntilDiscarded();
  EXPECT_FALSE(QFileInfo::exists(a));
  EXPECT_TRUE(QFileInfo::exists(b));
  EXPECT_TRUE(QFileInfo::exists(own));
  for (const char* gone : {"/wellness/2024-01-01_sleep.fit", "/wellness/2024-01-02_sleep.fit", "/.hidden"})
    EXPECT_FALSE(QFileInfo::exists(target + QLatin1String(gone))) << gone;
  const QString root = scratch->path();
  scratch->remove();
  EXPECT_FALSE(QFileInfo::exists(root));
  EXPECT_TRUE(QFileInfo::exists(own));

  // A run that ends while the files still go waits for the thread before the folder goes.
  unpack({{"s/a.fit", "a"}, {"w/x.fit", "x"}, {"w/y.fit", "y"}}, &target);
  scratch->discardAllBut({target + QStringLiteral("/s/a.fit")});
  const QString second = scratch->path();
  scratch.reset();
  EXPECT_FALSE(QFileInfo::exists(second));
}

// An entry the run does not want is looked at but not unpacked: its folder is made and its path
// said, in entry order; a hostile one still refuses the whole archive.
TEST_F(ExportArchiveTest, EntriesNotWantedAreLeftPackedYetAHostileOneStillRefusesTheArchive) {
  const QString zip = dir.filePath(QStringLiteral("export.zip"));
  scratch = std::make_unique<ScratchFolder>(QStringLiteral("test_"), limits.scratchParent);
  std::vector<QString> skipped;
  ExtractOptions options;
  options.limits = &limits;
  options.budget = &budget;
  options.wanted = [](const QString& name) { return !name.endsWith(QLatin1String("_sleep.fit")); };
  options.skipped = &skipped;
  testing::writeZip(zip, {{"a/1_sleep.fit", "n"}, {"a/s.fit", "s"}, {"b/2_sleep.fit", "n"}, {"inner.zip", "z"}});
  const QString target = scratch->newArchiveFolder();
  extractZip(zip, target, options);
  EXPECT_TRUE(QFileInfo::exists(target + QStringLiteral("/a/s.fit")));
  EXPECT_TRUE(QFileInfo::exists(target + QStringLiteral("/inner.zip")));
  EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("/a/1_sleep.fit")));
  EXPECT_TRUE(QFileInfo(target + QStringLiteral("/b")).isDir());
  EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("/b/2_sleep.fit")));
  const QString root = QDir::cleanPath(QDir(target).absolutePath());
  EXPECT_EQ(skipped, (std::vector<QString>{root + QStringLiteral("/a/1_sleep.fit"), root + QStringLiteral("/b/2_sleep.fit")}));

  testing::writeZip(zip, {{"a/s.fit", "s"}, {"../2_sleep.fit", "n"}});
  skipped.clear();
  const QString second = scratch->newArchiveFolder();
  EXPECT_THROW(extractZip(zip, second, options), ExportImportError);
  EXPECT_FALSE(QFileInfo::exists(second + QStringLiteral("/a/s.fit")));
  EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("scratch/2_sleep.fit"))));
}

TEST_F(ExportArchiveTest, ADamagedArchiveIsAnErrorNamingIt) {
  const QString zip = dir.filePath(QStringLiteral("broken.zip"));
  testing::writeFile(zip, "PK\x03\x04 not really");
  ScratchFolder folder(QStringLiteral("t_"), limits.scratchParent);
  ExtractOptions options;
  options.limits = &limits;
  try {
    extractZip(zip, folder.newArchiveFolder(), options);
    FAIL();
  } catch (const ExportImportError& e) {
    EXPECT_TRUE(e.message().contains(QStringLiteral("broken.zip")));
  }
}

TEST(ExportFolderWalk, EachRealFolderOnceAndNotBelowTheDepth) {
  QTemporaryDir dir;
  QDir().mkpath(dir.filePath(QStringLiteral("a/b")));
  QFile::link(dir.filePath(QStringLiteral("a")), dir.filePath(QStringLiteral("a/b/loop")));
  FolderWalkGuard walk(1);
  EXPECT_TRUE(walk.enter(dir.filePath(QStringLiteral("a")), 0));
  EXPECT_TRUE(walk.enter(dir.filePath(QStringLiteral("a/b")), 1));
  EXPECT_FALSE(walk.enter(dir.filePath(QStringLiteral("a/b/loop")), 1));  // the same real folder as a
  QDir().mkpath(dir.filePath(QStringLiteral("a/b/c")));
  EXPECT_FALSE(walk.enter(dir.filePath(QStringLiteral("a/b/c")), 2));
}

TEST(ExportJsonFiles, SizeAndDepthLimitsAreReasonsNotCrashes) {
  QTemporaryDir dir;
  ExportImportLimits limits;
  limits.json.maxBytes = 100;
  limits.json.maxDepth = 4;
  const QString big = dir.filePath(QStringLiteral("big.json"));
  testing::writeFile(big, "[" + QByteArray(200, ' ') + "]");
  EXPECT_THROW(readExportJson(big, limits), std::runtime_error);
  const QString deep = dir.filePath(QStringLiteral("deep.json"));
  testing::writeFile(deep, "[[[[[[1]]]]]]");
  EXPECT_THROW(readExportJson(deep, limits), std::runtime_error);
  const QString fine = dir.filePath(QStringLiteral("fine.json"));
  testing::writeFile(fine, "[[1]]");
  EXPECT_EQ(readExportJson(fine, limits).dump(), "[[1]]");
}

}  // namespace
}  // namespace vadavuv::integrations::history

namespace vadavuv::integrations::history {
namespace {

// An import starts no more parse workers than there are processors to run them (the window waits
// behind each runnable one), at least one, and no more than four on a large machine.
TEST(ExportImportWorkers, OnePerProcessorFromOneUpToFour) {
  const std::pair<int, int> cases[] = {{0, 1}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {16, 4}};
  for (const auto& [processors, workers] : cases) EXPECT_EQ(parseWorkersFor(processors), workers) << processors;
}

// The parse pool hands results over in order, and a heavy item is parsed only while fewer than
// the allowed number of heavy items sit between their start and their hand-over.
TEST(ExportParsePool, ResultsComeInOrderAndHeavyItemsAreBoundedAhead) {
  for (const std::size_t allowed : {std::size_t{1}, std::size_t{2}}) {
    std::atomic<int> heavyAlive{0}, heavyMost{0};
    std::vector<std::size_t> order;
    const auto heavy = [](std::size_t i) { return i % 3 != 0; };
    const std::size_t handed = parseInOrder<std::size_t>(
        40, {.workers = 4, .heavy = heavy, .maxHeavyAhead = allowed},
        [&](std::size_t i) {
          if (i == 0) {
            // The first hand-over waits until the allowed heavy items run, and leaves the other
            // workers many turns in which an unbounded pool would start more.
            while (heavyAlive.load() < static_cast<int>(allowed)) std::this_thread::yield();
            for (int k = 0; k < 20000; ++k) std::this_thread::yield();
          }
          if (heavy(i)) {
            const int now = ++heavyAlive;
            int most = heavyMost.load();
            while (now > most && !heavyMost.compare_exchange_weak(most, now)) {
            }
          }
          return i * 10;
        },
        [&](std::size_t i, std::size_t* value, std::exception_ptr error) {
          EXPECT_FALSE(error);
          EXPECT_EQ(*value, i * 10);
          order.push_back(i);
          if (heavy(i)) --heavyAlive;
        });
    EXPECT_EQ(handed, 40u);
    ASSERT_EQ(order.size(), 40u);
    for (std::size_t i = 0; i < order.size(); ++i) EXPECT_EQ(order[i], i);
    EXPECT_LE(heavyMost.load(), static_cast<int>(allowed)) << "allowed " << allowed;
  }
}

// The pool's workers run on workers' stacks, not on the default one of the stack limit (8 MB of
// address space each, and kept after they end); glibc may reuse one that ended of up to four times
// the size.
TEST(ExportParsePool, WorkersRunOnWorkerStacks) {
  std::mutex mutex;
  std::vector<std::size_t> stacks;
  const std::size_t handed = parseInOrder<int>(
      16, {.workers = 4},
      [&](std::size_t) {
        std::lock_guard lock(mutex);
        stacks.push_back(currentThreadStackBytes());
        return 0;
      },
      [](std::size_t, int*, std::exception_ptr) {});
  EXPECT_EQ(handed, 16u);
  ASSERT_EQ(stacks.size(), 16u);
#if defined(__GLIBC__)
  for (const std::size_t bytes : stacks) {
    EXPECT_GE(bytes, kWorkerStackBytes);
    EXPECT_LE(bytes, 4 * kWorkerStackBytes);
  }
#endif
}

// Small items go to a worker in pieces and come back whole: the consumer is handed the first item
// of a piece only once all of it is parsed, no more items than the pieces allow are parsed ahead,
// and what is consumed (values, errors, order) is what the pool hands over one by one, heavy and
// large items among them.
TEST(ExportParsePool, SmallItemsGoInPiecesAndComeBackAsTheyDoOneByOne) {
  struct Case {
    const char* name;
    std::size_t count;
    int workers;
    std::function<bool(std::size_t)> small, heavy;
  };
  const Case cases[] = {
      {"all small, one worker", 100, 1, [](std::size_t) { return true; }, {}},
      {"all small, four workers", 203, 4, [](std::size_t) { return true; }, {}},
      {"large items between", 150, 3, [](std::size_t i) { return i % 7 != 3; }, {}},
      {"heavy items between", 120, 4, [](std::size_t i) { return i % 11 != 0; }, [](std::size_t i) { return i % 11 == 0; }},
  };
  constexpr std::size_t kPiece = 8;
  for (const Case& c : cases) {
    std::vector<std::string> byOne, inPieces;
    for (const std::size_t piece : {std::size_t{1}, kPiece}) {
      std::vector<std::string>& seen = piece == 1 ? byOne : inPieces;
      std::atomic<std::size_t> parsedCount{0}, consumedCount{0}, mostAhead{0};
      std::vector<std::atomic<bool>> parsed(c.count);
      const std::size_t handed = parseInOrder<std::size_t>(
          c.count, {.workers = c.workers, .heavy = c.heavy, .pieces = ParsePieces{piece, c.small}},
          [&](std::size_t i) -> std::size_t {
            const std::size_t ahead = i - consumedCount.load();
            std::size_t most = mostAhead.load();
            while (ahead > most && !mostAhead.compare_exchange_weak(most, ahead)) {
            }
            parsed[i] = true;
            ++parsedCount;
            if (i % 13 == 5) throw std::runtime_error("broken " + std::to_string(i));
            return i * 3;
          },
          [&](std::size_t i, std::size_t* value, std::exception_ptr error) {
            if (piece > 1 && c.workers == 1 && i % piece == 0) {
              // One worker takes aligned pieces: all of this one is parsed before any is handed.
              for (std::size_t k = i; k < std::min(c.count, i + piece); ++k) EXPECT_TRUE(parsed[k]) << c.name << " " << k;
            }
            seen.push_back(std::to_string(i) + ":" + (error ? exceptionText(error).toStdString() : std::to_string(*value)));
            consumedCount = i + 1;
          });
      EXPECT_EQ(handed, c.count) << c.name;
      // No more than two full pieces per worker are parsed ahead of the consumer.
      EXPECT_LT(mostAhead.load(), static_cast<std::size_t>(c.workers) * 2 * piece) << c.name;
    }
    ASSERT_EQ(inPieces.size(), c.count) << c.name;
    EXPECT_EQ(inPieces, byOne) << c.name;
  }
}

// A cancel stops a pool handing out pieces: what was handed is a run from the first item, and
// nothing is handed after the cancel.
TEST(ExportParsePool, ACancelStopsThePiecesAndNothingIsHandedAfterIt) {
  std::atomic<bool> cancel{false};
  std::vector<std::size_t> order;
  bool afterCancel = false;
  const std::size_t handed = parseInOrder<std::size_t>(
      500, {.workers = 3, .cancel = &cancel, .pieces = ParsePieces{16, [](std::size_t) { return true; }}},
      [](std::size_t i) { return i; },
      [&](std::size_t i, std::size_t*, std::exception_ptr) {
        afterCancel = afterCancel || cancel.load();
        order.push_back(i);
        if (i == 40) cancel = true;
      });
  EXPECT_FALSE(afterCancel);
  EXPECT_EQ(handed, 41u);
  ASSERT_EQ(order.size(), 41u);
  for (std::size_t i = 0; i < order.size(); ++i) EXPECT_EQ(order[i], i);
}


using Piece = std::pair<std::size_t, std::size_t>;

// The pieces a window starts before the consumer has taken any.
std::vector<Piece> startWhileRoom(ParseAheadWindow& window) {
  std::vector<Piece> started;
  while (window.mayStart()) started.push_back(window.start());
  return started;
}

// Ahead of the consumer a pool starts two pieces per worker (and the more it is asked for), cuts
// small items into pieces around the large ones, and lets a heavy item start only while fewer
// heavy ones than allowed are ahead, unless it is the first not consumed.
TEST(ParseAheadWindow, StartsPiecesUpToItsLimits) {
  const auto everyOther = [](std::size_t i) { return i % 2 == 1; };
  const auto all = [](std::size_t) { return true; };
  struct Case {
    const char* name;
    std::size_t count;
    int threads;
    ParsePoolOptions options;
    std::vector<Piece> started;
  };
  const Case cases[] = {
      {"one by one", 100, 2, {}, {{0, 1}, {1, 2}, {2, 3}, {3, 4}}},
      {"more ahead", 100, 1, {.moreAhead = 2}, {{0, 1}, {1, 2}, {2, 3}, {3, 4}}},
      {"fewer items than room", 3, 2, {}, {{0, 1}, {1, 2}, {2, 3}}},
      {"small items in pieces", 100, 1, {.pieces = {4, all}}, {{0, 4}, {4, 8}}},
      {"a large item between", 100, 2, {.pieces = {4, [](std::size_t i) { return i != 2; }}},
       {{0, 2}, {2, 3}, {3, 7}, {7, 11}}},
      {"a heavy item waits", 100, 2, {.heavy = everyOther}, {{0, 1}, {1, 2}, {2, 3}}},
      {"two heavy items ahead", 100, 4, {.heavy = all, .maxHeavyAhead = 2}, {{0, 1}, {1, 2}}},
      {"none allowed lets one go", 100, 4, {.heavy = all, .maxHeavyAhead = 0}, {{0, 1}}},
      {"a heavy item is a piece of its own", 100, 1, {.heavy = [](std::size_t i) { return i == 2; }, .pieces = {4, all}},
       {{0, 2}, {2, 3}}},
  };
  for (const Case& c : cases) {
    ParseAheadWindow window(c.count, c.threads, c.options);
    EXPECT_EQ(startWhileRoom(window), c.started) << c.name;
    EXPECT_EQ(window.allStarted(), c.started.back().second == c.count) << c.name;
  }
}

// Consuming a whole piece, or a heavy item, makes room for the next; the consumer learns which
// pieces end within what it took.
TEST(ParseAheadWindow, ConsumingMakesRoomForTheNext) {
  ParseAheadWindow byOne(10, 1, {});
  ASSERT_EQ(startWhileRoom(byOne).size(), 2u);
  std::vector<std::size_t> ends;
  byOne.pieceEndsThrough(2, ends);
  EXPECT_EQ(ends, (std::vector<std::size_t>{1, 2}));
  EXPECT_TRUE(byOne.consumedThrough(1));
  EXPECT_EQ(startWhileRoom(byOne), (std::vector<Piece>{{2, 3}}));

  ParseAheadWindow heavy(10, 4, {.heavy = [](std::size_t) { return true; }, .maxHeavyAhead = 2});
  ASSERT_EQ(startWhileRoom(heavy).size(), 2u);
  EXPECT_TRUE(heavy.consumedThrough(1));
  EXPECT_EQ(startWhileRoom(heavy), (std::vector<Piece>{{2, 3}}));

  ParseAheadWindow pieces(100, 1, {.pieces = {4, [](std::size_t) { return true; }}});
  ASSERT_EQ(startWhileRoom(pieces).size(), 2u);
  ends.clear();
  pieces.pieceEndsThrough(6, ends);
  EXPECT_EQ(ends, (std::vector<std::size_t>{4}));
  EXPECT_TRUE(pieces.consumedThrough(4));
  EXPECT_EQ(startWhileRoom(pieces), (std::vector<Piece>{{8, 12}}));
}

}  // namespace
}  // namespace vadavuv::integrations::history
