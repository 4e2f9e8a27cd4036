// The real executable, started as a child process on a temporary home, opens a chat and is
// quit: it must end with status 0 and leave its stores closed (no log beside either file).
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "features/athlete_settings/model/athlete_settings.h"
#include "platform/directories.h"
#include "app_settings/repository/storage_directories.h"

namespace vadavuv::app {
namespace {

// The folder the child will use, as its start-up resolves it from the documents folder.
QString appFolderOf(const QString& documents) {
  platform::setDocumentsDirectoryOverride(documents);
  const QString folder = settings::getVadavuvAppDirectory();
  platform::setDocumentsDirectoryOverride({});
  return folder;
}

// The user has been through the onboarding wizard, as its Finish records it.
void finishOnboarding(const QString& appFolder) {
  athlete::AthleteSettings done = athlete::AthleteSettings::defaultSettings();
  done.onboardingCompleted = true;
  ASSERT_TRUE(QDir().mkpath(appFolder + "/settings"));
  QFile file(appFolder + "/settings/athlete_settings.json");
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(QByteArray::fromStdString(done.toMap().dump()));
}

QStringList leftOpen(const QString& folder) {
  QStringList logs;
  QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    if (path.endsWith("-wal") || path.endsWith(".wal") || path.endsWith("-journal")) {
      if (QFileInfo(path).size() > 0 || path.endsWith(".wal")) logs << QDir(folder).relativeFilePath(path);
    }
  }
  return logs;
}

TEST(QuitAfterChat, TheRealExecutableEndsWithStatusZeroAndClosedStores) {
  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  const QString documents = home.filePath("Documents");
  ASSERT_TRUE(QDir().mkpath(documents));
  const QString appFolder = appFolderOf(documents);
  ASSERT_FALSE(appFolder.isEmpty());
  finishOnboarding(appFolder);

  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // The child is the user's program, not a test: it writes its settings as it always does.
  environment.remove("VADAVUV_TEST");
  environment.insert("QT_QPA_PLATFORM", "offscreen");
  environment.insert("HOME", home.path());
  environment.insert("XDG_CONFIG_HOME", home.filePath("config"));
  environment.insert("XDG_DATA_HOME", home.filePath("data"));
  environment.insert("XDG_CACHE_HOME", home.filePath("cache"));
  environment.insert("VADAVUV_DOCUMENTS_DIR", documents);
  environment.insert("VADAVUV_PREFERENCES_FILE", home.filePath("preferences.ini"));
  // Nothing answers there: the chat's requests fail at once.
  for (const char* name : {"VADAVUV_API_BASE_URL", "VADAVUV_AUTH_SERVICE_URL", "VADAVUV_WEB_BASE_URL", "VADAVUV_INTERVALS_BASE_URL"})
    environment.insert(name, "http://127.0.0.1:9");
  environment.insert("LD_PRELOAD", CHAT_AND_QUIT_PROBE);
  // Under the address sanitizer the probe comes before its runtime in the library list, which
  // the probe (no sanitized code of its own) may.
  environment.insert("ASAN_OPTIONS", environment.value("ASAN_OPTIONS") + ":verify_asan_link_order=0");
  // Freed memory is overwritten and a bad free aborts, so a use after its end cannot pass unseen.
  environment.insert("MALLOC_CHECK_", "3");
  environment.insert("MALLOC_PERTURB_", "165");

  QProcess child;
  child.setProcessEnvironment(environment);
  child.setWorkingDirectory(home.path());
  child.start(VADAVUV_EXECUTABLE, {});
  ASSERT_TRUE(child.waitForStarted());
  // Bounded only against a hang; the probe ends the run by itself.
  const bool finished = child.waitForFinished(240000);
  if (!finished) child.kill();
  const QString out = QString::fromUtf8(child.readAllStandardOutput());
  const QString err = QString::fromUtf8(child.readAllStandardError());
  ASSERT_TRUE(finished) << "the application did not quit";
  EXPECT_TRUE(out.contains("probe: chat open")) << out.toStdString() << err.right(4000).toStdString();
  EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << err.right(4000).toStdString();
  EXPECT_EQ(child.exitCode(), 0) << err.right(4000).toStdString();
  EXPECT_TRUE(QFileInfo::exists(appFolder)) << appFolder.toStdString();
  const QStringList open = leftOpen(appFolder);
  EXPECT_TRUE(open.isEmpty()) << "the stores were not closed: " << open.join(", ").toStdString();
}

}  // namespace
}  // namespace vadavuv::app
