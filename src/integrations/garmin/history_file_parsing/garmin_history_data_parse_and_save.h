#pragma once

#include <QSet>
#include <QString>

#include <functional>
#include <vector>

#include "features/athlete_settings/use_cases/update_athlete_settings_use_case.h"
#include "features/training/data/save_session.h"
#include "integrations/garmin/history_file_parsing/garmin_history_file_types.h"
#include "integrations/history_archives/export_import_run.h"

namespace vadavuv::db {
class Database;
}
namespace vadavuv::duck {
class DuckDBService;
}

namespace vadavuv::integrations::garmin {

// What the Garmin export run stores through.
struct GarminHistoryImportServices {
  db::Database* database = nullptr;
  duck::DuckDBService* analytical = nullptr;  // sleep series; null stores none
  training::SaveTrainingSessionsFunction saveSessions;  // the training sessions, in groups
  // Each says whether the zones were stored; a file whose zones were not is refused, not counted.
  std::function<bool(const athlete::UpdateHeartRateZonesParams&)> updateHeartRateZones;
  std::function<bool(const athlete::UpdatePowerZonesParams&)> updatePowerZones;
};

// One import of a Garmin account export (zip or folder). Runs on the caller's thread (never the
// UI thread): files are parsed by up to `options.workers` threads and saved on the caller's
// thread in listing order. Throws history::ExportImportError when discovery finds nothing usable.
class GarminHistoryDataParseAndSave {
 public:
  history::ExportImportReport parseAndSaveHistoryData(const GarminHistoryImportServices& services,
                                                      const std::vector<GarminHistoryFileType>& fileTypes,
                                                      const history::ExportImportProgressCallback& onProgress,
                                                      bool shouldOverride, const QString& path,
                                                      const history::ExportImportOptions& options = {});
};

// The provider id of an activity FIT file: the last "_" piece of its name without ".fit".
QString garminSessionIdFromFileName(const QString& baseName);

}  // namespace vadavuv::integrations::garmin
