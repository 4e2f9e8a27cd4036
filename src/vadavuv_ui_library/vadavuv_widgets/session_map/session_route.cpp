#include "vadavuv_ui_library/vadavuv_widgets/session_map/session_route.h"

#include <QHash>

namespace vadavuv::ui {

namespace {

Json pointMap(const GeoPoint& p) {
  Json m = Json::object();
  m["lat"] = p.lat;
  m["lng"] = p.lng;
  return m;
}

Json pointsMap(const std::vector<GeoPoint>& points) {
  Json list = Json::array();
  for (const auto& p : points) list.push_back(pointMap(p));
  return list;
}

std::string iso(const QDateTime& t) { return t.toString(Qt::ISODateWithMs).toStdString(); }

void combine(std::size_t& seed, std::size_t v) { seed ^= v + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2); }

}  // namespace

Json SessionTagData::toMap() const {
  Json m = Json::object();
  m["id"] = id.toStdString();
  m["name"] = name.toStdString();
  m["color"] = color ? Json(static_cast<qint64>(color->rgba())) : Json(nullptr);
  return m;
}

Json SessionLap::toMap() const {
  Json m = Json::object();
  m["points"] = pointsMap(points);
  m["startTime"] = iso(startTime);
  m["endTime"] = iso(endTime);
  return m;
}

std::vector<GeoPoint> SessionRoute::drawnPoints() const {
  if (laps.empty()) return points;
  std::vector<GeoPoint> out;
  for (const auto& lap : laps) out.insert(out.end(), lap.points.begin(), lap.points.end());
  return out;
}

Json SessionRoute::toMap() const {
  Json m = Json::object();
  m["sessionId"] = sessionId.toStdString();
  m["points"] = pointsMap(points);
  m["sportType"] = sportType.toStdString();
  m["date"] = iso(date);
  m["color"] = nullptr;
  m["title"] = title ? Json(title->toStdString()) : Json(nullptr);
  m["distance"] = distance ? Json(*distance) : Json(nullptr);
  m["duration"] = duration ? Json(std::chrono::duration_cast<std::chrono::seconds>(*duration).count()) : Json(nullptr);
  if (tags) {
    Json list = Json::array();
    for (const auto& t : *tags) list.push_back(t.toMap());
    m["tags"] = list;
  } else {
    m["tags"] = nullptr;
  }
  Json lapList = Json::array();
  for (const auto& l : laps) lapList.push_back(l.toMap());
  m["laps"] = lapList;
  m["startPosition"] = startPosition ? pointMap(*startPosition) : Json(nullptr);
  m["endPosition"] = endPosition ? pointMap(*endPosition) : Json(nullptr);
  return m;
}

std::size_t SessionRoute::hash() const {
  std::size_t seed = qHash(sessionId);
  auto hp = [&](const GeoPoint& p) {
    combine(seed, std::hash<double>{}(p.lat));
    combine(seed, std::hash<double>{}(p.lng));
  };
  for (const auto& p : points) hp(p);
  combine(seed, qHash(sportType));
  combine(seed, qHash(date.toMSecsSinceEpoch()));
  if (title) combine(seed, qHash(*title));
  if (distance) combine(seed, std::hash<double>{}(*distance));
  if (duration) combine(seed, std::hash<qint64>{}(duration->count()));
  if (tags)
    for (const auto& t : *tags) combine(seed, qHash(t.id) ^ qHash(t.name));
  for (const auto& l : laps) {
    for (const auto& p : l.points) hp(p);
    combine(seed, qHash(l.startTime.toMSecsSinceEpoch()));
  }
  if (startPosition) hp(*startPosition);
  if (endPosition) hp(*endPosition);
  return seed;
}

}  // namespace vadavuv::ui
