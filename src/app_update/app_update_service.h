#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>

class QTimer;
class QNetworkReply;
class QSaveFile;

namespace vadavuv::platform {
class ProcessRunner;
}
namespace vadavuv::ui::components {
class NotificationController;
}

namespace vadavuv::app_update {

class UpdateHttpClient;

// Checks the backend for a newer version (5 s after start, then hourly while automatic checks
// are on), announces it as an in-app notification and downloads and opens the installer. A
// backend out of reach (no network, unknown host, time-out) is one warning per run, and the
// next periodic check tries again quietly.
// Dialogs are requested through signals; the screens show them with the UI kit.
class AppUpdateService : public QObject {
  Q_OBJECT

 public:
  // The announcements go to `notifications`.
  AppUpdateService(std::shared_ptr<UpdateHttpClient> httpClient,
                   std::shared_ptr<ui::components::NotificationController> notifications, QObject* parent = nullptr);
  ~AppUpdateService() override;

  // Schedules the checks; returns the service itself.
  AppUpdateService& init();
  // Stops the timer and the running download.
  void onClose();

  void scheduleUpdateChecks();
  // Stores the switch and follows it; false when the preference could not be stored.
  bool setAutoCheckEnabled(bool enabled);
  void checkForUpdates();
  // Called by the progress dialog's "Cancel".
  void cancelDownload();

  bool isChecking() const { return isChecking_; }
  bool isDownloading() const { return isDownloading_; }
  double downloadProgress() const { return downloadProgress_; }
  QString downloadStatus() const { return downloadStatus_; }
  bool updatePromptsEnabled() const { return updatePromptsEnabled_; }
  bool hasPeriodicTimer() const;

  // Test and platform seams.
  void setVersionSource(std::function<QString()> source) { versionSource_ = std::move(source); }
  void setProcessRunner(std::shared_ptr<platform::ProcessRunner> runner) { runner_ = std::move(runner); }
  void setTimings(int initialDelayMs, int intervalMs, int exitDelayMs);

  // The announced address: the "downloadUrlMac" text after the backend base URL; an absolute
  // http(s) address is taken as it is.
  QUrl downloadUrlFromResponse(const QString& downloadUrlMac) const;
  // Starts the download of the announced address ("Update Now").
  void downloadAndInstall(const QUrl& address);

 Q_SIGNALS:
  void changed();
  void checkFinished();
  void downloadFinished(bool succeeded);
  void progressDialogShown();
  void progressDialogClosed();
  // "Update Ready": the screen shows the text with a "Continue" button that calls exitNow().
  void updateReadyShown(const QString& title, const QString& text);
  void snackbarRequested(const QString& title, const QString& message);

 public Q_SLOTS:
  void exitNow();

 private:
  void handleCheckReply(QNetworkReply* reply);
  void finishCheck();
  void showUpdateNotification(const QUrl& address, const QString& version);
  void finishDownload(QNetworkReply* reply);
  // Appends what the reply holds to the target; false (with downloadFailure_ set) when the
  // bytes did not all reach the file.
  bool writeReceived(QNetworkReply* reply);
  // Why a download that the network reported complete cannot be used, empty when it can.
  QString incompleteDownloadReason(QNetworkReply* reply) const;
  void failDownload(const QString& message, const QString& error);
  void resetDownloadState();
  void closeProgressDialog();

  std::shared_ptr<UpdateHttpClient> http_;
  std::shared_ptr<ui::components::NotificationController> notifications_;
  std::shared_ptr<platform::ProcessRunner> runner_;
  std::function<QString()> versionSource_;
  QString opener_;
  QTimer* timer_ = nullptr;
  int initialDelayMs_ = 5000;
  int intervalMs_ = 3600 * 1000;
  int exitDelayMs_ = 3000;

  bool isChecking_ = false;
  bool isDownloading_ = false;
  double downloadProgress_ = 0;
  QString downloadStatus_;
  bool updatePromptsEnabled_ = true;
  // The backend was out of reach and that was logged once; reset by an answer.
  bool unreachableReported_ = false;

  QPointer<QNetworkReply> download_;
  // Written beside the target and renamed onto it only when complete, so a failed download
  // never leaves a partial installer behind.
  std::unique_ptr<QSaveFile> target_;
  qint64 bytesWritten_ = 0;
  QString downloadFailure_;
  bool cancelledByUser_ = false;
  bool progressDialogOpen_ = false;
};

}  // namespace vadavuv::app_update
