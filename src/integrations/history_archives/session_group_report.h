#pragma once

#include <QString>

#include <cstddef>

#include "features/training/data/save_session.h"

namespace vadavuv::integrations::history {

struct ExportImportReport;
class AnalyticalCheckpoints;

// The sessions an import gathers for its next save. Its first group is full at a quarter of the
// sizes of the others: no save runs while the first group is parsed, so the sooner its save
// starts the less of the parse is waited for; each later group is parsed while the one before it
// saves. Zero keeps the saver's own sizes.
struct ImportSessionGroup : training::TrainingSessionGroup {
  ImportSessionGroup(std::size_t sessionsPerGroup, std::size_t samplesPerGroup);
  // The sizes of every group after the first.
  std::size_t groupSessions;
  std::size_t groupSampleTimes;
};

// Saves the gathered sessions and reports each under `kind`: counted and imported once its
// group committed, refused with its file and reason otherwise. The groups after it have their
// full size.
void saveReportedSessionGroup(ImportSessionGroup& group, const training::SaveTrainingSessionsFunction& save,
                              training::SaveTrainingSessionOptions options, const QString& kind,
                              ExportImportReport& report, AnalyticalCheckpoints& checkpoints);

}  // namespace vadavuv::integrations::history
