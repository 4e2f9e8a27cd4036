/*
 * Checks what happens when the custom storage folder in the settings does not exist at start. A
 * scripted prompt supplies the user's answers and the check runs against a repository with
 * in-memory preferences. Quitting must throw and a new pick must be saved, and in neither case may
 * the missing folder be created.
 */
#include "vadavuv_app/storage_folder_startup.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "app_settings/repository/file_settings_repository.h"
#include "platform/preferences_store.h"
#include "platform/process_runner.h"
#include "platform/secure_credential_store.h"
#include "platform/settings_preferences_store.h"
#include "vadavuv_app/damaged_database_startup.h"

namespace vadavuv::app {
namespace {

class AnsweringPrompt : public MissingStorageFolderPrompt {
 public:
  explicit AnsweringPrompt(std::vector<MissingStorageFolderChoice> answers) : answers_(std::move(answers)) {}
  MissingStorageFolderChoice askAboutMissingFolder(const QString& folder) override {
    asked << folder;
    // The first question takes answer 0, the second answer 1. One question more than planned makes
    // at() throw, so an endless prompt loop ends the test.
    return answers_.at(static_cast<std::size_t>(asked.size() - 1));
  }
  std::optional<QString> chooseStorageFolder(const QString&) override { return chosen; }
  QStringList asked;
  std::optional<QString> chosen;

 private:
  std::vector<MissingStorageFolderChoice> answers_;
};

TEST(MissingStorageFolderAtStart, QuitsOrTakesTheFolderChosenAgainAndMakesNothing) {
  QTemporaryDir dir;
  auto prefs = std::make_shared<platform::InMemoryPreferencesStore>();
  settings::FileSettingsRepository repository(prefs, std::make_shared<platform::InMemoryCredentialStore>(false),
                                              platform::processRunner());
  // Only the path is stored; neither External nor Training is ever made.
  const QString chosen = dir.filePath("External/Training");
  settings::SettingsChanges c;
  c.storageLocation = settings::StorageLocation::custom;
  c.customDirectoryPath = chosen;
  ASSERT_TRUE(repository.saveSettings(repository.loadSettings().copyWith(c)).isSuccess());

  AnsweringPrompt quitting({MissingStorageFolderChoice::quit});
  EXPECT_THROW(requireChosenStorageFolder(repository, &quitting), StartupQuitRequested);
  EXPECT_EQ(quitting.asked, QStringList{chosen});
  // With no prompt to ask, the outcome is the same as quitting.
  EXPECT_THROW(requireChosenStorageFolder(repository, nullptr), StartupQuitRequested);
  EXPECT_FALSE(QFileInfo::exists(dir.filePath("External")));

  // A cancelled pick asks again; a folder picked is stored.
  ASSERT_TRUE(QDir().mkpath(dir.filePath("Elsewhere")));
  int picks = 0;
  struct Picker : AnsweringPrompt {
    using AnsweringPrompt::AnsweringPrompt;
    int* picks = nullptr;
    QString folder;
    std::optional<QString> chooseStorageFolder(const QString&) override {
      // The first pick is cancelled and the second returns the folder, which is why two answers
      // are scripted.
      return ++*picks == 1 ? std::nullopt : std::optional<QString>(folder);
    }
  } picker({MissingStorageFolderChoice::chooseAgain, MissingStorageFolderChoice::chooseAgain});
  // The override dereferences this pointer, so it is set before the picker is used.
  picker.picks = &picks;
  picker.folder = dir.filePath("Elsewhere");
  requireChosenStorageFolder(repository, &picker);
  EXPECT_EQ(picker.asked.size(), 2);
  EXPECT_EQ(repository.loadSettings().customDirectoryPath, std::optional<QString>(dir.filePath("Elsewhere")));
  EXPECT_FALSE(QFileInfo::exists(dir.filePath("External")));
}

}  // namespace
}  // namespace vadavuv::app
