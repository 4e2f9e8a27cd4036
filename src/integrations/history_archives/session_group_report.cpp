#include "integrations/history_archives/session_group_report.h"

#include "integrations/history_archives/export_import_run.h"
#include "vadavuv_logger/log_manager.h"

#include <algorithm>

namespace vadavuv::integrations::history {

ImportSessionGroup::ImportSessionGroup(std::size_t sessionsPerGroup, std::size_t samplesPerGroup)
    : training::TrainingSessionGroup(sessionsPerGroup, samplesPerGroup), groupSessions(maxSessions), groupSampleTimes(maxSampleTimes) {
  maxSessions = std::max<std::size_t>(1, groupSessions / 4);
  maxSampleTimes = std::max<std::size_t>(1, groupSampleTimes / 4);
}

void saveReportedSessionGroup(ImportSessionGroup& group, const training::SaveTrainingSessionsFunction& save,
                              training::SaveTrainingSessionOptions options, const QString& kind,
                              ExportImportReport& report, AnalyticalCheckpoints& checkpoints) {
  auto& log = LogManager::logger();
  const auto saved = group.save(save, options);
  group.maxSessions = group.groupSessions;
  group.maxSampleTimes = group.groupSampleTimes;
  for (const auto& [name, error] : saved) {
    KindReport& kindReport = report.kind(kind);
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
