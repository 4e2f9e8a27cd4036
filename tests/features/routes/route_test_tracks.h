#pragma once

// Synthetic tracks of known geometry and a logger that keeps what it is told.
#include "features/routes/data/session_track.h"
#include "vadavuv_logger/log_manager.h"

#include <GeographicLib/Geodesic.hpp>

#include <QStringList>

#include <cmath>
#include <functional>
#include <optional>
#include <memory>
#include <mutex>
#include <numbers>
#include <vector>

namespace vadavuv::routes::testing {

inline constexpr qint64 kSecond = 1'000'000;
// 2024-05-01 07:30:00 UTC in microseconds.
inline constexpr qint64 kStartUs = 1'714'548'600LL * kSecond;
inline const Coordinate kHelsinki{60.1699, 24.9384};

// The point `meters` from `from` towards `azimuth` degrees (0 north, 90 east).
inline Coordinate moved(const Coordinate& from, double azimuth, double meters) {
  Coordinate out;
  GeographicLib::Geodesic::WGS84().Direct(from.latitude, from.longitude, azimuth, meters, out.latitude, out.longitude);
  return out;
}

// A circle of the given radius around the centre, starting and ending due south of it,
// clockwise seen from above, `count` points with the last equal to the first.
inline std::vector<Coordinate> loop(const Coordinate& centre, double radius, int count) {
  std::vector<Coordinate> out;
  for (int i = 0; i < count; ++i) {
    const double azimuth = 180.0 + 360.0 * i / (count - 1);
    out.push_back(moved(centre, std::fmod(azimuth, 360.0), radius));
  }
  return out;
}

// `count` points due north, `spacing` metres apart.
inline std::vector<Coordinate> line(const Coordinate& start, double spacing, int count, double azimuth = 0.0) {
  std::vector<Coordinate> out;
  for (int i = 0; i < count; ++i) out.push_back(moved(start, azimuth, spacing * i));
  return out;
}

// A lap of 1 Hz samples starting at `startUs`; heart rate, speed (km/h) and altitude are filled
// when given a function of the sample index.
struct LapSpec {
  std::vector<Coordinate> points;
  qint64 startUs = kStartUs;
  qint64 stepUs = kSecond;
  std::function<std::optional<qint64>(int)> hr = {};
  std::function<std::optional<double>(int)> speed = {};
  std::function<std::optional<double>(int)> altitude = {};
};

inline TrackLap makeLap(const LapSpec& spec) {
  TrackLap lap;
  for (int i = 0; i < static_cast<int>(spec.points.size()); ++i) {
    const qint64 t = spec.startUs + spec.stepUs * i;
    lap.positions.push_back({t, spec.points[i]});
    if (spec.hr)
      if (auto v = spec.hr(i)) lap.heartRate.samples.emplace_back(t, *v);
    if (spec.speed)
      if (auto v = spec.speed(i)) lap.speed.samples.emplace_back(t, *v);
    if (spec.altitude)
      if (auto v = spec.altitude(i)) lap.altitude.samples.emplace_back(t, *v);
  }
  return lap;
}

inline SessionTrack makeTrack(const QString& id, const QString& type, std::vector<TrackLap> laps) {
  SessionTrack track;
  track.id = id;
  track.type = type;
  track.subSessions.push_back(TrackSubSession{std::move(laps)});
  return track;
}

inline SessionTrack makeTrack(const QString& id, const QString& type, const std::vector<Coordinate>& points) {
  return makeTrack(id, type, {makeLap({points})});
}

// Keeps every entry; installed for one test and removed again.
class RecordingLogger : public Logger {
 public:
  void log(LogLevel level, const QString& message, const QString& = {}, const QString& = {}) override {
    std::lock_guard lock(mutex_);
    entries_.push_back({level, message});
  }
  bool has(LogLevel level, const QString& message) const {
    std::lock_guard lock(mutex_);
    for (const auto& e : entries_)
      if (e.first == level && e.second == message) return true;
    return false;
  }
  QStringList messages() const {
    std::lock_guard lock(mutex_);
    QStringList out;
    for (const auto& e : entries_) out << e.second;
    return out;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::pair<LogLevel, QString>> entries_;
};

// Installs a recording logger for the scope.
class LogCapture {
 public:
  LogCapture() {
    auto logger = std::make_unique<RecordingLogger>();
    logger_ = logger.get();
    LogManager::installForTesting(std::move(logger));
  }
  ~LogCapture() { LogManager::resetForTesting(); }
  const RecordingLogger& operator*() const { return *logger_; }
  const RecordingLogger* operator->() const { return logger_; }

 private:
  RecordingLogger* logger_;
};

}  // namespace vadavuv::routes::testing
