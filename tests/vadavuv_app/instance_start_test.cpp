// Which of several starts owns the application folder: the lock file decides, before anyone
// listens, so two starts at once make one app and the other hands its request to it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <map>
#include <functional>
#include <iostream>
#include <thread>

#include "vadavuv_app/instance_start.h"
#include "vadavuv_app/startup_fakes.h"

namespace vadavuv::app {
namespace {

using namespace vadavuv::app::testing;

mode_t modeOfLock(const QString& path) {
  struct stat info {};
  if (::lstat(QFile::encodeName(path).constData(), &info) != 0) return 0;
  return info.st_mode & 0777;
}

const char* roleName(InstanceStart::Role role) {
  switch (role) {
    case InstanceStart::Role::owner: return "owner";
    case InstanceStart::Role::handedOver: return "handedOver";
    case InstanceStart::Role::refused: return "refused";
    case InstanceStart::Role::untrusted: return "untrusted";
    case InstanceStart::Role::noAnswer: return "noAnswer";
    case InstanceStart::Role::cannotStart: return "cannotStart";
  }
  return "?";
}

TEST(InstanceLock, OneHolderAtATimeAndWhatIsNoFileIsRefusedInWordsWithoutWaiting) {
  QTemporaryDir dir;
  const QString path = dir.filePath("instance.lock");
  {
    auto first = InstanceLock::take(path);
    ASSERT_EQ(first->state(), InstanceLock::State::held) << first->error().toStdString();
    // Another open of the same file, in this process as in another one.
    EXPECT_EQ(InstanceLock::take(path)->state(), InstanceLock::State::heldElsewhere);
    EXPECT_EQ(InstanceLock::take(path)->state(), InstanceLock::State::heldElsewhere);
  }
  EXPECT_EQ(InstanceLock::take(path)->state(), InstanceLock::State::held);
  EXPECT_EQ(modeOfLock(path), 0600u);

  struct Case {
    const char* name;
    std::function<void(const QString&)> plant;
    const char* words;
  };
  const std::vector<Case> cases = {
      {"a pipe", [](const QString& p) { ASSERT_EQ(::mkfifo(QFile::encodeName(p).constData(), 0600), 0); }, "is not a regular file"},
      {"a folder", [](const QString& p) { ASSERT_TRUE(QDir().mkpath(p)); }, "cannot be opened"},
      {"a link", [&](const QString& p) { ASSERT_TRUE(QFile::link(dir.filePath("elsewhere"), p)); }, "is a link"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString planted = dir.filePath(QString::fromUtf8(c.name).replace(' ', '-') + ".lock");
    c.plant(planted);
    auto lock = InstanceLock::take(planted);
    EXPECT_EQ(lock->state(), InstanceLock::State::failed);
    EXPECT_TRUE(lock->error().contains(c.words)) << lock->error().toStdString();
    EXPECT_TRUE(lock->error().contains(planted)) << lock->error().toStdString();
  }
  EXPECT_FALSE(QFileInfo::exists(dir.filePath("elsewhere")));
}

TEST(InstanceLockPlace, TheLockLiesInTheApplicationFolderAndBesideTheChannelWhenTheFolderItLiesInIsGone) {
  QTemporaryDir dir;
  const QString channel = dir.filePath("run/vadavuv-abc");
  // A chosen drive that is not mounted is not made again here.
  EXPECT_EQ(instanceLockPath(dir.filePath("Documents/beta-vadavuv"), channel), channel + ".lock");
  EXPECT_FALSE(QFileInfo::exists(dir.filePath("Documents")));
  // The folder is made when the folder it lies in is there (a first start).
  QDir().mkpath(dir.filePath("Documents"));
  EXPECT_EQ(instanceLockPath(dir.filePath("Documents/beta-vadavuv"), channel), dir.filePath("Documents/beta-vadavuv/instance.lock"));
  EXPECT_TRUE(QFileInfo(dir.filePath("Documents/beta-vadavuv")).isDir());
}

// The holder takes the lock, then listens: a later start in between waits for it and hands over.
TEST(InstanceStartTest, ALaterStartWaitsForTheHolderToListenAndHandsOverWithoutListeningItself) {
  QTemporaryDir dir;
  const QString lockPath = dir.filePath("instance.lock");
  const QString channelName = dir.filePath("channel");
  auto held = InstanceLock::take(lockPath);
  ASSERT_EQ(held->state(), InstanceLock::State::held);

  std::atomic<bool> done{false};
  InstanceStart later;
  std::thread other([&] {
    InstanceRequest request;
    request.kind = InstanceRequest::Kind::deepLink;
    request.link = QStringLiteral("vadavuv://oauth/callback/oura?code=c1");
    later = startInstance(lockPath, channelName, request, InstanceStartOptions{.waitForOwner = std::chrono::minutes(5), .handOverTimeoutMs = 60000, .fallbackLockPath = {}});
    done = true;
  });
  // Nobody listens yet: the later start can only wait.
  InstanceChannel channel(channelName);
  std::vector<QString> links;
  QObject::connect(&channel, &InstanceChannel::requested, [&](const InstanceRequest& r) { links.push_back(r.link); });
  ASSERT_TRUE(channel.listen());
  const bool finished = waitUntil([&] { return done.load(); }, 300000);
  if (!finished) QLocalServer::removeServer(channelName);
  other.join();
  ASSERT_TRUE(finished);
  EXPECT_STREQ(roleName(later.role), "handedOver");
  EXPECT_FALSE(later.channel);
  EXPECT_FALSE(later.lock);
  ASSERT_TRUE(waitUntil([&] { return links.size() == 1; }));
  EXPECT_EQ(links.front(), QStringLiteral("vadavuv://oauth/callback/oura?code=c1"));
}

TEST(InstanceStartTest, TheHolderTakesOverTheNameADeadProcessLeftAndAStartThatCannotLockSaysWhy) {
  QTemporaryDir dir;
  const QString channelName = dir.filePath("channel");
  // A socket file nobody listens on, as a killed process leaves it.
  {
    QFile left(channelName);
    ASSERT_TRUE(left.open(QIODevice::WriteOnly));
  }
  InstanceStart first = startInstance(dir.filePath("instance.lock"), channelName, InstanceRequest{});
  EXPECT_STREQ(roleName(first.role), "owner");
  ASSERT_TRUE(first.channel);

  ASSERT_TRUE(QDir().mkpath(dir.filePath("folder.lock")));
  InstanceStart refused = startInstance(dir.filePath("folder.lock"), dir.filePath("other"), InstanceRequest{});
  EXPECT_STREQ(roleName(refused.role), "cannotStart");
  EXPECT_TRUE(refused.error.contains(dir.filePath("folder.lock"))) << refused.error.toStdString();
  EXPECT_FALSE(QFileInfo::exists(dir.filePath("other")));
}

// The child's end: one start, as main makes it; the owner serves one later start and ends.
TEST(InstanceStartChild, DISABLED_StartAndServeOne) {
  const QString lockPath = qEnvironmentVariable("VADAVUV_TEST_INSTANCE_LOCK");
  const QString channelName = qEnvironmentVariable("VADAVUV_TEST_INSTANCE_CHANNEL");
  ASSERT_FALSE(lockPath.isEmpty());
  InstanceStart start = startInstance(lockPath, channelName, InstanceRequest{}, InstanceStartOptions{.waitForOwner = std::chrono::minutes(5), .handOverTimeoutMs = 60000, .fallbackLockPath = {}});
  std::cout << "role=" << roleName(start.role) << std::endl;
  if (start.role != InstanceStart::Role::owner) return;
  bool served = false;
  QObject::connect(start.channel.get(), &InstanceChannel::requested, [&](const InstanceRequest&) { served = true; });
  ASSERT_TRUE(waitUntil([&] { return served; }, 300000));
  std::cout << "served=1" << std::endl;
}

TEST(InstanceStartTest, TwoStartsAtOnceMakeOneOwnerAndTheOtherHandsOverEveryTime) {
  for (int trial = 0; trial < 50; ++trial) {
    SCOPED_TRACE(trial);
    QTemporaryDir dir;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("VADAVUV_TEST_INSTANCE_LOCK", dir.filePath("instance.lock"));
    environment.insert("VADAVUV_TEST_INSTANCE_CHANNEL", dir.filePath("channel"));
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    std::array<QProcess, 2> starts;
    for (QProcess& p : starts) {
      p.setProcessEnvironment(environment);
      p.setProcessChannelMode(QProcess::SeparateChannels);
      p.start(QCoreApplication::applicationFilePath(),
              {"--gtest_also_run_disabled_tests", "--gtest_filter=InstanceStartChild.DISABLED_StartAndServeOne"});
    }
    // Each says what it became at once; only then does the owner wait to serve the other.
    std::array<QByteArray, 2> out;
    const auto said = [&](std::size_t i) { return out[i].contains("role="); };
    for (int turn = 0; turn < 1200 && !(said(0) && said(1)); ++turn) {
      for (std::size_t i = 0; i < 2; ++i) {
        if (said(i)) continue;
        starts[i].waitForReadyRead(100);
        out[i] += starts[i].readAllStandardOutput();
      }
    }
    std::map<std::string, int> roles;
    for (const QByteArray& text : out) {
      for (const QByteArray& line : text.split('\n')) {
        if (line.startsWith("role=")) ++roles[line.mid(5).toStdString()];
      }
    }
    const bool oneOwner = roles["owner"] == 1 && roles["handedOver"] == 1;
    int served = 0;
    for (std::size_t i = 0; i < 2; ++i) {
      // Two owners would wait for each other: they are ended at once.
      if (!oneOwner) starts[i].kill();
      // Bounded only against a hang.
      ASSERT_TRUE(starts[i].waitForFinished(600000));
      out[i] += starts[i].readAllStandardOutput();
      if (oneOwner) {
        EXPECT_EQ(starts[i].exitCode(), 0) << out[i].toStdString();
      }
      if (out[i].contains("\nserved=1")) ++served;
    }
    EXPECT_EQ(roles["owner"], 1);
    EXPECT_EQ(roles["handedOver"], 1);
    EXPECT_EQ(served, 1);
    if (::testing::Test::HasFailure()) break;
  }
}

}  // namespace
}  // namespace vadavuv::app
