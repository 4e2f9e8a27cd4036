/*
 * Checks a service for a newer application version, offers it in a notification, downloads the
 * installer and opens it, then ends the process. A timer or a direct call starts checkForUpdates;
 * the reply handler compares versions and shows a card whose action starts downloadAndInstall. The
 * download is written piece by piece to a QSaveFile and ends in finishDownload, which either opens
 * the installer or goes through failDownload. Flags keep a second check or download from starting
 * beside a running one. The interface follows along through signals, with changed() sent when the
 * visible state moves.
 */
#include "app_update/app_update_service.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QNetworkReply>
#include <QTimer>

#include "app_settings/repository/app_update_preferences.h"
#include "app_update/update_http_client.h"
#include "app_update/version_compare.h"
#include "common_components/notifications/notification_controller.h"
#include "l10n/texts/settings_texts.h"
#include "platform/directories.h"
#include "platform/process_runner.h"
#include "utils/json_reader.h"
#include "vadavuv_logger/log_manager.h"

namespace vadavuv::app_update {
namespace {

using l10n::SettingsText;
using l10n::uiText;

QString defaultOpener() {
#ifdef Q_OS_MACOS
  return QStringLiteral("open");
#else
  return QStringLiteral("xdg-open");
#endif
}

// Timeouts and cancelled operations are left out because the two callers treat them differently: a
// check adds them to the unreachable case, while a download gives them a message of their own.
bool isConnectionError(QNetworkReply::NetworkError error) {
  switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
      return true;
    default:
      return false;
  }
}

}  // namespace

// Starts nothing; checks are scheduled by init(). The version source and the opener get defaults
// here.
AppUpdateService::AppUpdateService(std::shared_ptr<UpdateHttpClient> httpClient,
                                   std::shared_ptr<ui::components::NotificationController> notifications,
                                   QObject* parent)
    : QObject(parent),
      http_(std::move(httpClient)),
      notifications_(std::move(notifications)),
      runner_(platform::processRunner()),
      versionSource_([] { return QCoreApplication::applicationVersion(); }),
      opener_(defaultOpener()) {}

AppUpdateService::~AppUpdateService() { onClose(); }

// A running periodic timer keeps its old interval; new values count when checks are next
// scheduled, and the exit delay when an installer has been opened.
void AppUpdateService::setTimings(int initialDelayMs, int intervalMs, int exitDelayMs) {
  initialDelayMs_ = initialDelayMs;
  intervalMs_ = intervalMs;
  exitDelayMs_ = exitDelayMs;
}

bool AppUpdateService::hasPeriodicTimer() const { return timer_ && timer_->isActive(); }

AppUpdateService& AppUpdateService::init() {
  scheduleUpdateChecks();
  return *this;
}

void AppUpdateService::onClose() {
  if (timer_) {
    timer_->stop();
    timer_->deleteLater();
    timer_ = nullptr;
  }
  if (download_) {
    // Set before abort(), because the reply's finished signal leads to finishDownload, which reads
    // this flag to choose the message.
    cancelledByUser_ = true;
    download_->abort();
  }
}

void AppUpdateService::scheduleUpdateChecks() {
  if (!settings::AppUpdatePreferences::isAutoCheckEnabled()) return;
  QTimer::singleShot(initialDelayMs_, this, &AppUpdateService::checkForUpdates);
  // Scheduling may be repeated, for example when the setting is turned on again; the old timer is
  // replaced so that two do not run side by side.
  if (timer_) {
    timer_->stop();
    timer_->deleteLater();
  }
  timer_ = new QTimer(this);
  timer_->setInterval(intervalMs_);
  connect(timer_, &QTimer::timeout, this, &AppUpdateService::checkForUpdates);
  timer_->start();
}

bool AppUpdateService::setAutoCheckEnabled(bool enabled) {
  // Stored before scheduling, since scheduleUpdateChecks reads the preference again and returns
  // without a timer while it is off.
  const bool stored = settings::AppUpdatePreferences::setAutoCheckEnabled(enabled);
  if (enabled) {
    scheduleUpdateChecks();
  } else {
    if (timer_) {
      timer_->stop();
      timer_->deleteLater();
      timer_ = nullptr;
    }
    getLogger().debug(QStringLiteral("Auto-update checking disabled, timer cancelled"));
  }
  return stored;
}

