/*
 * Carries an import of a Garmin or Polar account export from the form to its final message.
 * importHistoricalData() turns the form into a request, marks the sync as started and gives a run
 * to job_, whose signals lead to showProgress() and at the end to finishImport() or failImport().
 * These two write the last state, end the sync, schedule the toast, clear isImporting and emit
 * importEnded. The observable values in state are how pages follow along, so the order in which
 * they are set matters. Kinds are chosen by position in options_, which ties the constructor to
 * request().
 */
#include "integrations/screens/historical_import_controller.h"

#include "features/athlete_settings/use_cases/update_athlete_settings_use_case.h"

#include <QFileDialog>
#include <QTimer>

#include <algorithm>
#include <utility>
#include <cmath>

#include "common_components/snackbar/app_snackbar.h"
#include "core/queryable_metrics_provider.h"
#include "integrations/history_archives/export_texts.h"
#include "integrations/screens/integration_screen_services.h"
#include "integrations/sync_loading_controller.h"
#include "l10n/texts/common_texts.h"
#include "l10n/texts/integration_texts.h"
#include "vadavuv_logger/log_manager.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"

namespace vadavuv::integrations {

namespace {

using l10n::TextKey;
using l10n::CommonText;
using l10n::IntegrationText;
using l10n::uiText;
using ui::components::Observable;

// The label is kept as a key and turned into text at each label() call, so it follows the language
// in effect. The flag lives behind a unique_ptr and keeps its address when options_ grows.
HistoryImportOption importOption(TextKey label, bool on) {
  return HistoryImportOption{label, std::make_unique<Observable<bool>>(on)};
}

QDateTime importNow(const IntegrationScreenServices& services) {
  return services.now ? services.now() : QDateTime::currentDateTime();
}

// The toast that ends an import comes a frame after the import's last state: the dialog's repaint
// of that state and the toast's making and first paint then never share one frame (together,
// beside busy work on two processors, they held the window 15-22 ms). It goes to the toaster the
// end would have shown it on; one gone by then (its dialog closed and deleted) takes it along, as
// the dialog's closing would have, so where it shows never hangs on how soon the user closes.
constexpr int kEndToastAfterMs = 16;

void toastAfterTheEnd(const QWidget* context, const QString& title, const QString& message, ui::SnackbarType type) {
  const QPointer<ui::VadavuvToaster> toaster = ui::VadavuvToaster::of(context);
  if (!toaster) {
    ui::showVadavuvSnackbar(context, title, message, type);  // says there is none
    return;
  }
  // The toaster is also the timer's context object, so Qt drops the call if it is destroyed first.
  // The texts are captured by value, as the caller's strings are gone when the timer fires.
  QTimer::singleShot(kEndToastAfterMs, toaster.data(), [toaster, title, message, type] {
    if (toaster) toaster->show(title, message, type);
  });
}

// Halves away from zero, as std::lround does.
long importPercent(double value) { return std::lround(value); }

// The key is the kind's name in the report and differs by provider: nights count under sleepData
// for Garmin and under sleepResult for Polar.
int importedOf(const history::ExportImportReport& report, const char* key) {
  return report.imported(QString::fromLatin1(key));
}

// The kinds behind the user's choices, so that a kind found all stored still has its line.
std::vector<QString> chosenKindKeys(const HistoryImportRequest& request) {
  std::vector<QString> keys;
  const auto add = [&keys](const QString& key) {
    // The search keeps the keys in the order of the choices and drops a name that is already
    // there.
    if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
  };
  for (garmin::GarminHistoryFileType k : request.garminKinds) add(garmin::garminHistoryFileTypeName(k));
  // Sleep scores complete the nights they score and are counted with them.
  for (polar::PolarHistoryFileType k : request.polarKinds)
    if (k != polar::PolarHistoryFileType::sleepScore) add(polar::polarHistoryFileTypeName(k));
  return keys;
}

}  // namespace

QString HistoryImportOption::label() const { return uiText(text); }

// Makes one line from the imported counts and leaves out kinds with none. For Garmin, 12 sessions,
// no activity records and updated heart rate zones give two parts, the sessions with their number
// and the zones without one. The result is empty when nothing new came in, and finishImport() then
// looks for another text.
QString historicalImportHeadline(HistoryImportProvider provider, const history::ExportImportReport& report,
                                 bool heartRateChosen) {
  QStringList parts;
  if (provider == HistoryImportProvider::garmin) {
    const int t = importedOf(report, "trainingSession"), a = importedOf(report, "dailyActivity"),
              h = importedOf(report, "heartRateZones"), p = importedOf(report, "powerZones"),
              s = importedOf(report, "sleepData");
    if (t > 0) parts << uiText(IntegrationText::historyImportedSessions).arg(t);
    if (a > 0) parts << uiText(IntegrationText::historyImportedActivityRecords).arg(a);
    if (h > 0) parts << uiText(IntegrationText::historyUpdatedHrZones);
    if (p > 0) parts << uiText(IntegrationText::historyUpdatedPowerZones);
    if (s > 0) parts << uiText(IntegrationText::historyImportedSleepRecords).arg(s);
    return parts.join(QStringLiteral(", "));
  }
  QString summary;
  const int n = importedOf(report, "trainingSession");
  if (n > 0) summary = uiText(IntegrationText::historyImportedSessions).arg(n);
  // The comma goes in only when something stands before it, so without sessions the line begins
  // with the first kind that has a count.
  const auto add = [&summary](int count, TextKey what) {
    if (count <= 0) return;
    if (!summary.isEmpty()) summary += QStringLiteral(", ");
    summary += uiText(what).arg(count);
  };
  add(importedOf(report, "sleepResult"), IntegrationText::historySleepRecords);
  add(importedOf(report, "activity"), IntegrationText::historyActivityRecords);
  // Heart rate taken in only to complete the nights is not news of its own.
  if (heartRateChosen) add(importedOf(report, "hr247"), IntegrationText::historyHeartRateRecords);
  return summary;
}

QString historicalImportStatusText(double fraction) {
  if (fraction < 0.3) return uiText(IntegrationText::historyExtracting).arg(importPercent(fraction * 100.0 / 0.3));
  if (fraction >= 1.0) return uiText(IntegrationText::historyFinalizing);
  return uiText(IntegrationText::historyProcessing).arg(importPercent((fraction - 0.3) * 100.0 / 0.7));
}

HistoricalImportController::HistoricalImportController(HistoryImportProvider provider, AvailableIntegration integration,
                                                       std::shared_ptr<IntegrationScreenServices> services, QObject* parent)
    : QObject(parent),
      dateRange([&] {
        // Reads the parameter and not services_, so it has to run before services_ takes the
        // pointer over. Members are initialised in the order of their declaration, which must keep
        // dateRange ahead of services_.
        const QDateTime now = importNow(*services);
        // 31,536,000 seconds are 365 days of 86,400 seconds, so the form starts with the last 365
        // days.
        return DateTimeRange{now.addSecs(-31'536'000), now};
      }()),
      provider_(provider),
      integration_(std::move(integration)),
      services_(std::move(services)),
      job_(std::make_unique<history::ExportImportJob>()) {
  // request() reads these options by index, so their order here and the indexes there have to
  // change together. The second argument is whether the option starts switched on.
  if (provider_ == HistoryImportProvider::garmin) {
    options_.push_back(importOption(IntegrationText::historyKindTrainingFit, true));
    options_.push_back(importOption(IntegrationText::historyKindDailyActivity, false));
    options_.push_back(importOption(IntegrationText::historyKindHrZones, false));
    options_.push_back(importOption(IntegrationText::historyKindPowerZones, false));
    options_.push_back(importOption(IntegrationText::historyKindSleep, false));
  } else {
    options_.push_back(importOption(IntegrationText::historyKindActivity, true));
    options_.push_back(importOption(IntegrationText::historyKindTraining, true));
    options_.push_back(importOption(IntegrationText::historyKindHr247, true));
    options_.push_back(importOption(IntegrationText::historyKindSleep, true));
  }
  connect(job_.get(), &history::ExportImportJob::progressed, this, &HistoricalImportController::showProgress);
  connect(job_.get(), &history::ExportImportJob::finished, this, &HistoricalImportController::finishImport);
  connect(job_.get(), &history::ExportImportJob::failed, this, &HistoricalImportController::failImport);
}

HistoricalImportController::~HistoricalImportController() {
  // Asked before the reset, as job_ is null afterwards. A sync that was started for a running
  // import still has to be ended, here as a failure.
  const bool running = job_->isRunning();
  job_.reset();  // cancels and waits for the current save
  if (running) endSync(false);
}

// Clears what the last import left behind. A running import is left alone, so opening the dialog
// again shows its progress. The chosen path, dates and options are kept.
void HistoricalImportController::prepareForDialog() {
  if (state.isImporting()) return;
  ++formKey_;
  importError_.reset();
  state.importProgress.set(0.0);
  state.importStatusText.set(QString());
  state.importFilesText.set(QString());
  state.importReport.set(QString());
}

// The folder picker opens only when the archive picker returned nothing, so dismissing the first
// leads to the second.
void HistoricalImportController::selectHistoryDataSource(QWidget* parent) {
  if (!selectHistoryZip(parent)) selectHistoryFolder(parent);
}

bool HistoricalImportController::selectHistoryZip(QWidget* parent) {
  const QString file = services_->pickExportZip
                           ? services_->pickExportZip(parent)
                           : QFileDialog::getOpenFileName(parent, QString(), QString(), uiText(IntegrationText::historyZipArchives));
  // An empty path means that nothing was picked; the earlier choice then stays in effect. Folders
  // are handled the same way below.
  if (file.isEmpty()) return false;
  selectedFileBytes_.clear();
  sourceKind_ = QStringLiteral("zip");
  // Set last, so that a listener on the path already finds the matching source kind.
  selectedPath.set(file);
  return true;
}

bool HistoricalImportController::selectHistoryFolder(QWidget* parent) {
  const QString folder =
      services_->pickExportFolder ? services_->pickExportFolder(parent) : QFileDialog::getExistingDirectory(parent);
  if (folder.isEmpty()) return false;
  selectedFileBytes_.clear();
  sourceKind_ = QStringLiteral("folder");
  selectedPath.set(folder);
  return true;
}

bool HistoricalImportController::isFormValid() const {
  if (selectedPath().isEmpty()) return false;
  // The range must have a length: equal start and end are refused. With all dates chosen it is not
  // looked at.
  if (!importAllDates() && !(dateRange().start < dateRange().end)) return false;
  for (const HistoryImportOption& option : options_) {
    if ((*option.on)()) return true;
  }
  return false;
}

// Copies the form as it stands without checking it. Missing dates in the result mean that all
// dates are wanted.
HistoryImportRequest HistoricalImportController::request() const {
  HistoryImportRequest r;
  r.provider = provider_;
  // A shared pointer, so copies of the request refer to the same proposal. That is how
  // settleAthleteSettings() gets at it through chosen_ after the run. Polar requests have none.
  if (provider_ == HistoryImportProvider::garmin) r.settingsProposal = std::make_shared<athlete::AthleteSettingsProposal>();
  r.path = selectedPath();
  r.shouldOverride = overrideExisting();
  if (!importAllDates()) {
    r.startDate = dateRange().start;
    r.endDate = dateRange().end;
  }
  const auto on = [this](std::size_t i) { return (*options_[i].on)(); };
  if (provider_ == HistoryImportProvider::garmin) {
    using K = garmin::GarminHistoryFileType;
    if (on(0)) r.garminKinds.push_back(K::trainingSession);
    // One option stands for two kinds of file here, as sleep does for Polar below, so the kinds in
    // a request can outnumber the options switched on.
    if (on(1)) {
      r.garminKinds.push_back(K::dailyWellness);
      r.garminKinds.push_back(K::dailyActivity);
    }
    if (on(2)) r.garminKinds.push_back(K::heartRateZones);
    if (on(3)) r.garminKinds.push_back(K::powerZones);
    if (on(4)) r.garminKinds.push_back(K::sleepData);
  } else {
    using K = polar::PolarHistoryFileType;
    if (on(0)) r.polarKinds.push_back(K::activity);
    if (on(1)) r.polarKinds.push_back(K::trainingSession);
    if (on(2)) r.polarKinds.push_back(K::hr247);
    if (on(3)) {
      r.polarKinds.push_back(K::sleepResult);
      r.polarKinds.push_back(K::sleepScore);
    }
  }
  return r;
}

// Checks the form, announces the start and launches the run. Once isImporting is true, each way
// out has to pass through failImport() or finishImport(), or the sync would stay open and later
// imports would be turned away.
void HistoricalImportController::importHistoricalData(QWidget* context) {
  const bool garmin = provider_ == HistoryImportProvider::garmin;
  if (selectedPath().isEmpty()) {
    importError_ = HistoryImportError::noFileSelected;
    ui::components::showVadavuvErrorSnackbar(context, uiText(CommonText::errorTitle),
                                             uiText(garmin ? IntegrationText::historyGarminSourceError : IntegrationText::historyPolarNoFolder));
    return;
  }
  HistoryImportRequest r = request();
  // The copy is taken before heart rate may be added for the sleep records below, so it holds what
  // the user chose. It shares the settings proposal with r; a second call of request() would make
  // a separate one.
  chosen_ = r;
  if (r.garminKinds.empty() && r.polarKinds.empty()) {
    ui::components::showVadavuvErrorSnackbar(context, uiText(CommonText::errorTitle), uiText(IntegrationText::historySelectOneTypeToImport));
    return;
  }
  if (state.isImporting()) return;
  toastContext_ = context;
  const QString preparing = uiText(garmin ? IntegrationText::historyPreparing : IntegrationText::integrationsImporting);
  // Remains of the last import are cleared before isImporting turns true, so whoever reacts to
  // that flag finds a fresh state.
  state.importReport.set(QString());
  state.importFilesText.set(QString());
  state.importProgress.set(0.0);
  state.importStatusText.set(preparing);
  state.isImporting.set(true);
  if (services_->syncStatus) services_->syncStatus->startSync(integration_);
  setStatusLine(preparing);
  ui::components::showVadavuvInfoSnackbar(
      context, uiText(IntegrationText::historyImportStarted), uiText(garmin ? IntegrationText::historyImportingGarmin : IntegrationText::historyImportingPolar));
  if (!garmin) {
    // Sleep records are completed from the 24/7 heart rate.
    using K = polar::PolarHistoryFileType;
    const auto has = [&](K k) { return std::find(r.polarKinds.begin(), r.polarKinds.end(), k) != r.polarKinds.end(); };
    // Sleep alone becomes sleep and heart rate in the request. finishImport() looks at chosen_,
    // where the addition is absent, and so does not announce the heart rate as news.
    if ((has(K::sleepResult) || has(K::sleepScore)) && !has(K::hr247)) r.polarKinds.push_back(K::hr247);
  }
  if (!services_->makeHistoryImportRun) {
    failImport(uiText(IntegrationText::historyNotAvailable));
    return;
  }
  history::ExportImportJob::Run run;
  try {
    // Making the run may throw, for which nothing has started yet but the announced sync;
    // failImport() takes that back.
    run = services_->makeHistoryImportRun(r);
  } catch (const std::exception& e) {
    failImport(QString::fromUtf8(e.what()));
    return;
  }
  // What the import stored changes which metrics have data: that is found out on the import's
  // thread after its last save, so its end costs the window only the taking in of the result.
  takeFoundCatalogue_ = nullptr;
  if (const auto metrics = services_->metrics) {
    using Catalogue = core::QueryableMetricsProvider::Catalogue;
    // The import's thread writes this value and the controller reads it after the run has ended.
    // Both lambdas share it, so it lives as long as either of them.
    auto found = std::make_shared<std::optional<Catalogue>>();
    run = [run = std::move(run), load = metrics->loader(), found](const std::atomic<bool>& cancel,
                                                                  const history::ExportImportProgressCallback& progress) {
      // The catalogue is loaded after the run has returned, when its data is stored. If the run
      // throws, the value stays empty and refreshMetricCatalogue() takes the ordinary way.
      history::ExportImportReport report = run(cancel, progress);
      *found = load();
      return report;
    };
    takeFoundCatalogue_ = [found](core::QueryableMetricsProvider& provider) {
      // False tells refreshMetricCatalogue() that nothing was found and that it has to refresh by
      // itself.
      if (!*found) return false;
      provider.apply(std::move(**found));
      found->reset();
      return true;
    };
  }
  // A refused start still goes through failImport(), as the sync was already announced above.
  if (!job_->start(std::move(run))) failImport(uiText(IntegrationText::historyAnotherRunning));
}

// Only asks the run to stop. isImporting stays true until the job reports its end, and the number
// of files done is told then.
void HistoricalImportController::cancelImport() {
  if (!state.isImporting()) return;
  job_->cancel();
  state.importStatusText.set(uiText(IntegrationText::historyCancelling));
}

void HistoricalImportController::onProgress(double fraction, const std::optional<QString>& statusText) {
  state.importProgress.set(fraction);
  getLogger().debug(QStringLiteral("Progress: %1, Status: %2").arg(fraction).arg(statusText.value_or(QString())));
  // An empty text counts like none, and the stage and percentage are worked out from the fraction
  // instead.
  state.importStatusText.set(statusText && !statusText->isEmpty() ? *statusText : historicalImportStatusText(fraction));
  setStatusLine(state.importStatusText());
}

void HistoricalImportController::showProgress(const history::ExportImportProgress& progress) {
  // Progress that arrives after the end is dropped, or it would overwrite the final texts.
  if (!state.isImporting()) return;
  // Without a known total the files text stays as it was. With 3 of 12 files done it begins "3 /
  // 12".
  if (progress.total > 0) {
    state.importFilesText.set(
        QStringLiteral("%1 / %2 · %3").arg(progress.done).arg(progress.total).arg(history::exportKindDisplayName(progress.kind)));
  }
  // Once Cancel is pressed the dialog keeps saying so until the run stops.
  if (job_->isRunning() && state.importStatusText() == uiText(IntegrationText::historyCancelling)) {
    state.importProgress.set(progress.fraction);
    return;
  }
  onProgress(progress.fraction, progress.statusText.isEmpty() ? std::nullopt : std::optional<QString>(progress.statusText));
}

// Returns the line to add to the report, empty when there was nothing to ask. It may change the
// report's counts, so it has to run before they are put into words.
QString HistoricalImportController::settleAthleteSettings(history::ExportImportReport& report) {
  // Taking the proposal out of chosen_ makes sure that one import asks at most once. A cancelled
  // run does not ask at all.
  const auto proposal = std::exchange(chosen_.settingsProposal, nullptr);
  if (!proposal || proposal->empty() || report.cancelled) return {};
  // The athlete sees the export's zones, FTP and max heart rate beside theirs and chooses.
  const SettledAthleteSettings settled =
      services_->settleAthleteSettings ? services_->settleAthleteSettings(toastContext_, *proposal) : SettledAthleteSettings{};
  if (!settled.stored) {
    // Kept or the same as stored: nothing of them is announced as updated.
    for (auto& [kind, zones] : report.kinds) {
      if (kind != QLatin1String("heartRateZones") && kind != QLatin1String("powerZones")) continue;
      // With 5 zones imported and nothing different, 5 move to the already stored count. When the
      // athlete kept their own, the 5 are dropped without being counted there. Either way the
      // headline leaves the zones out.
      if (settled.unchanged) zones.alreadyStored += zones.imported;
      zones.imported = 0;
    }
  }
  return settled.report;
}

void HistoricalImportController::finishImport(const history::ExportImportReport& finished) {
  history::ExportImportReport report = finished;
  // Looks up each chosen kind in the report before the summary is made, on a copy, since the
  // signal's report is constant.
  for (const QString& key : chosenKindKeys(chosen_)) report.kind(key);
  // Has to come before summaryText() and historicalImportHeadline(), which both read the counts it
  // may change.
  const QString settled = settleAthleteSettings(report);
  state.importReport.set(settled.isEmpty() ? report.summaryText() : report.summaryText() + QLatin1Char('\n') + settled);
  refreshMetricCatalogue();
  if (report.filesTotal > 0) {
    state.importFilesText.set(uiText(IntegrationText::historyFilesDone).arg(report.filesDone).arg(report.filesTotal));
  }
  if (report.cancelled) {
    const QString text = uiText(IntegrationText::historyCancelledAfter).arg(report.filesDone).arg(report.filesTotal);
    state.importStatusText.set(text);
    setStatusLine(text);
    endSync(false);
    // The toaster is looked up in this call, while isImporting is still true and nothing has yet
    // reacted to the end. The progress keeps the value at which the run stopped.
    toastAfterTheEnd(toastContext_.data(), uiText(IntegrationText::historyImportCancelled), text, ui::SnackbarType::info);
    state.isImporting.set(false);
    Q_EMIT importEnded();
    return;
  }
  // Asks the user's choice and not the request that ran, to which heart rate may have been added
  // for the sleep records.
  const bool heartRateChosen =
      std::find(chosen_.polarKinds.begin(), chosen_.polarKinds.end(), polar::PolarHistoryFileType::hr247) !=
      chosen_.polarKinds.end();
  const QString summary = historicalImportHeadline(provider_, report, heartRateChosen);
  // A range that left out all of the export says so, with the days the export holds.
  const QString notice = report.rangeNotice();
  // The first text that has something to say wins: what was imported, then the notice about the
  // date range, then that there was nothing new.
  QString shown = !summary.isEmpty()  ? summary
                  : !notice.isEmpty() ? notice
                                      : uiText(IntegrationText::historyNoNewData);
  // What was left out for lack of memory is not announced as a complete import.
  if (const int lacking = report.refusedForMemory(); lacking > 0) {
    shown = (summary.isEmpty() ? QString() : summary + QStringLiteral(". ")) +
            uiText(IntegrationText::historyNotEnoughMemory).arg(lacking);
    state.importStatusText.set(shown);
    setStatusLine(shown);
    endSync(false);
    toastAfterTheEnd(toastContext_.data(), uiText(IntegrationText::historyImportIncomplete), shown, ui::SnackbarType::error);
    // Brings the progress up to the full value when the last report stayed below it, such as 0.97;
    // a value already there is not lowered.
    state.importProgress.set(std::max(1.0, state.importProgress()));
    state.isImporting.set(false);
    Q_EMIT importEnded();
    return;
  }
  state.importStatusText.set(shown);
  setStatusLine(shown);
  endSync(true);
  if (!summary.isEmpty()) {
    toastAfterTheEnd(toastContext_.data(), uiText(IntegrationText::historyImportComplete), summary, ui::SnackbarType::success);
  } else {
    // Nothing new is no failure, so the sync counts as succeeded, but the toast is plain
    // information.
    toastAfterTheEnd(toastContext_.data(), uiText(IntegrationText::historyImportComplete), shown, ui::SnackbarType::info);
  }
  state.importProgress.set(std::max(1.0, state.importProgress()));
  state.isImporting.set(false);
  Q_EMIT importEnded();
}

// Ends an import that threw, could not be made or could not be started. It expects the sync to
// have been announced already, since it closes it as failed.
void HistoricalImportController::failImport(const QString& message) {
  getLogger().error(provider_ == HistoryImportProvider::garmin ? QStringLiteral("Failed to import Garmin Connect history data")
                                                               : QStringLiteral("Failed to import Polar history data"),
                    message);
  // Logged as made; read in the language in effect.
  const QString shown = history::shownExportText(message);
  state.importStatusText.set(uiText(IntegrationText::historyImportFailedBecause).arg(shown));
  state.importReport.set(shown);
  setStatusLine(uiText(IntegrationText::historyImportFailed));
  endSync(false);
  toastAfterTheEnd(toastContext_.data(), uiText(IntegrationText::historyImportFailedTitle),
                   uiText(IntegrationText::historyErrorImporting).arg(shown), ui::SnackbarType::error);
  // Cleared after the texts are in place, so a listener that reacts to the end reads the reason of
  // the failure and not the last progress.
  state.isImporting.set(false);
  Q_EMIT importEnded();
}

void HistoricalImportController::refreshMetricCatalogue() {
  // What the import stored changes which metrics have data: the pickers offer the new ones.
  if (!services_ || !services_->metrics) return;
  const auto metrics = services_->metrics;
  // Moved out and then set to null, because a moved-from function has no defined content. The
  // catalogue found by one import can thus not be applied again after another.
  const auto take = std::move(takeFoundCatalogue_);
  takeFoundCatalogue_ = nullptr;
  if (take && take(*metrics)) {
    // Found on the import's thread.
  } else if (metrics->isLoaded()) {
    // Reached when the import's thread left no catalogue: a loaded provider is refreshed, one
    // never loaded is initialised.
    metrics->refresh();
  } else {
    metrics->initialize();
  }
}

// The status line is kept by integration name, and without a status object the text is simply not
// shown there.
void HistoricalImportController::setStatusLine(const QString& text) {
  if (services_->syncStatus) services_->syncStatus->setSyncStatus(integration_.name(), text);
}

// The counterpart of startSync() in importHistoricalData(), called once at each end of an import
// and by the destructor for one still running.
void HistoricalImportController::endSync(bool succeeded) {
  if (services_ && services_->syncStatus) services_->syncStatus->finishSync(integration_, succeeded);
}

}  // namespace vadavuv::integrations

#include "moc_historical_import_controller.cpp"
