/*
 * Asks whether to restore a backup, runs the restore in the background and ends the application
 * once it has succeeded. The questions for a launch only hand back the user's choice and restore
 * nothing themselves. The two show methods look up the latest backup of a location, ask for
 * confirmation and pass it to runRestore, which reports a flag and an error text to a callback. A
 * success leads to showRestoreCompleteAndExit, since the restored files are only staged and the
 * process has to end; a failure puts the reason before the user and leaves the application
 * running.
 */
#include "backup/screens/restore_backup_dialog.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QThreadPool>
#include <QTimer>
#include <QVBoxLayout>

#include "backup/icloud_backup_service.h"
#include "l10n/number_format.h"
#include "l10n/texts/common_texts.h"
#include "l10n/texts/settings_texts.h"
#include "utils/work_pool.h"
#include "vadavuv_logger/log_manager.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"
#include "vadavuv_ui_library/vadavuv_icon/vadavuv_icon.h"

namespace vadavuv::backup {

using l10n::CommonText;
using l10n::SettingsText;
using l10n::uiText;

namespace {

// A failed restore's message: the runner's "Exception: " marks a thrown error.
QString restoreFailureText(const QString& error) {
  // The prefix is 11 characters long, so "Exception: disk full" passes on "disk full". An error
  // without it came from a restore that returned false; its text goes on a second line, or is left
  // out when empty.
  if (error.startsWith(QLatin1String("Exception: "))) {
    return uiText(SettingsText::backupErrorRestoring).arg(shownRestoreError(error.mid(11)));
  }
  const QString failed = uiText(SettingsText::backupRestoreFailedTryAgain);
  return error.isEmpty() ? failed : failed + QLatin1Char('\n') + shownRestoreError(error);
}

// A caller's own exit function replaces the normal one; without it the event loop is told to end
// with code 0.
void exitWith(const RestoreFlowOptions& options) {
  if (options.exitApplication) options.exitApplication();
  else QCoreApplication::exit(0);
}

// Runs the restore and hands its result to done. A false result brings the service's last error as
// the text, a thrown exception its message behind "Exception: ", which restoreFailureText and the
// mobile dialog look for; changing that prefix means changing all three places.
void runRestore(const RestoreFlowOptions& options, const UnifiedBackupMetadata& backup, QObject* context,
                std::function<void(bool, QString)> done) {
  auto service = options.service;
  const bool switchesStorage = options.switchesStorage;
  // Everything is captured by value: the work can start after this function has returned and its
  // reference parameters are gone.
  std::function<bool()> work = [service, backup, switchesStorage] {
    return BackupRestoreHelper(service).restoreBackup(backup, switchesStorage);
  };
  // A runner given in the options takes over both the work and the delivery of the result, so the
  // pool and the error handling below are not used then.
  if (options.runInBackground) {
    options.runInBackground(std::move(work), context, std::move(done));
    return;
  }
  QPointer<QObject> target(context);
  workPool()->start([work, target, done, service] {
    bool ok = false;
    QString error;
    try {
      ok = work();
      // The reason is read on the worker straight after the failure, before the result is queued.
      if (!ok) error = service ? service->lastError() : QString();
    } catch (const std::exception& e) {
      error = QStringLiteral("Exception: ") + QString::fromUtf8(e.what());
      getLogger().error(QStringLiteral("Error restoring backup"), error);
    }
    // Widgets may be touched only in the application's thread, so done is queued there. The
    // receiver is qApp and not the context, so the result arrives even when the dialog that asked
    // for it is gone; callbacks must check their own pointers.
    QMetaObject::invokeMethod(
        qApp,
        [target, done, ok, error] {
          (void)target;
          done(ok, error);
        },
        Qt::QueuedConnection);
  });
}

QString locationName(RestoreLocation location) {
  return location == RestoreLocation::iCloud ? QStringLiteral("iCloud Drive") : uiText(SettingsText::backupUnknownLocation);
}

QLabel* dimmed(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  // Plain text keeps any markup in the given string from being interpreted.
  label->setTextFormat(Qt::PlainText);
  label->setFont(ui::currentTheme().bodySmall.font());
  QPalette p = label->palette();
  p.setColor(QPalette::WindowText, ui::currentTheme().colorScheme.onSurfaceVariant);
  label->setPalette(p);
  return label;
}

// Returns false so that a caller can tell the user and leave in one statement.
bool noBackups(QWidget* context) {
  ui::showVadavuvInfoSnackbar(context, uiText(SettingsText::backupNoneFoundTitle), uiText(SettingsText::backupNoneFound));
  return false;
}

}  // namespace

// Builds the question for a single backup: its date, the device it came from when that is known,
// and the sizes of what it holds.
QString launchRestoreQuestion(const ICloudBackupMetadata& backup) {
  const auto megabytes = [](qint64 bytes) {
    // Binary megabytes with one decimal: 1572864 bytes / 1048576 gives 1.5.
    return uiText(SettingsText::backupSizeMegabytes).arg(l10n::formatFixed(static_cast<double>(bytes) / (1024.0 * 1024.0), 1));
  };
  QString from = backup.deviceName && !backup.deviceName->isEmpty() ? uiText(SettingsText::backupFromDevice).arg(*backup.deviceName)
                                                                     : QString();
  QString holds = uiText(SettingsText::backupHoldsDatabase).arg(megabytes(backup.dbSizeBytes));
  // The analytical part is mentioned only when the backup has one; a size that was not recorded
  // counts as 0.
  if (backup.hasDuckDB) holds += uiText(SettingsText::backupHoldsSamples).arg(megabytes(backup.duckDbSizeBytes.value_or(0)));
  // The texts go in with one arg call, which fills all places in a single pass: a device name that
  // contains "%3" stays as it is instead of being taken for a place to fill.
  return uiText(SettingsText::backupLaunchQuestion).arg(shownBackupDateText(backup.timestamp), from, holds);
}

namespace {

QString fromDevice(const ICloudBackupMetadata& backup) {
  return backup.deviceName && !backup.deviceName->isEmpty() ? uiText(SettingsText::backupFromDevice).arg(*backup.deviceName)
                                                            : QString();
}

QString sessionTime(const std::optional<DateTime>& time) {
  return time ? shownBackupDateText(*time) : uiText(SettingsText::backupNoSessionYet);
}

}  // namespace

// Picks the wording by the number of backups: none gives an empty text, one gives the question
// above plus what a comparison of contents found, and two or more give a choice between the first
// two.
QString launchRestoreQuestion(const LaunchQuestion& question) {
  if (question.backups.size() >= 2) {
    // The order of the list carries meaning: index 0 is the backup made later, index 1 the one
    // stamped later. The text names them the other way round, so the arguments are swapped here
    // and not in the list.
    const ICloudBackupMetadata& madeLater = question.backups[0];
    const ICloudBackupMetadata& stampedLater = question.backups[1];
    return uiText(SettingsText::backupChoiceQuestion)
        .arg(shownBackupDateText(stampedLater.timestamp), fromDevice(stampedLater), shownBackupDateText(madeLater.timestamp),
             fromDevice(madeLater));
  }
  if (question.backups.empty()) return {};
  QString text = launchRestoreQuestion(question.backups.front());
  // Three cases: a readable comparison adds session counts and newest sessions for the backup and
  // for this device, an unreadable one adds a sentence saying so, and without a comparison nothing
  // is added.
  if (question.byContent && question.byContent->readable) {
    const ContentComparison& by = *question.byContent;
    text += uiText(SettingsText::backupComparedByContent)
                .arg(QString::number(by.backupSessions), sessionTime(by.backupNewest), QString::number(by.localSessions),
                     sessionTime(by.localNewest));
  } else if (question.byContent) {
    text += uiText(SettingsText::backupContentUnreadable);
  }
  return text;
}

namespace {

// Two backups to choose from and the keeping of this device's data: three long labels, stacked
// so that they stay whole on a phone.
std::optional<std::size_t> askBetweenTwo(QWidget* context, const LaunchQuestion& question) {
  auto* body = new QWidget;
  body->setObjectName(QStringLiteral("launchRestoreChoice"));
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(24, 0, 24, 16);
  column->setSpacing(10);
  auto* text = new QLabel(launchRestoreQuestion(question), body);
  text->setTextFormat(Qt::PlainText);
  text->setWordWrap(true);
  text->setFont(ui::currentTheme().bodyMedium.font());
  column->addWidget(text);
  column->addSpacing(6);
  // The answer starts empty, which means keeping this device's data, so a dialog that ends without
  // a button press changes nothing. It is shared because the button handlers hold it too.
  auto choice = std::make_shared<std::optional<std::size_t>>();
  const auto closeWith = [body, choice](std::optional<std::size_t> answer) {
    *choice = answer;
    // The body does not know the dialog it will be placed in, so the handler climbs the parents
    // until it meets a QDialog. The answer is stored before accept, which lets the show call below
    // return.
    for (QWidget* w = body->parentWidget(); w; w = w->parentWidget()) {
      if (auto* dialog = qobject_cast<QDialog*>(w)) {
        dialog->accept();
        return;
      }
    }
  };
  // The index is handed back as the answer and refers to question.backups, so the buttons must
  // keep the order of that list.
  for (std::size_t i = 0; i < 2; ++i) {
    auto* restore = new ui::VadavuvButton(
        uiText(SettingsText::backupRestoreBackupOf).arg(shownBackupDateText(question.backups[i].timestamp)), body);
    restore->setOnPressed([closeWith, i] { closeWith(i); });
    column->addWidget(restore);
  }
  auto* keep = new ui::VadavuvTextButton(uiText(SettingsText::backupKeepDeviceData), body);
  keep->setOnPressed([closeWith] { closeWith(std::nullopt); });
  column->addWidget(keep);
  ui::VadavuvDialogOptions<int> options;
  options.title = uiText(SettingsText::backupChoiceTitle);
  options.barrierDismissible = false;
  options.maxWidth = 560;
  // The dialog's own int result is ignored; the answer travels through the shared choice.
  ui::VadavuvDialog::show<int>(context, body, options);
  return *choice;
}

}  // namespace

// Returns the index of the chosen backup in question.backups, or nothing when the device's data is
// to be kept or there is no backup to offer.
std::optional<std::size_t> askLaunchRestore(QWidget* context, const LaunchQuestion& question) {
  if (question.backups.empty()) return std::nullopt;
  if (question.backups.size() >= 2) return askBetweenTwo(context, question);
  ui::VadavuvDialogOptions<int> ask;
  ask.title = uiText(SettingsText::backupLaunchQuestionTitle);
  ask.message = launchRestoreQuestion(question);
  ask.barrierDismissible = false;
  ask.maxWidth = 560;
  // The value of the restore action, 0, is also the index of the only backup; -1 stands for
  // keeping the data.
  ask.actions = std::vector<ui::VadavuvDialogAction<int>>{
      {uiText(SettingsText::backupKeepDeviceData), -1, ui::VadavuvDialogActionStyle::cancel},
      {uiText(SettingsText::backupRestoreBackup), 0, ui::VadavuvDialogActionStyle::destructive}};
  const auto answer = ui::VadavuvDialog::show<int>(context, nullptr, ask);
  // A dialog closed without an answer counts as keeping the data, the choice that overwrites
  // nothing.
  if (!answer || *answer < 0) return std::nullopt;
  return static_cast<std::size_t>(*answer);
}

bool confirmLaunchRestore(QWidget* context, const ICloudBackupMetadata& backup) {
  ui::VadavuvDialogOptions<bool> ask;
  ask.title = uiText(SettingsText::backupLaunchQuestionTitle);
  ask.message = launchRestoreQuestion(backup);
  ask.barrierDismissible = false;
  ask.maxWidth = 520;
  ask.actions = std::vector<ui::VadavuvDialogAction<bool>>{
      {uiText(SettingsText::backupKeepDeviceData), false, ui::VadavuvDialogActionStyle::cancel},
      {uiText(SettingsText::backupRestoreBackup), true, ui::VadavuvDialogActionStyle::destructive}};
  // Only an explicit true confirms: both false and a missing answer compare unequal.
  return ui::VadavuvDialog::show<bool>(context, nullptr, ask) == std::optional<bool>(true);
}

// Tells the user that the restore is done and then ends the application, whichever comes first:
// the dialog closing or the timer running out. There is no way back to normal work from here.
void showRestoreCompleteAndExit(QWidget* context, const RestoreFlowOptions& options) {
  auto* body = new QLabel(uiText(SettingsText::backupRestoredCloseNow));
  body->setObjectName(QStringLiteral("restoreCompleteText"));
  body->setWordWrap(true);
  // The process ends by itself 3 s after the dialog shows.
  auto* timer = new QTimer(body);
  timer->setSingleShot(true);
  timer->setInterval(3000);
  // The timer belongs to the body and uses it as the context of the connection, so it cannot fire
  // once the body is destroyed. The options are copied into the handler.
  QObject::connect(timer, &QTimer::timeout, body, [options] { exitWith(options); });
  timer->start();
  ui::VadavuvDialogOptions<int> dialog;
  dialog.title = uiText(SettingsText::backupRestoreCompleteTitle);
  dialog.barrierDismissible = false;
  dialog.maxWidth = 460;
  dialog.actions = std::vector<ui::VadavuvDialogAction<int>>{{uiText(SettingsText::backupCloseApp), 1}};
  // The call blocks until the dialog closes, so the exit below follows the button as well as any
  // other way of closing.
  ui::VadavuvDialog::show<int>(context, body, dialog);
  exitWith(options);
}

// Builds the card with the backup's time, device and size, a hidden error line and the button row.
// The restore button and the progress label share one place in that row: restore() shows one and
// hides the other.
RestoreBackupDialogContent::RestoreBackupDialogContent(RestoreLocation location, UnifiedBackupMetadata backup,
                                                       RestoreFlowOptions options, QWidget* parent)
    : QWidget(parent), location_(location), backup_(std::move(backup)), options_(std::move(options)) {
  setObjectName(QStringLiteral("restoreBackupDialog"));
  const ui::VadavuvThemeData& theme = ui::currentTheme();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(12);
  auto* intro = new QLabel(uiText(SettingsText::backupRestoreLatestFrom).arg(locationName(location_)), this);
  intro->setWordWrap(true);
  intro->setFont(theme.bodyMedium.font());
  layout->addWidget(intro);

  auto* card = new QFrame(this);
  card->setObjectName(QStringLiteral("restoreBackupCard"));
  // The selector by object name keeps the border on the card alone. QLabel is a QFrame too, so a
  // rule for the class would also frame the labels inside.
  card->setStyleSheet(QStringLiteral("#restoreBackupCard { border: 1px solid %1; border-radius: 10px; }")
                          .arg(theme.colorScheme.outlineVariant.name()));
  auto* row = new QHBoxLayout(card);
  auto* icon = new ui::VadavuvIcon(ui::LucideIcon::clock, 24, card);
  icon->setColor(theme.colorScheme.primary);
  row->addWidget(icon, 0, Qt::AlignTop);
  auto* texts = new QVBoxLayout;
  auto* when = new QLabel(backup_.formattedTimestamp(), card);
  when->setObjectName(QStringLiteral("restoreBackupTime"));
  QFont wf = theme.titleSmall.font();
  wf.setWeight(QFont::DemiBold);
  when->setFont(wf);
  texts->addWidget(when);
  if (backup_.deviceName) {
    auto* device = new QLabel(*backup_.deviceName, card);
    device->setFont(theme.bodySmall.font());
    texts->addWidget(device);
  }
  texts->addWidget(dimmed(backup_.formattedSize(), card));
  row->addLayout(texts, 1);
  layout->addWidget(card);

  error_ = new QLabel(this);
  error_->setTextFormat(Qt::PlainText);
  error_->setObjectName(QStringLiteral("restoreBackupError"));
  error_->setWordWrap(true);
  const QColor errorColor = theme.colorScheme.error;
  error_->setStyleSheet(QStringLiteral("#restoreBackupError { color: %1; background: %2; border-radius: 8px; padding: 8px; }")
                            .arg(errorColor.name(), errorColor.lighter(190).name()));
  // Hidden until setError gets a text, so the empty coloured box does not show.
  error_->hide();
  layout->addWidget(error_);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  cancel_ = new ui::VadavuvTextButton(uiText(CommonText::cancelLabel), this);
  cancel_->setOnPressed([this] { close(std::nullopt); });
  restoreButton_ = new ui::VadavuvButton(uiText(SettingsText::backupRestore), this);
  restoreButton_->setOnPressed([this] { restore(); });
  progress_ = new QLabel(uiText(SettingsText::backupRestoring), this);
  progress_->setTextFormat(Qt::PlainText);
  progress_->setObjectName(QStringLiteral("restoreBackupProgress"));
  progress_->hide();
  buttons->addWidget(cancel_);
  buttons->addWidget(restoreButton_);
  buttons->addWidget(progress_);
  layout->addLayout(buttons);
}

// An empty text hides the line, which is how a new attempt clears the error of the last one.
void RestoreBackupDialogContent::setError(const QString& text) {
  error_->setText(text);
  error_->setVisible(!text.isEmpty());
}

// Closes the dialog around this widget. The result is put in a property first, because accept or
// reject ends the dialog; no result means cancelled, leaves the property unset and rejects.
void RestoreBackupDialogContent::close(std::optional<bool> result) {
  for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
    if (auto* dialog = qobject_cast<QDialog*>(w)) {
      dialog->setProperty("restoreResult", result ? QVariant(*result) : QVariant());
      if (result) dialog->accept();
      else dialog->reject();
      return;
    }
  }
}

