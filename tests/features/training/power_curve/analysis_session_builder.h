/*
 * Builds training sessions for tests from plain lists of numbers. Each part becomes one
 * sub-session with one lap, and a running offset in seconds places the parts back to back, so that
 * sample times, part bounds and the total duration agree.
 */
#pragma once

#include "features/training/model/session_model.h"

#include <vector>

namespace vadavuv::testing_sessions {

// One sub-session of one lap, sampled at 1 Hz; series shorter than the others simply end.
struct Part {
  QString type;
  std::vector<double> watts;
  std::vector<qint64> heartRate;
  std::vector<double> pace;  // minutes per kilometre
};

// A session of the parts one after another from `start`; its duration is their total.
inline training::TrainingSession analysisSession(const QString& id, const DateTime& start, const QString& type,
                                                 const std::vector<Part>& parts) {
  training::TrainingSession s;
  s.id = id;
  s.type = type;
  s.startTime = start;
  qint64 offset = 0;
  for (std::size_t p = 0; p < parts.size(); ++p) {
    const Part& part = parts[p];
    // The longest series sets the length, so 3 watt values beside 5 heart rates give 5 seconds.
    // The minimum of 1 gives even an empty part its own second, so that no two parts start
    // together.
    const qint64 length = static_cast<qint64>(
        std::max({part.watts.size(), part.heartRate.size(), part.pace.size(), std::size_t(1)}));
    training::TrainingSubSession sub;
    sub.id = id + QStringLiteral("-sub-%1").arg(p);
    sub.sessionId = id;
    sub.type = part.type;
    sub.startTime = start.plusSeconds(offset);
    // The end is one second past the last possible sample and is also the start of the next part.
    sub.endTime = start.plusSeconds(offset + length);
    sub.duration = seconds(length);
    training::Lap lap;
    lap.id = id + QStringLiteral("-lap-%1").arg(p);
    lap.sessionId = id;
    lap.subSessionId = sub.id;
    lap.startTime = sub.startTime;
    lap.endTime = sub.endTime;
    lap.duration = sub.duration;
    for (std::size_t k = 0; k < part.watts.size(); ++k)
      lap.powerSamples.insert(start.plusSeconds(offset + qint64(k)), part.watts[k]);
    for (std::size_t k = 0; k < part.heartRate.size(); ++k)
      lap.hrSamples.insert(start.plusSeconds(offset + qint64(k)), part.heartRate[k]);
    for (std::size_t k = 0; k < part.pace.size(); ++k)
      lap.paceSamples.insert(start.plusSeconds(offset + qint64(k)), part.pace[k]);
    sub.laps.push_back(std::move(lap));
    s.sessions.push_back(std::move(sub));
    offset += length;
  }
  s.endTime = start.plusSeconds(offset);
  s.duration = seconds(offset);
  return s;
}

// The count must not be negative, as the cast would turn it into a huge size.
inline std::vector<double> constant(double value, int count) {
  return std::vector<double>(static_cast<std::size_t>(count), value);
}

}  // namespace vadavuv::testing_sessions
