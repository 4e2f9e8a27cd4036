/*
 * Holds the in-memory form of one lap, built on the shared TrainingFigures, together with the set
 * of edits used to derive a changed lap. A Lap is a plain value with public fields; copyWith is
 * const and returns the edited lap as a new object. The map functions carry it to and from JSON,
 * and fromMap hands back a bad map as a MapResult failure.
 */
#pragma once

#include "features/training/model/map_read_error.h"
#include "features/training/model/sample_series.h"
#include "features/training/model/training_figures.h"
#include "utils/date_time.h"
#include "utils/json.h"

#include <QString>

#include <optional>

namespace vadavuv::training {

// Declared ahead because copyWith takes it by reference; a caller that builds the changes needs
// the full definition below.
struct LapChanges;

// One lap of a sub-session with its per-variable sample series.
struct Lap : TrainingFigures {
  QString id;
  QString subSessionId;
  QString sessionId;
  IntSeries hrSamples;
  RealSeries altitudeSamples;
  PositionSeries positionSamples;
  RealSeries distanceSamples;
  RealSeries speedSamples;
  IntSeries stepSamples;
  RealSeries activeEnergySamples;
  IntSeries timeSamples;
  RealSeries cadenceSamples;
  RealSeries powerSamples;
  RealSeries paceSamples;
  QString type;
  double paceMin = 0.0;
  double speedMax = 0.0;
  double speedAvg = 0.0;
  ZoneShares hrPercentageInZones;
  ZoneDurations hrDurationInZones;
  ZoneDurations paceDurationInZones;
  ZoneDurations powerDurationInZones;
  RealSeries effortScoreSamples;
  RealSeries estimatedEffortScoreSamples;
  RealSeries physicalEffortSamples;
  RealSeries runningStrideLengthSamples;
  RealSeries runningGroundContactTimeSamples;
  RealSeries runningVerticalOscillationSamples;
  RealSeries stanceTimeBalanceSamples;
  RealSeries leftRightBalanceSamples;
  RealSeries leftTorqueEffectivenessSamples;
  RealSeries rightTorqueEffectivenessSamples;
  RealSeries leftPedalSmoothnessSamples;
  RealSeries rightPedalSmoothnessSamples;

  Lap copyWith(const LapChanges& changes) const;

  // Every field except the step and active-energy series, powerDurationInZones and the
  // running-dynamics and pedal series.
  bool operator==(const Lap& o) const;
  // Has to agree with operator==: two laps that differ only in stepSamples compare equal, so they
  // must hash alike too.
  std::size_t hash() const;
  QString toString() const;

  Json toMap() const;
  QString toJson() const;  // throws codec::JsonWriteError on a non-finite real
  static MapResult<Lap> fromMap(const Json& map);
  Json toMapDomainPrefixed(const QString& integration) const;
};

// Replacements for Lap::copyWith; a field left empty keeps the lap's value.
struct LapChanges {
  // Only an empty optional means "keep". A value that is itself zero or empty still replaces:
  // speedMax set to 0.0 is a change to zero, and an empty id is a change to no text.
  std::optional<QString> id, subSessionId, sessionId;
  std::optional<DateTime> startTime, endTime;
  std::optional<Duration> duration;
  std::optional<double> totalDistance, cadenceAverage, cadenceMax, speedAvg, speedMax, paceAverage, paceMax,
      paceMin, powerAverage, powerMax;
  std::optional<qint64> hrAverage, hrMax;
  std::optional<double> altitudeAverage, altitudeMax, altitudeMin;
  // stepSamples, activeEnergySamples, the zone maps and type are among the fields with no entry
  // here; they can be altered only by assigning to the returned lap.
  std::optional<IntSeries> hrSamples;
  std::optional<RealSeries> altitudeSamples;
  std::optional<PositionSeries> positionSamples;
  std::optional<RealSeries> distanceSamples, speedSamples;
  std::optional<IntSeries> timeSamples;
  std::optional<RealSeries> cadenceSamples, powerSamples, paceSamples, effortScoreSamples,
      runningStrideLengthSamples, runningGroundContactTimeSamples, runningVerticalOscillationSamples,
      stanceTimeBalanceSamples, leftRightBalanceSamples, leftTorqueEffectivenessSamples,
      rightTorqueEffectivenessSamples, leftPedalSmoothnessSamples, rightPedalSmoothnessSamples;
};

}  // namespace vadavuv::training
