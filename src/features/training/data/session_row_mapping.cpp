/*
 * Flattens the training model into relational rows: one function each for a session, a sub-session
 * and a lap. Each one sets the ids and the sport key, has copySharedFigures fill the columns the
 * three row types have in common, then adds the fields particular to its own type. Nested
 * sub-sessions and laps are not followed, so the caller has to map each level itself and pass the
 * session id down. Nothing here touches a database or keeps state.
 */
#include "features/training/data/session_row_mapping.h"

#include "features/training/model/sport_key.h"

#include <QDateTime>

namespace vadavuv::training {

namespace {

QDateTime qt(const DateTime& t) { return t.toQDateTime(); }

// Zero-padded, so that days sort and compare correctly as plain text: year 2024, month 7, day 5
// gives "2024-07-05".
QString dayText(const DateTime& d) {
  return QStringLiteral("%1-%2-%3")
      .arg(d.year(), 4, 10, QLatin1Char('0'))
      .arg(d.month(), 2, 10, QLatin1Char('0'))
      .arg(d.day(), 2, 10, QLatin1Char('0'));
}

// An empty value stays empty instead of turning into 0, which would read as a measured percentage.
std::optional<double> asReal(const std::optional<qint64>& v) {
  if (!v) return std::nullopt;
  return static_cast<double>(*v);
}

// The figures a session, a sub-session and a lap share; their rows name the columns alike.
template <class Row>
void copySharedFigures(Row& r, const TrainingFigures& m) {
  // Compiles only while the row type and the figures type both have every member named below; a
  // column that one of the three rows lacks has to be set in its own function.
  r.startTime = qt(m.startTime);
  r.endTime = qt(m.endTime);
  r.durationSeconds = wholeSeconds(m.duration);
  r.notes = m.notes;
  r.triggerMethod = m.triggerMethod;
  r.caloriesTotal = m.caloriesTotal;
  r.totalDistance = m.totalDistance;
  r.paceAverage = m.paceAverage;
  r.altitudeAverage = m.altitudeAverage;
  r.altitudeMax = m.altitudeMax;
  r.altitudeMin = m.altitudeMin;
  r.ascentTotal = m.ascentTotal;
  r.descentTotal = m.descentTotal;
  r.cadenceAverage = m.cadenceAverage;
  r.cadenceMax = m.cadenceMax;
  r.powerAverage = m.powerAverage;
  r.powerMax = m.powerMax;
  r.stepsTotal = m.stepsTotal;
  r.stridesTotal = m.stridesTotal;
  r.strideLengthAverage = m.strideLengthAverage;
  r.hrAverage = m.hrAverage;
  r.hrMax = m.hrMax;
}

}  // namespace

training::TrainingSessionEntity fromModelSession(const TrainingSession& s) {
  training::TrainingSessionEntity r;
  r.id = s.id;
  r.type = sportKey(s.type);
  r.integration = s.integration;
  r.day = dayText(s.date);
  copySharedFigures(r, s);
  r.speedMax = s.speedMax;
  r.speedAvg = s.speedAvg;
  r.startTimeUtcOffset = s.startTimeUtcOffset;
  // Both a missing device and a device without an id end up as -1.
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

// The session id is written as given, so it has to be the id of the session row saved along with
// this one.
training::TrainingSessionSessionEntity fromModelSubSession(const TrainingSubSession& s, const QString& sessionId) {
  training::TrainingSessionSessionEntity r;
  r.id = s.id;
  r.sessionId = sessionId;
  r.type = sportKey(s.type);
  copySharedFigures(r, s);
  r.speedMax = s.speedMax;
  r.speedAvg = s.speedAvg;
  r.exerciseLoad = s.exerciseLoad;
  r.primaryBenefit = s.primaryBenefit;
  r.anaerobicTrainingEffect = s.anaerobicTrainingEffect;
  r.aerobicTrainingEffect = s.aerobicTrainingEffect;
  r.vo2Max = s.vo2Max;
  return r;
}

training::SessionLap fromModelLap(const QString& sessionId, const Lap& l) {
  training::SessionLap r;
  r.id = l.id;
  r.sessionId = sessionId;
  // Taken from the lap itself, unlike the session id; it is not checked here against any
  // sub-session row.
  r.subSessionId = l.subSessionId;
  copySharedFigures(r, l);
  r.speedMax = l.speedMax;
  r.speedAvg = l.speedAvg;
  r.type = sportKey(l.type);
  return r;
}

}  // namespace vadavuv::training
