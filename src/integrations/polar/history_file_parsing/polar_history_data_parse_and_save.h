#pragma once

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

#include "features/training/data/save_session.h"
#include "integrations/history_archives/export_import_run.h"
#include "integrations/polar/history_file_parsing/polar_history_files.h"

namespace vadavuv::db {
class Database;
}
namespace vadavuv::duck {
class DuckDBService;
}

namespace vadavuv::integrations::polar {

struct PolarHistoryImportServices {
  db::Database* database = nullptr;
  duck::DuckDBService* analytical = nullptr;  // heart-rate, step and MET samples; null stores none
  training::SaveTrainingSessionsFunction saveSessions;  // the training sessions, in groups
};

// One import of a Polar account export (zip or folder of JSON files) on the caller's thread
// (never the UI thread): 24/7 heart rate first (the days' figures feed daily activity), then
// daily activity and training sessions, each parsed on up to `options.workers` threads and saved
// in listing order. Throws history::ExportImportError when the path cannot be used.
class PolarHistoryDataParseAndSave {
 public:
  history::ExportImportReport parseAndSaveHistoryData(const PolarHistoryImportServices& services, const QString& path,
                                                      const std::vector<PolarHistoryFileType>& fileTypes,
                                                      const std::optional<QDateTime>& startDate,
                                                      const std::optional<QDateTime>& endDate, bool shouldOverride,
                                                      const history::ExportImportProgressCallback& onProgress,
                                                      const history::ExportImportOptions& options = {});
};

}  // namespace vadavuv::integrations::polar
