/*
 * Carries the behaviour of a training session that needs no storage or map access: copying with
 * changes, asking which samples exist, collecting laps, comparing, hashing and printing. Samples
 * belong to the laps inside the sub-sessions, so the sample questions walk that nesting through
 * one helper and stop at the first hit. Equality and hash each list their fields by hand and have
 * to be changed together: a field may enter the hash only if equality compares it as well.
 */
#include "features/training/model/session_model.h"

#include "features/training/model/model_text.h"

namespace vadavuv::training {

// Starts from a full copy and overwrites just the fields set in the changes, so members without a
// counterpart in SessionChanges, such as integration, carry over. Nothing is derived again: a new
// startTime leaves date, endTime and duration as they were.
TrainingSession TrainingSession::copyWith(const SessionChanges& c) const {
  TrainingSession s = *this;
// The field must have the same name in both structs. An unset change means keep: with hrMax 165 in
// the session, a change of 180 gives 180 and an unset one leaves 165.
#define VADAVUV_TAKE(f) \
  if (c.f) s.f = *c.f;
  // A field added to SessionChanges has no effect until it is listed here too.
  VADAVUV_TAKE(id) VADAVUV_TAKE(type) VADAVUV_TAKE(sessions) VADAVUV_TAKE(startTime) VADAVUV_TAKE(endTime)
  VADAVUV_TAKE(totalDistance) VADAVUV_TAKE(duration) VADAVUV_TAKE(altitudeAverage) VADAVUV_TAKE(altitudeMax)
  VADAVUV_TAKE(cadenceAverage) VADAVUV_TAKE(cadenceMax) VADAVUV_TAKE(speedMax) VADAVUV_TAKE(speedAvg)
  VADAVUV_TAKE(notes) VADAVUV_TAKE(powerAverage) VADAVUV_TAKE(powerMax) VADAVUV_TAKE(hrAverage) VADAVUV_TAKE(hrMax)
  VADAVUV_TAKE(device) VADAVUV_TAKE(sessionDevices) VADAVUV_TAKE(hrPaceFactor) VADAVUV_TAKE(hrPowerFactor)
  VADAVUV_TAKE(decoupling) VADAVUV_TAKE(runningEconomy)
#undef VADAVUV_TAKE
  return s;
}

namespace {

// Tries the laps in order and returns at the first one that satisfies p. A session without
// sub-sessions, or whose sub-sessions have no laps, gives false.
template <class Pred>
bool anyLap(const std::vector<TrainingSubSession>& sessions, Pred&& p) {
  for (const auto& s : sessions)
    for (const auto& l : s.laps)
      if (p(l)) return true;
  return false;
}

}  // namespace

// This and the checks below differ only in the series they look at. One lap with a single sample
// is enough for true, and the answer is worked out anew on each call.
bool TrainingSession::hasHrSamples() const { return anyLap(sessions, [](const Lap& l) { return !l.hrSamples.isEmpty(); }); }
bool TrainingSession::hasAltitudeSamples() const { return anyLap(sessions, [](const Lap& l) { return !l.altitudeSamples.isEmpty(); }); }
bool TrainingSession::hasPositionSamples() const { return anyLap(sessions, [](const Lap& l) { return !l.positionSamples.isEmpty(); }); }
bool TrainingSession::hasDistanceSamples() const { return anyLap(sessions, [](const Lap& l) { return !l.distanceSamples.isEmpty(); }); }
bool TrainingSession::hasSpeedSamples() const { return anyLap(sessions, [](const Lap& l) { return !l.speedSamples.isEmpty(); }); }
bool TrainingSession::hasTimeSamples() const { return anyLap(sessions, [](const Lap& l) { return !l.timeSamples.isEmpty(); }); }
bool TrainingSession::hasCadenceSamples() const { return anyLap(sessions, [](const Lap& l) { return !l.cadenceSamples.isEmpty(); }); }
bool TrainingSession::hasPowerSamples() const { return anyLap(sessions, [](const Lap& l) { return !l.powerSamples.isEmpty(); }); }
bool TrainingSession::hasPaceSamples() const { return anyLap(sessions, [](const Lap& l) { return !l.paceSamples.isEmpty(); }); }

// The || chain ends at the first kind of sample found, so a full walk over the laps for each kind
// happens only when none is there. Pace samples are not among the kinds asked for.
bool TrainingSession::hasAnySamples() const {
  return hasHrSamples() || hasSpeedSamples() || hasPowerSamples() || hasCadenceSamples() || hasAltitudeSamples() ||
         hasPositionSamples() || hasDistanceSamples() || hasTimeSamples();
}

// A sole sub-session's type is returned as it is, even when empty. With no sub-session or with two
// or more, the session's own type is used.
QString TrainingSession::sessionType() const { return sessions.size() == 1 ? sessions.front().type : type; }

// Returns copies, samples included, so changing them leaves the session untouched and calling this
// in a loop is costly on long sessions. The order is that of the sub-sessions and of the laps
// within each; no sorting by time is done here.
std::vector<Lap> TrainingSession::getLaps() const {
  std::vector<Lap> out;
  for (const auto& s : sessions) out.insert(out.end(), s.laps.begin(), s.laps.end());
  return out;
}

bool TrainingSession::operator==(const TrainingSession& o) const {
  // Besides saving work, this makes a session equal to itself even when a figure is NaN, which the
  // comparisons below would report as different.
  if (this == &o) return true;
  // Compares by value, down through the sub-sessions. Members not listed, such as date,
  // startTimeUtcOffset, sessionDevices and vo2Max, may differ between two sessions that count as
  // equal.
  return id == o.id && type == o.type && integration == o.integration && sessions == o.sessions &&
         startTime == o.startTime && endTime == o.endTime && cadenceAverage == o.cadenceAverage &&
         totalDistance == o.totalDistance && distanceUnits == o.distanceUnits && duration == o.duration &&
         durationUnits == o.durationUnits && caloriesTotal == o.caloriesTotal && paceAverage == o.paceAverage &&
         altitudeAverage == o.altitudeAverage && altitudeMax == o.altitudeMax && altitudeMin == o.altitudeMin &&
         ascentTotal == o.ascentTotal && descentTotal == o.descentTotal && cadenceMax == o.cadenceMax &&
         speedMax == o.speedMax && speedAvg == o.speedAvg && notes == o.notes && powerAverage == o.powerAverage &&
         triggerMethod == o.triggerMethod && powerMax == o.powerMax && stepsTotal == o.stepsTotal &&
         stridesTotal == o.stridesTotal && strideLengthAverage == o.strideLengthAverage &&
         hrAverage == o.hrAverage && hrMax == o.hrMax && device == o.device && deviceId == o.deviceId &&
         hrDurationInZones == o.hrDurationInZones && pacePercentageInZones == o.pacePercentageInZones &&
         paceDurationInZones == o.paceDurationInZones && exerciseLoad == o.exerciseLoad &&
         aerobicTrainingEffect == o.aerobicTrainingEffect && anaerobicTrainingEffect == o.anaerobicTrainingEffect &&
         primaryBenefit == o.primaryBenefit && polarCardioLoad == o.polarCardioLoad &&
         polarMuscleLoad == o.polarMuscleLoad && polarPerceivedLoad == o.polarPerceivedLoad &&
         polarCardioLoadInterpretation == o.polarCardioLoadInterpretation &&
         polarMuscleLoadInterpretation == o.polarMuscleLoadInterpretation &&
         polarPerceivedLoadInterpretation == o.polarPerceivedLoadInterpretation && userRpe == o.userRpe &&
         hrPaceFactor == o.hrPaceFactor && hrPowerFactor == o.hrPowerFactor && decoupling == o.decoupling &&
         runningEconomy == o.runningEconomy;
}

std::size_t TrainingSession::hash() const {
  using hashing::of;
  // The fields hashed here are all compared by operator== too, so equal sessions get equal hashes,
  // as hash containers require. Sub-sessions and zone durations are compared but not hashed:
  // sessions that differ only there share a hash and are told apart by equality. A missing device
  // adds a fixed constant in place of its hash.
  return of(id) ^ of(type) ^ of(integration) ^ of(startTime) ^ of(endTime) ^ of(cadenceAverage) ^
         of(totalDistance) ^ of(distanceUnits) ^ of(duration) ^ of(durationUnits) ^ of(caloriesTotal) ^
         of(paceAverage) ^ of(altitudeAverage) ^ of(altitudeMax) ^ of(altitudeMin) ^ of(ascentTotal) ^
         of(descentTotal) ^ of(cadenceMax) ^ of(speedMax) ^ of(speedAvg) ^ of(notes) ^ of(powerAverage) ^
         of(triggerMethod) ^ of(powerMax) ^ of(stepsTotal) ^ of(stridesTotal) ^ of(strideLengthAverage) ^
         of(hrAverage) ^ of(hrMax) ^ (device ? device->hash() : std::size_t(0x51ed27)) ^ of(deviceId) ^
         of(exerciseLoad) ^ of(aerobicTrainingEffect) ^ of(anaerobicTrainingEffect) ^ of(primaryBenefit) ^
         of(polarCardioLoad) ^ of(polarMuscleLoad) ^ of(polarPerceivedLoad) ^ of(polarCardioLoadInterpretation) ^
         of(polarMuscleLoadInterpretation) ^ of(polarPerceivedLoadInterpretation) ^ of(userRpe) ^
         of(hrPaceFactor) ^ of(hrPowerFactor) ^ of(decoupling) ^ of(runningEconomy);
}

// Prints the identity, the sub-sessions and the summary figures; loads, zones and ratings are not
// part of the text. Values passed to addText are texts already put together here, while add takes
// the member itself.
QString TrainingSession::toString() const {
  QStringList subTexts;
  for (const auto& s : sessions) subTexts << s.toString();
  return text::Fields("TrainingSession")
      .add("id", id).add("type", type).add("integration", integration)
      .addText("sessions", QLatin1Char('[') + subTexts.join(QStringLiteral(", ")) + QLatin1Char(']'))
      .add("startTime", startTime).add("endTime", endTime).add("cadenceAverage", cadenceAverage)
      .add("totalDistance", totalDistance).add("distanceUnits", distanceUnits).add("duration", duration)
      .add("durationUnits", durationUnits).add("caloriesTotal", caloriesTotal).add("paceAverage", paceAverage)
      .add("altitudeAverage", altitudeAverage).add("altitudeMax", altitudeMax).add("altitudeMin", altitudeMin)
      .add("ascentTotal", ascentTotal).add("descentTotal", descentTotal).add("cadenceMax", cadenceMax)
      .add("speedMax", speedMax).add("speedAvg", speedAvg).add("notes", notes).add("powerAverage", powerAverage)
      .add("triggerMethod", triggerMethod).add("powerMax", powerMax).add("stepsTotal", stepsTotal)
      .add("stridesTotal", stridesTotal).add("strideLengthAverage", strideLengthAverage)
      .add("hrAverage", hrAverage).add("hrMax", hrMax)
      .addText("device", device ? device->toString() : QStringLiteral("null"))
      .str();
}

}  // namespace vadavuv::training
