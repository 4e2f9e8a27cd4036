#include "features/training/data/session_row_mapping.h"

#include <QDateTime>

namespace vadavuv::training {

namespace {

QDateTime qt(const DateTime& t) { return t.toQDateTime(); }

QString dayText(const DateTime& d) {
  return QStringLiteral("%1-%2-%3")
      .arg(d.year(), 4, 10, QLatin1Char('0'))
      .arg(d.month(), 2, 10, QLatin1Char('0'))
      .arg(d.day(), 2, 10, QLatin1Char('0'));
}

std::optional<double> asReal(const std::optional<qint64>& v) {
  if (!v) return std::nullopt;
  return static_cast<double>(*v);
}

}  // namespace

db::TrainingSessionEntity fromModelSession(const TrainingSession& s) {
  db::TrainingSessionEntity r;
  r.id = s.id;
  r.type = s.type.toLower();
  r.integration = s.integration;
  r.day = dayText(s.date);
  r.startTime = qt(s.startTime);
  r.startTimeUtcOffset = s.startTimeUtcOffset;
  r.endTime = qt(s.endTime);
  r.notes = s.notes;
  r.triggerMethod = s.triggerMethod;
  r.durationSeconds = wholeSeconds(s.duration);
  r.caloriesTotal = s.caloriesTotal;
  r.totalDistance = s.totalDistance;
  r.paceAverage = s.paceAverage;
  r.altitudeAverage = s.altitudeAverage;
  r.altitudeMax = s.altitudeMax;
  r.altitudeMin = s.altitudeMin;
  r.ascentTotal = s.ascentTotal;
  r.descentTotal = s.descentTotal;
  r.cadenceAverage = s.cadenceAverage;
  r.cadenceMax = s.cadenceMax;
  r.speedMax = s.speedMax;
  r.speedAvg = s.speedAvg;
  r.powerAverage = s.powerAverage;
  r.powerMax = s.powerMax;
  r.stepsTotal = s.stepsTotal;
  r.stridesTotal = s.stridesTotal;
  r.strideLengthAverage = s.strideLengthAverage;
  r.hrAverage = s.hrAverage;
  r.hrMax = s.hrMax;
  r.deviceId = s.device && s.device->id ? *s.device->id : -1;
  r.polarCardioLoad = s.polarCardioLoad;
  r.polarMuscleLoad = s.polarMuscleLoad;
  r.polarPerceivedLoad = s.polarPerceivedLoad;
  r.polarCardioLoadInterpretation = s.polarCardioLoadInterpretation;
  r.polarMuscleLoadInterpretation = s.polarMuscleLoadInterpretation;
  r.polarPerceivedLoadInterpretation = s.polarPerceivedLoadInterpretation;
  r.userRpe = s.userRpe;
  r.exerciseLoad = s.exerciseLoad;
  r.primaryBenefit = s.primaryBenefit;
  r.anaerobicTrainingEffect = s.anaerobicTrainingEffect;
  r.aerobicTrainingEffect = s.aerobicTrainingEffect;
  r.vo2Max = s.vo2Max;
  r.proteinPercentage = asReal(s.proteinPercentage);
  r.fatPercentage = asReal(s.fatPercentage);
  r.carbsPercentage = asReal(s.carbsPercentage);
  r.runningIndex = s.runningIndex;
  r.hrPaceFactor = s.hrPaceFactor;
  r.hrPowerFactor = s.hrPowerFactor;
  r.decoupling = s.decoupling;
  r.runningEconomy = s.runningEconomy;
  r.hrZone1 = s.hrZone1;
  r.hrZone2 = s.hrZone2;
  r.hrZone3 = s.hrZone3;
  r.hrZone4 = s.hrZone4;
  r.hrZone5 = s.hrZone5;
  r.hrZone6 = s.hrZone6;
  r.hrZone7 = s.hrZone7;
  r.hrZone8 = s.hrZone8;
  return r;
}

db::TrainingSessionSessionEntity fromModelSubSession(const TrainingSubSession& s, const QString& sessionId) {
  db::TrainingSessionSessionEntity r;
  r.id = s.id;
  r.sessionId = sessionId;
  r.type = s.type;
  r.startTime = qt(s.startTime);
  r.endTime = qt(s.endTime);
  r.notes = s.notes;
  r.triggerMethod = s.triggerMethod;
  r.durationSeconds = wholeSeconds(s.duration);
  r.caloriesTotal = s.caloriesTotal;
  r.totalDistance = s.totalDistance;
  r.paceAverage = s.paceAverage;
  r.altitudeAverage = s.altitudeAverage;
  r.altitudeMax = s.altitudeMax;
  r.altitudeMin = s.altitudeMin;
  r.ascentTotal = s.ascentTotal;
  r.descentTotal = s.descentTotal;
  r.cadenceAverage = s.cadenceAverage;
  r.cadenceMax = s.cadenceMax;
  r.speedMax = s.speedMax;
  r.speedAvg = s.speedAvg;
  r.powerAverage = s.powerAverage;
  r.powerMax = s.powerMax;
  r.stepsTotal = s.stepsTotal;
  r.stridesTotal = s.stridesTotal;
  r.strideLengthAverage = s.strideLengthAverage;
  r.hrAverage = s.hrAverage;
  r.hrMax = s.hrMax;
  r.exerciseLoad = s.exerciseLoad;
  r.primaryBenefit = s.primaryBenefit;
  r.anaerobicTrainingEffect = s.anaerobicTrainingEffect;
  r.aerobicTrainingEffect = s.aerobicTrainingEffect;
  r.vo2Max = s.vo2Max;
  return r;
}

db::SessionLap fromModelLap(const QString& sessionId, const Lap& l) {
  db::SessionLap r;
  r.id = l.id;
  r.sessionId = sessionId;
  r.subSessionId = l.subSessionId;
  r.startTime = qt(l.startTime);
  r.endTime = qt(l.endTime);
  r.type = l.type.toLower();
  r.notes = l.notes;
  r.triggerMethod = l.triggerMethod;
  r.durationSeconds = wholeSeconds(l.duration);
  r.caloriesTotal = l.caloriesTotal;
  r.cadenceAverage = l.cadenceAverage;
  r.totalDistance = l.totalDistance;
  r.paceAverage = l.paceAverage;
  r.altitudeAverage = l.altitudeAverage;
  r.altitudeMax = l.altitudeMax;
  r.altitudeMin = l.altitudeMin;
  r.ascentTotal = l.ascentTotal;
  r.descentTotal = l.descentTotal;
  r.cadenceMax = l.cadenceMax;
  r.speedMax = l.speedMax;
  r.speedAvg = l.speedAvg;
  r.powerAverage = l.powerAverage;
  r.powerMax = l.powerMax;
  r.stepsTotal = l.stepsTotal;
  r.stridesTotal = l.stridesTotal;
  r.strideLengthAverage = l.strideLengthAverage;
  r.hrAverage = l.hrAverage;
  r.hrMax = l.hrMax;
  return r;
}

}  // namespace vadavuv::training
