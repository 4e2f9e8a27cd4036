// The launch's backup work (the listing of the backup folder, the checksums) leaves the window's
// thread free: the window goes on handling its events while it runs.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QThread>
#include <QTimer>

#include <condition_variable>
#include <mutex>

#include "backup/icloud_backup_service.h"
#include "vadavuv_app/app_services.h"
#include "platform/cloud_drive_locator.h"
#include "utils/json.h"
#include "vadavuv_app/backup_wiring.h"
#include "vadavuv_app/startup_fakes.h"
#include "vadavuv_app/startup_services.h"

namespace vadavuv::app {
namespace {

// The cloud drive as the launch finds it; each look waits (boundedly) until the window's thread
// has shown it still handles events, and notes the thread it was asked on.
class WatchedCloudDrive : public platform::CloudDriveLocator {
 public:
  explicit WatchedCloudDrive(QString path) : path_(std::move(path)) {}
  std::optional<QString> documentsPath() const override {
    std::unique_lock lock(mutex_);
    askedOnTheWindowsThread_ = askedOnTheWindowsThread_ || QThread::currentThread() == QCoreApplication::instance()->thread();
    // Inline on the window's thread this wait cannot end early: nothing else runs there.
    windowHandledAnEvent_.wait_for(lock, std::chrono::seconds(20), [this] { return handled_; });
    return path_;
  }
  void windowHandledAnEvent() {
    std::lock_guard lock(mutex_);
    handled_ = true;
    windowHandledAnEvent_.notify_all();
  }
  bool askedOnTheWindowsThread() const {
    std::lock_guard lock(mutex_);
    return askedOnTheWindowsThread_;
  }

 private:
  QString path_;
  mutable std::mutex mutex_;
  mutable std::condition_variable windowHandledAnEvent_;
  mutable bool askedOnTheWindowsThread_ = false;
  bool handled_ = false;
};

// The process's cloud drive for one test, put back however it ends.
struct ScopedCloudDrive {
  explicit ScopedCloudDrive(std::shared_ptr<platform::CloudDriveLocator> locator) {
    platform::setCloudDriveLocator(std::move(locator));
  }
  ~ScopedCloudDrive() { platform::setCloudDriveLocator(nullptr); }
};

TEST(LaunchRestoreThread, TheLaunchChecksRunWhileTheWindowHandlesItsEvents) {
  testing::StartupEnvironment env;
  const QString cloud = env.dir.filePath("cloud");
  QDir().mkpath(QDir(cloud).filePath("Backups"));
  // A folder of many files under the backups' names, none of them a backup.
  for (int i = 0; i < 2000; ++i) {
    QFile f(QDir(cloud).filePath(QStringLiteral("Backups/vadavuv_backup_2024-01-01_%1.meta.json").arg(i, 6, 10, QLatin1Char('0'))));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("{not json");
  }
  auto drive = std::make_shared<WatchedCloudDrive>(cloud);
  ScopedCloudDrive scoped(drive);
  AppServices& root = appServices();
  registerBackupServices(root);
  auto launch = root.backup.launchRestore;
  ASSERT_TRUE(launch);

  for (const auto& step : {std::function<bool()>([&] { return launch->restoreFromICloudIfNewer(); }),
                           std::function<bool()>([&] {
                             bool switches = false;
                             return launch->finishLastRun(switches);
                           })}) {
    bool handled = false;
    QTimer::singleShot(0, [&] {
      handled = true;
      drive->windowHandledAnEvent();
    });
    EXPECT_FALSE(step());
    EXPECT_TRUE(handled);
  }
  EXPECT_FALSE(drive->askedOnTheWindowsThread());
  // Said once, in aggregate.
  EXPECT_TRUE(env.logged("The backup folder holds 2000 metadata files"));
  EXPECT_EQ(env.log.filter("metadata file").size(), 2) << env.log.filter("metadata file").join("\n").toStdString();
}

// A restore journal the databases do not bear out: the start keeps them, and says so.
TEST(LaunchRestoreNotice, AJournalSetAsideAtStartIsSaid) {
  testing::StartupEnvironment env;
  ScopedCloudDrive scoped(std::make_shared<platform::FixedCloudDriveLocator>(std::nullopt));
  AppServices& root = appServices();
  registerBackupServices(root);
  const auto service = root.backup.service;
  ASSERT_TRUE(service);
  const QString live = service->liveRelationalPath();
  QDir().mkpath(QFileInfo(live).absolutePath());
  for (const auto& [path, content] : {std::pair{live, QByteArray("the user's rides")},
                                      std::pair{QFileInfo(live).absoluteDir().filePath("restore_journal.json"),
                                                QByteArray::fromStdString(
                                                    Json{{"phase", "replacing"},
                                                         {"files", Json::array({{{"live", live.toStdString()}, {"existed", false}}})}}
                                                        .dump())}}) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
  }
  auto launch = root.backup.launchRestore;
  bool switches = false;
  EXPECT_FALSE(launch->finishLastRun(switches));
  QFile f(live);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), "the user's rides");
  const QString notice = launch->failedRestoreNotice();
  EXPECT_TRUE(notice.contains("restore_journal.set-aside.json")) << notice.toStdString();
  EXPECT_TRUE(notice.contains("kept as it was")) << notice.toStdString();
}

}  // namespace
}  // namespace vadavuv::app
