// The channel between a running Vadavuv and its later starts: where it lives (a folder only this
// user may enter), whom it serves (only this user's processes, checked on the socket), and how
// many windows later starts may open.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "vadavuv_app/instance_channel.h"
#include "vadavuv_app/startup_fakes.h"

namespace vadavuv::app {
namespace {

using namespace vadavuv::app::testing;

// Drives the channel from both ends inside one process: the listener lives on the test's thread
// and a later start runs on a second one. The first tests plant folders, links and files and check
// which place is chosen and with what permissions. The fixture then listens on a real socket and
// records the kinds of requests served, which the tests compare with the outcome the later start
// got. Other users are mostly simulated by changing the expected user id, and time and window
// counts come from variables the test sets.
mode_t modeOf(const QString& path) {
  struct stat info {};
  // lstat looks at a link itself and not at its target, so a link cannot pass with the permissions
  // of the folder behind it. A path that cannot be read gives 0, which differs from the 0700 a
  // private folder has.
  if (::lstat(QFile::encodeName(path).constData(), &info) != 0) return 0;
  return info.st_mode & 0777;
}

TEST(InstanceChannelPlace, OnlyAFolderOfThisUserClosedToOthersHoldsTheChannel) {
  QTemporaryDir base;
  ASSERT_TRUE(base.isValid());
  const QString fallback = base.filePath(QStringLiteral("vadavuv-%1").arg(::getuid()));
  struct Case {
    const char* name;
    // Folders are made by functions and not in the table itself, because the loop clears the
    // fallback before each case and would otherwise wipe what a case had set up.
    std::function<QString()> prepare;  // gives the runtime folder
    const char* failure;               // empty: the channel has a place
    std::function<QString()> expected;
  };
  auto makeFolder = [&](const QString& path, mode_t mode) {
    // The mode mkpath gives depends on the process's umask, so chmod sets the exact bits the case
    // is about.
    QDir().mkpath(path);
    ::chmod(QFile::encodeName(path).constData(), mode);
    return path;
  };
  const std::vector<Case> cases = {
      {"a private runtime folder", [&] { return makeFolder(base.filePath("run-private"), 0700); }, "",
       [&] { return base.filePath("run-private"); }},
      {"a runtime folder open to others", [&] { return makeFolder(base.filePath("run-open"), 0755); }, "",
       [&] { return fallback; }},
      {"no runtime folder", [] { return QString(); }, "", [&] { return fallback; }},
      {"a relative runtime folder", [] { return QStringLiteral("run"); }, "", [&] { return fallback; }},
      {"a fallback this user left open is closed", [&] {
         makeFolder(fallback, 0777);
         return QString();
       },
       "", [&] { return fallback; }},
      {"a link in the fallback's place", [&] {
         QDir().mkpath(base.filePath("elsewhere"));
         QFile::link(base.filePath("elsewhere"), fallback);
         return QString();
       },
       "is not a folder", {}},
      {"a file in the fallback's place", [&] {
         QFile file(fallback);
         file.open(QIODevice::WriteOnly);
         return QString();
       },
       "is not a folder", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The case before may have left a folder, a link or a file here. The first call removes a
    // folder, the second a link or a plain file.
    QDir(fallback).removeRecursively();
    QFile::remove(fallback);
    const auto place = privateChannelFolder(c.prepare(), base.path());
    if (QByteArray(c.failure).isEmpty()) {
      ASSERT_TRUE(place.isSuccess()) << place.error().toStdString();
      EXPECT_EQ(place.value(), c.expected());
      // The mask 077 keeps the bits of group and others: 0700 leaves 0, while 0755 would leave 055
      // and fail.
      EXPECT_EQ(modeOf(place.value()) & 077, 0u);
    } else {
      ASSERT_TRUE(place.isFailure()) << place.value().toStdString();
      EXPECT_TRUE(place.error().contains(QString::fromLatin1(c.failure))) << place.error().toStdString();
    }
  }

  // Another user's folder in the fallback's place (a user who came first in the shared folder).
  if (::getuid() == 0) {
    QDir(fallback).removeRecursively();
    QFile::remove(fallback);
    // The mode is already private, so ownership alone can be the reason for the refusal. Giving a
    // folder away needs root, so this part runs only for user id 0.
    makeFolder(fallback, 0700);
    ASSERT_EQ(::chown(QFile::encodeName(fallback).constData(), 65534, 65534), 0);
    const auto place = privateChannelFolder(QString(), base.path());
    ASSERT_TRUE(place.isFailure());
    EXPECT_TRUE(place.error().contains("belongs to another user")) << place.error().toStdString();
  }
}

TEST(InstanceChannelPlace, WithoutARuntimeFolderTheChannelIsInTheUsersOwnHomeAndAFolderInTheSharedTemporaryOneIsNotUsed) {
  QTemporaryDir home, shared;
  ASSERT_TRUE(home.isValid() && shared.isValid());
  const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR"), oldHome = qgetenv("HOME"), oldTemp = qgetenv("TMPDIR");
  qunsetenv("XDG_RUNTIME_DIR");
  qputenv("HOME", QFile::encodeName(home.path()));
  qputenv("TMPDIR", QFile::encodeName(shared.path()));
  // What another user could leave in the shared folder: a link where the old fallback was.
  QFile::link(shared.path(), shared.filePath(QStringLiteral("vadavuv-%1").arg(::getuid())));
  const auto place = instanceServerName(QStringLiteral("/some/app/folder"));
  // The environment belongs to the whole process, so it is put back before the first assertion on
  // the result; a failing ASSERT returns at once and would leave later tests with the temporary
  // folders.
  qputenv("HOME", oldHome);
  if (oldTemp.isEmpty()) qunsetenv("TMPDIR");
  else qputenv("TMPDIR", oldTemp);
  if (!runtime.isEmpty()) qputenv("XDG_RUNTIME_DIR", runtime);
  ASSERT_TRUE(place.isSuccess()) << place.error().toStdString();
  const QString folder = QFileInfo(place.value()).path();
  EXPECT_EQ(folder, home.filePath(QStringLiteral(".cache/vadavuv-%1").arg(::getuid())));
  EXPECT_EQ(modeOf(folder), 0700u);
}

// A later start, on a thread of its own as another process would be.
HandOverOutcome laterStart(const QString& name, const InstanceRequest& request, uid_t trusted = ::getuid()) {
  HandOverOutcome outcome = HandOverOutcome::noAnswer;
  std::atomic<bool> done{false};
  std::thread later([&] {
    outcome = handOverToFirstInstance(name, request, 5000, trusted);
    done = true;
  });
  // Joining straight away would block the thread the channel lives on, and the later start would
  // never be answered. The outcome is written before done is set and read after the join, so the
  // two threads do not touch it together.
  waitUntil([&] { return done.load(); }, 20000);
  later.join();
  return outcome;
}

InstanceRequest windowRequest() {
  InstanceRequest request;
  request.kind = InstanceRequest::Kind::openWindow;
  return request;
}

class InstanceChannelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto place = instanceServerName(home.path());
    ASSERT_TRUE(place.isSuccess()) << place.error().toStdString();
    name = place.value();
    channel = std::make_unique<InstanceChannel>(name);
    ASSERT_TRUE(channel->listen()) << channel->errorText().toStdString();
    // The connection captures the fixture and ends with the channel, which the fixture owns. Only
    // the kind is kept, so tests check how many requests came through and of which sort.
    QObject::connect(channel.get(), &InstanceChannel::requested,
                     [this](const InstanceRequest& request) { served.push_back(request.kind); });
  }

