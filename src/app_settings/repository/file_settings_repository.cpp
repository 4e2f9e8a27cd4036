/*
 * Loads, caches and saves the settings record, split between two stores: JSON text in the
 * preferences, the HTTP API password among the credentials. A load reads the text, adds the
 * password and then runs a full save, which writes back the normalised form and moves out a
 * password still found in the text. Both paths share cached_, storedPassword_ and
 * passwordUnreadable_; the last two decide whether a save writes, leaves or removes the
 * credential.
 */
#include "app_settings/repository/file_settings_repository.h"

#include <QDir>
#include <QFileInfo>

#include "l10n/texts/notice_texts.h"
#include "platform/preferences_store.h"
#include "platform/process_runner.h"
#include "platform/secure_credential_store.h"
#include "utils/json_reader.h"
#include "utils/refused_documents.h"
#include "vadavuv_config/storage_names.h"
#include "vadavuv_logger/log_manager.h"

namespace vadavuv::settings {
namespace {

// Carries a failed store step to the catch block of saveSettings, so each of them ends in the same
// logging and Failure result.
class SettingsStoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

bool jsonHasPassword(const Json& map) {
  auto http = map.find("httpServer");
  if (http == map.end() || !http->is_object()) return false;
  auto pw = http->find("password");
  return pw != http->end() && !pw->is_null();
}

}  // namespace

QString settingsPreferenceKey() { return namespacedStorageName(QStringLiteral("app_settings")); }

QString httpApiPasswordCredentialKey() {
  return namespacedStorageName(QStringLiteral("local_http_api_password"));
}

FileSettingsRepository::FileSettingsRepository(std::shared_ptr<platform::PreferencesStore> preferences,
                                               std::shared_ptr<platform::SecureCredentialStore> credentials,
                                               std::shared_ptr<platform::ProcessRunner> runner)
    : preferences_(std::move(preferences)), credentials_(std::move(credentials)), runner_(std::move(runner)) {}

FileSettingsRepository::~FileSettingsRepository() = default;

SettingsModel FileSettingsRepository::loadSettings() {
  if (cached_) return *cached_;
  try {
    const auto text = preferences_->getString(settingsPreferenceKey());
    if (!text) {
      SettingsModel defaults;
      saveSettings(defaults);
      // A successful save has filled the cache. After a failed one the plain defaults are returned
      // and the cache stays empty, so the next load tries again.
      return cached_.value_or(defaults);
    }
    auto read = readJson(text->toStdString());
    const QString refusal = read.isFailure()            ? QString::fromStdString(read.error().message)
                            : !read.value().is_object() ? QStringLiteral("not a JSON object")
                                                        : QString();
    if (!refusal.isEmpty()) {
      // The defaults apply this run; nothing is written over the stored text.
      reportRefusedDocument({l10n::uiText(l10n::NoticeText::refusedAppSettings), refusal});
      throw SettingsFormatError("settings text: " + refusal.toStdString());
    }
    const Json& decoded = read.value();
    SettingsModel settings = SettingsModel::fromMap(decoded);
    if (!jsonHasPassword(decoded)) {
      const auto read = credentials_->read(httpApiPasswordCredentialKey());
      if (read.isSuccess()) {
        settings.httpServer.password = read.value();
        // Remembering the value lets the write-back below skip a credential that has not changed.
        storedPassword_ = read.value();
        passwordUnreadable_ = false;
      } else {
        // The rest of the settings is still good; only the password is missing this run.
        passwordUnreadable_ = true;
        getLogger().error(QStringLiteral("Error reading the local HTTP API password"), read.error());
      }
    }
    settings = settings.normalizedCloudLocationSettings();
    cached_ = settings;
    // The result is ignored: the cache was set just before, so after a failed write-back the
    // loaded settings still apply.
    saveSettings(settings);
    return settings;
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error loading settings: ") + QString::fromUtf8(e.what()),
                      QString::fromUtf8(e.what()));
    // Caching the defaults keeps later calls from reading and reporting the same failing text
    // again.
    cached_ = SettingsModel();
    return *cached_;
  }
}

Result<void, QString> FileSettingsRepository::saveSettings(const SettingsModel& record) {
  try {
    const SettingsModel settings = record.normalizedCloudLocationSettings();
    // An empty storedPassword_ differs from any set password: with nothing known to be stored,
    // "abc" is written, and a second save with "abc" skips the credential store.
    const std::optional<QString>& password = settings.httpServer.password;
    // The text written below never carries the password, and the stored text may still be its
    // only copy (settings of the old form): store the secret first and stop if that fails.
    if (password && password != storedPassword_) {
      const auto written = credentials_->write(httpApiPasswordCredentialKey(), *password);
      if (written.isFailure()) throw SettingsStoreError(written.error().toStdString());
      storedPassword_ = password;
      passwordUnreadable_ = false;
    }
    if (!preferences_->setString(settingsPreferenceKey(), settings.toJson())) {
      throw SettingsStoreError("the preferences store did not accept the settings");
    }
    // A record without a password removes the credential, but only after the text is written, and
    // not while passwordUnreadable_ says that the missing value comes from a failed read.
    if (!password && !passwordUnreadable_) {
      const auto removed = credentials_->remove(httpApiPasswordCredentialKey());
      if (removed.isFailure()) throw SettingsStoreError(removed.error().toStdString());
      storedPassword_.reset();
    }
    cached_ = settings;
    return success();
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error saving settings: ") + QString::fromUtf8(e.what()),
                      QString::fromUtf8(e.what()));
    return Failure<QString>{QString::fromUtf8(e.what())};
  }
}

bool FileSettingsRepository::validateDirectory(const QString& path) {
  if (path.isEmpty()) {
    getLogger().error(QStringLiteral("Error validating directory: empty path"));
    return false;
  }
  if (!QFileInfo(path).isDir()) {
    getLogger().debug(QStringLiteral("Directory does not exist, attempting to create: ") + path);
    if (!QDir().mkpath(path)) {
      getLogger().error(QStringLiteral("Error validating directory: could not create ") + path);
      return false;
    }
  }
  // The listing only feeds the log: a run that does not finish is logged as an error, yet the
  // folder still counts as valid.
  const auto result = runner_->run(QStringLiteral("ls"), {QStringLiteral("-la"), path});
  if (result.finished) {
    getLogger().debug(QStringLiteral("Directory permissions: ") + result.standardOutput);
  } else {
    getLogger().error(QStringLiteral("Could not check directory permissions: ") + result.errorText,
                      result.errorText);
  }
  return true;
}

}  // namespace vadavuv::settings
