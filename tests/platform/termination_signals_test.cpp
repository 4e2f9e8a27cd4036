#include "platform/termination_signals.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <signal.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace vadavuv::platform {
namespace {

struct Disposition {
  bool ignored = false;
  bool byDefault = false;
};

Disposition dispositionOf(int number) {
  struct sigaction now {};
  sigaction(number, nullptr, &now);
  const bool plain = !(now.sa_flags & SA_SIGINFO);
  return {plain && now.sa_handler == SIG_IGN, plain && now.sa_handler == SIG_DFL};
}

// Bounded only against a hang: a loop the signal never ends ends with status 2.
int runLoopBounded() {
  QTimer hang;
  hang.setSingleShot(true);
  QObject::connect(&hang, &QTimer::timeout, [] { QCoreApplication::exit(2); });
  hang.start(60000);
  return QCoreApplication::exec();
}

class TerminationSignalsTest : public ::testing::TestWithParam<int> {};

// The signal is raised before the loop runs, as a session's end may come at any moment: the loop
// reads it and the application leaves it with status 0, once.
TEST_P(TerminationSignalsTest, ARaisedSignalEndsTheApplicationsLoopWithStatusZero) {
  const int number = GetParam();
  std::vector<int> asked;
  {
    TerminationSignals signalsHandled([&asked](int received) {
      asked.push_back(received);
      QCoreApplication::exit(0);
    });
    ASSERT_FALSE(signalsHandled.problem().has_value()) << signalsHandled.problem()->toStdString();
    ASSERT_EQ(raise(number), 0);
    EXPECT_EQ(runLoopBounded(), 0);
    EXPECT_EQ(asked, std::vector<int>{number});
  }
  // The dispositions before it are back.
  EXPECT_TRUE(dispositionOf(number).byDefault);
}

INSTANTIATE_TEST_SUITE_P(EachSignal, TerminationSignalsTest, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& info) {
                           if (info.param == SIGTERM) return std::string("SIGTERM");
                           return std::string(info.param == SIGINT ? "SIGINT" : "SIGHUP");
                         });

// The application's own exit, as the start-up installs it without a quit of its own.
TEST(TerminationSignals, ByDefaultTheApplicationExitsWithStatusZero) {
  TerminationSignals signalsHandled;
  ASSERT_FALSE(signalsHandled.problem().has_value());
  // A loop that would end with another status unless the signal's exit came first.
  QTimer::singleShot(0, [] { raise(SIGTERM); });
  EXPECT_EQ(runLoopBounded(), 0);
}

// Read in a loop of the start-up's own (a dialog's) before the application's loop runs: that
// loop ends, and so does the application's once it runs, rather than the signal being lost.
TEST(TerminationSignals, ASignalReadBeforeTheApplicationsLoopRunsEndsItOnceItRuns) {
  TerminationSignals signalsHandled;
  ASSERT_EQ(raise(SIGTERM), 0);
  QEventLoop startUpDialog;
  QTimer::singleShot(60000, &startUpDialog, [&startUpDialog] { startUpDialog.exit(2); });
  EXPECT_EQ(startUpDialog.exec(), 0);
  EXPECT_EQ(runLoopBounded(), 0);
  // Ended, the application's loop runs again as any other time.
  QTimer::singleShot(0, [] { QCoreApplication::exit(5); });
  EXPECT_EQ(QCoreApplication::exec(), 5);
}

// Once the application's loop has ended, what its quit runs in a loop of its own (a wait for
// held work) runs to its end: the exit is not asked again there.
TEST(TerminationSignals, ALoopTheQuitRunsAfterTheApplicationsLoopIsNotEnded) {
  TerminationSignals signalsHandled;
  int heldWork = -1;
  const auto holdWork = [&heldWork] {
    QEventLoop wait;
    QTimer::singleShot(10, &wait, [&wait] { wait.exit(7); });
    heldWork = wait.exec();
  };
  const QMetaObject::Connection quitting =
      QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, holdWork);
  ASSERT_EQ(raise(SIGTERM), 0);
  EXPECT_EQ(runLoopBounded(), 0);
  QObject::disconnect(quitting);
  EXPECT_EQ(heldWork, 7);
}

TEST(TerminationSignals, ASignalStartedIgnoredStaysIgnoredAndASecondInstallationIsRefused) {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  struct sigaction before {};
  ASSERT_EQ(sigaction(SIGHUP, &ignore, &before), 0);
  {
    TerminationSignals signalsHandled;
    EXPECT_FALSE(signalsHandled.problem().has_value());
    // Under nohup a closed terminal does not end the run.
    EXPECT_TRUE(dispositionOf(SIGHUP).ignored);
    EXPECT_FALSE(dispositionOf(SIGTERM).byDefault);
    EXPECT_FALSE(dispositionOf(SIGTERM).ignored);
    TerminationSignals second;
    ASSERT_TRUE(second.problem().has_value());
  }
  EXPECT_TRUE(dispositionOf(SIGHUP).ignored);
  EXPECT_TRUE(dispositionOf(SIGTERM).byDefault);
  sigaction(SIGHUP, &before, nullptr);
}

// From the first signal on the quit runs; a second one, of any of them, ends the process at once
// as that signal ends it by default.
TEST(TerminationSignalsDeathTest, ASecondSignalWhileTheQuitRunsEndsTheProcessByThatSignal) {
  // The child starts afresh, not as a fork of a process with the application's threads.
  const std::string styleBefore = GTEST_FLAG_GET(death_test_style);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct Case {
    int first;
    int second;
  };
  for (const Case c : {Case{SIGTERM, SIGTERM}, Case{SIGTERM, SIGINT}, Case{SIGHUP, SIGTERM}}) {
    SCOPED_TRACE(c.second);
    EXPECT_EXIT(
        {
          TerminationSignals signalsHandled([second = c.second](int) {
            // The quit's own work, which the second signal interrupts.
            raise(second);
            std::_Exit(3);
          });
          raise(c.first);
          runLoopBounded();
          std::_Exit(4);
        },
        ::testing::KilledBySignal(c.second), "");
  }
  GTEST_FLAG_SET(death_test_style, styleBefore);
}

}  // namespace
}  // namespace vadavuv::platform