// Asks once more, then locks the controls and starts the restore. On failure the controls come
// back with the reason, so the user can try again; on success they stay locked, as the application
// is about to end.
void RestoreBackupDialogContent::restore() {
  // Guards against a second restore while one runs. The flag is set only after the confirmation,
  // so declining leaves the dialog usable.
  if (restoring_) return;
  const QString message = uiText(SettingsText::backupRestoreDatabaseFrom).arg(backup_.formattedTimestamp()) +
                          QStringLiteral("\n\n") + uiText(SettingsText::backupReplaceWarning);
  ui::VadavuvDialogOptions<bool> confirm;
  confirm.title = uiText(SettingsText::backupRestoreBackup);
  confirm.message = message;
  confirm.actions = std::vector<ui::VadavuvDialogAction<bool>>{
      {uiText(CommonText::cancelLabel), false, ui::VadavuvDialogActionStyle::cancel},
      {uiText(SettingsText::backupRestore), true, ui::VadavuvDialogActionStyle::destructive}};
  if (ui::VadavuvDialog::show<bool>(this, nullptr, confirm) != std::optional<bool>(true)) return;
  restoring_ = true;
  setError({});
  cancel_->setEnabled(false);
  restoreButton_->hide();
  progress_->show();
  // The callback can arrive after this widget is destroyed. It therefore holds a guarded pointer,
  // and its own copies of the options and the window, which the success path needs even without
  // the dialog.
  QPointer<RestoreBackupDialogContent> self(this);
  const RestoreFlowOptions options = options_;
  QPointer<QWidget> successContext(successContext_);
  runRestore(options_, backup_, this, [self, options, successContext](bool ok, const QString& error) {
    if (ok) {
      // The files are staged: the process must end, also when the dialog was closed meanwhile.
      if (self && self->isVisible() && self->succeeded_) {
        *self->succeeded_ = true;
        self->close(true);
      } else {
        // Nobody waits for the flag here, so the final message is shown directly. The zero timer
        // lets this callback return first, since that message blocks in an event loop of its own.
        QTimer::singleShot(0, qApp, [options, successContext] { showRestoreCompleteAndExit(successContext, options); });
      }
      return;
    }
    // A failure has nowhere to be shown once the dialog is gone, and nothing else depends on it.
    if (!self) return;
    self->restoring_ = false;
    self->cancel_->setEnabled(true);
    self->restoreButton_->show();
    self->progress_->hide();
    self->setError(restoreFailureText(error));
  });
}

