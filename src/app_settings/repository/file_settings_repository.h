#pragma once

#include <memory>
#include <optional>

#include "app_settings/repository/abstract_settings_repository.h"

namespace vadavuv::platform {
class PreferencesStore;
class SecureCredentialStore;
class ProcessRunner;
}  // namespace vadavuv::platform

namespace vadavuv::settings {

// The preference key of the settings JSON text ("beta-app_settings").
QString settingsPreferenceKey();
// The secure-storage entry of the local HTTP API password.
QString httpApiPasswordCredentialKey();

// The settings record as JSON text in the preferences store; the local HTTP API password in the
// secure credential store. Keeps the last record in memory.
class FileSettingsRepository : public AbstractSettingsRepository {
 public:
  FileSettingsRepository(std::shared_ptr<platform::PreferencesStore> preferences,
                         std::shared_ptr<platform::SecureCredentialStore> credentials,
                         std::shared_ptr<platform::ProcessRunner> runner);
  ~FileSettingsRepository() override;

  // The cached record; else the stored one (normalised and written back); else the defaults,
  // written on first start. A stored text that cannot be read gives the defaults for this run
  // and stays untouched until the next save.
  SettingsModel loadSettings() override;
  // Writes the normalised record: the password into the secure store first, then the text
  // without it, so a password is never dropped from the text before it is stored elsewhere.
  // On failure logs, keeps the previous cache and reports the reason.
  Result<void, QString> saveSettings(const SettingsModel& settings) override;
  // Creates the folder when missing and logs its permissions; false when it cannot be created.
  bool validateDirectory(const QString& path) override;

  std::optional<SettingsModel> cachedSettings() const { return cached_; }

 private:
  std::shared_ptr<platform::PreferencesStore> preferences_;
  std::shared_ptr<platform::SecureCredentialStore> credentials_;
  std::shared_ptr<platform::ProcessRunner> runner_;
  std::optional<SettingsModel> cached_;
  // Set when the secure store could not be read, so a write-back never deletes a password
  // that is merely unreadable right now.
  bool passwordUnreadable_ = false;
  // The password known to be in the secure store (read from or written to it), so an unchanged
  // password is not written again.
  std::optional<QString> storedPassword_;
};

}  // namespace vadavuv::settings
