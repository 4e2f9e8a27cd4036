/*
 * Copies, compares, hashes and prints a lap, and converts it to and from its JSON map. The fields
 * are named by hand in each method, so beyond the plain copy that copyWith starts from, a new
 * field takes part only where it is added. toJson and toMapDomainPrefixed both build on toMap, and
 * the latter cuts the map by a number of keys, so the order of the keys matters there. fromMap
 * looks values up by key, so a key's spelling has to agree on both sides.
 */
#include "features/training/model/lap_model.h"

#include "features/training/model/map_codec.h"
#include "features/training/model/model_text.h"

namespace vadavuv::training {

using namespace codec;

// Starts from a full copy and overwrites only the fields the changes hold. A field outside the
// list below, such as type, notes or the zone maps, keeps this lap's value. The lap itself is not
// altered.
Lap Lap::copyWith(const LapChanges& c) const {
  Lap l = *this;
// One name serves both sides, so a field must be called the same in LapChanges and in Lap. The
// test is for presence, not for the value: a change that holds 0 is still applied. The semicolon
// is part of the macro, which is why the uses follow one another without any.
#define VADAVUV_TAKE(f) \
  if (c.f) l.f = *c.f;
  VADAVUV_TAKE(id) VADAVUV_TAKE(subSessionId) VADAVUV_TAKE(sessionId) VADAVUV_TAKE(startTime)
  VADAVUV_TAKE(endTime) VADAVUV_TAKE(duration) VADAVUV_TAKE(totalDistance) VADAVUV_TAKE(cadenceAverage)
  VADAVUV_TAKE(cadenceMax) VADAVUV_TAKE(speedAvg) VADAVUV_TAKE(speedMax) VADAVUV_TAKE(paceAverage)
  VADAVUV_TAKE(paceMax) VADAVUV_TAKE(paceMin) VADAVUV_TAKE(powerAverage) VADAVUV_TAKE(powerMax)
  VADAVUV_TAKE(hrAverage) VADAVUV_TAKE(hrMax) VADAVUV_TAKE(altitudeAverage) VADAVUV_TAKE(altitudeMax)
  VADAVUV_TAKE(altitudeMin) VADAVUV_TAKE(hrSamples) VADAVUV_TAKE(altitudeSamples) VADAVUV_TAKE(positionSamples)
  VADAVUV_TAKE(distanceSamples) VADAVUV_TAKE(speedSamples) VADAVUV_TAKE(timeSamples) VADAVUV_TAKE(cadenceSamples)
  VADAVUV_TAKE(powerSamples) VADAVUV_TAKE(paceSamples) VADAVUV_TAKE(effortScoreSamples)
  VADAVUV_TAKE(runningStrideLengthSamples) VADAVUV_TAKE(runningGroundContactTimeSamples)
  VADAVUV_TAKE(runningVerticalOscillationSamples) VADAVUV_TAKE(stanceTimeBalanceSamples)
  VADAVUV_TAKE(leftRightBalanceSamples) VADAVUV_TAKE(leftTorqueEffectivenessSamples)
  VADAVUV_TAKE(rightTorqueEffectivenessSamples) VADAVUV_TAKE(leftPedalSmoothnessSamples)
  VADAVUV_TAKE(rightPedalSmoothnessSamples)
#undef VADAVUV_TAKE
  return l;
}

// A lap is equal to itself without looking at a single sample. Otherwise the comparison stops at
// the first difference; the three ids come first, so laps with different ids are told apart before
// their sample series are walked. Figures are compared with ==, with no tolerance added here, so a
// value that was rounded on the way makes two laps differ.
bool Lap::operator==(const Lap& o) const {
  if (this == &o) return true;
  return id == o.id && subSessionId == o.subSessionId && sessionId == o.sessionId && hrSamples == o.hrSamples &&
         altitudeSamples == o.altitudeSamples && positionSamples == o.positionSamples &&
         distanceSamples == o.distanceSamples && speedSamples == o.speedSamples && timeSamples == o.timeSamples &&
         cadenceSamples == o.cadenceSamples && powerSamples == o.powerSamples && paceSamples == o.paceSamples &&
         startTime == o.startTime && endTime == o.endTime && type == o.type && cadenceAverage == o.cadenceAverage &&
         totalDistance == o.totalDistance && distanceUnits == o.distanceUnits && duration == o.duration &&
         durationUnits == o.durationUnits && caloriesTotal == o.caloriesTotal && paceAverage == o.paceAverage &&
         paceMax == o.paceMax && paceMin == o.paceMin && altitudeAverage == o.altitudeAverage &&
         altitudeMax == o.altitudeMax && altitudeMin == o.altitudeMin && ascentTotal == o.ascentTotal &&
         descentTotal == o.descentTotal && cadenceMax == o.cadenceMax && speedMax == o.speedMax &&
         speedAvg == o.speedAvg && notes == o.notes && powerAverage == o.powerAverage &&
         triggerMethod == o.triggerMethod && powerMax == o.powerMax && stepsTotal == o.stepsTotal &&
         stridesTotal == o.stridesTotal && strideLengthAverage == o.strideLengthAverage &&
         hrAverage == o.hrAverage && hrMax == o.hrMax && hrPercentageInZones == o.hrPercentageInZones &&
         hrDurationInZones == o.hrDurationInZones && paceDurationInZones == o.paceDurationInZones &&
         effortScoreSamples == o.effortScoreSamples && estimatedEffortScoreSamples == o.estimatedEffortScoreSamples &&
         physicalEffortSamples == o.physicalEffortSamples;
}

// Every field used here is also compared by operator==, so equal laps get equal hashes; a field
// added here must be added there too. The sample series and the zone maps are left out, which
// keeps the hash from walking thousands of samples. Two laps that differ only in those share a
// hash, and operator== has to tell them apart.
std::size_t Lap::hash() const {
  using hashing::of;
  // Exclusive or does not depend on the order of its operands, so the fields may be listed in any
  // order without changing the result.
  return of(id) ^ of(subSessionId) ^ of(sessionId) ^ of(startTime) ^ of(endTime) ^ of(type) ^ of(cadenceAverage) ^
         of(totalDistance) ^ of(distanceUnits) ^ of(duration) ^ of(durationUnits) ^ of(caloriesTotal) ^
         of(paceAverage) ^ of(paceMax) ^ of(paceMin) ^ of(altitudeAverage) ^ of(altitudeMax) ^ of(altitudeMin) ^
         of(ascentTotal) ^ of(descentTotal) ^ of(cadenceMax) ^ of(speedMax) ^ of(speedAvg) ^ of(notes) ^
         of(powerAverage) ^ of(triggerMethod) ^ of(powerMax) ^ of(stepsTotal) ^ of(stridesTotal) ^
         of(strideLengthAverage) ^ of(hrAverage) ^ of(hrMax);
}

// Text for reading only, with no way back: fromMap takes the JSON map, not this. The labels are
// the field names except for calories, which shows caloriesTotal.
QString Lap::toString() const {
  return text::Fields("Lap")
      .add("id", id).add("subSessionId", subSessionId).add("sessionId", sessionId).add("hrSamples", hrSamples)
      .add("altitudeSamples", altitudeSamples).add("positionSamples", positionSamples)
      .add("distanceSamples", distanceSamples).add("speedSamples", speedSamples).add("timeSamples", timeSamples)
      .add("cadenceSamples", cadenceSamples).add("powerSamples", powerSamples).add("startTime", startTime)
      .add("endTime", endTime).add("type", type).add("cadenceAverage", cadenceAverage)
      .add("totalDistance", totalDistance).add("distanceUnits", distanceUnits).add("duration", duration)
      .add("durationUnits", durationUnits).add("calories", caloriesTotal).add("paceAverage", paceAverage)
      .add("altitudeAverage", altitudeAverage).add("altitudeMax", altitudeMax).add("altitudeMin", altitudeMin)
      .add("ascentTotal", ascentTotal).add("descentTotal", descentTotal).add("cadenceMax", cadenceMax)
      .add("speedMax", speedMax).add("speedAvg", speedAvg).add("notes", notes).add("powerAverage", powerAverage)
      .add("triggerMethod", triggerMethod).add("powerMax", powerMax).add("stepsTotal", stepsTotal)
      .add("stridesTotal", stridesTotal).add("strideLengthAverage", strideLengthAverage)
      .add("hrAverage", hrAverage).add("hrMax", hrMax).add("hrPercentageInZones", hrPercentageInZones)
      .add("hrDurationInZones", hrDurationInZones).add("paceDurationInZones", paceDurationInZones)
      .add("effortScoreSamples", effortScoreSamples).add("estimatedEffortScoreSamples", estimatedEffortScoreSamples)
      .add("physicalEffortSamples", physicalEffortSamples)
      .str();
}

// Builds the snake-case map in a fixed order: ids, sample series, the figures, then zones, pace
// limits and the remaining series. Keep that order when adding a key, since toMapDomainPrefixed
// takes keys from the front by count; a key that should stay out of its result belongs at the end.
Json Lap::toMap() const {
  Json m = Json::object();
  m["id"] = str(id);
  m["sub_session_id"] = str(subSessionId);
  m["session_id"] = str(sessionId);
  m["hr_samples"] = series(hrSamples);
  m["altitude_samples"] = series(altitudeSamples);
  m["position_samples"] = series(positionSamples);
  m["distance_samples"] = series(distanceSamples);
  m["speed_samples"] = series(speedSamples);
  m["step_samples"] = series(stepSamples);
  m["active_energy_samples"] = series(activeEnergySamples);
  m["time_samples"] = series(timeSamples);
  m["cadence_samples"] = series(cadenceSamples);
  m["power_samples"] = series(powerSamples);
  m["pace_samples"] = series(paceSamples);
  // The figures are written by a shared helper, and the lap hands it two pieces of its own: one
  // for the type, named for its place after the times, and one for the speeds, with the maximum
  // ahead of the average. Both work on the map passed to them and read this lap through the
  // captured pointer, which is needed only during the call.
  writeFigureKeys(m, *this, FigureKeyStyle::snakeCase,
                  {.afterTimes = [this](Json& k) { k["type"] = str(type); },
                   .speeds = [this](Json& k) {
                     k["speed_max"] = speedMax;
                     k["speed_avg"] = speedAvg;
                   }});
  m["hr_percentage_in_zones"] = zones(hrPercentageInZones);
  m["hr_duration_in_zones"] = zones(hrDurationInZones);
  // The pace limits are written here by hand, apart from the shared figures; only the average pace
  // has no line of its own in this method.
  m["pace_max"] = paceMax;
  m["pace_min"] = paceMin;
  m["pace_duration_in_zones"] = zones(paceDurationInZones);
  m["effort_score_samples"] = series(effortScoreSamples);
  m["estimated_effort_score_samples"] = series(estimatedEffortScoreSamples);
  m["physical_effort_samples"] = series(physicalEffortSamples);
  m["running_stride_length_samples"] = series(runningStrideLengthSamples);
  m["running_ground_contact_time_samples"] = series(runningGroundContactTimeSamples);
  m["running_vertical_oscillation_samples"] = series(runningVerticalOscillationSamples);
  // From here on the keys lie behind the 52 that toMapDomainPrefixed takes. A key inserted further
  // up would push the running series just above out of that result, one for each key added.
  m["stance_time_balance_samples"] = series(stanceTimeBalanceSamples);
  m["left_right_balance_samples"] = series(leftRightBalanceSamples);
  m["left_torque_effectiveness_samples"] = series(leftTorqueEffectivenessSamples);
  m["right_torque_effectiveness_samples"] = series(rightTorqueEffectivenessSamples);
  m["left_pedal_smoothness_samples"] = series(leftPedalSmoothnessSamples);
  m["right_pedal_smoothness_samples"] = series(rightPedalSmoothnessSamples);
  return m;
}

QString Lap::toJson() const { return dump(toMap()); }

// The reading runs inside readWith, which hands the lambda a reader over the map and wraps the
// outcome in a MapResult, so a caller has to unwrap it before it has a lap. The lambda fills a
// fresh Lap and captures nothing, so the result depends on the map alone.
MapResult<Lap> Lap::fromMap(const Json& map) {
  return readWith<Lap>(map, [](const Reader& r) {
    Lap l;
    l.id = r.textOrEmpty("id");
    l.subSessionId = r.textOrEmpty("sub_session_id");
    l.sessionId = r.textOrEmpty("session_id");
    // Heart rate and time are read as whole-number series and positions as their own kind; the
    // other sample series are read as reals. The reader has to fit the type of the field it fills.
    l.hrSamples = r.intSeries("hr_samples");
    l.altitudeSamples = r.realSeries("altitude_samples");
    l.positionSamples = r.positionSeries("position_samples");
    l.distanceSamples = r.realSeries("distance_samples");
    l.speedSamples = r.realSeries("speed_samples");
    l.timeSamples = r.intSeries("time_samples");
    l.cadenceSamples = r.realSeries("cadence_samples");
    l.powerSamples = r.realSeries("power_samples");
    l.paceSamples = r.realSeries("pace_samples");
    // The start, the end and the duration are the three values read through the required readers.
    // The duration is read from its own key and not worked out from the two times, so the three
    // are not checked against each other here.
    l.startTime = r.requiredTime("start_time");
    l.endTime = r.requiredTime("end_time");
    l.type = r.textOrEmpty("type");
    l.cadenceAverage = r.numberAsReal("cadence_average");
    // The key is plain "distance" although the field is totalDistance; in the same way "calories"
    // fills caloriesTotal. A stored map is found by these spellings, so renaming a field must
    // leave its key alone.
    l.totalDistance = r.numberAsReal("distance");
    l.distanceUnits = r.textOrEmpty("distance_units");
    l.duration = r.requiredSeconds("duration");
    l.durationUnits = r.textOrEmpty("duration_units");
    l.caloriesTotal = r.numberAsInt("calories");
    l.paceAverage = r.numberAsReal("pace_average");
    l.altitudeAverage = r.numberAsReal("altitude_average");
    l.altitudeMax = r.numberAsReal("altitude_max");
    l.altitudeMin = r.numberAsReal("altitude_min");
    l.ascentTotal = r.numberAsReal("ascent_total");
    l.descentTotal = r.numberAsReal("descent_total");
    l.cadenceMax = r.numberAsReal("cadence_max");
    l.speedMax = r.numberAsReal("speed_max");
    l.speedAvg = r.numberAsReal("speed_avg");
    l.notes = r.textOrEmpty("notes");
    l.powerAverage = r.numberAsReal("power_average");
    l.triggerMethod = r.textOrEmpty("trigger_method");
    l.powerMax = r.numberAsReal("power_max");
    l.stepsTotal = r.numberAsInt("steps_total");
    l.stridesTotal = r.numberAsInt("strides_total");
    l.strideLengthAverage = r.numberAsReal("stride_length_average");
    l.hrAverage = r.numberAsInt("hr_average");
    l.hrMax = r.numberAsInt("hr_max");
    // Zone percentages are read as reals, while both time-in-zone maps go through the duration
    // reader.
    l.hrPercentageInZones = r.zoneReals("hr_percentage_in_zones");
    l.hrDurationInZones = r.zoneDurations("hr_duration_in_zones");
    l.paceMax = r.numberAsReal("pace_max");
    l.paceMin = r.numberAsReal("pace_min");
    l.paceDurationInZones = r.zoneDurations("pace_duration_in_zones");
    l.effortScoreSamples = r.realSeries("effort_score_samples");
    l.estimatedEffortScoreSamples = r.realSeries("estimated_effort_score_samples");
    l.physicalEffortSamples = r.realSeries("physical_effort_samples");
    l.runningStrideLengthSamples = r.realSeries("running_stride_length_samples");
    l.runningGroundContactTimeSamples = r.realSeries("running_ground_contact_time_samples");
    l.runningVerticalOscillationSamples = r.realSeries("running_vertical_oscillation_samples");
    l.stanceTimeBalanceSamples = r.realSeries("stance_time_balance_samples");
    l.leftRightBalanceSamples = r.realSeries("left_right_balance_samples");
    l.leftTorqueEffectivenessSamples = r.realSeries("left_torque_effectiveness_samples");
    l.rightTorqueEffectivenessSamples = r.realSeries("right_torque_effectiveness_samples");
    l.leftPedalSmoothnessSamples = r.realSeries("left_pedal_smoothness_samples");
    l.rightPedalSmoothnessSamples = r.realSeries("right_pedal_smoothness_samples");
    return l;
  });
}

// Serves readers that keep several domains in one map: the prefix keeps the lap's keys apart from
// others. The id appears both bare and, since it is among the keys taken, as "training.id", with
// the same value. The argument does not change the result.
Json Lap::toMapDomainPrefixed(const QString& /*integration*/) const {
  // The plain map's first 52 keys, each under "training."; the balance, torque and pedal series stay out.
  const Json plain = toMap();
  Json m = Json::object();
  m["domainType"] = "training";
  m["id"] = str(id);
  // With keys taken in the order toMap writes them, 14 come before the shared figures and 11 after
  // them up to the vertical oscillation series, which leaves 27 of the 52 for the figures. If a
  // key is added to or dropped from that part, this number has to change with it.
  int n = 0;
  // The loop also ends with the map, so a plain map of fewer than 52 keys is copied whole.
  for (auto it = plain.begin(); it != plain.end() && n < 52; ++it, ++n) m["training." + it.key()] = it.value();
  return m;
}

}  // namespace vadavuv::training
