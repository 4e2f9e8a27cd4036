#pragma once

#include <QString>

#include <optional>

#include "utils/date_time.h"
#include "utils/json.h"

namespace vadavuv::backup {

// One backup's description, stored beside its copies as "<base>.meta.json".
struct ICloudBackupMetadata {
  QString deviceId;
  DateTime timestamp;
  QString dbChecksum;
  qint64 dbSizeBytes = 0;
  int schemaVersion = 0;
  std::optional<QString> deviceName;
  bool hasDuckDB = false;
  std::optional<QString> duckDbChecksum;
  std::optional<qint64> duckDbSizeBytes;
  // The writers' count of backups into the folder: one more than the highest there when it was
  // written. Orders two backups whose stamps a clock set back put the wrong way round. None for
  // backups of earlier builds.
  std::optional<qint64> sequence;
  // Read without the instant beside the wall time (written by an earlier build): the time is the
  // writer's wall clock in an unknown zone.
  bool zoneless = false;
  // The "timestamp" text as read: the writing device's wall clock (no zone), which named the
  // backup's files. Empty for a record made here. Not written back: toJson writes `timestamp`.
  QString wallTimestamp;

  // Keys in the file's order; absent optionals are left out.
  Json toJson() const;
  QString toJsonString() const;
  // Absent when a required key is missing or of the wrong type.
  static std::optional<ICloudBackupMetadata> fromJson(const Json& json);
  static std::optional<ICloudBackupMetadata> fromJsonText(const QByteArray& text);
  QString toString() const;

  bool operator==(const ICloudBackupMetadata& o) const;
  bool operator!=(const ICloudBackupMetadata& o) const { return !(*this == o); }
};

// "vadavuv_backup_2025-03-07_142509.sqlite" for a backup taken at that local time.
QString backupFileName(const DateTime& timestamp);
// The file name the backup was written under: from the writer's wall clock, whatever this
// device's zone is now.
QString backupFileName(const ICloudBackupMetadata& metadata);
QString metadataFileName(const QString& backupName);
QString analyticalFileName(const QString& backupName);

}  // namespace vadavuv::backup
