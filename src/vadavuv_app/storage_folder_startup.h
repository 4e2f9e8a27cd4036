#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace vadavuv::settings {
class AbstractSettingsRepository;
}

namespace vadavuv::app {

enum class MissingStorageFolderChoice { wait, chooseAgain, quit };

// Asks the user about the chosen storage folder that is missing at start (a drive not connected,
// a folder moved or deleted), and lets them pick it again.
class MissingStorageFolderPrompt {
 public:
  virtual ~MissingStorageFolderPrompt() = default;
  virtual MissingStorageFolderChoice askAboutMissingFolder(const QString& folder) = 0;
  // The folder the user picks; none when they cancel.
  virtual std::optional<QString> chooseStorageFolder(const QString& missing) = 0;
};

// The question's title, "Wait" and "Quit" are the running app's (StorageFolderWatch); this one
// is its own.
QString missingStorageFolderChoose();
QString missingStorageFolderQuestion(const QString& folder);

// Before anything reads or makes a file: when the stored settings keep the data in a chosen folder
// that is not there, nothing is made in its place (a fresh store there would greet the user as a
// new one). The user waits for it, picks it again (stored), or quits (StartupQuitRequested).
// Without a prompt start-up quits.
void requireChosenStorageFolder(settings::AbstractSettingsRepository& repository, MissingStorageFolderPrompt* prompt);

// The picker the start-up question's "Choose Again…" opens; tests put their own.
void setStorageFolderPickerForTesting(std::function<QString()> picker);
std::function<QString()> storageFolderPickerForTesting();

}  // namespace vadavuv::app
