/*
 * Holds the arithmetic and the key writing that sessions, sub-sessions and laps have in common, so
 * that their maps agree on the shared figures.
 */
#include "features/training/model/training_figures.h"

#include "features/training/model/map_codec.h"

#include <cmath>

namespace vadavuv::training {

using namespace codec;

double paceOverTimeAndDistance(Duration duration, double metres) {
  const double secs = std::chrono::duration<double>(duration).count();
  // The negated comparisons also reject NaN, which would pass a plain "<= 0" test. Infinite input
  // is turned away as well, so the division below has a positive, finite divisor.
  if (!(secs > 0) || !(metres > 0) || !std::isfinite(secs) || !std::isfinite(metres)) return 0.0;
  // For example, 1800 s over 5000 m is 30 min over 5 km, giving 6.0.
  return secs / 60.0 / (metres / 1000.0);
}

void writeFigureKeys(Json& m, const TrainingFigures& f, FigureKeyStyle style, const FigureKeyHooks& hooks) {
  // The style changes just four keys; the rest are spelt the same for every record.
  const bool session = style == FigureKeyStyle::session;
  m[session ? "startTime" : "start_time"] = millis(f.startTime);
  m[session ? "endTime" : "end_time"] = millis(f.endTime);
  // Hooks are optional, and calling an empty std::function would throw, hence the test here and
  // before speeds.
  if (hooks.afterTimes) hooks.afterTimes(m);
  m["cadence_average"] = f.cadenceAverage;
  m["distance"] = f.totalDistance;
  m[session ? "distanceUnits" : "distance_units"] = str(f.distanceUnits);
  m["duration"] = secs(f.duration);
  m[session ? "durationUnits" : "duration_units"] = str(f.durationUnits);
  m["calories"] = f.caloriesTotal;
  m["pace_average"] = f.paceAverage;
  m["altitude_average"] = f.altitudeAverage;
  m["altitude_max"] = f.altitudeMax;
  m["altitude_min"] = f.altitudeMin;
  m["ascent_total"] = f.ascentTotal;
  m["descent_total"] = f.descentTotal;
  m["cadence_max"] = f.cadenceMax;
  if (hooks.speeds) hooks.speeds(m);
  m["notes"] = str(f.notes);
  m["power_average"] = f.powerAverage;
  m["trigger_method"] = str(f.triggerMethod);
  m["power_max"] = f.powerMax;
  m["steps_total"] = f.stepsTotal;
  m["strides_total"] = f.stridesTotal;
  m["stride_length_average"] = f.strideLengthAverage;
  m["hr_average"] = f.hrAverage;
  m["hr_max"] = f.hrMax;
}

}  // namespace vadavuv::training
