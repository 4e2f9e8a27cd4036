/*
 * Imports a provider's account export from a zip or folder and shows progress and a closing
 * report. startImport() has services_.makeRun build the work and hands it to job_, whose
 * progressed, finished and failed signals lead back to showProgress(), showReport() and
 * showFailure(). running_ keeps the provider chosen at the start, so startSync and finishSync name
 * the same one. While an import runs, a disabled cancelButton_ also serves as the record that
 * cancelling was requested. The functions at the end fill the callbacks from the service registry
 * and open the dialog.
 */
#include "vadavuv_app/account_export_import_dialog.h"

#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "data/vadavuv_database.h"
#include "dependency_injection/service_registry.h"
#include "features/settings/use_cases/update_athlete_settings_use_case.h"
#include "features/training/data/save_session.h"
#include "features/training/use_cases/training_services_lookup.h"
#include "integrations/available_integrations.h"
#include "integrations/garmin/history_file_parsing/garmin_history_data_parse_and_save.h"
#include "integrations/polar/history_file_parsing/polar_history_data_parse_and_save.h"
#include "integrations/sync_loading_controller.h"

namespace vadavuv::app {

using integrations::history::ExportImportJob;
using integrations::history::ExportImportProgress;
using integrations::history::ExportImportReport;

namespace {

// Anything other than garmin is named Polar, so a further enum value needs a branch of its own
// here.
QString providerName(AccountExportProvider provider) {
  return provider == AccountExportProvider::garmin ? QStringLiteral("Garmin") : QStringLiteral("Polar");
}

}  // namespace

AccountExportImportDialog::AccountExportImportDialog(AccountExportImportServices services, QWidget* parent)
    : QDialog(parent),
      services_(std::move(services)),
      job_(new ExportImportJob(this)),
      providerBox_(new QComboBox(this)),
      pathField_(new QLineEdit(this)),
      zipButton_(new QPushButton(QStringLiteral("Choose Zip…"), this)),
      folderButton_(new QPushButton(QStringLiteral("Choose Folder…"), this)),
      importButton_(new QPushButton(QStringLiteral("Import"), this)),
      cancelButton_(new QPushButton(QStringLiteral("Cancel"), this)),
      progressBar_(new QProgressBar(this)),
      statusLabel_(new QLabel(this)),
      reportView_(new QPlainTextEdit(this)) {
  setObjectName(QStringLiteral("accountExportImportDialog"));
  setWindowTitle(QStringLiteral("Import Account Export"));
  providerBox_->setObjectName(QStringLiteral("exportProvider"));
  // The enum value travels as item data, which provider() and fixProvider() read back, so neither
  // depends on the label or on the position in the list.
  for (AccountExportProvider p : services_.providers) providerBox_->addItem(providerName(p), static_cast<int>(p));
  pathField_->setObjectName(QStringLiteral("exportPath"));
  pathField_->setPlaceholderText(QStringLiteral("The export's zip archive or its unpacked folder"));
  importButton_->setObjectName(QStringLiteral("exportImportStart"));
  cancelButton_->setObjectName(QStringLiteral("exportImportCancel"));
  progressBar_->setObjectName(QStringLiteral("exportImportProgress"));
  // Qt replaces %v with the current value and %m with the maximum, so 3 files done of 40 reads "3
  // / 40".
  progressBar_->setFormat(QStringLiteral("%v / %m"));
  // A range of 0 to 0 would make Qt show a moving busy bar; 0 to 1 at value 0 gives an empty bar
  // until a total is known.
  progressBar_->setRange(0, 1);
  progressBar_->setValue(0);
  statusLabel_->setObjectName(QStringLiteral("exportImportStatus"));
  statusLabel_->setWordWrap(true);
  reportView_->setObjectName(QStringLiteral("exportImportReport"));
  reportView_->setReadOnly(true);
  reportView_->setPlaceholderText(QStringLiteral("The report appears here when the import ends."));

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("Provider"), this));
  layout->addWidget(providerBox_);
  layout->addWidget(new QLabel(QStringLiteral("Export"), this));
  layout->addWidget(pathField_);
  auto* pick = new QHBoxLayout;
  pick->addWidget(zipButton_);
  pick->addWidget(folderButton_);
  pick->addStretch();
  layout->addLayout(pick);
  layout->addWidget(progressBar_);
  layout->addWidget(statusLabel_);
  layout->addWidget(reportView_, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cancelButton_);
  buttons->addWidget(importButton_);
  layout->addLayout(buttons);
  setMinimumWidth(320);
  resize(560, 480);

  connect(zipButton_, &QPushButton::clicked, this, [this] {
    const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("Choose the export archive"), QString(),
                                                      QStringLiteral("Zip archives (*.zip *.ZIP)"));
    // A dismissed file dialog returns an empty string, and the path already entered is then kept.
    if (!file.isEmpty()) setPath(file);
  });
  connect(folderButton_, &QPushButton::clicked, this, [this] {
    const QString folder = QFileDialog::getExistingDirectory(this, QStringLiteral("Choose the export folder"));
    if (!folder.isEmpty()) setPath(folder);
  });
  connect(importButton_, &QPushButton::clicked, this, [this] { startImport(); });
  // One button with two roles: during an import it asks the job to stop, otherwise it closes the
  // dialog. Disabling it after the request blocks a second click and tells showProgress() to leave
  // the status text alone.
  connect(cancelButton_, &QPushButton::clicked, this, [this] {
    if (isImporting()) {
      job_->cancel();
      statusLabel_->setText(QStringLiteral("Cancelling after the current file…"));
      cancelButton_->setEnabled(false);
    } else {
      reject();
    }
  });
  connect(job_, &ExportImportJob::progressed, this, &AccountExportImportDialog::showProgress);
  connect(job_, &ExportImportJob::finished, this, &AccountExportImportDialog::showReport);
  connect(job_, &ExportImportJob::failed, this, &AccountExportImportDialog::showFailure);
  // textChanged also fires for setPath(), so a path chosen through either file dialog enables
  // Import just as typing does. A path of blanks alone does not count.
  connect(pathField_, &QLineEdit::textChanged, this, [this] { importButton_->setEnabled(!pathField_->text().trimmed().isEmpty()); });
  // The field starts empty and has sent no textChanged yet, so the button's first state is set by
  // hand.
  importButton_->setEnabled(false);
}

