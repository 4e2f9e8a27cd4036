#include <gtest/gtest.h>

#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QWidget>

#include "platform/directories.h"
#include "platform/preferences_store.h"
#include "platform/settings_preferences_store.h"
#include "app_settings/repository/file_settings_repository.h"
#include "app_settings/repository/storage_directories.h"
#include "app_settings/screens/storage_folder_watch.h"
#include "utils/storage_folder.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"

namespace vadavuv::settings {
namespace {

// The storage folder of the run goes away while the app runs.
class StorageFolderWatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir().mkpath(root()));
    setStorageRoots({root()});
    window.resize(1200, 800);
  }
  void TearDown() override {
    ui::VadavuvDialog::setOpenHookForTesting({});
    setStorageRoots({});
  }
  QString root() const { return dir.filePath("storage"); }
  QString away() const { return dir.filePath("away"); }

  QTemporaryDir dir;
  QWidget window;
};

TEST_F(StorageFolderWatchTest, AGoneFolderIsNamedAndTheUserWaitsForItOrQuits) {
  struct Case {
    const char* name;
    std::vector<bool> answers;  // true: Wait, false: Quit
    bool quits;
  };
  for (const Case& c : {Case{"waits until it is back", {true, true}, false}, Case{"quits", {false}, true}}) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(QDir().rename(root(), away()));
    int quits = 0;
    StorageFolderWatch watch(&window, [&] { ++quits; });
    QStringList gone, back;
    QObject::connect(&watch, &StorageFolderWatch::folderGone, [&](const QString& r) { gone << r; });
    QObject::connect(&watch, &StorageFolderWatch::folderBack, [&](const QString& r) { back << r; });
    std::size_t asked = 0;
    ui::VadavuvDialog::setOpenHookForTesting([&](QDialog* d) {
      auto* dialog = qobject_cast<ui::VadavuvDialog*>(d);
      const bool wait = c.answers.at(asked++);
      // The second Wait comes once the folder is put back.
      if (wait && asked == c.answers.size()) {
        ASSERT_TRUE(QDir().rename(away(), root()));
      }
      // Kit dialogs list Quit, then Wait.
      dialog->chooseAction(wait ? 1 : 0);
    });
    watch.check();
    EXPECT_EQ(asked, c.answers.size());
    EXPECT_EQ(gone, QStringList{root()});
    EXPECT_EQ(quits, c.quits ? 1 : 0);
    EXPECT_EQ(back, c.quits ? QStringList{} : QStringList{root()});
    EXPECT_TRUE(StorageFolderWatch::question(root()).contains(QDir::toNativeSeparators(root())));
    // Nothing made a folder in its place.
    if (c.quits) {
      EXPECT_FALSE(QFileInfo::exists(root()));
      ASSERT_TRUE(QDir().rename(away(), root()));
    }
    ui::VadavuvDialog::setOpenHookForTesting({});
  }
}

// Something made an empty folder under the name of the one that went away: that is not the
// user's folder coming back. The question stays, and writes into it stay refused.
TEST_F(StorageFolderWatchTest, AFolderMadeAgainUnderTheSameNameIsStillGone) {
  ASSERT_TRUE(QDir().rename(root(), away()));
  ASSERT_TRUE(QDir().mkpath(root()));
  EXPECT_EQ(missingStorageRootOf(root() + "/planned_training_sessions.json"), std::optional<QString>(root()));
  QString why;
  EXPECT_FALSE(makeFolderInStorage(root() + "/settings", &why));
  EXPECT_FALSE(QFileInfo::exists(root() + "/settings"));
  int quits = 0;
  StorageFolderWatch watch(&window, [&] { ++quits; });
  QStringList back;
  QObject::connect(&watch, &StorageFolderWatch::folderBack, [&](const QString& r) { back << r; });
  int asked = 0;
  ui::VadavuvDialog::setOpenHookForTesting([&](QDialog* d) {
    // Wait once (the made folder is there all along), then quit.
    qobject_cast<ui::VadavuvDialog*>(d)->chooseAction(asked++ == 0 ? 1 : 0);
  });
  watch.check();
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(quits, 1);
  EXPECT_TRUE(back.isEmpty());
  // The user's own folder, put back, is.
  ASSERT_TRUE(QDir(root()).removeRecursively());
  ASSERT_TRUE(QDir().rename(away(), root()));
  EXPECT_EQ(missingStorageRootOf(root() + "/planned_training_sessions.json"), std::nullopt);
}

TEST_F(StorageFolderWatchTest, TheCustomFolderIsNotMadeAgainOnceItWentAway) {
  platform::setPreferencesStore(std::make_shared<platform::InMemoryPreferencesStore>());
  SettingsChanges c;
  c.storageLocation = StorageLocation::custom;
  c.customDirectoryPath = root();
  platform::preferencesStore()->setString(settingsPreferenceKey(), SettingsModel().copyWith(c).toJson());
  const QString app = getVadavuvAppDirectory();
  ASSERT_TRUE(QDir().mkpath(app));
  setStorageRoots({app});
  ASSERT_TRUE(QDir().rename(root(), away()));
  EXPECT_EQ(getVadavuvAppDirectory(), app);
  EXPECT_FALSE(QFileInfo::exists(root()));
  platform::setPreferencesStore(nullptr);
}

}  // namespace
}  // namespace vadavuv::settings
