/*
 * Checks the logger from start to output: initialize settles the log file, then each entry is
 * filtered by level and sent to the file, the console sink and the log stream. It also covers
 * entries that can't be written, very long ones and ones from several threads. LogManager's state
 * is shared by the whole process, so the fixture resets it around each test, and a test calls
 * initialize before it logs. The tests read the file back from disk and the console from a list
 * the sink fills.
 */
#include "vadavuv_logger/log_manager.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "vadavuv_logger/bounded_log_text.h"
#include "vadavuv_logger/log_event.h"

namespace vadavuv {
namespace {

const QString kInfoEmoji = QString::fromUtf8("\u2139\uFE0F");
const QString kWarningEmoji = QString::fromUtf8("\u26A0\uFE0F");
const QString kErrorEmoji = QString::fromUtf8("\u274C");
// The last group is optional because microseconds are printed only when they are not zero, so both
// .123 and .123456 must match.
const QString kTime = QStringLiteral("\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}\\.\\d{3}(\\d{3})?");

// Gives each test its own temporary folder and a console that is only a list in memory.
class LogManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    LogManager::resetForTesting();
    LogManager::setConsoleSink([this](const QString& text) {
      // Entries may come from other threads, so the list is guarded. The mutex is not recursive: a
      // test that logs to the console while holding it would block itself.
      std::lock_guard lock(consoleMutex);
      console << text;
    });
  }
  void TearDown() override {
    // The sink holds a pointer to this fixture, so it has to go before the fixture does.
    LogManager::setConsoleSink(nullptr);
    LogManager::resetForTesting();
  }

  // Reads the file anew on each call. One trailing newline is cut, so "a\n" gives one line and not
  // two. A missing file and an empty one both give an empty list, so a test that must tell them
  // apart has to look at the folder.
  QStringList fileLines() const {
    QFile file(LogManager::logFilePath());
    if (!file.open(QIODevice::ReadOnly)) return {};
    QString text = QString::fromUtf8(file.readAll());
    if (text.endsWith('\n')) text.chop(1);
    return text.isEmpty() ? QStringList() : text.split('\n');
  }

  QTemporaryDir dir;
  std::mutex consoleMutex;
  QStringList console;
};

TEST_F(LogManagerTest, LogFileIsNamedByTheStartDateInTheLogsFolder) {
  EXPECT_FALSE(LogManager::isInitialized());
  LogManager::initialize(false, dir.path());
  EXPECT_TRUE(LogManager::isInitialized());
  EXPECT_EQ(LogManager::logFilePath(), dir.path() + "/logs/vadavuv_logs_" +
                                           QDate::currentDate().toString("yyyy-MM-dd") + ".txt");
}

TEST_F(LogManagerTest, DirectoryProviderIsUsedWithoutAnExplicitDirectory) {
  LogManager::setApplicationDirectoryProvider([this] { return dir.path() + "/app"; });
  LogManager::initialize(false);
  // The provider is needed only during initialize: the path below still holds after it is removed.
  // Removing it also keeps a lambda that points to this fixture from staying behind.
  LogManager::setApplicationDirectoryProvider(nullptr);
  EXPECT_TRUE(LogManager::logFilePath().startsWith(dir.path() + "/app/logs/vadavuv_logs_"));
}

TEST_F(LogManagerTest, DebugIsDroppedInfoGoesToFileWarningAlsoToConsole) {
  LogManager::initialize(false, dir.path());
  getLogger().debug("quiet");
  EXPECT_TRUE(fileLines().isEmpty());
  EXPECT_TRUE(console.isEmpty());

  getLogger().info("Dependencies initialized");
  ASSERT_EQ(fileLines().size(), 1);
  EXPECT_TRUE(console.isEmpty());

  getLogger().warning("careful");
  // The file now has the info and the warning, the console only the warning.
  EXPECT_EQ(fileLines().size(), 2);
  ASSERT_EQ(console.size(), 1);
  EXPECT_TRUE(QRegularExpression("^" + kTime + " WARNING " + kWarningEmoji + " \\[W\\] careful$")
                  .match(console[0])
                  .hasMatch())
      << console[0].toStdString();
}

TEST_F(LogManagerTest, InfoLineHasTimeLevelEmojiAndPrinterLine) {
  LogManager::initialize(false, dir.path());
  getLogger().info("Dependencies initialized");
  const QStringList lines = fileLines();
  ASSERT_EQ(lines.size(), 1);
  EXPECT_TRUE(QRegularExpression("^" + kTime + " INFO " + kInfoEmoji + " \\[I\\] Dependencies initialized$")
                  .match(lines[0])
                  .hasMatch())
      << lines[0].toStdString();
}

