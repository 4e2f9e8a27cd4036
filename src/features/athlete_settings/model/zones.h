#pragma once

#include <QString>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "utils/json.h"

namespace vadavuv::athlete {

// A value of the athlete settings JSON that has the wrong type or names nothing.
class AthleteSettingsFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class SpeedUnit { meters, miles };
QString speedUnitName(SpeedUnit unit);      // "meters"
QString toString(SpeedUnit unit);           // "SpeedUnit.meters"

// Kind of value one zone input row accepts.
enum class ZoneInputType { integer, pace, decimal };
QString toString(ZoneInputType type);       // "ZoneInputType.pace"

inline constexpr std::uint32_t kHeartRateZoneColor = 0xFFF44336;
inline constexpr std::uint32_t kPaceZoneColor = 0xFF2196F3;
inline constexpr std::uint32_t kPowerZoneColor = 0xFFFF9800;

// Heart-rate zone, bounds in bpm.
struct HeartRateZone {
  QString name;
  std::int64_t lowerBound = 0;
  std::int64_t upperBound = 0;
  std::uint32_t color = kHeartRateZoneColor;  // ARGB

  Json toMap() const;
  static HeartRateZone fromMap(const Json& map);
  bool operator==(const HeartRateZone&) const = default;
};

// Pace zone (decimal minutes per km or mile) and power zone (per cent of FTP, or watts when
// imported) share one shape. Bounds keep the order they were made in.
struct DecimalZone {
  QString name;
  double lowerBound = 0;
  double upperBound = 0;
  std::uint32_t color = 0;

  Json toMap() const;
  bool operator==(const DecimalZone&) const = default;
};

struct PaceZone : DecimalZone {
  PaceZone() { color = kPaceZoneColor; }
  PaceZone(QString n, double lower, double upper, std::uint32_t c = kPaceZoneColor)
      : DecimalZone{std::move(n), lower, upper, c} {}
  static PaceZone fromMap(const Json& map);
};

struct PowerZone : DecimalZone {
  PowerZone() { color = kPowerZoneColor; }
  PowerZone(QString n, double lower, double upper, std::uint32_t c = kPowerZoneColor)
      : DecimalZone{std::move(n), lower, upper, c} {}
  static PowerZone fromMap(const Json& map);
};

// The stored power zones without the athlete's own bands that lie across two or more others
// (Sweet Spot across Z3 and Z4): the ladder an export's zones replace.
std::vector<PowerZone> powerZoneLadder(const std::vector<PowerZone>& stored);
// An export's ladder with the athlete's own bands of `stored` after it, unless it names them.
std::vector<PowerZone> withOwnPowerBands(std::vector<PowerZone> exported, const std::vector<PowerZone>& stored);

}  // namespace vadavuv::athlete
