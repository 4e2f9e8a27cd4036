#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

#include "backup/backup_restore_helper.h"
#include "backup/icloud_backup_service.h"

class QLabel;

namespace vadavuv::ui {
class VadavuvButton;
class VadavuvTextButton;
}  // namespace vadavuv::ui

namespace vadavuv::backup {

// What the restore flows work with.
struct RestoreFlowOptions {
  std::shared_ptr<ICloudBackupService> service;
  // Ends the process after a restore; default: the application's event loop quits with 0.
  std::function<void()> exitApplication;
  // Runs the restore away from the UI thread and reports on it; default: the thread pool.
  std::function<void(std::function<bool()> work, QObject* context, std::function<void(bool ok, QString error)> done)>
      runInBackground;
  // The restore is the storage switch's: it carries the switch to the cloud drive.
  bool switchesStorage = false;
};

// The launch's question before a newer backup replaces this device's stores, naming the
// backup's date, its device and what it holds. True: restore it.
bool confirmLaunchRestore(QWidget* context, const ICloudBackupMetadata& backup);
// The question's text.
QString launchRestoreQuestion(const ICloudBackupMetadata& backup);
// The launch's question when the times cannot tell which data is the newest: two backups a
// clock set back put the wrong way round, or a zone-less backup compared by content. The index
// of the backup to restore; none keeps this device's data.
std::optional<std::size_t> askLaunchRestore(QWidget* context, const LaunchQuestion& question);
// Its text.
QString launchRestoreQuestion(const LaunchQuestion& question);

// The desktop flow: the newest backup in a dialog, restored after a confirmation.
class RestoreBackupDialog {
 public:
  // True after a successful restore; false when there is nothing to restore; none when cancelled.
  static std::optional<bool> show(RestoreLocation location, QWidget* context, const RestoreFlowOptions& options);
};

// The phone flow: the same steps in alerts.
class RestoreBackupDialogMobile {
 public:
  static bool show(RestoreLocation location, QWidget* context, const RestoreFlowOptions& options);
};

// "Restore Complete" over `context`; the process ends on "Close App" or 3 s after it shows.
void showRestoreCompleteAndExit(QWidget* context, const RestoreFlowOptions& options);

// The dialog's body: the newest backup's card, the error line, Cancel and Restore.
class RestoreBackupDialogContent : public QWidget {
  Q_OBJECT

 public:
  RestoreBackupDialogContent(RestoreLocation location, UnifiedBackupMetadata backup, RestoreFlowOptions options,
                             QWidget* parent = nullptr);
  // Where "Restore Complete" shows; it outlives this dialog.
  void setSuccessContext(QWidget* context) { successContext_ = context; }
  // Set when the restore succeeded while this dialog was open; its caller then says so.
  void setSuccessFlag(std::shared_ptr<bool> flag) { succeeded_ = std::move(flag); }

 private:
  void restore();
  void setError(const QString& text);
  void close(std::optional<bool> result);

  RestoreLocation location_;
  UnifiedBackupMetadata backup_;
  RestoreFlowOptions options_;
  QLabel* error_ = nullptr;
  ui::VadavuvTextButton* cancel_ = nullptr;
  ui::VadavuvButton* restoreButton_ = nullptr;
  QLabel* progress_ = nullptr;
  bool restoring_ = false;
  QPointer<QWidget> successContext_;
  std::shared_ptr<bool> succeeded_;
};

}  // namespace vadavuv::backup
