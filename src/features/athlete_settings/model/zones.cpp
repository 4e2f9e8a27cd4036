/*
 * Reads and writes training zones as JSON and tells the power zones that form a ladder from the
 * bands laid over them. Reading goes through small field readers that throw
 * AthleteSettingsFormatError on a wrong type, so a malformed zone yields no partial result. The
 * two ladder functions share one overlap test, which lets an imported ladder replace the stored
 * one while the athlete's overlaid bands are kept.
 */
#include "features/athlete_settings/model/zones.h"

#include <algorithm>

namespace vadavuv::athlete {
namespace {

[[noreturn]] void failZone(const std::string& what) { throw AthleteSettingsFormatError(what); }

QString readName(const Json& map) {
  if (!map.is_object()) failZone("zone entry is not an object");
  auto it = map.find("name");
  if (it == map.end() || !it->is_string()) failZone("zone \"name\" must be a string");
  return QString::fromStdString(it->get<std::string>());
}

// A missing or null colour takes the fallback. The mask keeps the low 32 bits, so a colour written
// as a signed number still loads: -1 becomes 0xFFFFFFFF.
std::uint32_t readColor(const Json& map, std::uint32_t fallback) {
  auto it = map.find("color");
  if (it == map.end() || it->is_null()) return fallback;
  if (!it->is_number_integer()) failZone("zone \"color\" must be an integer");
  return static_cast<std::uint32_t>(it->get<std::int64_t>() & 0xFFFFFFFFLL);
}

// More lenient than readInteger: a missing or null bound reads as 0.0 and whole numbers are
// accepted, while readInteger throws on a missing bound and on 120.0.
double readDecimal(const Json& map, const char* key) {
  auto it = map.find(key);
  if (it == map.end() || it->is_null()) return 0.0;
  if (!it->is_number()) failZone(std::string("zone \"") + key + "\" must be a number");
  return it->get<double>();
}

std::int64_t readInteger(const Json& map, const char* key) {
  auto it = map.find(key);
  if (it == map.end() || !it->is_number_integer()) failZone(std::string("zone \"") + key + "\" must be an integer");
  return it->get<std::int64_t>();
}

template <class Z>
Z readDecimalZone(const Json& map, std::uint32_t defaultColor) {
  Z zone;
  zone.name = readName(map);
  zone.lowerBound = readDecimal(map, "lowerBound");
  zone.upperBound = readDecimal(map, "upperBound");
  zone.color = readColor(map, defaultColor);
  return zone;
}

}  // namespace

QString speedUnitName(SpeedUnit unit) {
  return unit == SpeedUnit::miles ? QStringLiteral("miles") : QStringLiteral("meters");
}
QString toString(SpeedUnit unit) { return QStringLiteral("SpeedUnit.") + speedUnitName(unit); }

QString toString(ZoneInputType type) {
  switch (type) {
    case ZoneInputType::integer: return QStringLiteral("ZoneInputType.integer");
    case ZoneInputType::pace: return QStringLiteral("ZoneInputType.pace");
    case ZoneInputType::decimal: return QStringLiteral("ZoneInputType.decimal");
  }
  return {};
}

Json HeartRateZone::toMap() const {
  Json map = Json::object();
  map["name"] = name.toStdString();
  map["lowerBound"] = lowerBound;
  map["upperBound"] = upperBound;
  map["color"] = color;
  return map;
}

HeartRateZone HeartRateZone::fromMap(const Json& map) {
  HeartRateZone zone;
  zone.name = readName(map);
  zone.lowerBound = readInteger(map, "lowerBound");
  zone.upperBound = readInteger(map, "upperBound");
  zone.color = readColor(map, kHeartRateZoneColor);
  return zone;
}

Json DecimalZone::toMap() const {
  Json map = Json::object();
  map["name"] = name.toStdString();
  map["lowerBound"] = lowerBound;
  map["upperBound"] = upperBound;
  map["color"] = color;
  return map;
}

PaceZone PaceZone::fromMap(const Json& map) { return readDecimalZone<PaceZone>(map, kPaceZoneColor); }
PowerZone PowerZone::fromMap(const Json& map) { return readDecimalZone<PowerZone>(map, kPowerZoneColor); }

namespace {

// A band lying across two or more zones of the ladder (Sweet Spot across Z3 and Z4): the share of
// one zone it holds is more than a quarter of the narrower one's width.
bool liesAcrossTheLadder(const PowerZone& zone, const std::vector<PowerZone>& all) {
  int across = 0;
  for (const PowerZone& other : all) {
    // Compared by address, so `zone` has to be an element of `all`; a copy would overlap its own
    // original and count it.
    if (&other == &zone) continue;
    const double shared = std::min(zone.upperBound, other.upperBound) - std::max(zone.lowerBound, other.lowerBound);
    const double narrower = std::min(zone.upperBound - zone.lowerBound, other.upperBound - other.lowerBound);
    // With Z3 at 76-90, Z4 at 91-105 and a band at 84-97, the band shares 6 with each, above 13 /
    // 4 = 3.25, and counts two. Z3 and Z4 each count just the band, so they stay in the ladder.
    // Zones that merely touch share 0 and do not count.
    if (shared > 0.0 && shared > narrower / 4.0) ++across;
  }
  return across >= 2;
}

}  // namespace

std::vector<PowerZone> powerZoneLadder(const std::vector<PowerZone>& stored) {
  std::vector<PowerZone> out;
  // Each zone is tested against the full stored list, not the growing result, so the order of the
  // zones does not affect which ones stay.
  for (const PowerZone& z : stored)
    if (!liesAcrossTheLadder(z, stored)) out.push_back(z);
  return out;
}

std::vector<PowerZone> withOwnPowerBands(std::vector<PowerZone> exported, const std::vector<PowerZone>& stored) {
  for (const PowerZone& z : stored) {
    if (!liesAcrossTheLadder(z, stored)) continue;
    // Names are compared exactly, and an exported zone wins over a stored band of the same name.
    // The search includes bands already appended, so two stored bands with one name are added
    // once.
    const bool named = std::any_of(exported.begin(), exported.end(), [&](const PowerZone& e) { return e.name == z.name; });
    if (!named) exported.push_back(z);
  }
  return exported;
}

}  // namespace vadavuv::athlete
