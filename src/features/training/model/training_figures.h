#pragma once

#include "utils/date_time.h"
#include "utils/json.h"

#include <QString>

#include <functional>

namespace vadavuv::training {

// The figures a session, a sub-session and a lap share under the same names and units. Speeds
// are not among them: each record keeps its own, in its own unit (km/h for sessions and
// sub-sessions, the lap rows' m/s for laps).
struct TrainingFigures {
  DateTime startTime;
  DateTime endTime;
  double cadenceAverage = 0.0;
  double totalDistance = 0.0;
  QString distanceUnits;
  Duration duration{0};
  QString durationUnits;
  qint64 caloriesTotal = 0;
  double paceAverage = 0.0;
  double paceMax = 0.0;
  double altitudeAverage = 0.0;
  double altitudeMax = 0.0;
  double altitudeMin = 0.0;
  double ascentTotal = 0.0;
  double descentTotal = 0.0;
  double cadenceMax = 0.0;
  QString notes;
  double powerAverage = 0.0;
  QString triggerMethod;
  double powerMax = 0.0;
  qint64 stepsTotal = 0;
  qint64 stridesTotal = 0;
  double strideLengthAverage = 0.0;
  qint64 hrAverage = 0;
  qint64 hrMax = 0;
};

// Minutes per kilometre over a record's whole time and distance, rests and stands included, as a
// pace read off the clock and the course is; 0 without either. A mean of per-second paces would
// count a rest's seconds as no pace at all.
double paceOverTimeAndDistance(Duration duration, double metres);

// The session's plain map writes "startTime", "endTime", "distanceUnits" and "durationUnits" in
// mixed case; sub-sessions and laps write every key in snake case.
enum class FigureKeyStyle { session, snakeCase };

// Keys a record writes inside the shared run of figure keys.
struct FigureKeyHooks {
  std::function<void(Json&)> afterTimes;  // after the end time (the lap's "type")
  std::function<void(Json&)> speeds;      // after "cadence_max": the record's own speed keys
};

// Writes the shared figures in plain-map order, from the start time to "hr_max". paceMax is
// left to the record: each writes it at a place of its own.
void writeFigureKeys(Json& map, const TrainingFigures& figures, FigureKeyStyle style, const FigureKeyHooks& hooks = {});

}  // namespace vadavuv::training
