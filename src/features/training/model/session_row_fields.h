/*
 * Plain structs carry the columns of a stored session, its sub-sessions and its laps as loose
 * values, and a function template for each fills it from any row class that has members of the
 * same names. A caller passes one row and gets a filled struct back; no state is shared and no
 * order of calls is needed. Three strings in each struct are plain, and the remaining columns are
 * optional, so a missing value stays distinct from a zero. Copying is spelled out name by name, so
 * a new column needs both a member and a copy entry.
 */
#pragma once

// The stored-row fields that building a session reads, one struct per table. These mirror the
// row classes of training_sessions, training_session_sessions and training_session_laps field
// by field (same names and types), so a row converts with toRowFields(row).
// TODO: drop the structs' own definitions in favour of the generated row classes once they exist
// under features/training/data/entity.

#include <QDateTime>
#include <QString>

#include <optional>

namespace vadavuv::training {

// Of the three structs only this one has a UTC offset. Sub-session and lap rows have to be shifted
// with the offset of the session they belong to.
struct SessionRowFields {
  QString id;
  QString type;
  QString integration;
  // Start, end and durationSeconds may be absent here although a session cannot be built without
  // them. The copy keeps the gap, and it is reported when the session is built.
  std::optional<QDateTime> startTime;
  // Seconds to add to a UTC instant to reach the session's wall clock: with 7200, 10:00 UTC reads
  // as 12:00.
  std::optional<qint64> startTimeUtcOffset;
  std::optional<QDateTime> endTime;
  std::optional<QString> notes, triggerMethod;
  std::optional<qint64> durationSeconds, caloriesTotal;
  std::optional<double> totalDistance, paceAverage, altitudeAverage, altitudeMax, altitudeMin, ascentTotal,
      descentTotal, cadenceAverage, cadenceMax, speedMax, speedAvg, powerAverage, powerMax;
  std::optional<qint64> stepsTotal;
  std::optional<qint64> hrAverage, hrMax;
  std::optional<double> polarCardioLoad, polarMuscleLoad, polarPerceivedLoad;
  std::optional<QString> polarCardioLoadInterpretation, polarMuscleLoadInterpretation,
      polarPerceivedLoadInterpretation, userRpe;
  std::optional<double> exerciseLoad;
  std::optional<QString> primaryBenefit;
  std::optional<double> anaerobicTrainingEffect, aerobicTrainingEffect;
  std::optional<double> proteinPercentage, fatPercentage, carbsPercentage;
  std::optional<qint64> runningIndex;
  std::optional<double> hrPaceFactor, hrPowerFactor, decoupling, runningEconomy, vo2Max;
};

// Belongs to the session named by sessionId. Its times are plain instants like the session's, and
// the mapper is handed the offset separately.
struct SubSessionRowFields {
  QString id;
  QString sessionId;
  QString type;
  std::optional<QDateTime> startTime, endTime;
  std::optional<QString> notes, triggerMethod;
  std::optional<qint64> durationSeconds, caloriesTotal;
  std::optional<double> totalDistance, paceAverage, altitudeAverage, altitudeMax, altitudeMin, ascentTotal,
      descentTotal, cadenceAverage, cadenceMax, speedMax, speedAvg, powerAverage, powerMax;
  std::optional<qint64> stepsTotal;
  std::optional<qint64> hrAverage, hrMax;
  std::optional<double> exerciseLoad;
  std::optional<QString> primaryBenefit;
  std::optional<double> anaerobicTrainingEffect, aerobicTrainingEffect;
};

// A lap names both its session and its sub-session. Its type is optional, unlike the type of the
// other two structs, so code that handles all three must allow for a lap without one.
struct LapRowFields {
  QString id;
  QString sessionId;
  QString subSessionId;
  std::optional<QDateTime> startTime, endTime;
  std::optional<QString> type, notes, triggerMethod;
  std::optional<qint64> durationSeconds, caloriesTotal;
  // The two speeds are in m/s, whereas the session and sub-session structs hold km/h: 10 km/h
  // there corresponds to about 2.78 here.
  std::optional<double> cadenceAverage, totalDistance, paceAverage, altitudeAverage, altitudeMax, altitudeMin,
      ascentTotal, descentTotal, cadenceMax, speedMax, speedAvg, powerAverage, powerMax;
  std::optional<qint64> stepsTotal, stridesTotal;
  std::optional<double> strideLengthAverage;
  std::optional<qint64> hrAverage, hrMax;
};

// Works only where locals named out and row exist. The expansion brings its own semicolon, which
// is why the uses below follow one another without separators. It is undefined at the end of the
// header so that the name does not reach the files that include it.
#define VADAVUV_COPY_ROW_FIELD(f) out.f = row.f;

// Copies the fields above from a generated row class of the same field names.
template <class R>
SessionRowFields toSessionRowFields(const R& row) {
  // Whatever is not copied below keeps its default, an empty string or an empty optional. A member
  // added to the struct but not to the list still compiles and stays empty.
  SessionRowFields out;
  // Each entry is an ordinary assignment. A plain QString in the row may fill an optional field,
  // which then counts as present even when the text is empty; an optional in the row cannot fill a
  // plain field and fails to compile.
  VADAVUV_COPY_ROW_FIELD(id) VADAVUV_COPY_ROW_FIELD(type) VADAVUV_COPY_ROW_FIELD(integration)
  VADAVUV_COPY_ROW_FIELD(startTime) VADAVUV_COPY_ROW_FIELD(startTimeUtcOffset) VADAVUV_COPY_ROW_FIELD(endTime)
  VADAVUV_COPY_ROW_FIELD(notes) VADAVUV_COPY_ROW_FIELD(triggerMethod) VADAVUV_COPY_ROW_FIELD(durationSeconds)
  VADAVUV_COPY_ROW_FIELD(caloriesTotal) VADAVUV_COPY_ROW_FIELD(totalDistance) VADAVUV_COPY_ROW_FIELD(paceAverage)
  VADAVUV_COPY_ROW_FIELD(altitudeAverage) VADAVUV_COPY_ROW_FIELD(altitudeMax) VADAVUV_COPY_ROW_FIELD(altitudeMin)
  VADAVUV_COPY_ROW_FIELD(ascentTotal) VADAVUV_COPY_ROW_FIELD(descentTotal) VADAVUV_COPY_ROW_FIELD(cadenceAverage)
  VADAVUV_COPY_ROW_FIELD(cadenceMax) VADAVUV_COPY_ROW_FIELD(speedMax) VADAVUV_COPY_ROW_FIELD(speedAvg)
  VADAVUV_COPY_ROW_FIELD(powerAverage) VADAVUV_COPY_ROW_FIELD(powerMax) VADAVUV_COPY_ROW_FIELD(stepsTotal)
  VADAVUV_COPY_ROW_FIELD(hrAverage) VADAVUV_COPY_ROW_FIELD(hrMax) VADAVUV_COPY_ROW_FIELD(polarCardioLoad)
  VADAVUV_COPY_ROW_FIELD(polarMuscleLoad) VADAVUV_COPY_ROW_FIELD(polarPerceivedLoad)
  VADAVUV_COPY_ROW_FIELD(polarCardioLoadInterpretation) VADAVUV_COPY_ROW_FIELD(polarMuscleLoadInterpretation)
  VADAVUV_COPY_ROW_FIELD(polarPerceivedLoadInterpretation) VADAVUV_COPY_ROW_FIELD(userRpe)
  VADAVUV_COPY_ROW_FIELD(exerciseLoad) VADAVUV_COPY_ROW_FIELD(primaryBenefit)
  VADAVUV_COPY_ROW_FIELD(anaerobicTrainingEffect) VADAVUV_COPY_ROW_FIELD(aerobicTrainingEffect)
  VADAVUV_COPY_ROW_FIELD(proteinPercentage) VADAVUV_COPY_ROW_FIELD(fatPercentage)
  VADAVUV_COPY_ROW_FIELD(carbsPercentage) VADAVUV_COPY_ROW_FIELD(runningIndex)
  VADAVUV_COPY_ROW_FIELD(hrPaceFactor) VADAVUV_COPY_ROW_FIELD(hrPowerFactor) VADAVUV_COPY_ROW_FIELD(decoupling)
  VADAVUV_COPY_ROW_FIELD(runningEconomy) VADAVUV_COPY_ROW_FIELD(vo2Max)
  return out;
}

// Asks for a sessionId, which a row shaped like SessionRowFields does not have, so passing a
// session row by mistake is a compile error and not a half-filled struct.
template <class R>
SubSessionRowFields toSubSessionRowFields(const R& row) {
  SubSessionRowFields out;
  VADAVUV_COPY_ROW_FIELD(id) VADAVUV_COPY_ROW_FIELD(sessionId) VADAVUV_COPY_ROW_FIELD(type)
  VADAVUV_COPY_ROW_FIELD(startTime) VADAVUV_COPY_ROW_FIELD(endTime) VADAVUV_COPY_ROW_FIELD(notes)
  VADAVUV_COPY_ROW_FIELD(triggerMethod) VADAVUV_COPY_ROW_FIELD(durationSeconds) VADAVUV_COPY_ROW_FIELD(caloriesTotal)
  VADAVUV_COPY_ROW_FIELD(totalDistance) VADAVUV_COPY_ROW_FIELD(paceAverage) VADAVUV_COPY_ROW_FIELD(altitudeAverage)
  VADAVUV_COPY_ROW_FIELD(altitudeMax) VADAVUV_COPY_ROW_FIELD(altitudeMin) VADAVUV_COPY_ROW_FIELD(ascentTotal)
  VADAVUV_COPY_ROW_FIELD(descentTotal) VADAVUV_COPY_ROW_FIELD(cadenceAverage) VADAVUV_COPY_ROW_FIELD(cadenceMax)
  VADAVUV_COPY_ROW_FIELD(speedMax) VADAVUV_COPY_ROW_FIELD(speedAvg) VADAVUV_COPY_ROW_FIELD(powerAverage)
  VADAVUV_COPY_ROW_FIELD(powerMax) VADAVUV_COPY_ROW_FIELD(stepsTotal) VADAVUV_COPY_ROW_FIELD(hrAverage)
  VADAVUV_COPY_ROW_FIELD(hrMax) VADAVUV_COPY_ROW_FIELD(exerciseLoad) VADAVUV_COPY_ROW_FIELD(primaryBenefit)
  VADAVUV_COPY_ROW_FIELD(anaerobicTrainingEffect) VADAVUV_COPY_ROW_FIELD(aerobicTrainingEffect)
  return out;
}

// Times are copied as they stand, without the shift to wall clock. A lap without start or end is
// copied too; leaving it out is up to the mapper.
template <class R>
LapRowFields toLapRowFields(const R& row) {
  LapRowFields out;
  VADAVUV_COPY_ROW_FIELD(id) VADAVUV_COPY_ROW_FIELD(sessionId) VADAVUV_COPY_ROW_FIELD(subSessionId)
  VADAVUV_COPY_ROW_FIELD(startTime) VADAVUV_COPY_ROW_FIELD(endTime) VADAVUV_COPY_ROW_FIELD(type)
  VADAVUV_COPY_ROW_FIELD(notes) VADAVUV_COPY_ROW_FIELD(triggerMethod) VADAVUV_COPY_ROW_FIELD(durationSeconds)
  VADAVUV_COPY_ROW_FIELD(caloriesTotal) VADAVUV_COPY_ROW_FIELD(cadenceAverage) VADAVUV_COPY_ROW_FIELD(totalDistance)
  VADAVUV_COPY_ROW_FIELD(paceAverage) VADAVUV_COPY_ROW_FIELD(altitudeAverage) VADAVUV_COPY_ROW_FIELD(altitudeMax)
  VADAVUV_COPY_ROW_FIELD(altitudeMin) VADAVUV_COPY_ROW_FIELD(ascentTotal) VADAVUV_COPY_ROW_FIELD(descentTotal)
  VADAVUV_COPY_ROW_FIELD(cadenceMax) VADAVUV_COPY_ROW_FIELD(speedMax) VADAVUV_COPY_ROW_FIELD(speedAvg)
  VADAVUV_COPY_ROW_FIELD(powerAverage) VADAVUV_COPY_ROW_FIELD(powerMax) VADAVUV_COPY_ROW_FIELD(stepsTotal)
  VADAVUV_COPY_ROW_FIELD(stridesTotal) VADAVUV_COPY_ROW_FIELD(strideLengthAverage) VADAVUV_COPY_ROW_FIELD(hrAverage)
  VADAVUV_COPY_ROW_FIELD(hrMax)
  return out;
}

#undef VADAVUV_COPY_ROW_FIELD

}  // namespace vadavuv::training