void AppUpdateService::checkForUpdates() {
  // One check at a time. Once the "later" action has cleared updatePromptsEnabled_, timer ticks
  // end here without a request.
  if (isChecking_ || !updatePromptsEnabled_) return;
  isChecking_ = true;
  Q_EMIT changed();
  try {
    getLogger().debug(QStringLiteral("Current version: ") + versionSource_());
    QNetworkReply* reply = http_->get(QStringLiteral("/latest-app-versions"));
    // isChecking_ stays set until the reply has been handled, so a tick during a slow request is
    // dropped and not queued.
    connect(reply, &QNetworkReply::finished, this, [this, reply] { handleCheckReply(reply); });
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error checking for updates"), QString::fromUtf8(e.what()));
    // No reply will arrive to clear the flag on this path; left set, it would turn away each later
    // check.
    isChecking_ = false;
    Q_EMIT changed();
    Q_EMIT checkFinished();
  }
}

void AppUpdateService::handleCheckReply(QNetworkReply* reply) {
  // The reply is the sender of the signal being handled, so it may not be deleted directly; it
  // also stays readable until control returns to the event loop.
  reply->deleteLater();
  try {
    if (isConnectionError(reply->error()) || reply->error() == QNetworkReply::TimeoutError ||
        reply->error() == QNetworkReply::OperationCanceledError) {
      // No network or no such host: nothing is wrong with the app. The periodic check tries
      // again; only the first miss of a run is worth a line at warning level.
      if (!unreachableReported_) {
        getLogger().warning(QStringLiteral("The update service cannot be reached; checking again later"),
                            reply->errorString());
        unreachableReported_ = true;
      } else {
        getLogger().debug(QStringLiteral("The update service still cannot be reached"), reply->errorString());
      }
      finishCheck();
      return;
    }
    // Thrown to the catch below, so that HTTP errors and malformed answers share one log line and
    // still end the check.
    if (reply->error() != QNetworkReply::NoError) throw std::runtime_error(reply->errorString().toStdString());
    // The service has answered, which ends the run of misses: the next outage is logged as a
    // warning again.
    unreachableReported_ = false;
    auto read = readJson(reply->readAll().toStdString());
    if (read.isFailure()) throw std::runtime_error("the answer is " + read.error().message);
    const Json& body = read.value();
    if (!body.is_object()) throw std::runtime_error("the answer is not a JSON object");
    auto version = body.find("version");
    // A missing or null version means that there is nothing to offer and is not an error.
    if (version != body.end() && !version->is_null()) {
      if (!version->is_string()) throw std::runtime_error("\"version\" is not a string");
      const QString latest = QString::fromStdString(version->get<std::string>());
      if (isNewerVersion(versionSource_(), latest)) {
        // Asked for only when the version is newer, so an answer without an address passes while
        // the application is up to date.
        auto url = body.find("downloadUrlMac");
        if (url == body.end() || !url->is_string()) throw std::runtime_error("\"downloadUrlMac\" is missing");
        showUpdateNotification(downloadUrlFromResponse(QString::fromStdString(url->get<std::string>())), latest);
      }
    }
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error checking for updates"), QString::fromUtf8(e.what()));
  }
  finishCheck();
}

void AppUpdateService::finishCheck() {
  // Cleared before the signals, so a listener that starts a new check from them is not turned
  // away.
  isChecking_ = false;
  Q_EMIT changed();
  Q_EMIT checkFinished();
}

QUrl AppUpdateService::downloadUrlFromResponse(const QString& downloadUrlMac) const {
  // An address with a scheme must be http or https; "ftp:" throws and ends up in the check's error
  // log. A path such as "/files/a.dmg" is joined to the base by plain concatenation, so the slash
  // between them has to come from one of the two.
  const QUrl absolute(downloadUrlMac, QUrl::StrictMode);
  if (absolute.isValid() && !absolute.isRelative()) {
    if (absolute.scheme() != QLatin1String("https") && absolute.scheme() != QLatin1String("http")) {
      throw std::runtime_error("unsupported download address: " + downloadUrlMac.toStdString());
    }
    return absolute;
  }
  QString base = http_->baseUrl().toString();
  return QUrl(base + downloadUrlMac);
}