// Stops a running import before the members go. The job is deleted here rather than left to Qt's
// child clean-up, which runs only after services_ has been destroyed, while finishSync is still
// needed once the run is over. The sync mark set by startImport() is ended as not succeeded.
AccountExportImportDialog::~AccountExportImportDialog() {
  if (isImporting()) {
    job_->cancel();
    delete job_;  // waits for the run's current save
    job_ = nullptr;
    if (services_.finishSync) services_.finishSync(running_, false);
  }
}

void AccountExportImportDialog::setPath(const QString& path) { pathField_->setText(path); }

void AccountExportImportDialog::fixProvider(AccountExportProvider provider) {
  const int index = providerBox_->findData(static_cast<int>(provider));
  if (index >= 0) providerBox_->setCurrentIndex(index);
  providerBox_->setEnabled(false);
  // Remembered because setImporting(false) would otherwise unlock the provider box after the first
  // import.
  fixedProvider_ = true;
  setWindowTitle(QStringLiteral("Import %1 Account Export").arg(providerName(provider)));
}

// With no provider in the list the item data is invalid and converts to 0, which is garmin.
AccountExportProvider AccountExportImportDialog::provider() const {
  return static_cast<AccountExportProvider>(providerBox_->currentData().toInt());
}

// The null check covers the destructor, which clears job_ after deleting it.
bool AccountExportImportDialog::isImporting() const { return job_ && job_->isRunning(); }

// An empty path, an import already running here or a missing makeRun is refused silently; an
// import running elsewhere is explained in the status line. The interface switches to its
// importing state only after the job has accepted the run, so a refused start leaves the controls
// and the last report as they were.
bool AccountExportImportDialog::startImport() {
  const QString path = pathField_->text().trimmed();
  if (path.isEmpty() || isImporting() || !services_.makeRun) return false;
  // isImporting() knows only this dialog's job; anyRunning() asks about the others too. Asking
  // before makeRun avoids building a run that could not start, and start() can still refuse below.
  if (ExportImportJob::anyRunning()) {
    statusLabel_->setText(QStringLiteral("Another account export import is running; wait for it to end."));
    return false;
  }
  // Fixed before the run is built, because the finish handlers pass this value on rather than
  // reading the provider box again.
  running_ = provider();
  auto run = services_.makeRun(running_, path);
  if (!job_->start(std::move(run))) {
    statusLabel_->setText(QStringLiteral("Another account export import is running; wait for it to end."));
    return false;
  }
  // Comes after a successful start(), so a refused import never leaves the provider marked as
  // syncing.
  if (services_.startSync) services_.startSync(running_);
  reportView_->clear();
  statusLabel_->setText(QStringLiteral("Starting…"));
  setImporting(true);
  return true;
}