TEST_F(LogManagerTest, ErrorWithExceptionAndStackTraceIsOneLine) {
  LogManager::initialize(false, dir.path());
  // The newlines in the stack trace are removed without a space, so "(store.cpp:10)" runs straight
  // into "#1". The message, error and trace are separate printer lines, which the file joins with
  // spaces. This keeps one entry on one line.
  getLogger().error("Save failed", "disk full", "#0 save (store.cpp:10)\n#1 main (main.cpp:3)\n");
  const QStringList lines = fileLines();
  ASSERT_EQ(lines.size(), 1);
  const QString expectedTail = " ERROR " + kErrorEmoji +
                               " [E] Save failed Error: disk full StackTrace: #0 save (store.cpp:10)#1 main (main.cpp:3)";
  EXPECT_TRUE(lines[0].endsWith(expectedTail)) << lines[0].toStdString();
  // The console keeps the lines apart, each with the prefix.
  ASSERT_EQ(console.size(), 1);
  EXPECT_TRUE(console[0].contains(" ERROR " + kErrorEmoji + " StackTrace:\n")) << console[0].toStdString();
}

TEST_F(LogManagerTest, StackTraceBelowWarningIsNotPrinted) {
  LogManager::initialize(false, dir.path());
  getLogger().info("note", "detail", "#0 frame");
  const QStringList lines = fileLines();
  ASSERT_EQ(lines.size(), 1);
  // At info level the trace is left out, but the error text is still printed.
  EXPECT_TRUE(lines[0].endsWith("[I] note Error: detail")) << lines[0].toStdString();
}

TEST_F(LogManagerTest, EscapeSequencesAndNonAsciiAreStrippedButLevelEmojiStays) {
  LogManager::initialize(false, dir.path());
  getLogger().info(QString::fromUtf8("\x1B[31mred\x1B[0m \xC3\xA4 \xF0\x9F\x9A\x80 done\ttab\x1B[2K"));
  const QStringList lines = fileLines();
  ASSERT_EQ(lines.size(), 1);
  // The accented letter and the rocket vanish but the three spaces around them stay, hence the gap
  // after "red". The tab is a control character and leaves no space. The level emoji is in the
  // prefix, which this filter does not touch.
  EXPECT_TRUE(lines[0].endsWith(" INFO " + kInfoEmoji + " [I] red   donetab")) << lines[0].toStdString();
  EXPECT_FALSE(lines[0].contains(QChar(0x1B)));
}

TEST_F(LogManagerTest, DeletedLogsFolderIsRecreatedByTheNextEntry) {
  LogManager::initialize(false, dir.path());
  getLogger().info("first");
  ASSERT_TRUE(QDir(dir.path() + "/logs").removeRecursively());
  getLogger().info("second");
  const QStringList lines = fileLines();
  // Only the second entry is there, as the first went away with the folder.
  ASSERT_EQ(lines.size(), 1);
  EXPECT_TRUE(lines[0].endsWith("[I] second"));
}

TEST_F(LogManagerTest, UnwritableLogFileIsReportedOnTheConsoleAndNotRaised) {
  // A file where the logs folder should be makes every append fail.
  QFile blocker(dir.path() + "/logs");
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  LogManager::initialize(false, dir.path());
  getLogger().info("lost");
  // An info entry does not go to the console itself, so the single text there is the report of the
  // failure.
  ASSERT_EQ(console.size(), 1);
  EXPECT_TRUE(console[0].startsWith("Failed to write log file: ")) << console[0].toStdString();
}

// What lies at the log file's place is the folder's, not the logger's: a pipe never holds the
// entry (and so the start), a link is never appended through. Each entry says it was lost.
TEST_F(LogManagerTest, APipeOrALinkInTheLogFilesPlaceIsNotWrittenAndNeverWaitedOn) {
  // `plant` puts the obstacle at the log file's path, and `words` must appear in the report. An
  // ASSERT inside `plant` ends only that function and not the whole test.
  struct Case {
    const char* name;
    std::function<void(const QString& path)> plant;
    const char* words;
  };
  // Outside the logs folder, so clearing that folder for each case leaves this file for the check
  // at the end.
  const QString elsewhere = dir.path() + "/elsewhere.txt";
  const std::vector<Case> cases = {
      {"a pipe", [](const QString& path) { ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0); },
       "is not a regular file"},
      {"a link", [&](const QString& path) {
         QFile other(elsewhere);
         ASSERT_TRUE(other.open(QIODevice::WriteOnly));
         other.write("the user's own\n");
         other.close();
         ASSERT_TRUE(QFile::link(elsewhere, path));
       },
       "is a link"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Lets initialize run again for each case. The console sink set in SetUp stays in place
    // through this reset.
    LogManager::resetForTesting();
    console.clear();
    // Takes away what the previous case planted; a link can't be created where something already
    // exists.
    QDir(dir.path() + "/logs").removeRecursively();
    QDir().mkpath(dir.path() + "/logs");
    LogManager::initialize(false, dir.path());
    const QString path = LogManager::logFilePath();
    // The path is known only after initialize, and the obstacle must be there before the first
    // entry.
    c.plant(path);
    // An entry off this thread: one that waits on the pipe is let go by a reader that comes and
    // goes, so the test fails instead of hanging.
    auto entry = std::async(std::launch::async, [] { getLogger().info("lost"); });
    // The 20 seconds are an upper limit and not a delay: an entry that does not block ends the
    // wait at once.
    const bool waited = entry.wait_for(std::chrono::seconds(20)) != std::future_status::ready;
    if (waited) {
      // Opening the read end lets a writer blocked in open go on. O_NONBLOCK makes this open
      // return at once even when no writer is there.
      const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK);
      if (fd >= 0) ::close(fd);
    }
    entry.get();
    EXPECT_FALSE(waited) << "the entry waited on the pipe";
    std::lock_guard lock(consoleMutex);
    ASSERT_EQ(console.size(), 1);
    EXPECT_TRUE(console[0].contains(c.words)) << console[0].toStdString();
  }
  QFile other(elsewhere);
  ASSERT_TRUE(other.open(QIODevice::ReadOnly));
  // Unchanged text shows that nothing was appended through the link.
  EXPECT_EQ(other.readAll(), "the user's own\n");
}