void AppUpdateService::showUpdateNotification(const QUrl& address, const QString& version) {
  const QString message = uiText(SettingsText::updateAvailableMessage).arg(version);
  // The hourly check finds the same version while its card is still open: one card is enough.
  for (const auto& open : notifications_->notifications()) {
    // The message contains the version, so a still newer version gets a card of its own.
    if (open.type == ui::components::NotificationType::update && open.message == message) return;
  }
  // The notification's actions can outlive this service; the guarded pointer turns them into
  // no-ops then.
  QPointer<AppUpdateService> self(this);
  notifications_->show(message,
                   {{uiText(SettingsText::updateNow),
                     [self, address] {
                       if (self) self->downloadAndInstall(address);
                     }},
                    {uiText(SettingsText::updateLater), [self, weak = std::weak_ptr(notifications_)] {
                       // Weak: the action lives inside the controller's own notification.
                       if (auto controller = weak.lock()) controller->dismissAll();
                       if (self) {
                         self->updatePromptsEnabled_ = false;
                         Q_EMIT self->changed();
                       }
                     }}});
}

void AppUpdateService::downloadAndInstall(const QUrl& address) {
  // The card's action can be pressed again while a download runs; a second one would replace
  // target_ under the first.
  if (isDownloading_) return;
  notifications_->dismissAll();
  isDownloading_ = true;
  downloadProgress_ = 0;
  downloadStatus_ = uiText(SettingsText::updateStartingDownload);
  // A cancelled download leaves this set, and a later network error would then be reported as a
  // cancellation.
  cancelledByUser_ = false;
  progressDialogOpen_ = true;
  Q_EMIT changed();
  Q_EMIT progressDialogShown();

  const QString temp = platform::temporaryDirectory();
  if (temp.isEmpty()) {
    failDownload(uiText(SettingsText::updateDownloadFailed), QStringLiteral("no temporary folder"));
    return;
  }
  const QString targetPath = temp + QStringLiteral("/update") + QStringLiteral(".dmg");
  // An installer left from an earlier run must not pass for this one.
  QFile::remove(targetPath);
  // The data goes to a temporary file and appears under targetPath only on commit(), so a broken
  // download is not found there as an installer.
  target_ = std::make_unique<QSaveFile>(targetPath);
  bytesWritten_ = 0;
  downloadFailure_.clear();
  if (!target_->open(QIODevice::WriteOnly)) {
    failDownload(uiText(SettingsText::updateDownloadFailed), target_->errorString());
    return;
  }
  downloadStatus_ = uiText(SettingsText::updateDownloadingUpdate);
  Q_EMIT changed();
  download_ = http_->getUrl(address);
  // The handlers capture this copy, because download_ is cleared at the start of finishDownload.
  QNetworkReply* reply = download_;
  connect(reply, &QNetworkReply::readyRead, this, [this, reply] {
    if (!writeReceived(reply)) reply->abort();  // ends in finishDownload with the write failure
  });
  connect(reply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64 total) {
    // After a cancel the state is already reset; a late progress signal must not fill it again.
    if (!isDownloading_) return;
    // The total is -1 when the size is unknown. Then just the received amount is shown and the
    // fraction stays where it was; otherwise 50 of 200 bytes gives 0.25.
    if (total <= 0) {
      downloadStatus_ = uiText(SettingsText::updateDownloaded).arg(formatFileSize(received));
    } else {
      downloadProgress_ = static_cast<double>(received) / static_cast<double>(total);
      downloadStatus_ = uiText(SettingsText::updateDownloadedOf).arg(formatFileSize(received), formatFileSize(total));
    }
    Q_EMIT changed();
  });
  connect(reply, &QNetworkReply::finished, this, [this, reply] { finishDownload(reply); });
}

bool AppUpdateService::writeReceived(QNetworkReply* reply) {
  // After the first failed write nothing more is taken, so the first reason is the one reported.
  if (!target_ || !downloadFailure_.isEmpty()) return false;
  const QByteArray bytes = reply->readAll();
  // Not a failure: the last call, from finishDownload, often finds that everything has been read
  // already.
  if (bytes.isEmpty()) return true;
  // flush() hands the bytes to the system, so a full disk shows here and not only at the end.
  if (target_->write(bytes) != bytes.size() || !target_->flush()) {
    downloadFailure_ = QStringLiteral("could not write ") + target_->fileName() + QStringLiteral(": ") +
                       target_->errorString();
    return false;
  }
  bytesWritten_ += bytes.size();
  return true;
}

QString AppUpdateService::incompleteDownloadReason(QNetworkReply* reply) const {
  // With 1000 bytes announced and 600 written, the reason names both numbers. Without a length
  // header a shortened file cannot be told from a whole one, and just the empty case is caught.
  const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
  if (announced.isValid() && announced.toLongLong() != bytesWritten_) {
    return QStringLiteral("the download ended after %1 of %2 bytes").arg(bytesWritten_).arg(announced.toLongLong());
  }
  if (bytesWritten_ == 0) return QStringLiteral("the download is empty");
  return {};
}

