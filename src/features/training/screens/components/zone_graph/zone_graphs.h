#pragma once

#include "features/training/screens/components/zone_graph/zone_graph.h"

namespace vadavuv::athlete {
struct HeartRateZone;
struct PaceZone;
struct PowerZone;
}  // namespace vadavuv::athlete

namespace vadavuv::training {

// "Zone 2 (118-135)".
class HeartRateZoneGraph : public ZoneGraph {
  Q_OBJECT
 public:
  HeartRateZoneGraph(const ZoneDurations& durations, Duration total, const std::vector<athlete::HeartRateZone>& zones,
                     QWidget* parent = nullptr);
  static QString label(const athlete::HeartRateZone& zone);
};

// "Zone 3 (5:02–4:10 /km)": the bounds (decimal minutes as stored) in minutes and seconds per
// `unit`, the distance the zones are set per ("km" or "mi").
class PaceZoneGraph : public ZoneGraph {
  Q_OBJECT
 public:
  PaceZoneGraph(const ZoneDurations& durations, Duration total, const std::vector<athlete::PaceZone>& zones,
                const QString& unit, QWidget* parent = nullptr);
  static QString label(const athlete::PaceZone& zone, const QString& unit);
};

// "Z2 Endurance (56-75%)", bounds in per cent of FTP.
class PowerZoneGraph : public ZoneGraph {
  Q_OBJECT
 public:
  PowerZoneGraph(const ZoneDurations& durations, Duration total, const std::vector<athlete::PowerZone>& zones,
                 QWidget* parent = nullptr);
  static QString label(const athlete::PowerZone& zone);
};

}  // namespace vadavuv::training