TEST_F(LogManagerTest, SecondaryWindowAndMissingDirectoryWriteNoFile) {
  // The first argument marks a secondary window, which gets no log file even though a folder is
  // given.
  LogManager::initialize(true, dir.path());
  EXPECT_TRUE(LogManager::isInitialized());
  EXPECT_TRUE(LogManager::logFilePath().isEmpty());
  getLogger().error("console only");
  EXPECT_FALSE(QDir(dir.path() + "/logs").exists());

  LogManager::resetForTesting();
  // An empty directory with no provider set also leaves the path empty, yet the logger counts as
  // initialized.
  LogManager::initialize(false, QString());
  EXPECT_TRUE(LogManager::isInitialized());
  EXPECT_TRUE(LogManager::logFilePath().isEmpty());
}

TEST_F(LogManagerTest, LogStreamPublishesTheFileLine) {
  LogManager::initialize(false, dir.path());
  QStringList published;
  // With no receiver object the lambda runs directly inside the logging call, so the list is
  // filled when info() returns. It refers to a local list, so it must be disconnected before that
  // goes away.
  auto connection = QObject::connect(LogManager::logStream(), &LogStream::logged,
                                     [&](const LogEvent& event) { published << event.message; });
  getLogger().info("streamed");
  getLogger().debug("not streamed");
  QObject::disconnect(connection);
  ASSERT_EQ(published.size(), 1);
  EXPECT_EQ(published[0], fileLines().value(0));
}

TEST_F(LogManagerTest, APeersHugeTextMakesABoundedLine) {
  LogManager::initialize(false, dir.path());
  // As a refused refresh with a 60 MB message would be logged.
  const QString message(8 * 1024 * 1024, QLatin1Char('m'));
  // Message, error and stack trace are each over 8 million characters, so the line stays below 32
  // * 1024 only if all three are cut.
  getLogger().error(QStringLiteral("Token refresh failed: ") + message, message, message);
  getLogger().info(QStringLiteral("short"));
  const QStringList lines = fileLines();
  ASSERT_EQ(lines.size(), 2);
  EXPECT_LT(lines[0].size(), 32 * 1024);
  EXPECT_TRUE(lines[0].contains("more characters left out")) << lines[0].left(200).toStdString();
  EXPECT_TRUE(lines[1].endsWith("short"));
  // With a limit of 3, "abcdef" keeps "abc" and counts the other 3. A text exactly at the limit is
  // left as it is.
  EXPECT_EQ(boundedLogText(QStringLiteral("abcdef"), 3), QString::fromUtf8("abc … (3 more characters left out)"));
  EXPECT_EQ(boundedLogText(QStringLiteral("abc"), 3), "abc");
}

TEST_F(LogManagerTest, EntriesFromManyThreadsStayWholeLines) {
  LogManager::initialize(false, dir.path());
  // The pattern below allows one digit for the worker, so this can't go above 10.
  constexpr int kThreads = 8;
  constexpr int kPerThread = 150;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t] {
      for (int i = 0; i < kPerThread; ++i) getLogger().info(QString("worker %1 entry %2").arg(t).arg(i));
    });
  }
  for (auto& thread : threads) thread.join();
  const QStringList lines = fileLines();
  // 8 * 150 = 1200 lines: the count shows lost or split entries, the pattern shows mixed ones.
  ASSERT_EQ(lines.size(), kThreads * kPerThread);
  const QRegularExpression pattern("^" + kTime + " INFO " + kInfoEmoji + " \\[I\\] worker \\d entry \\d+$");
  for (const QString& line : lines) ASSERT_TRUE(pattern.match(line).hasMatch()) << line.toStdString();
}

}  // namespace
}  // namespace vadavuv
