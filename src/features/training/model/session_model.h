#pragma once

#include "features/training/model/lap_model.h"
#include "features/training/model/map_read_error.h"
#include "features/training/model/sample_series.h"
#include "features/training/model/training_figures.h"
#include "features/training/model/session_device.h"
#include "features/training/model/sub_session_model.h"
#include "utils/date_time.h"
#include "utils/json.h"

#include <QString>

#include <optional>
#include <vector>

namespace vadavuv::training {

struct SessionChanges;

// One performed training session. Times of a session loaded from storage are its own wall
// clock: UTC values shifted by startTimeUtcOffset (see session_model_mapper.h).
struct TrainingSession : TrainingFigures {
  QString id;
  QString type;
  QString integration;
  qint64 startTimeUtcOffset = 0;
  std::vector<TrainingSubSession> sessions;
  DateTime date;
  double speedMax = 0.0;
  double speedAvg = 0.0;
  std::optional<QString> deviceId;
  std::optional<Device> device;
  std::optional<std::vector<SessionDevice>> sessionDevices;
  std::optional<double> polarCardioLoad;
  std::optional<double> polarMuscleLoad;
  std::optional<double> polarPerceivedLoad;
  std::optional<QString> polarCardioLoadInterpretation;
  std::optional<QString> polarMuscleLoadInterpretation;
  std::optional<QString> polarPerceivedLoadInterpretation;
  std::optional<QString> userRpe;
  std::optional<qint64> proteinPercentage;
  std::optional<qint64> fatPercentage;
  std::optional<qint64> carbsPercentage;
  std::optional<qint64> runningIndex;
  std::optional<double> hrPaceFactor;
  std::optional<double> hrPowerFactor;
  std::optional<double> decoupling;
  std::optional<double> runningEconomy;
  std::optional<qint64> hrZone1, hrZone2, hrZone3, hrZone4, hrZone5, hrZone6, hrZone7, hrZone8;
  std::optional<qint64> paceZone1, paceZone2, paceZone3, paceZone4, paceZone5;
  std::optional<double> exerciseLoad = 0.0;
  double aerobicTrainingEffect = 0.0;
  double anaerobicTrainingEffect = 0.0;
  QString primaryBenefit;
  std::optional<double> vo2Max;
  ZoneDurations hrDurationInZones;
  ZoneShares pacePercentageInZones;
  ZoneDurations paceDurationInZones;

  TrainingSession copyWith(const SessionChanges& changes) const;

  bool hasHrSamples() const;
  bool hasAltitudeSamples() const;
  bool hasPositionSamples() const;
  bool hasDistanceSamples() const;
  bool hasSpeedSamples() const;
  bool hasTimeSamples() const;
  bool hasCadenceSamples() const;
  bool hasPowerSamples() const;
  bool hasPaceSamples() const;
  bool hasAnySamples() const;

  // The single sub-session's type, else the session's own.
  QString sessionType() const;
  std::vector<Lap> getLaps() const;

  bool operator==(const TrainingSession& o) const;
  std::size_t hash() const;
  QString toString() const;

  // Plain map: snake_case keys except "startTime", "endTime", "distanceUnits", "durationUnits".
  Json toMap() const;
  QString toJson() const;
  // Reads both its own mixed-case summary keys and the keys toMap writes.
  static MapResult<TrainingSession> fromMap(const Json& map);
  // Keys prefixed by the integration and "training." for scripts and metric queries.
  Json toMapDomainPrefixed() const;
};

// Replacements for TrainingSession::copyWith; optional fields cannot be cleared through it.
struct SessionChanges {
  std::optional<QString> id{}, type{};
  std::optional<std::vector<TrainingSubSession>> sessions{};
  std::optional<DateTime> startTime{}, endTime{};
  std::optional<double> totalDistance{};
  std::optional<Duration> duration{};
  std::optional<double> altitudeAverage{}, altitudeMax{}, cadenceAverage{}, cadenceMax{}, speedMax{}, speedAvg{};
  std::optional<QString> notes{};
  std::optional<double> powerAverage{}, powerMax{};
  std::optional<qint64> hrAverage{}, hrMax{};
  std::optional<Device> device{};
  std::optional<std::vector<SessionDevice>> sessionDevices{};
  std::optional<double> hrPaceFactor{}, hrPowerFactor{}, decoupling{}, runningEconomy{};
};

}  // namespace vadavuv::training
