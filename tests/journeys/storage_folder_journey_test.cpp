// The storage folder goes away while the app runs (moved, deleted, its drive unmounted): the app
// names it and asks whether to wait for it or to quit; put back, the question goes and nothing
// was made in its place meanwhile.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "data/vadavuv_database.h"
#include "platform/preferences_store.h"
#include "platform/process_runner.h"
#include "platform/secure_credential_store.h"
#include "app_settings/repository/file_settings_repository.h"
#include "app_settings/screens/storage_folder_watch.h"
#include "support/journey_driver.h"
#include "vadavuv_app/storage_folder_startup.h"
#include "vadavuv_app/vadavuv_app.h"

namespace vadavuv::test {
namespace {

class StorageFolderJourney : public ::testing::TestWithParam<QSize> {
 protected:
  void TearDown() override { app::setStorageFolderPickerForTesting({}); }
  // The user keeps their data in a folder of their own choosing (an external drive, say).
  static void storeInChosenFolder(const QString& folder) {
    settings::FileSettingsRepository repository(platform::preferencesStore(), platform::secureCredentialStore(),
                                                platform::processRunner());
    settings::SettingsChanges c;
    c.storageLocation = settings::StorageLocation::custom;
    c.customDirectoryPath = folder;
    ASSERT_TRUE(repository.saveSettings(repository.loadSettings().copyWith(c)).isSuccess());
  }
  // Started with the data in `chosen` (made first, as the user made it), holding "the user's data".
  static void startInChosenFolder(JourneyDriver& app, const QString& chosen) {
    ASSERT_TRUE(QDir().mkpath(chosen));
    ASSERT_NO_FATAL_FAILURE(storeInChosenFolder(chosen));
    ASSERT_TRUE(app.start());
    ASSERT_TRUE(app.appFolder().startsWith(chosen)) << app.appFolder().toStdString();
    setMarker(app, "the user's data");
  }
  static void setMarker(JourneyDriver& app, const QString& value) {
    app.database()->execute(QStringLiteral("CREATE TABLE IF NOT EXISTS journey_marker(v TEXT)"));
    app.database()->execute(QStringLiteral("DELETE FROM journey_marker"));
    app.database()->execute(QStringLiteral("INSERT INTO journey_marker(v) VALUES (?)"), {value});
  }
  static QString marker(JourneyDriver& app) {
    auto rows = app.database()->select(QStringLiteral("SELECT name FROM sqlite_master WHERE name = 'journey_marker'"));
    if (rows.empty()) return {};
    rows = app.database()->select(QStringLiteral("SELECT v FROM journey_marker"));
    return rows.empty() ? QString() : db::sqlValueToString(rows.front().values().front());
  }
  static bool says(QWidget* dialog, const QString& text) {
    for (QWidget* w : dialog->findChildren<QWidget*>()) {
      if (visibleTextOf(w).contains(text)) return true;
    }
    return false;
  }
};

TEST_P(StorageFolderJourney, AFolderThatGoesAwayIsNamedAndWaitedFor) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  const QString folder = app.appFolder();
  const QString away = folder + "-away";
  ASSERT_TRUE(QDir().rename(folder, away));