  QTemporaryDir home;
  QString name;
  std::unique_ptr<InstanceChannel> channel;
  std::vector<InstanceRequest::Kind> served;
};

TEST_F(InstanceChannelTest, TheChannelLivesInThePrivateFolderAndServesOnlyThisUsersProcesses) {
  EXPECT_EQ(modeOf(QFileInfo(name).path()) & 077, 0u);
  EXPECT_EQ(QFileInfo(name).path(),
            privateChannelFolder(qEnvironmentVariable("XDG_RUNTIME_DIR"), QDir::homePath() + QStringLiteral("/.cache")).value());

  // A listener of another user is told nothing: the link and its code stay with this start.
  InstanceRequest link;
  link.kind = InstanceRequest::Kind::deepLink;
  link.link = QStringLiteral("vadavuv://oauth/callback/oura?code=c1&state=s1");
  // The last argument is the user the later start expects to find listening. One more than the
  // real id cannot match, so no second account is needed.
  EXPECT_EQ(laterStart(name, link, ::getuid() + 1), HandOverOutcome::untrusted);
  // Pending events are handled first; without that, an empty list could just mean that a request
  // had not been looked at yet.
  QCoreApplication::processEvents();
  EXPECT_TRUE(served.empty());

  // A connection from another user's process is closed before anything is read.
  channel->setTrustedUser(::getuid() + 1);
  // Here the listener does the refusing. The later start trusts the listener but sees its
  // connection closed without a reply, hence noAnswer and not untrusted.
  EXPECT_EQ(laterStart(name, link), HandOverOutcome::noAnswer);
  QCoreApplication::processEvents();
  EXPECT_TRUE(served.empty());

  // The same link now gets through, which shows that the user check alone stopped it before.
  channel->setTrustedUser(::getuid());
  EXPECT_EQ(laterStart(name, link), HandOverOutcome::delivered);
  ASSERT_TRUE(waitUntil([&] { return served.size() == 1; }));
}

TEST_F(InstanceChannelTest, ALinkRefusedForItsLengthIsSaidToBeTooLongAndAForeignOneNotOurs) {
  struct Case {
    QString link;
    HandOverOutcome outcome;
    const char* said;  // what the later start tells the user; empty when delivered
  };
  // The prefix is padded to sit on both sides of the limit: filled up to 4096 characters it is
  // delivered, with one more it is refused.
  const QString own = QStringLiteral("vadavuv://oauth/callback/oura?code=c1&state=");
  const std::vector<Case> cases = {
      {own + QString(kInstanceLinkMaxLength - own.size(), QLatin1Char('s')), HandOverOutcome::delivered, ""},
      {own + QString(kInstanceLinkMaxLength - own.size() + 1, QLatin1Char('s')), HandOverOutcome::refused,
       "it is too long (4097 characters, at most 4096)."},
      {QStringLiteral("https://example.com/"), HandOverOutcome::refused, "it is not one of Vadavuv's own links."},
  };
  int delivered = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link.left(60).toStdString());
    InstanceRequest request;
    request.kind = InstanceRequest::Kind::deepLink;
    request.link = c.link;
    EXPECT_EQ(laterStart(name, request), c.outcome);
    if (c.outcome == HandOverOutcome::delivered) {
      ++delivered;
      continue;
    }
    EXPECT_TRUE(refusedHandOverText(request).endsWith(QString::fromUtf8(c.said))) << refusedHandOverText(request).toStdString();
  }
  ASSERT_TRUE(waitUntil([&] { return static_cast<int>(served.size()) == delivered; }));
}

