#pragma once

#include <QString>

#include <map>
#include <optional>
#include <vector>

#include "features/athlete_settings/model/zones.h"
#include "integrations/history_archives/export_archive.h"
#include "utils/json.h"

namespace vadavuv::integrations::garmin {

// A readable file of the export: its path, read within the import's limits.
struct GarminFile {
  QString path;
  const history::ExportImportLimits* limits = nullptr;

  QByteArray readAsBytes() const;  // throws std::runtime_error with the reason
  Json readAsJson() const;         // throws std::runtime_error with the reason
};

// Daily summaries (UDS): one record map per accepted record (none for an empty list), or nothing.
// A record refused (a value outside its field's range, of the wrong type) is left out, its day
// and reason in `refusedRecords`.
std::optional<std::vector<Json>> parseGarminUdsJsonData(const GarminFile& file, std::vector<QString>* refusedRecords = nullptr);
std::optional<Json> parseGarminUdsRecord(const Json& record);

// Sleep summaries: one record map per accepted night (none for an empty list), or nothing.
std::optional<std::vector<Json>> parseGarminSleepData(const GarminFile& file);

struct GarminHeartRateZonesResult {
  std::vector<athlete::HeartRateZone> zones;
  std::int64_t maxHeartRateUsed = 0;
};
struct GarminPowerZonesResult {
  std::vector<std::pair<QString, std::vector<athlete::PowerZone>>> zonesBySport;  // first insertion order
  std::int64_t ftp = 0;
};
std::optional<GarminHeartRateZonesResult> parseGarminHeartRateZones(const GarminFile& file);
// Zones in the athlete settings' form: per cent of the FTP chosen (cycling's, else the first).
std::optional<GarminPowerZonesResult> parseGarminPowerZones(const GarminFile& file);
// Zones whose lower bounds are floors in watts, as per cent of ftp (above 0).
// Floors in watts; the last zone brings its ceiling in watts as its upper bound.
std::vector<athlete::PowerZone> powerZonesFromWattFloors(const std::vector<athlete::PowerZone>& floors, std::int64_t ftp);

// "EXCELLENT" (80 or more), "GOOD" (60-79), "FAIR" (40-59), "POOR".
QString garminScoreQualifier(std::int64_t score);

}  // namespace vadavuv::integrations::garmin
