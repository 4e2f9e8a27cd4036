#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThreadPool>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>

#include <unistd.h>

#include "utils/storage_folder.h"
#include "utils/work_pool.h"

namespace {

// The storage folders a test's start-up established are its own: a later test in the same
// process would otherwise watch folders an earlier one made and removed, and its folder watch
// would stop it with a question nobody answers.
class StorageRootsPerTest : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { vadavuv::setStorageRoots({}); }
};

// A program run in parts (GoogleTest's shards) has chosen its part's tests before the
// environments are set up; a copy of itself that a test starts to run one named test must run it
// whichever part its parent is, so the copy is not told of the parts.
class PartsStayWithTheParent : public ::testing::Environment {
  void SetUp() override {
    qunsetenv("GTEST_TOTAL_SHARDS");
    qunsetenv("GTEST_SHARD_INDEX");
  }
};

// A program run whole prints only its failures; one that a test crashes would end without a word
// of which test it was. The test's name is kept where a signal handler can write it.
char runningTest[512] = {};

extern "C" void nameTheCrashingTest(int signal) {
  const char lead[] = "\n*** the program ended with a signal in ";
  [[maybe_unused]] auto a = write(STDERR_FILENO, lead, sizeof lead - 1);
  [[maybe_unused]] auto b = write(STDERR_FILENO, runningTest, strnlen(runningTest, sizeof runningTest));
  [[maybe_unused]] auto c = write(STDERR_FILENO, "\n", 1);
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

class NameTheTestACrashEnds : public ::testing::EmptyTestEventListener {
 public:
  NameTheTestACrashEnds() {
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    // The sanitizers report a crash themselves, with its stack.
    for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) std::signal(signal, nameTheCrashingTest);
#endif
  }
  void OnTestStart(const ::testing::TestInfo& test) override {
    std::snprintf(runningTest, sizeof runningTest, "%s.%s", test.test_suite_name(), test.name());
  }
  void OnTestEnd(const ::testing::TestInfo&) override {
    std::snprintf(runningTest, sizeof runningTest, "%s", "(between tests)");
  }
};

}  // namespace

int main(int argc, char** argv) {
  qputenv("VADAVUV_TEST", "1");
  // The program's own temporary folder, for it and the children it starts: what the tests leave
  // there (the test documents and preferences, scratch folders of children they kill) goes with
  // it when the program ends.
  const QTemporaryDir temporary(QDir::temp().filePath(QFileInfo(QString::fromLocal8Bit(argv[0])).fileName() +
                                                      QStringLiteral("-XXXXXX")));
  if (temporary.isValid()) qputenv("TMPDIR", QFile::encodeName(temporary.path()));
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The offscreen screen is 800 px square unless told otherwise: a desktop journey's 1,600 px
  // window and the place it is restored to after a restart fit on a desktop monitor's.
  const QString screens =
      QDir::temp().filePath(QStringLiteral("vadavuv-test-screens-%1.json").arg(QCoreApplication::applicationPid()));
  if (qgetenv("QT_QPA_PLATFORM") == "offscreen") {
    QFile config(screens);
    if (config.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
      config.write(R"({"screens": [{"name": "desktop", "x": 0, "y": 0, "width": 2560, "height": 1600, )"
                   R"("logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
      config.close();
      qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(screens));
    }
  }
  // Tests run in a zone with daylight saving so that zone mistakes show.
  if (qEnvironmentVariableIsEmpty("TZ")) {
    qputenv("TZ", "Europe/Helsinki");
    tzset();
  }
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new StorageRootsPerTest);
  ::testing::UnitTest::GetInstance()->listeners().Append(new NameTheTestACrashEnds);
  ::testing::AddGlobalTestEnvironment(new PartsStayWithTheParent);
  QApplication app(argc, argv);
  // Read by the platform as the application started; child processes the tests start make
  // their own.
  if (QFile::remove(screens)) qputenv("QT_QPA_PLATFORM", "offscreen");
  const int result = RUN_ALL_TESTS();
  // Pooled threads end while the application still lives: a thread's network manager stops its
  // helper thread as the thread ends, which crashed inside the application's destructor. A test
  // may leave work that ends only once that destruction has begun, so the wait is bounded.
  vadavuv::waitForWorkPool(5000);
  QThreadPool::globalInstance()->waitForDone(5000);
  return result;
}
