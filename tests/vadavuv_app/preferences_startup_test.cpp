// A start whose preferences cannot be read asks before it runs on defaults, and the file the user
// may need (it names their storage folder) is still there, as it was, whatever the answer.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/settings_preferences_store.h"
#include "vadavuv_app/preferences_startup.h"

namespace vadavuv::app {
namespace {

TEST(PreferencesStartup, UnreadablePreferencesAreNamedAndTheStartAsksBeforeDefaultsWithoutTouchingTheFile) {
  QTemporaryDir dir;
  QByteArray junk;
  for (int i = 0; i < 256; ++i) junk.append(static_cast<char>(i));
  for (const bool startOnDefaults : {false, true}) {
    SCOPED_TRACE(startOnDefaults ? "start on defaults" : "quit");
    // A file of its own each time: QSettings keeps what it read of a path for the process.
    const QString path = dir.filePath(startOnDefaults ? "start.ini" : "quit.ini");
    {
      QFile file(path);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(junk);
    }
    platform::SettingsPreferencesStore store(path);
    std::vector<QString> asked;
    const bool goesOn = preferencesReadOrDefaultsAccepted(store, [&](const QString& question) {
      asked.push_back(question);
      return startOnDefaults;
    });
    EXPECT_EQ(goesOn, startOnDefaults);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(asked.front().contains(path)) << asked.front().toStdString();
    EXPECT_TRUE(asked.front().contains("its contents cannot be read")) << asked.front().toStdString();
    // The run on defaults stores nothing over it.
    EXPECT_FALSE(store.setString("beta-app_settings", "{\"storageLocation\":\"StorageLocation.defaultLocation\"}"));
    QFile kept(path);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), junk);
  }
}

TEST(PreferencesStartup, ReadablePreferencesStartWithoutAQuestion) {
  QTemporaryDir dir;
  platform::SettingsPreferencesStore store(dir.filePath("preferences.ini"));
  ASSERT_TRUE(store.setString("locale_code", "fi"));
  platform::SettingsPreferencesStore again(dir.filePath("preferences.ini"));
  int asked = 0;
  EXPECT_TRUE(preferencesReadOrDefaultsAccepted(again, [&](const QString&) { return ++asked, false; }));
  EXPECT_EQ(asked, 0);
}

}  // namespace
}  // namespace vadavuv::app