// Returns false without a context or a backup, true after a successful restore, and nothing when
// the dialog was closed without one.
std::optional<bool> RestoreBackupDialog::show(RestoreLocation location, QWidget* context, const RestoreFlowOptions& options) {
  if (!context) return false;
  const auto latest = BackupRestoreHelper(options.service).getLatestBackup(location);
  if (!latest) return noBackups(context);
  auto* content = new RestoreBackupDialogContent(location, *latest, options);
  // The window is kept for the final message because it can outlive the dialog and the widget that
  // opened it.
  content->setSuccessContext(context->window());
  // Shared with the content, so a result that arrives after this function has returned still
  // writes to a live flag.
  auto succeeded = std::make_shared<bool>(false);
  content->setSuccessFlag(succeeded);
  ui::VadavuvDialogOptions<int> dialog;
  dialog.title = uiText(SettingsText::backupRestoreFromTitle);
  dialog.maxWidth = 500;
  dialog.actions = std::vector<ui::VadavuvDialogAction<int>>{};
  // The context can be destroyed while the dialog blocks; the guarded pointer then turns null
  // instead of dangling.
  QPointer<QWidget> target(context);
  ui::VadavuvDialog::show<int>(context, content, dialog);
  if (*succeeded) {
    showRestoreCompleteAndExit(target, options);
    return true;
  }
  return std::nullopt;
}

