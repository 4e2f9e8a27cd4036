#pragma once

#include "utils/json.h"
#include "vadavuv_ui_library/vadavuv_widgets/session_map/web_mercator.h"

#include <QColor>
#include <QDateTime>
#include <QString>

#include <chrono>
#include <optional>
#include <vector>

namespace vadavuv::ui {

// A tag of a session as the maps show it.
struct SessionTagData {
  QString id;
  QString name;
  std::optional<QColor> color;
  Json toMap() const;
  bool operator==(const SessionTagData& o) const = default;
};

// One lap's track on the map (not the stored lap row).
struct SessionLap {
  std::vector<GeoPoint> points;
  QDateTime startTime;
  QDateTime endTime;
  Json toMap() const;
  bool operator==(const SessionLap& o) const = default;
};

// One session's route as the map views draw it.
struct SessionRoute {
  QString sessionId;
  std::vector<GeoPoint> points;
  QString sportType;
  QDateTime date;
  std::optional<QString> title;
  std::optional<double> distance;  // metres
  std::optional<std::chrono::milliseconds> duration;
  std::optional<std::vector<SessionTagData>> tags;
  std::vector<SessionLap> laps;
  std::optional<GeoPoint> startPosition;
  std::optional<GeoPoint> endPosition;

  // The lap points joined in lap order when there are laps, else `points`.
  std::vector<GeoPoint> drawnPoints() const;
  Json toMap() const;
  bool operator==(const SessionRoute& o) const = default;
  std::size_t hash() const;
};

}  // namespace vadavuv::ui
