/*
 * Copies a session and converts the copy from metric to miles, walking down from session to
 * sub-sessions to laps. The input must be in the stored units: no unit is checked, so a second
 * pass would convert again.
 */
#include "features/training/model/session_in_miles.h"

#include "features/training/util/training_utils.h"

namespace vadavuv::training {

namespace {

// Pace is time per distance, so its number grows where a distance shrinks: 5 min/km becomes about
// 8.05 min/mi.
void figuresInMiles(TrainingFigures& f) {
  f.totalDistance = metresToMiles(f.totalDistance);
  f.distanceUnits = QStringLiteral("mi");
  f.paceAverage *= kKilometresPerMile;
  f.paceMax *= kKilometresPerMile;
}

// Goes through km/h: 10 m/s is 36 km/h, about 22.4 mph.
double metresPerSecondToMph(double v) { return convertValueToMiles(v * kKmhPerMetrePerSecond); }

void lapInMiles(Lap& lap) {
  figuresInMiles(lap);
  lap.paceMin *= kKilometresPerMile;
  lap.speedAvg = metresPerSecondToMph(lap.speedAvg);
  lap.speedMax = metresPerSecondToMph(lap.speedMax);
  // Speed samples are km/h already, so they skip the m/s step.
  lap.speedSamples = lap.speedSamples.transformed([](double v) { return convertValueToMiles(v); });
  lap.paceSamples = lap.paceSamples.transformed([](double p) { return p * kKilometresPerMile; });
  lap.distanceSamples = lap.distanceSamples.transformed([](double d) { return metresToMiles(d); });
}

}  // namespace

TrainingSession sessionInMiles(const TrainingSession& session) {
  TrainingSession out = session;
  figuresInMiles(out);
  out.speedAvg = convertValueToMiles(out.speedAvg);
  out.speedMax = convertValueToMiles(out.speedMax);
  for (auto& sub : out.sessions) {
    figuresInMiles(sub);
    sub.speedAvg = convertValueToMiles(sub.speedAvg);
    sub.speedMax = convertValueToMiles(sub.speedMax);
    for (auto& lap : sub.laps) lapInMiles(lap);
  }
  return out;
}

}  // namespace vadavuv::training
