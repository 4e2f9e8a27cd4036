#pragma once

#include "features/training/model/session_model.h"

// Sessions with evenly spread samples whose trimmed figures are easy to work out by hand.
namespace vadavuv::fixtures::trim {

inline constexpr qint64 kStart = 1714804200;  // 2024-05-04 06:30:00 UTC

inline DateTime at(qint64 secondsFromStart) { return DateTime::utcFromSeconds(kStart + secondsFromStart); }

// A lap from `from` to `to` seconds with a sample every 10 s in every series: distance grows
// 10 m a second from `distanceAt`, heart rate is 100 + t / 10, power 2 * t, speed 36 km/h.
// Its stored heart rate (999) and speed (99 m/s) are wrong on purpose.
training::Lap lap(const QString& id, qint64 from, qint64 to, double distanceAt = 0.0);
training::TrainingSubSession sub(const QString& id, qint64 from, qint64 to, std::vector<training::Lap> laps);
// Session "s1" over the sub-sessions, 700 kcal, notes "hills".
training::TrainingSession session(std::vector<training::TrainingSubSession> subs);

// A 20 km ride of 2000 s in two laps of 10 km ("ride": "lap1", "lap2").
training::TrainingSession ride();
// The ride, then after a 100 s transition a run of 900 s ("run": "run1", "run2") whose
// distance starts again from 0.
training::TrainingSession brick();

}  // namespace vadavuv::fixtures::trim
