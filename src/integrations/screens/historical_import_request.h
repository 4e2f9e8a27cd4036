#pragma once

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "integrations/garmin/history_file_parsing/garmin_history_file_types.h"
#include "integrations/history_archives/export_import_job.h"
#include "integrations/polar/history_file_parsing/polar_history_files.h"

class QWidget;

namespace vadavuv::athlete {
struct AthleteSettingsProposal;
}

namespace vadavuv::integrations {

enum class HistoryImportProvider { garmin, polar };

// What one account-export import is asked to do.
struct HistoryImportRequest {
  HistoryImportProvider provider = HistoryImportProvider::garmin;
  QString path;
  std::vector<garmin::GarminHistoryFileType> garminKinds;
  std::vector<polar::PolarHistoryFileType> polarKinds;
  bool shouldOverride = false;
  // Both absent when every date is imported.
  std::optional<QDateTime> startDate;
  std::optional<QDateTime> endDate;
  // Where the run leaves the athlete settings the export carries (Garmin's zones, FTP and max
  // heart rate): they are stored only once the athlete has seen what they change.
  std::shared_ptr<athlete::AthleteSettingsProposal> settingsProposal;
};

// What became of an export's athlete settings: stored, or kept (`unchanged` when they were the
// athlete's already), with the report's line saying so (empty when there was nothing to say).
struct SettledAthleteSettings {
  bool stored = false;
  bool unchanged = false;
  QString report;
};

// Makes the run of a request (it executes on the import's own thread).
using HistoryImportRunFactory = std::function<history::ExportImportJob::Run(const HistoryImportRequest&)>;
// A picker of the export: the chosen path, empty when cancelled.
using HistoryExportPicker = std::function<QString(QWidget* parent)>;

}  // namespace vadavuv::integrations