// Switches the controls between running and idle. Cancel is enabled in both directions, which also
// clears the cancel request that its disabled state stands for. Back in idle, Import needs a path
// that is not blank, and the provider box stays locked if fixProvider() was called.
void AccountExportImportDialog::setImporting(bool importing) {
  providerBox_->setEnabled(!importing && !fixedProvider_);
  pathField_->setEnabled(!importing);
  zipButton_->setEnabled(!importing);
  folderButton_->setEnabled(!importing);
  importButton_->setEnabled(!importing && !pathField_->text().trimmed().isEmpty());
  cancelButton_->setEnabled(true);
  cancelButton_->setText(importing ? QStringLiteral("Cancel") : QStringLiteral("Close"));
}

// A total of 0 or less means there is no count to show: the bar keeps its state and only the
// status text appears. With done 3, total 40, kind "Sleep" and status "Reading", the line is "3 of
// 40 · Sleep · Reading".
void AccountExportImportDialog::showProgress(const ExportImportProgress& progress) {
  if (progress.total > 0) {
    progressBar_->setRange(0, progress.total);
    progressBar_->setValue(progress.done);
  }
  QString text = progress.statusText;
  if (progress.total > 0) {
    // The two texts go in through one arg() call, so a "%4" inside the kind is not taken for a
    // placeholder.
    text = QStringLiteral("%1 of %2 · %3 · %4").arg(progress.done).arg(progress.total).arg(progress.kind, progress.statusText);
  }
  // The bar has already moved by this point, so progress stays visible while a cancel is pending.
  if (isImporting() && !cancelButton_->isEnabled()) return;  // keep "Cancelling…" in view
  statusLabel_->setText(text);
}

// Ends the sync mark for finished and cancelled runs alike; only a cancelled one is passed on as
// not succeeded. A run stopped at 12 of 40 reads "Cancelled after 12 of 40 files."
void AccountExportImportDialog::showReport(const ExportImportReport& report) {
  if (services_.finishSync) services_.finishSync(running_, !report.cancelled);
  setImporting(false);
  // A report with no files leaves the bar alone, since a maximum of 0 would turn it into a busy
  // bar.
  if (report.filesTotal > 0) {
    progressBar_->setRange(0, report.filesTotal);
    progressBar_->setValue(report.filesDone);
  }
  statusLabel_->setText(report.cancelled
                            ? QStringLiteral("Cancelled after %1 of %2 files.").arg(report.filesDone).arg(report.filesTotal)
                            : QStringLiteral("Import finished."));
  reportView_->setPlainText(report.summaryText());
}

// Counterpart of showReport() for a run that ended without a report. The bar stays where the last
// progress left it, and the message goes into the report view as well, where it can be selected
// and copied.
void AccountExportImportDialog::showFailure(const QString& message) {
  if (services_.finishSync) services_.finishSync(running_, false);
  setImporting(false);
  statusLabel_->setText(QStringLiteral("The import failed: %1").arg(message));
  reportView_->setPlainText(message);
}

// Qt sends Escape and the window's close button through here, so neither closes the dialog under a
// running import; they request a cancel just as the button does.
void AccountExportImportDialog::reject() {
  if (isImporting()) {
    job_->cancel();
    statusLabel_->setText(QStringLiteral("Cancelling after the current file…"));
    cancelButton_->setEnabled(false);
    return;  // closes once the run has stopped
  }
  QDialog::reject();
}