TEST_F(InstanceChannelTest, WindowsOpenAtMostOnceASecondAndNotPastTheCapAndARefusalIsSaidAsOne) {
  std::chrono::milliseconds now{10000};
  int open = 0;
  InstanceWindowLimits limits;
  limits.maxOpenWindows = 3;
  // Both functions read the test's local variables by reference, so a step changes the clock or
  // the window count without setting the limits again.
  limits.openWindows = [&] { return open; };
  limits.now = [&] { return now; };
  channel->setWindowLimits(limits);

  struct Step {
    std::chrono::milliseconds at;
    int open;
    InstanceRequest request;
    HandOverOutcome outcome;
  };
  using std::chrono::milliseconds;
  const InstanceRequest activate;
  // The gap counts from the last window opened, not from the last attempt: 10400 and 10999 are
  // refused, yet 11000 passes, exactly 1000 ms after 10000. At 20000 the time is long past, but 3
  // open windows meet the cap of 3; with 2 open, 21000 passes.
  const Step steps[] = {
      {milliseconds(10000), 0, windowRequest(), HandOverOutcome::delivered},
      {milliseconds(10400), 1, windowRequest(), HandOverOutcome::refused},
      {milliseconds(10999), 1, windowRequest(), HandOverOutcome::refused},
      // Activation is not a window: it is never held back.
      {milliseconds(10999), 1, activate, HandOverOutcome::delivered},
      {milliseconds(11000), 1, windowRequest(), HandOverOutcome::delivered},
      {milliseconds(12500), 2, windowRequest(), HandOverOutcome::delivered},
      {milliseconds(20000), 3, windowRequest(), HandOverOutcome::refused},
      {milliseconds(21000), 2, windowRequest(), HandOverOutcome::delivered},
  };
  int delivered = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.at.count());
    now = step.at;
    open = step.open;
    EXPECT_EQ(laterStart(name, step.request), step.outcome);
    if (step.outcome == HandOverOutcome::delivered) ++delivered;
    // The later start can have its answer before the signal is recorded, so the step waits for the
    // count to settle before the clock moves on.
    ASSERT_TRUE(waitUntil([&] { return static_cast<int>(served.size()) == delivered; }));
  }
  // Windows opened at 10000, 11000, 12500 and 21000; the activation was served too but is not
  // counted.
  EXPECT_EQ(std::count(served.begin(), served.end(), InstanceRequest::Kind::openWindow), 4);

  // 300 requests at once open one window.
  now = milliseconds(60000);
  open = 0;
  served.clear();
  int refused = 0;
  // The starts run one after another, but the clock stands still at 60000 and no window counts as
  // open. The first request passes and the other 299 fall within the same second, so the time
  // limit and not the cap refuses them.
  for (int i = 0; i < 300; ++i) refused += laterStart(name, windowRequest()) == HandOverOutcome::refused ? 1 : 0;
  QCoreApplication::processEvents();
  EXPECT_EQ(refused, 299);
  EXPECT_EQ(served.size(), 1u);
}

}  // namespace
}  // namespace vadavuv::app
