/*
 * Holds start-up back until the custom storage folder in the settings exists.
 * requireChosenStorageFolder loops over loading, checking and asking; it returns when nothing is
 * missing and throws StartupQuitRequested on quit. The picker for tests is one process-wide
 * function.
 */
#include "vadavuv_app/storage_folder_startup.h"

#include <QDir>
#include <QFileInfo>

#include "app_settings/repository/abstract_settings_repository.h"
#include "l10n/texts/settings_texts.h"
#include "vadavuv_app/damaged_database_startup.h"
#include "vadavuv_logger/log_manager.h"

namespace vadavuv::app {
namespace {

// The setter and the getter below share this static, which is empty until a test sets it.
std::function<QString()>& testPicker() {
  static std::function<QString()> picker;
  return picker;
}

// None means start-up may go on: another storage location, no path stored, or a folder that is
// there.
std::optional<QString> missingChosenFolder(const settings::SettingsModel& s) {
  if (s.storageLocation != settings::StorageLocation::custom || !s.customDirectoryPath ||
      s.customDirectoryPath->isEmpty()) {
    return std::nullopt;
  }
  // A plain file at that path counts as missing too.
  if (QFileInfo(*s.customDirectoryPath).isDir()) return std::nullopt;
  return *s.customDirectoryPath;
}

}  // namespace

QString missingStorageFolderChoose() { return l10n::uiText(l10n::SettingsText::storageFolderChooseAgain); }

QString missingStorageFolderQuestion(const QString& folder) {
  return l10n::uiText(l10n::SettingsText::storageFolderMissingAtStart).arg(QDir::toNativeSeparators(folder));
}

void requireChosenStorageFolder(settings::AbstractSettingsRepository& repository, MissingStorageFolderPrompt* prompt) {
  for (;;) {
    // Loaded again on each turn, so a newly saved folder passes the same check before the function
    // returns. The wait choice needs no branch for the same reason.
    settings::SettingsModel stored = repository.loadSettings();
    const auto missing = missingChosenFolder(stored);
    if (!missing) return;
    getLogger().error(QStringLiteral("The chosen storage folder is missing at start"), *missing);
    // Without a prompt the choice is quit, which is why chooseAgain can use the pointer untested.
    const MissingStorageFolderChoice choice =
        prompt ? prompt->askAboutMissingFolder(*missing) : MissingStorageFolderChoice::quit;
    if (choice == MissingStorageFolderChoice::quit) {
      getLogger().info(QStringLiteral("Quitting: the chosen storage folder is missing: ") + *missing);
      throw StartupQuitRequested();
    }
    if (choice == MissingStorageFolderChoice::chooseAgain) {
      const auto chosen = prompt->chooseStorageFolder(*missing);
      // A cancelled or unusable pick leads back to the question, with the settings untouched.
      if (!chosen || chosen->isEmpty() || !QFileInfo(*chosen).isDir()) continue;
      settings::SettingsChanges c;
      // Normalised before it is stored: "/data/old/../store/" becomes "/data/store".
      c.customDirectoryPath = QDir::cleanPath(*chosen);
      if (const auto saved = repository.saveSettings(stored.copyWith(c)); !saved.isSuccess()) {
        getLogger().error(QStringLiteral("Could not store the storage folder chosen again"), saved.error());
        continue;
      }
      getLogger().info(QStringLiteral("The storage folder was chosen again: ") + *chosen);
    }
  }
}

void setStorageFolderPickerForTesting(std::function<QString()> picker) { testPicker() = std::move(picker); }
std::function<QString()> storageFolderPickerForTesting() { return testPicker(); }

}  // namespace vadavuv::app
