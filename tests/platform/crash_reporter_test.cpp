/*
 * Runs bodies that return or throw through a CrashReporter and checks the exit code together with
 * the text files found under crash_reports. A callback gives each reporter its base folder, so the
 * cases that expect a file point it at a temporary directory and read the result back. An
 * exception leaving a worker thread cannot be caught around the body, so that case relies on the
 * terminate handler and a child process. The last test calls describeException directly.
 */
#include "platform/crash_reporter.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <stdexcept>
#include <thread>

namespace vadavuv::platform {
namespace {

// A crash_reports folder that was never created lists as empty, so it counts as zero reports.
QStringList reports(const QString& dir) {
  return QDir(dir + "/crash_reports").entryList({"*.txt"}, QDir::Files);
}

TEST(CrashReporter, ExceptionEscapingTheBodyWritesAReport) {
  QTemporaryDir dir;
  CrashReporter reporter({"https://0123456789abcdef0123456789abcdef@crash.invalid/1", [&] { return dir.path(); }});
  const int code = reporter.run([]() -> int { throw std::runtime_error("boom at start"); });
  EXPECT_EQ(code, 1);
  const QStringList files = reports(dir.path());
  ASSERT_EQ(files.size(), 1);
  QFile file(dir.path() + "/crash_reports/" + files[0]);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(file.readAll());
  EXPECT_TRUE(text.contains("type: std::runtime_error"));
  EXPECT_TRUE(text.contains("message: boom at start"));
  // The endpoint's key is not copied into the file.
  EXPECT_FALSE(text.contains("0123456789abcdef"));
  EXPECT_EQ(CrashReporter::current(), nullptr);
}

TEST(CrashReporter, NormalRunWritesNothingAndKeepsTheExitCode) {
  QTemporaryDir dir;
  CrashReporter reporter({{}, [&] { return dir.path(); }});
  EXPECT_EQ(reporter.run([] {
    EXPECT_NE(CrashReporter::current(), nullptr);
    return 7;
  }),
            7);
  EXPECT_TRUE(reports(dir.path()).isEmpty());
}

TEST(CrashReporter, NoApplicationDirectoryMeansNoReportAnywhere) {
  CrashReporter reporter({{}, [] { return QString(); }});
  EXPECT_TRUE(reporter.reportDirectory().isEmpty());
  EXPECT_TRUE(reporter.writeReport("T", "m").isEmpty());
  // An int has no what(), yet the run still ends with 1 even when there is no folder to write to.
  EXPECT_EQ(reporter.run([]() -> int { throw 42; }), 1);
}

TEST(CrashReporterDeathTest, ExceptionThatEndsTheProcessIsReportedWithItsStack) {
  QTemporaryDir dir;
  const QString path = dir.path();
  // The statement runs in a child process that shares path, so the parent can read the report
  // after the child has died.
  EXPECT_DEATH(
      {
        CrashReporter reporter({{}, [&] { return path; }});
        reporter.installTerminateHandler();
        reporter.run([] {
          // An exception that escapes a thread's function calls std::terminate on that thread, so
          // no catch around run's body sees it.
          std::thread worker([] { throw std::runtime_error("worker died"); });
          worker.join();
          return 0;
        });
      },
      "crash report");
  const QStringList files = reports(path);
  ASSERT_EQ(files.size(), 1);
  QFile file(path + "/crash_reports/" + files[0]);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(file.readAll());
  EXPECT_TRUE(text.contains("message: worker died"));
  EXPECT_TRUE(text.contains("stack trace:\n#0 "));
}

TEST(DescribeException, TypesOfStandardAndOtherExceptions) {
  auto describe = [](auto thrower) {
    try {
      thrower();
    } catch (...) {
      // current_exception is null outside a handler, so the description is taken here.
      return describeException(std::current_exception());
    }
    return ExceptionDescription{};
  };
  const auto standard = describe([] { throw std::invalid_argument("bad"); });
  EXPECT_EQ(standard.type, "std::invalid_argument");
  EXPECT_EQ(standard.message, "bad");
  const auto number = describe([] { throw 5; });
  EXPECT_EQ(number.type, "int");
  EXPECT_TRUE(number.message.isEmpty());
}

}  // namespace
}  // namespace vadavuv::platform
