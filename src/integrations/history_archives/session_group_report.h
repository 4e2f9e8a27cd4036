#pragma once

#include <QString>

#include "features/training/data/save_session.h"

namespace vadavuv::integrations::history {

struct ExportImportReport;
class AnalyticalCheckpoints;

// Saves the gathered sessions and reports each under `kind`: counted and imported once its
// group committed, refused with its file and reason otherwise.
void saveReportedSessionGroup(training::TrainingSessionGroup& group, const training::SaveTrainingSessionsFunction& save,
                              training::SaveTrainingSessionOptions options, const QString& kind,
                              ExportImportReport& report, AnalyticalCheckpoints& checkpoints);

}  // namespace vadavuv::integrations::history