void AppUpdateService::finishDownload(QNetworkReply* reply) {
  reply->deleteLater();
  download_ = nullptr;
  const QString genericFailure = uiText(SettingsText::updateDownloadFailed);
  const auto error = reply->error();
  // Looked at before the network error: a failed write aborts the reply, which then reports a
  // cancelled operation and would be shown as a timeout.
  if (!downloadFailure_.isEmpty()) {
    failDownload(genericFailure, downloadFailure_);
    return;
  }
  if (error != QNetworkReply::NoError) {
    QString message;
    if (cancelledByUser_) {
      message = uiText(SettingsText::updateDownloadCancelled);
    } else if (error == QNetworkReply::TimeoutError || error == QNetworkReply::OperationCanceledError) {
      message = uiText(SettingsText::updateDownloadTimedOut);
    } else if (isConnectionError(error)) {
      message = uiText(SettingsText::updateConnectionError);
    } else {
      message = genericFailure;
    }
    failDownload(message, reply->errorString());
    return;
  }
  // Takes what arrived after the last readyRead; it must run before the length check, or those
  // bytes would be counted as missing.
  if (!writeReceived(reply)) {
    failDownload(genericFailure, downloadFailure_);
    return;
  }
  if (const QString reason = incompleteDownloadReason(reply); !reason.isEmpty()) {
    failDownload(genericFailure, reason);
    return;
  }
  // Read now, as target_ is released before the opener needs the path.
  const QString path = target_ ? target_->fileName() : QString();
  if (!target_ || !target_->commit()) {
    failDownload(genericFailure, target_ ? target_->errorString() : QStringLiteral("no target file"));
    return;
  }
  target_.reset();
  closeProgressDialog();
  downloadStatus_ = uiText(SettingsText::updatePreparing);
  Q_EMIT changed();
  downloadStatus_ = uiText(SettingsText::updateOpeningInstaller);
  Q_EMIT changed();
  const auto result = runner_->run(opener_, {path});
  // The dialog is closed and target_ is released by now, so failDownload just logs, shows the
  // message and resets the state; the committed installer stays in place.
  if (!result.finished) {
    failDownload(genericFailure, result.errorText);
    return;
  }
  Q_EMIT updateReadyShown(uiText(SettingsText::updateReadyTitle), uiText(SettingsText::updateReadyText));
  // The exit runs later from the event loop, so the signals around it are still delivered and the
  // ready message can be shown first.
  QTimer::singleShot(exitDelayMs_, this, &AppUpdateService::exitNow);
  resetDownloadState();
  Q_EMIT downloadFinished(true);
}

// The common end of a failed download, usable at any stage: each step copes with a dialog already
// closed or a target not yet opened. downloadFinished(false) comes last, when the state is idle
// again.
void AppUpdateService::failDownload(const QString& message, const QString& error) {
  closeProgressDialog();
  if (target_) target_->cancelWriting();
  target_.reset();  // removes the partly written file
  getLogger().error(QStringLiteral("Error downloading update"), error);
  Q_EMIT snackbarRequested(uiText(SettingsText::updateErrorTitle), message);
  resetDownloadState();
  Q_EMIT downloadFinished(false);
}

void AppUpdateService::cancelDownload() {
  if (!download_) return;
  cancelledByUser_ = true;
  // The dialog and state are cleared before the abort, so the interface is idle at once. The
  // message and downloadFinished(false) follow from finishDownload.
  closeProgressDialog();
  resetDownloadState();
  download_->abort();  // ends in finishDownload with "Download cancelled."
}

void AppUpdateService::resetDownloadState() {
  isDownloading_ = false;
  downloadProgress_ = 0;
  downloadStatus_.clear();
  Q_EMIT changed();
}

void AppUpdateService::closeProgressDialog() {
  // Several paths close the dialog, for instance a cancel and the failure it leads to; this sends
  // one closed signal for each time it was shown.
  if (!progressDialogOpen_) return;
  progressDialogOpen_ = false;
  Q_EMIT progressDialogClosed();
}

void AppUpdateService::exitNow() { platform::exitProcess(0); }

}  // namespace vadavuv::app_update

#include "moc_app_update_service.cpp"
