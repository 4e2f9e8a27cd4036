/*
 * Fetches the athlete's sport settings and folds them into the stored athlete settings. call turns
 * each fetched item into an entry first and stops at the first malformed one, so the store is not
 * approached until the whole list has been read. The store is then handed a function that runs
 * applySportSettings on the settings it holds. That step asks which sports an entry covers and has
 * the zone mappers turn its lists of bounds into named zones. Parsing and mapping signal bad input
 * by throwing, and call turns exceptions into one of the two failure kinds.
 */
#include "integrations/intervals/usecases/sync_intervals_zones_use_case.h"

#include "features/athlete_settings/data/repositories/abstract_athlete_settings_repository.h"
#include "features/athlete_settings/model/athlete_settings.h"
#include "integrations/intervals/intervals_api_client.h"
#include "vadavuv_logger/log_manager.h"

namespace vadavuv::integrations {

namespace {

// An absent key and an explicit null both mean "not set" and give none, while any other value that
// is not an array throws. The key goes into the message, so the failure text shows which setting
// was malformed.
std::optional<Json> sportSettingsList(const Json& json, const char* key) {
  auto it = json.find(key);
  if (it == json.end() || it->is_null()) return std::nullopt;
  if (!it->is_array()) throw std::invalid_argument(std::string("sport settings: ") + key + " is not a list");
  return *it;
}

// The check is on the JSON kind, not on the value: 250 is accepted, but 250.0 is a floating-point
// number to the JSON library and throws.
std::optional<qint64> sportSettingsInteger(const Json& json, const char* key) {
  auto it = json.find(key);
  if (it == json.end() || it->is_null()) return std::nullopt;
  if (!it->is_number_integer()) throw std::invalid_argument(std::string("sport settings: ") + key + " is not a whole number");
  return it->get<qint64>();
}

// The index counts from zero and the fallback label from one: i = 2 with only two names gives
// "Zone 3". A short or absent list of names is fine, but an element that is there and is not a
// text, null included, throws.
QString intervalsZoneName(const std::optional<Json>& names, std::size_t i) {
  if (names && names->size() > i) {
    const Json& n = (*names)[i];
    if (!n.is_string()) throw std::invalid_argument("sport settings: a zone name is not a text");
    return QString::fromStdString(n.get<std::string>());
  }
  return QStringLiteral("Zone %1").arg(i + 1);
}

// Neighbouring bounds share an edge, so n bounds give n - 1 zones: 0, 150, 200 becomes 0 to 150
// and 150 to 200. Fewer than two bounds cannot enclose a zone and give an empty list, which
// applySportSettings takes as "keep the current zones".
template <class Zone, class Bound>
std::vector<Zone> mapIntervalsZoneBounds(const std::optional<Json>& bounds, const std::optional<Json>& names, bool integers) {
  std::vector<Zone> zones;
  if (!bounds || bounds->size() < 2) return zones;
  std::vector<Bound> values;
  for (const Json& b : *bounds) {
    // The accepted JSON kind is separate from the type the bound is stored as: power bounds must
    // arrive as whole numbers although they are held as double, while pace bounds may have a
    // fraction.
    if (integers ? !b.is_number_integer() : !b.is_number())
      throw std::invalid_argument("sport settings: a zone bound is not a number of its kind");
    values.push_back(b.get<Bound>());
  }
  for (std::size_t i = 0; i + 1 < values.size(); ++i) {
    Zone z;
    z.name = intervalsZoneName(names, i);
    z.lowerBound = values[i];
    z.upperBound = values[i + 1];
    zones.push_back(z);
  }
  return zones;
}

// An entry without types, or with an empty list, counts for every sport. Otherwise one exact,
// case-sensitive match is enough.
bool sportSettingsApplyTo(const IntervalsSportSettings& entry, std::initializer_list<const char*> types) {
  if (!entry.types || entry.types->isEmpty()) return true;
  for (const char* t : types) {
    if (entry.types->contains(QString::fromLatin1(t))) return true;
  }
  return false;
}

}  // namespace

IntervalsSportSettings IntervalsSportSettings::fromJson(const Json& json) {
  if (!json.is_object()) throw std::invalid_argument("sport settings: not a JSON object");
  IntervalsSportSettings s;
  if (auto types = sportSettingsList(json, "types")) {
    QStringList list;
    for (const Json& t : *types) {
      if (!t.is_string()) throw std::invalid_argument("sport settings: a type is not a text");
      list << QString::fromStdString(t.get<std::string>());
    }
    s.types = list;
  }
  s.powerZones = sportSettingsList(json, "power_zones");
  s.powerZoneNames = sportSettingsList(json, "power_zone_names");
  s.hrZones = sportSettingsList(json, "hr_zones");
  s.hrZoneNames = sportSettingsList(json, "hr_zone_names");
  s.paceZones = sportSettingsList(json, "pace_zones");
  s.paceZoneNames = sportSettingsList(json, "pace_zone_names");
  s.ftp = sportSettingsInteger(json, "ftp");
  s.maxHr = sportSettingsInteger(json, "max_hr");
  return s;
}

namespace IntervalsZoneMapper {
std::vector<athlete::HeartRateZone> mapHeartRateZones(const IntervalsSportSettings& e) {
  return mapIntervalsZoneBounds<athlete::HeartRateZone, std::int64_t>(e.hrZones, e.hrZoneNames, true);
}
std::vector<athlete::PaceZone> mapPaceZones(const IntervalsSportSettings& e) {
  return mapIntervalsZoneBounds<athlete::PaceZone, double>(e.paceZones, e.paceZoneNames, false);
}
std::vector<athlete::PowerZone> mapPowerZones(const IntervalsSportSettings& e) {
  return mapIntervalsZoneBounds<athlete::PowerZone, double>(e.powerZones, e.powerZoneNames, true);
}
}  // namespace IntervalsZoneMapper

QString syncZonesFailureMessage(const SyncZonesFailure& failure) {
  // One generic lambda serves every alternative because each has a message field; an alternative
  // added to the variant needs one too, or this no longer compiles.
  return std::visit([](const auto& f) { return f.message; }, failure);
}

SyncIntervalsZonesUseCase::SyncIntervalsZonesUseCase(const IntervalsApiClient& client,
                                                     std::shared_ptr<athlete::AbstractAthleteSettingsRepository> repository)
    : client_(client), repository_(std::move(repository)) {}

athlete::AthleteSettings SyncIntervalsZonesUseCase::applySportSettings(
    const athlete::AthleteSettings& current, const std::vector<IntervalsSportSettings>& entries) {
  athlete::AthleteSettings next = current;
  // Entries are applied in order. For power, FTP and pace a later matching entry overwrites an
  // earlier one, whereas heart rate, which is not tied to a sport, stops at the first entry that
  // yields zones.
  bool heartRateTaken = false;
  for (const IntervalsSportSettings& e : entries) {
    if (sportSettingsApplyTo(e, {"Ride", "VirtualRide"})) {
      auto power = IntervalsZoneMapper::mapPowerZones(e);
      if (!power.empty()) next.powerZones = std::move(power);
      if (e.ftp) next.ftp = *e.ftp;
    }
    if (sportSettingsApplyTo(e, {"Run"})) {
      auto pace = IntervalsZoneMapper::mapPaceZones(e);
      if (!pace.empty()) next.paceZones = std::move(pace);
    }
    if (!heartRateTaken) {
      auto hr = IntervalsZoneMapper::mapHeartRateZones(e);
      if (!hr.empty()) {
        next.heartRateZones = std::move(hr);
        heartRateTaken = true;
      }
      // Still inside the check made before the zones were taken, so the entry that supplies the
      // zones also supplies its maximum. With 185 and no zones in the first entry, then zones and
      // 190 in the second, the result is 190 and a third entry is not consulted.
      if (e.maxHr) next.maxHeartRate = *e.maxHr;
    }
  }
  return next;
}

Result<void, SyncZonesFailure> SyncIntervalsZonesUseCase::call(const SyncIntervalsZonesParams&) const {
  std::vector<IntervalsSportSettings> entries;
  // Parsing shares this try with the request, so a malformed entry is also reported as a
  // NetworkFailure.
  try {
    const IntervalsResult fetched = client_.getSportSettings();
    if (fetched.isFailure()) {
      return Failure<SyncZonesFailure>{NetworkFailure{QStringLiteral("Failed to fetch sport settings: ") +
                                                      fetched.error().message}};
    }
    for (const Json& item : fetched.value()) entries.push_back(IntervalsSportSettings::fromJson(item));
  } catch (const std::exception& error) {
    return Failure<SyncZonesFailure>{
        NetworkFailure{QStringLiteral("Unexpected network error: ") + QString::fromUtf8(error.what())}};
  }
  // An empty list is a success that leaves the store alone, even when there is no repository.
  if (entries.empty()) return success();
  try {
    if (!repository_) throw std::runtime_error("no athlete settings store");
    // The new settings are computed from the ones the store passes in, not from a copy read
    // earlier. The lambda borrows entries by reference, so it may only run while this call is on
    // the stack.
    repository_->updateAthleteSettings(
        [&entries](const athlete::AthleteSettings& stored) { return applySportSettings(stored, entries); });
    return success();
  } catch (const std::exception& error) {
    return Failure<SyncZonesFailure>{
        SaveFailure{QStringLiteral("Failed to save athlete settings: ") + QString::fromUtf8(error.what())}};
  }
}

}  // namespace vadavuv::integrations
