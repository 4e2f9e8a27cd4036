#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>

#include "utils/date_time.h"
#include "utils/json.h"

namespace vadavuv::settings {

enum class StorageLocation { defaultLocation, custom, iCloudDrive, vadavuvProStorage };
enum class ICloudBackupFrequency { afterSync, onAppClose, manual, daily };
enum class BackupLocation { none, iCloud, vadavuvProCloud };

// "StorageLocation.custom" and the like.
QString toString(StorageLocation value);
QString toString(ICloudBackupFrequency value);
QString toString(BackupLocation value);

// backupLocation as it follows from the storage location.
BackupLocation derivedBackupLocation(StorageLocation storage);

// A stored settings text or map that cannot be read.
class SettingsFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The local HTTP API. The password is held in memory only; it is never written to JSON.
struct HttpServerSettings {
  bool enabled = false;
  int port = 19001;
  std::optional<QString> username;
  std::optional<QString> password;
  // Web origins ("http://host:port") whose pages may call the API besides its own; stored only
  // when the user names some.
  QStringList allowedOrigins{};

  bool operator==(const HttpServerSettings& other) const = default;
  QString toString() const;
};

// Fields copyWith may change; absent means "keep".
struct SettingsChanges {
  std::optional<StorageLocation> storageLocation = std::nullopt;
  std::optional<QString> customDirectoryPath = std::nullopt;
  std::optional<ICloudBackupFrequency> backupFrequency = std::nullopt;
  std::optional<DateTime> lastICloudBackup = std::nullopt;
  std::optional<DateTime> lastICloudRestore = std::nullopt;
  std::optional<BackupLocation> backupLocation = std::nullopt;
  std::optional<DateTime> lastCloudBackup = std::nullopt;
  std::optional<bool> hasSeenWelcomeDialog = std::nullopt;
  std::optional<bool> allowAiToolCallsByDefault = std::nullopt;
  std::optional<bool> aiFeaturesEnabled = std::nullopt;
};

// The application settings record; a value type.
struct SettingsModel {
  StorageLocation storageLocation = StorageLocation::defaultLocation;
  std::optional<QString> customDirectoryPath;
  std::optional<QString> customDirectoryBookmark;
  std::optional<QString> customLLMUrl;
  HttpServerSettings httpServer;
  bool iCloudBackupEnabled = false;
  ICloudBackupFrequency backupFrequency = ICloudBackupFrequency::afterSync;
  std::optional<DateTime> lastICloudBackup;
  std::optional<DateTime> lastICloudRestore;
  BackupLocation backupLocation = BackupLocation::none;
  std::optional<DateTime> lastCloudBackup;
  bool hasSeenWelcomeDialog = false;
  bool allowAiToolCallsByDefault = false;
  bool aiFeaturesEnabled = true;

  // Throw SettingsFormatError when the text or map cannot be read.
  static SettingsModel fromJson(const QString& text);
  static SettingsModel fromMap(const Json& map);

  Json toMap() const;
  // Compact JSON text, no whitespace.
  QString toJson() const;

  SettingsModel copyWith(const SettingsChanges& changes) const;
  SettingsModel normalizedCloudLocationSettings() const;
  bool isNormalized() const { return backupLocation == derivedBackupLocation(storageLocation); }

  bool operator==(const SettingsModel& other) const = default;
  // Log form; never shows the password or the bookmark.
  QString toString() const;
};

size_t qHash(const HttpServerSettings& value, size_t seed = 0) noexcept;
size_t qHash(const SettingsModel& value, size_t seed = 0) noexcept;

}  // namespace vadavuv::settings
