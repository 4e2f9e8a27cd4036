#pragma once

#include "features/training/model/lap_model.h"
#include "features/training/model/map_read_error.h"
#include "features/training/model/sample_series.h"
#include "utils/date_time.h"
#include "utils/json.h"

#include <QString>

#include <optional>
#include <vector>

namespace vadavuv::training {

struct SubSessionChanges;

// One sport segment of a session, holding its laps.
struct TrainingSubSession {
  QString id;
  QString sessionId;
  QString type = QStringLiteral("Unknown");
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
  double speedMax = 0.0;
  double speedAvg = 0.0;
  QString notes;
  double powerAverage = 0.0;
  QString triggerMethod;
  double powerMax = 0.0;
  qint64 stepsTotal = 0;
  qint64 stridesTotal = 0;
  double strideLengthAverage = 0.0;
  qint64 hrAverage = 0;
  qint64 hrMax = 0;
  double exerciseLoad = 0.0;
  double aerobicTrainingEffect = 0.0;
  double anaerobicTrainingEffect = 0.0;
  QString primaryBenefit;
  std::optional<double> vo2Max;
  std::vector<Lap> laps;
  ZoneDurations hrDurationInZones;
  ZoneShares pacePercentageInZones;
  ZoneDurations paceDurationInZones;

  // The laps are always given; other fields not listed in the changes are copied.
  TrainingSubSession copyWith(std::vector<Lap> newLaps, const SubSessionChanges& changes) const;

  bool hasPositionSamples() const;
  // The laps' positions merged in lap order; a repeated key keeps its place and the later value.
  PositionSeries positionSamples() const;

  // Every field except paceMax, exerciseLoad, the training effects, primaryBenefit and vo2Max.
  bool operator==(const TrainingSubSession& o) const;
  std::size_t hash() const;
  QString toString() const;

  Json toMap() const;
  QString toJson() const;
  static MapResult<TrainingSubSession> fromMap(const Json& map);
  Json toMapDomainPrefixed(const QString& integration) const;
};

struct SubSessionChanges {
  std::optional<QString> id, sessionId;
  std::optional<DateTime> startTime, endTime;
  std::optional<Duration> duration;
  std::optional<double> totalDistance;
  std::optional<qint64> caloriesTotal;
  std::optional<double> cadenceAverage, cadenceMax, speedAvg, speedMax, powerAverage, powerMax;
  std::optional<qint64> hrAverage, hrMax;
  std::optional<double> altitudeAverage, altitudeMax, altitudeMin;
};

}  // namespace vadavuv::training
