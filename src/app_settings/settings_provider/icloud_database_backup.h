#pragma once

#include <QObject>
#include <QString>

#include <functional>

namespace vadavuv::settings {

// Backs the local databases up to the iCloud Drive backup folder; registered by the backup
// subsystem. False when the backup did not complete; throws on an error.
class ICloudDatabaseBackup {
 public:
  virtual ~ICloudDatabaseBackup() = default;
  virtual bool backupDatabaseToICloud() = 0;
  // The same off the UI thread: `done` runs on `context`'s thread with the result and, on a
  // failure, why (empty when unknown). The default runs the backup at once.
  virtual void backupInBackground(QObject* context, std::function<void(bool ok, QString error)> done) {
    (void)context;
    try {
      done(backupDatabaseToICloud(), QString());
    } catch (const std::exception& e) {
      done(false, QString::fromUtf8(e.what()));
    }
  }
};

}  // namespace vadavuv::settings
