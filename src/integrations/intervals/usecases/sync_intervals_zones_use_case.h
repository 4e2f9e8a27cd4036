#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "features/athlete_settings/model/zones.h"
#include "utils/json.h"
#include "utils/result.h"

namespace vadavuv::athlete {
class AbstractAthleteSettingsRepository;
class AthleteSettings;
}  // namespace vadavuv::athlete

namespace vadavuv::integrations {

class IntervalsApiClient;

// One entry of the athlete's sport settings. The lists are kept as JSON: an element of the wrong
// kind fails only when the entry is mapped.
struct IntervalsSportSettings {
  std::optional<QStringList> types;
  std::optional<Json> powerZones, powerZoneNames, hrZones, hrZoneNames, paceZones, paceZoneNames;
  std::optional<qint64> ftp, maxHr;

  static IntervalsSportSettings fromJson(const Json& json);
};

namespace IntervalsZoneMapper {
std::vector<athlete::HeartRateZone> mapHeartRateZones(const IntervalsSportSettings& entry);
std::vector<athlete::PaceZone> mapPaceZones(const IntervalsSportSettings& entry);
std::vector<athlete::PowerZone> mapPowerZones(const IntervalsSportSettings& entry);
}  // namespace IntervalsZoneMapper

struct NetworkFailure {
  QString message;
};
struct SaveFailure {
  QString message;
};
using SyncZonesFailure = std::variant<NetworkFailure, SaveFailure>;
QString syncZonesFailureMessage(const SyncZonesFailure& failure);

struct SyncIntervalsZonesParams {};

// The heart-rate, pace and power zones, FTP and maximum heart rate of the athlete's sport
// settings written into the athlete settings through their store (whose saves the in-memory
// settings follow).
class SyncIntervalsZonesUseCase {
 public:
  SyncIntervalsZonesUseCase(const IntervalsApiClient& client,
                            std::shared_ptr<athlete::AbstractAthleteSettingsRepository> repository);

  Result<void, SyncZonesFailure> call(const SyncIntervalsZonesParams& params = {}) const;

  // The current settings with the five values of the entries applied.
  static athlete::AthleteSettings applySportSettings(const athlete::AthleteSettings& current,
                                                     const std::vector<IntervalsSportSettings>& entries);

 private:
  const IntervalsApiClient& client_;
  std::shared_ptr<athlete::AbstractAthleteSettingsRepository> repository_;
};

}  // namespace vadavuv::integrations
