#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "integrations/available_integrations.h"
#include "integrations/screens/historical_import_request.h"
#include "l10n/text_key.h"
#include "utils/date_time_range.h"
#include "utils/observable.h"

class QWidget;

namespace vadavuv::core {
class QueryableMetricsProvider;
}

namespace vadavuv::l10n {
class TextKey;
}

namespace vadavuv::integrations {

struct IntegrationScreenServices;

// The error state the page keeps for its import; set when an import is started without a source.
enum class HistoryImportError { noFileSelected };
using GarminHistoryImportError = HistoryImportError;
using PolarHistoryImportError = HistoryImportError;

// The state of the data-type choice, one per check box of the dialog; its label is read in the
// language in effect when the dialog opens.
struct HistoryImportOption {
  l10n::TextKey text;
  std::unique_ptr<ui::components::Observable<bool>> on;
  QString label() const;
};

// The state of a page's historical data-export import, on the page's controller so that a running
// import survives its dialog being closed and reopened.
struct HistoricalImportState {
  ui::components::Observable<bool> isImporting{false};
  ui::components::Observable<double> importProgress{0.0};
  ui::components::Observable<QString> importStatusText;
  // Files (then dates) done / total with the kind being worked on, e.g. "3 / 10 · Sleep Data".
  ui::components::Observable<QString> importFilesText;
  // Per kind: imported, already stored and refused (file and reason); set when an import ends.
  ui::components::Observable<QString> importReport;
};

// The Garmin or Polar page's import: the dialog's choices, the run on its own thread, its progress
// and the report by toasts and the integration's sync status.
class HistoricalImportController : public QObject {
  Q_OBJECT

 public:
  HistoricalImportController(HistoryImportProvider provider, AvailableIntegration integration,
                             std::shared_ptr<IntegrationScreenServices> services, QObject* parent = nullptr);
  ~HistoricalImportController() override;  // cancels a running import and waits for its current save

  HistoryImportProvider provider() const { return provider_; }
  const AvailableIntegration& integration() const { return integration_; }

  HistoricalImportState state;
  // Garmin: training sessions, daily activity, heart-rate zones, power zones, sleep.
  // Polar: activity, training sessions, 24/7 heart rate, sleep.
  std::vector<HistoryImportOption>& options() { return options_; }
  ui::components::Observable<bool>& option(std::size_t index) { return *options_.at(index).on; }
  ui::components::Observable<bool> overrideExisting{false};
  ui::components::Observable<bool> importAllDates{false};
  // From 365 days before the controller's creation to its creation.
  ui::components::Observable<DateTimeRange> dateRange;
  ui::components::Observable<QString> selectedPath;
  QString sourceKind() const { return sourceKind_; }
  std::optional<HistoryImportError> importError() const { return importError_; }

  // The dialog opens: a fresh form unless an import runs, in which case the dialog shows it.
  void prepareForDialog();
  // A zip file first; when that is cancelled, a folder. Cancelling both keeps the earlier choice.
  void selectHistoryDataSource(QWidget* parent);
  // One picker each; true when something was chosen (a cancel keeps the earlier choice).
  bool selectHistoryZip(QWidget* parent);
  bool selectHistoryFolder(QWidget* parent);
  bool isFormValid() const;
  // The kinds handed to the run for the current choices, in the run's order.
  HistoryImportRequest request() const;
  // Starts the import without waiting for it; the toasts go to `context`'s window.
  void importHistoricalData(QWidget* context);
  // Lets the current save finish and starts nothing more.
  void cancelImport();
  // The run's fraction (0..1) and optional status text.
  void onProgress(double fraction, const std::optional<QString>& statusText);
  history::ExportImportJob* job() const { return job_.get(); }

 Q_SIGNALS:
  void importEnded();

 private:
  void showProgress(const history::ExportImportProgress& progress);
  void finishImport(const history::ExportImportReport& report);
  // The export's athlete settings as the athlete chose (the report's zone kinds follow); the
  // report's line of what changed or was kept, empty for none.
  QString settleAthleteSettings(history::ExportImportReport& report);
  void failImport(const QString& message);
  void setStatusLine(const QString& text);
  void endSync(bool succeeded);
  void refreshMetricCatalogue();

  HistoryImportProvider provider_;
  AvailableIntegration integration_;
  std::shared_ptr<IntegrationScreenServices> services_;
  std::vector<HistoryImportOption> options_;
  QString sourceKind_;
  QByteArray selectedFileBytes_;
  std::optional<HistoryImportError> importError_;
  int formKey_ = 0;
  QPointer<QWidget> toastContext_;
  std::unique_ptr<history::ExportImportJob> job_;
  // The kinds of the running (or last) import as the user chose them.
  HistoryImportRequest chosen_;
  // Takes the metric catalogue the running import's thread found into the provider; false
  // when it found none (the run ended early or failed).
  std::function<bool(core::QueryableMetricsProvider&)> takeFoundCatalogue_;
};

// The status text of a fraction reported without one: extracting below 0.3, processing below 1,
// then finalising.
QString historicalImportStatusText(double fraction);

// The headline of a finished import from the records it stored ("Imported 3 training sessions,
// Imported 2 sleep records"); empty when it stored nothing. Polar's 24/7 heart rate counts only
// when the user chose it.
QString historicalImportHeadline(HistoryImportProvider provider, const history::ExportImportReport& report,
                                 bool heartRateChosen);

}  // namespace vadavuv::integrations
