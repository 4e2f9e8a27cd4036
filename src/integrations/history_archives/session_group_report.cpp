/*
 * Saves a group of training sessions through the caller's save function, then sorts the outcomes
 * into the report under one kind, advancing the checkpoints only for sessions that were saved.
 */
#include "integrations/history_archives/session_group_report.h"

#include "integrations/history_archives/export_import_run.h"
#include "vadavuv_logger/log_manager.h"

namespace vadavuv::integrations::history {

void saveReportedSessionGroup(training::TrainingSessionGroup& group, const training::SaveTrainingSessionsFunction& save,
                              training::SaveTrainingSessionOptions options, const QString& kind,
                              ExportImportReport& report, AnalyticalCheckpoints& checkpoints) {
  auto& log = LogManager::logger();
  for (const auto& [name, error] : group.save(save, options)) {
    KindReport& kindReport = report.kind(kind);
    // A set error becomes a refusal entry and the loop goes on, so one failed file doesn't hide
    // the others' results.
    if (error) {
      log.warning(QStringLiteral("Failed to process file: %1").arg(name), exceptionText(error));
      kindReport.refused.push_back({name, exceptionText(error)});
    } else {
      checkpoints.saved();
      ++kindReport.imported;
    }
  }
}

}  // namespace vadavuv::integrations::history
