/*
 * Real programs run through QtProcessRunner show how arguments, input, exit codes and failures
 * come back in a ProcessResult. The openPath test uses a fake runner instead and reads the calls
 * it recorded. The last test swaps the exit handler, which is shared state and is reset before the
 * test ends.
 */
#include "platform/process_runner.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/fake_process_runner.h"

namespace vadavuv::platform {
namespace {

TEST(QtProcessRunner, ArgumentsReachTheProgramUntouchedWithoutAShell) {
  QTemporaryDir dir;
  const QString canary = dir.path() + "/canary";
  // printf reuses its format for each remaining argument, so every one comes back on its own line;
  // a shell would instead expand the star and run the touch commands.
  const QStringList arguments{"%s\n",
                              "two words",
                              "it's \"quoted\"",
                              "a; touch " + canary,
                              "$(touch " + canary + ")",
                              "`touch " + canary + "`",
                              "| cat",
                              "*",
                              ""};
  QtProcessRunner runner;
  const ProcessResult result = runner.run("printf", arguments);
  ASSERT_TRUE(result.succeeded()) << result.errorText.toStdString();
  QStringList expected = arguments.mid(1);
  EXPECT_EQ(result.standardOutput, expected.join('\n') + '\n');
  EXPECT_FALSE(QFile::exists(canary));
}

TEST(QtProcessRunner, ExitCodeStandardErrorAndInput) {
  QtProcessRunner runner;
  // ls starts and exits by itself, so finished holds although the run did not succeed.
  const ProcessResult failed = runner.run("ls", {"/definitely/not/here"});
  EXPECT_TRUE(failed.finished);
  EXPECT_NE(failed.exitCode, 0);
  EXPECT_FALSE(failed.succeeded());
  EXPECT_FALSE(failed.standardError.isEmpty());

  const ProcessResult echoed = runner.run("cat", {}, QByteArray("secret; with $(chars)\n"));
  ASSERT_TRUE(echoed.succeeded());
  EXPECT_EQ(echoed.standardOutput, "secret; with $(chars)\n");
}

TEST(QtProcessRunner, MissingProgramAndTimeOutAreReportedNotRaised) {
  QtProcessRunner runner;
  const ProcessResult missing = runner.run("vadavuv-no-such-program", {});
  EXPECT_FALSE(missing.finished);
  EXPECT_FALSE(missing.errorText.isEmpty());
  EXPECT_FALSE(runner.isAvailable("vadavuv-no-such-program"));
  EXPECT_TRUE(runner.isAvailable("ls"));

  const ProcessResult slow = runner.run("sleep", {"5"}, {}, 200);
  EXPECT_FALSE(slow.finished);
  EXPECT_TRUE(slow.errorText.contains("did not finish"));
}

TEST(OpenPath, UsesXdgOpenWithThePathAsOneArgument) {
  FakeProcessRunner runner;
  EXPECT_TRUE(openPath(runner, "/tmp/a folder; rm -rf ~"));
  EXPECT_FALSE(openPath(runner, ""));
  const auto calls = runner.calls();
  // Two calls but one record: the refused path started nothing.
  ASSERT_EQ(calls.size(), 1);
  EXPECT_TRUE(calls[0].detached);
  EXPECT_EQ(calls[0].program, "xdg-open");
  EXPECT_EQ(calls[0].arguments, QStringList{"/tmp/a folder; rm -rf ~"});

  // A leading dash would read as an option, so the path has to reach the program in another form.
  openPath(runner, "-n");
  EXPECT_FALSE(runner.calls().last().arguments.first().startsWith('-'));
}

TEST(ExitProcess, GoesThroughTheReplaceableHandler) {
  int code = -1;
  setExitHandler([&](int c) { code = c; });
  exitProcess(3);
  // The handler holds a reference to the local code, so it must not outlive this test.
  setExitHandler(nullptr);
  EXPECT_EQ(code, 3);
}

}  // namespace
}  // namespace vadavuv::platform