// The callbacks keep a plain pointer to the registry, so the registry must outlive the dialog that
// holds them.
AccountExportImportServices accountExportImportServicesFrom(ServiceRegistry& registry) {
  AccountExportImportServices services;
  ServiceRegistry* reg = &registry;
  // Works in two stages: the registry lookups happen when startImport() calls makeRun, and the
  // returned function carries the results in its captures. The job's thread therefore does not
  // touch the registry.
  services.makeRun = [reg](AccountExportProvider provider, const QString& path) -> ExportImportJob::Run {
    auto database = reg->tryFind<db::VadavuvDatabase>();
    const training::TrainingServices training = training::trainingServicesFrom(*reg);
    auto settings = reg->tryFind<athlete::UpdateAthleteSettingsUseCase>();
    return [database, training, settings, path, provider](const std::atomic<bool>& cancel,
                                                          const integrations::history::ExportImportProgressCallback& progress) {
      // Checked inside the run, so a missing database surfaces as an exception from the import and
      // does not keep makeRun from returning a run.
      if (!database) throw std::runtime_error("The database is not open");
      integrations::history::ExportImportOptions options;
      // Passed as a pointer, not as a copied value, so a cancel set after the import began can
      // still be seen.
      options.cancel = &cancel;
      if (provider == AccountExportProvider::polar) {
        integrations::polar::PolarHistoryImportServices services;
        services.database = database.get();
        services.analytical = training.analytical.get();
        services.saveSession = training::saveTrainingSession(*database, training);
        using integrations::polar::PolarHistoryFileType;
        return integrations::polar::PolarHistoryDataParseAndSave().parseAndSaveHistoryData(
            services, path,
            {PolarHistoryFileType::activity, PolarHistoryFileType::trainingSession, PolarHistoryFileType::hr247,
             PolarHistoryFileType::sleepResult, PolarHistoryFileType::sleepScore},
            std::nullopt, std::nullopt, false, progress, options);
      }
      integrations::garmin::GarminHistoryImportServices services;
      services.database = database.get();
      services.analytical = training.analytical.get();
      services.saveSession = training::saveTrainingSession(*database, training);
      // Without the settings use case both zone callbacks stay empty, while the rest of the import
      // is set up as usual.
      if (settings) {
        services.updateHeartRateZones = [settings](const athlete::UpdateHeartRateZonesParams& p) { settings->updateHeartRateZones(p); };
        services.updatePowerZones = [settings](const athlete::UpdatePowerZonesParams& p) { settings->updatePowerZones(p); };
      }
      using integrations::garmin::GarminHistoryFileType;
      const std::vector<GarminHistoryFileType> kinds{GarminHistoryFileType::trainingSession, GarminHistoryFileType::sleepData,
                                                     GarminHistoryFileType::dailyWellness, GarminHistoryFileType::dailyActivity,
                                                     GarminHistoryFileType::heartRateZones, GarminHistoryFileType::powerZones};
      return integrations::garmin::GarminHistoryDataParseAndSave().parseAndSaveHistoryData(services, kinds, progress, false,
                                                                                           path, options);
    };
  };
  // Builds a new integration object for each call. The controller receives a reference to a
  // temporary that ends with the statement, so it is valid only during startSync or finishSync.
  auto descriptor = [](AccountExportProvider provider) -> std::unique_ptr<integrations::AvailableIntegration> {
    if (provider == AccountExportProvider::garmin) return std::make_unique<integrations::GarminIntegration>();
    return std::make_unique<integrations::PolarIntegration>();
  };
  // The controller is looked up at each call; where none is registered, the import runs without a
  // sync mark.
  services.startSync = [reg, descriptor](AccountExportProvider provider) {
    if (auto status = reg->tryFind<integrations::SyncLoadingController>()) status->startSync(*descriptor(provider));
  };
  services.finishSync = [reg, descriptor](AccountExportProvider provider, bool succeeded) {
    if (auto status = reg->tryFind<integrations::SyncLoadingController>()) status->finishSync(*descriptor(provider), succeeded);
  };
  return services;
}

// The returned pointer is valid only until the dialog closes, because closing deletes it. On
// narrow parents the width follows the window but not below 320: a 412 wide window gives 412, a
// 300 wide one gives 320, and from 600 up the constructor's 560 stays.
AccountExportImportDialog* openAccountExportImportDialog(ServiceRegistry& registry, QWidget* parent,
                                                         std::optional<AccountExportProvider> provider) {
  auto* dialog = new AccountExportImportDialog(accountExportImportServicesFrom(registry), parent);
  if (provider) dialog->fixProvider(*provider);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  // On a phone-wide window the dialog takes the window's width.
  if (parent && parent->window()->width() < 600) dialog->resize(std::max(320, parent->window()->width()), dialog->height());
  dialog->show();
  dialog->raise();
  return dialog;
}

}  // namespace vadavuv::app
