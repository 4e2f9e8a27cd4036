#pragma once

#include "features/training/model/lap_model.h"
#include "features/training/model/map_read_error.h"
#include "features/training/model/sample_series.h"
#include "features/training/model/training_figures.h"
#include "utils/date_time.h"
#include "utils/json.h"

#include <QString>

#include <optional>
#include <vector>

namespace vadavuv::training {

struct SubSessionChanges;

// One sport segment of a session, holding its laps.
struct TrainingSubSession : TrainingFigures {
  QString id;
  QString sessionId;
  QString type = QStringLiteral("Unknown");
  double speedMax = 0.0;
  double speedAvg = 0.0;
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
