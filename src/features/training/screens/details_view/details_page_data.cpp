/*
 * Answers two questions about a session by walking its sub-sessions and their laps in stored
 * order: which metrics have samples, and which position belongs to a moment. Neither changes the
 * session.
 */
#include "features/training/screens/details_view/details_page_data.h"

#include "features/training/model/session_model.h"

#include <cstdlib>

namespace vadavuv::training {

QStringList computeAvailableMetrics(const TrainingSession& session) {
  bool hr = false, speed = false, pace = false, power = false, cadence = false, distance = false, altitude = false;
  for (const auto& sub : session.sessions) {
    for (const auto& lap : sub.laps) {
      // A flag once set stays set, so one lap with samples is enough.
      hr = hr || !lap.hrSamples.isEmpty();
      speed = speed || !lap.speedSamples.isEmpty();
      pace = pace || !lap.paceSamples.isEmpty();
      power = power || !lap.powerSamples.isEmpty();
      cadence = cadence || !lap.cadenceSamples.isEmpty();
      distance = distance || !lap.distanceSamples.isEmpty();
      altitude = altitude || !lap.altitudeSamples.isEmpty();
    }
  }
  QStringList out;
  if (hr) out << QStringLiteral("hr");
  if (speed) out << QStringLiteral("speed");
  if (pace) out << QStringLiteral("pace");
  if (power) out << QStringLiteral("power");
  if (cadence) out << QStringLiteral("cadence");
  if (distance) out << QStringLiteral("distance");
  if (altitude) out << QStringLiteral("altitude");
  return out;
}

std::optional<Position> findPositionAtTime(const DateTime& time, const TrainingSession& session) {
  constexpr qint64 kWindowUs = 5'000'000;
  for (const auto& sub : session.sessions) {
    for (const auto& lap : sub.laps) {
      for (const auto& entry : lap.positionSamples) {
        // The bound is exclusive and works both ways in time: 4,999,999 µs before or after
        // matches, 5,000,000 does not. With samples at 0 s and 4 s, a time of 4 s returns the one
        // at 0 s.
        if (std::llabs(entry.us - time.microseconds()) < kWindowUs) return entry.value;
      }
    }
  }
  return std::nullopt;
}

}  // namespace vadavuv::training