  bool askedAboutIt = false;
  // The watch looks on its timer; here it is fired rather than waited for.
  ASSERT_TRUE(app.withModal([&] { app.fireTimers(app.root()); },
                            [&](QWidget* question) {
                              for (QWidget* w : question->findChildren<QWidget*>()) {
                                askedAboutIt = askedAboutIt || visibleTextOf(w).contains(QDir::toNativeSeparators(folder));
                              }
                              EXPECT_TRUE(app.find(settings::StorageFolderWatch::title(), question));
                              // Nothing made a folder in its place while the question was up.
                              EXPECT_FALSE(QFileInfo::exists(folder));
                              ASSERT_TRUE(QDir().rename(away, folder));
                              ASSERT_TRUE(app.click(settings::StorageFolderWatch::waitText(), question));
                            }));
  EXPECT_TRUE(askedAboutIt) << "the question does not name " << folder.toStdString();
  EXPECT_TRUE(app.logged("The storage folder is back: " + folder));
  EXPECT_TRUE(QFileInfo(app.database()->filePath()).isFile());
}

// The chosen folder goes away while the app runs, and something makes an empty folder under its
// name: that is not the user's folder back. The question stays, no write answers success, and
// only the real folder put back ends it.
TEST_P(StorageFolderJourney, AnEmptyFolderMadeInPlaceOfTheChosenOneIsNotTakenForIt) {
  JourneyDriver app(GetParam());
  const QString chosen = app.home() + "/External/Training";
  ASSERT_NO_FATAL_FAILURE(startInChosenFolder(app, chosen));
  const QString away = app.home() + "/External/Training-away";
  ASSERT_TRUE(QDir().rename(chosen, away));

  ASSERT_TRUE(app.withModal([&] { app.fireTimers(app.root()); },
                            [&](QWidget* question) {
                              EXPECT_TRUE(app.find(settings::StorageFolderWatch::title(), question));
                              EXPECT_FALSE(QFileInfo::exists(chosen)) << "something made the folder again";
                              EXPECT_ANY_THROW(setMarker(app, "written while it was gone"));
                              // An empty one appears under its name; the question does not go.
                              ASSERT_TRUE(QDir().mkpath(chosen));
                              app.fireTimers(question);
                              EXPECT_TRUE(question->isVisible()) << "the question went for an empty folder";
                              EXPECT_ANY_THROW(setMarker(app, "written into the empty folder"));
                              ASSERT_TRUE(QDir(chosen).removeRecursively());
                              ASSERT_TRUE(QDir().rename(away, chosen));
                              ASSERT_TRUE(app.click(settings::StorageFolderWatch::waitText(), question));
                            }));
  EXPECT_TRUE(app.logged("The storage folder is back: "));
  EXPECT_EQ(marker(app), "the user's data");
}

// A start whose chosen folder is missing says so and makes nothing in its place; the user waits,
// then chooses the folder where it is now, and their data opens (no fresh store, no first-start
// wizard).
TEST_P(StorageFolderJourney, AStartWhoseChosenFolderIsMissingAsksInsteadOfStartingAfresh) {
  JourneyDriver app(GetParam());
  const QString chosen = app.home() + "/External/Training";
  ASSERT_NO_FATAL_FAILURE(startInChosenFolder(app, chosen));
  const QString moved = app.home() + "/Moved/Training";
  ASSERT_TRUE(QDir().mkpath(app.home() + "/Moved"));
  app::setStorageFolderPickerForTesting([&] { return moved; });

  const auto asked = [&](QWidget* question) {
    EXPECT_TRUE(app.find(settings::StorageFolderWatch::title(), question));
    EXPECT_TRUE(says(question, QDir::toNativeSeparators(chosen))) << "the question does not name the folder";
    EXPECT_FALSE(QFileInfo::exists(chosen)) << "something made the folder in its place";
  };
  ASSERT_TRUE(app.withModals([&] { ASSERT_TRUE(app.restart([&] { ASSERT_TRUE(QDir().rename(chosen, moved)); })); },
                             {[&](QWidget* question) {
                                asked(question);
                                ASSERT_TRUE(app.click(settings::StorageFolderWatch::waitText(), question));
                              },
                              [&](QWidget* again) {
                                asked(again);
                                ASSERT_TRUE(app.click(app::missingStorageFolderChoose(), again));
                              }}));
  EXPECT_FALSE(QFileInfo::exists(chosen));
  EXPECT_TRUE(app.appFolder().startsWith(moved)) << app.appFolder().toStdString();
  EXPECT_EQ(marker(app), "the user's data");
  EXPECT_FALSE(app.find("onboardingWizard"));
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, StorageFolderJourney,
                         ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()), JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
