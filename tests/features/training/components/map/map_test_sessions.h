/*
 * Builds laps and sessions on one shared clock for the map tests, so that, with the default
 * origin, second t stands for the same moment and the same point whichever lap holds it.
 */
#pragma once

#include "features/training/model/session_model.h"

#include <initializer_list>

namespace vadavuv::training::maptest {

constexpr qint64 kStart = 1714804200;  // 2024-05-04 06:30 UTC

inline DateTime mapTime(double seconds) {
  return DateTime::fromMicroseconds(kStart * 1'000'000 + qint64(seconds * 1'000'000), true);
}

// A lap from `first` to `last` seconds with a position every second along a line north-east.
inline Lap lapOf(int first, int last, double lat0 = 60.0, double lng0 = 25.0) {
  Lap lap;
  lap.startTime = mapTime(first);
  lap.endTime = mapTime(last);
  lap.duration = seconds(last - first);
  // Both ends count: lapOf(0, 10) has 11 positions and lapOf(5, 5) has one. Second 50 lies at
  // 60.005, 25.01.
  for (int t = first; t <= last; ++t)
    lap.positionSamples.insert(mapTime(t), Position{lat0 + 0.0001 * t, lng0 + 0.0002 * t});
  return lap;
}

inline TrainingSession sessionOf(std::initializer_list<std::vector<Lap>> subSessions) {
  TrainingSession s;
  s.id = QStringLiteral("s1");
  s.type = QStringLiteral("running");
  for (const auto& laps : subSessions) {
    TrainingSubSession sub;
    sub.laps = laps;
    s.sessions.push_back(sub);
  }
  if (!s.sessions.empty() && !s.sessions.front().laps.empty()) {
    s.startTime = s.sessions.front().laps.front().startTime;
    s.endTime = s.sessions.back().laps.back().endTime;
  }
  return s;
}

}  // namespace vadavuv::training::maptest