// The same restore without the card: one confirmation, then a progress alert. Returns true only
// after a successful restore; declining, a missing backup and a failure all give false.
bool RestoreBackupDialogMobile::show(RestoreLocation location, QWidget* context, const RestoreFlowOptions& options) {
  if (!context) return false;
  const auto latest = BackupRestoreHelper(options.service).getLatestBackup(location);
  if (!latest) return noBackups(context);
  QStringList subtitle;
  if (latest->deviceName && !latest->deviceName->isEmpty()) subtitle << *latest->deviceName;
  subtitle << latest->formattedSize();
  ui::VadavuvDialogOptions<bool> confirm;
  confirm.title = uiText(SettingsText::backupRestoreFromTitle);
  confirm.message = uiText(SettingsText::backupRestoreLatestQuestion) + QStringLiteral("\n\n") + latest->formattedTimestamp() +
                    QLatin1Char('\n') + subtitle.join(QStringLiteral(" • ")) + QStringLiteral("\n\n") +
                    uiText(SettingsText::backupReplaceWarning);
  confirm.actions = std::vector<ui::VadavuvDialogAction<bool>>{
      {uiText(CommonText::cancelLabel), false, ui::VadavuvDialogActionStyle::cancel},
      {uiText(SettingsText::backupRestore), true, ui::VadavuvDialogActionStyle::destructive}};
  QPointer<QWidget> target(context);
  // The confirmation blocks, so the context is checked again before its window is used as a
  // parent.
  if (ui::VadavuvDialog::show<bool>(context, nullptr, confirm) != std::optional<bool>(true) || !target) return false;

  // The restore runs in the background while a progress alert stays in front.
  QDialog progress(target->window());
  progress.setObjectName(QStringLiteral("restoreProgressAlert"));
  progress.setModal(true);
  auto* layout = new QVBoxLayout(&progress);
  layout->addWidget(new QLabel(uiText(SettingsText::backupRestoringBackup), &progress));
  // open() returns at once, unlike exec(), so the restore can be started while the alert is
  // visible.
  progress.open();
  std::optional<std::pair<bool, QString>> outcome;
  // The wait has its own loop and does not depend on the alert: closing the alert does not end it,
  // only the callback's quit does.
  QEventLoop wait;
  runRestore(options, *latest, &progress, [&](bool ok, const QString& error) {
    outcome = std::make_pair(ok, error);
    progress.close();
    wait.quit();
  });
  // A runner may call back before runRestore returns. quit() has no effect on a loop that is not
  // yet running, so entering it then would wait for a second call that never comes; a filled
  // outcome skips the wait.
  if (!outcome) wait.exec();
  progress.close();
  if (outcome->first) {
    showRestoreCompleteAndExit(target, options);
    return true;
  }
  // The context may have gone during the wait, and without it there is nowhere to show the
  // failure.
  if (!target) return false;
  ui::VadavuvDialogOptions<int> failed;
  failed.actions = std::vector<ui::VadavuvDialogAction<int>>{{QStringLiteral("OK"), 0}};
  // Why, as the desktop dialog says it: a refused backup is not mended by trying again.
  failed.title = outcome->second.startsWith(QLatin1String("Exception: ")) ? uiText(CommonText::errorTitle)
                                                                         : uiText(SettingsText::backupRestoreFailedTitle);
  failed.message = restoreFailureText(outcome->second);
  ui::VadavuvDialog::show<int>(target, nullptr, failed);
  return false;
}

}  // namespace vadavuv::backup

#include "moc_restore_backup_dialog.cpp"
