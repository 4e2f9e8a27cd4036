/*
 * Puts the update service's signals on screen as a progress dialog, a ready dialog and error
 * snackbars. Progress and status are read back from the service on each change, while the user's
 * choices return to it as cancelDownload() or exitNow(). The service and the user can both close
 * the progress dialog, and both ways end in the same finished handler, so closingFromService_
 * tells them apart. The widget pointers become null with their widgets, and every use tests them
 * first.
 */
#include "app_update/update_dialogs.h"

#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include "app_update/app_update_service.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"
#include "l10n/number_format.h"
#include "l10n/texts/settings_texts.h"

namespace vadavuv::app_update {

UpdateDialogs::UpdateDialogs(AppUpdateService* service, QWidget* context, QObject* parent)
    : QObject(parent), service_(service), context_(context) {
  connect(service, &AppUpdateService::progressDialogShown, this, &UpdateDialogs::showProgress);
  connect(service, &AppUpdateService::progressDialogClosed, this, &UpdateDialogs::closeProgress);
  connect(service, &AppUpdateService::changed, this, &UpdateDialogs::refresh);
  connect(service, &AppUpdateService::updateReadyShown, this, &UpdateDialogs::showReady);
  connect(service, &AppUpdateService::snackbarRequested, this, [this](const QString& title, const QString& message) {
    if (context_) ui::showVadavuvErrorSnackbar(context_, title, message);
  });
}

// Deletion is left to the event loop, so this may run while a dialog is still on the call stack.
// The flag keeps a late finish from cancelling the download.
UpdateDialogs::~UpdateDialogs() {
  closingFromService_ = true;
  if (progress_) progress_->deleteLater();
  if (ready_) ready_->deleteLater();
}

void UpdateDialogs::showProgress() {
  // A second request while the dialog is up keeps the one on screen.
  if (progress_) return;
  auto* content = new QWidget;
  auto* layout = new QVBoxLayout(content);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  bar_ = new QProgressBar(content);
  // Thousandths give the bar the same resolution as the percentage with its one decimal.
  bar_->setRange(0, 1000);
  bar_->setTextVisible(false);
  layout->addWidget(bar_);
  layout->addSpacing(16);
  status_ = new QLabel(content);
  status_->setObjectName(QStringLiteral("updateStatusText"));
  status_->setTextFormat(Qt::PlainText);
  QFont statusFont = status_->font();
  statusFont.setPixelSize(14);
  status_->setFont(statusFont);
  layout->addWidget(status_);
  layout->addSpacing(8);
  percent_ = new QLabel(content);
  percent_->setObjectName(QStringLiteral("updatePercentText"));
  percent_->setTextFormat(Qt::PlainText);
  QFont percentFont = percent_->font();
  percentFont.setPixelSize(16);
  percentFont.setBold(true);
  percent_->setFont(percentFont);
  layout->addWidget(percent_);

  ui::VadavuvDialogConfig config;
  config.title = l10n::uiText(l10n::SettingsText::updateDownloadingTitle);
  config.barrierDismissible = false;
  config.actions = std::vector<ui::VadavuvDialogButtonSpec>{{l10n::uiText(l10n::SettingsText::updateCancel), ui::VadavuvDialogActionStyle::cancel}};
  progress_ = new ui::VadavuvDialog(context_, content, config);
  progress_->setObjectName(QStringLiteral("updateProgressDialog"));
  progress_->installEventFilter(this);
  // Runs for "Cancel" and for closeProgress(). The dialog is tested again after cancelDownload()
  // in case that call already closed it. The pointers are cleared at once because deleteLater()
  // acts later, and until then refresh() would write to the old widgets and showProgress() would
  // refuse to build a new dialog.
  connect(progress_, &QDialog::finished, this, [this] {
    if (!closingFromService_ && service_) service_->cancelDownload();
    if (progress_) progress_->deleteLater();
    progress_ = nullptr;
    bar_ = nullptr;
    status_ = nullptr;
    percent_ = nullptr;
  });
  // Filled before opening, so the labels are not empty when first shown.
  refresh();
  progress_->open();
}

void UpdateDialogs::closeProgress() {
  if (!progress_) return;
  // accept() emits finished before it returns, so the flag has to cover just this call.
  closingFromService_ = true;
  progress_->accept();
  closingFromService_ = false;
}

void UpdateDialogs::refresh() {
  if (!service_ || !bar_) return;
  // A progress of 0.25 sets the bar to 250 and the label to 25.0 percent.
  bar_->setValue(static_cast<int>(service_->downloadProgress() * 1000));
  status_->setText(service_->downloadStatus());
  percent_->setText(l10n::formatFixed(service_->downloadProgress() * 100.0, 1) + QStringLiteral("%"));
}

void UpdateDialogs::showReady(const QString& title, const QString& text) {
  ui::VadavuvDialogConfig config;
  config.title = title;
  config.message = text;
  config.barrierDismissible = false;
  config.actions = std::vector<ui::VadavuvDialogButtonSpec>{{l10n::uiText(l10n::SettingsText::updateContinue), ui::VadavuvDialogActionStyle::primary}};
  ready_ = new ui::VadavuvDialog(context_, nullptr, config);
  ready_->setObjectName(QStringLiteral("updateReadyDialog"));
  connect(ready_, &QDialog::finished, this, [this] {
    // Index 0 is "Continue", the sole button; a dialog finished with another index leaves the
    // process running.
    if (ready_ && ready_->chosenIndex() == 0 && service_) service_->exitNow();
  });
  ready_->open();
}

bool UpdateDialogs::eventFilter(QObject* watched, QEvent* event) {
  // QDialog rejects itself on Escape, which the finished handler would take for a cancelled
  // download.
  if (watched == progress_ && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    return true;  // only "Cancel" closes the progress dialog
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace vadavuv::app_update

#include "moc_update_dialogs.cpp"
