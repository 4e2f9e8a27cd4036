/*
 * Implements the value operations of a sub-session: changed copies, comparison, text output and
 * conversion to and from JSON maps. The plain map from toMap is the base form; toJson dumps it and
 * toMapDomainPrefixed derives its keys from it, so a key added there shows up in both. Laps are
 * owned by value and convert themselves, and each conversion here calls the matching one on every
 * lap. A new field has to be considered separately in copying, equality, hashing, text, writing
 * and reading, as each lists its fields by hand.
 */
#include "features/training/model/sub_session_model.h"

#include "features/training/model/map_codec.h"
#include "features/training/model/model_text.h"

namespace vadavuv::training {

using namespace codec;

// The laps are always replaced, even by an empty list, whereas a change left unset keeps the old
// value. Nothing is recomputed from the new laps: a caller that drops a lap must also pass the new
// duration, distance and averages. Fields missing from the list below, such as type, notes and the
// zones, are carried over as they are.
TrainingSubSession TrainingSubSession::copyWith(std::vector<Lap> newLaps, const SubSessionChanges& c) const {
  TrainingSubSession s = *this;
  s.laps = std::move(newLaps);
// Needs the field to have the same name in both structs; undefined again below so that it stays
// local to this method.
#define VADAVUV_TAKE(f) \
  if (c.f) s.f = *c.f;
  VADAVUV_TAKE(id) VADAVUV_TAKE(sessionId) VADAVUV_TAKE(startTime) VADAVUV_TAKE(endTime) VADAVUV_TAKE(duration)
  VADAVUV_TAKE(totalDistance) VADAVUV_TAKE(caloriesTotal) VADAVUV_TAKE(cadenceAverage) VADAVUV_TAKE(cadenceMax)
  VADAVUV_TAKE(speedAvg) VADAVUV_TAKE(speedMax) VADAVUV_TAKE(powerAverage) VADAVUV_TAKE(powerMax)
  VADAVUV_TAKE(hrAverage) VADAVUV_TAKE(hrMax) VADAVUV_TAKE(altitudeAverage) VADAVUV_TAKE(altitudeMax)
  VADAVUV_TAKE(altitudeMin)
#undef VADAVUV_TAKE
  return s;
}

// Stops at the first lap that has positions, which is cheaper than building the merged series just
// to test it. No laps gives false.
bool TrainingSubSession::hasPositionSamples() const {
  for (const auto& l : laps)
    if (!l.positionSamples.isEmpty()) return true;
  return false;
}

// Builds a new series on every call, so keep the result rather than calling this in a loop.
PositionSeries TrainingSubSession::positionSamples() const {
  PositionSeries out;
  for (const auto& l : laps)
    for (const auto& e : l.positionSamples) out.insert(l.positionSamples.timeOf(e), e.value);
  return out;
}

// paceMax, exerciseLoad, the aerobic and anaerobic effects and primaryBenefit take no part, so two
// sub-sessions that differ only in those compare equal.
bool TrainingSubSession::operator==(const TrainingSubSession& o) const {
  if (this == &o) return true;
  return id == o.id && sessionId == o.sessionId && type == o.type && startTime == o.startTime &&
         endTime == o.endTime && cadenceAverage == o.cadenceAverage && totalDistance == o.totalDistance &&
         distanceUnits == o.distanceUnits && duration == o.duration && durationUnits == o.durationUnits &&
         caloriesTotal == o.caloriesTotal && paceAverage == o.paceAverage && altitudeAverage == o.altitudeAverage &&
         altitudeMax == o.altitudeMax && altitudeMin == o.altitudeMin && ascentTotal == o.ascentTotal &&
         descentTotal == o.descentTotal && cadenceMax == o.cadenceMax && speedMax == o.speedMax &&
         speedAvg == o.speedAvg && notes == o.notes && powerAverage == o.powerAverage &&
         triggerMethod == o.triggerMethod && powerMax == o.powerMax && stepsTotal == o.stepsTotal &&
         stridesTotal == o.stridesTotal && strideLengthAverage == o.strideLengthAverage &&
         hrAverage == o.hrAverage && hrMax == o.hrMax && laps == o.laps && hrDurationInZones == o.hrDurationInZones &&
         pacePercentageInZones == o.pacePercentageInZones && paceDurationInZones == o.paceDurationInZones;
}

// Every field mixed in here is also compared by operator==, which keeps equal values on equal
// hashes; a field added here must be added there too. Laps and zones are left out, so sub-sessions
// that differ only in them share a hash. XOR ignores order, and two fields of one type with the
// same value cancel out.
std::size_t TrainingSubSession::hash() const {
  using hashing::of;
  return of(id) ^ of(sessionId) ^ of(type) ^ of(startTime) ^ of(endTime) ^ of(cadenceAverage) ^ of(totalDistance) ^
         of(distanceUnits) ^ of(duration) ^ of(durationUnits) ^ of(caloriesTotal) ^ of(paceAverage) ^
         of(altitudeAverage) ^ of(altitudeMax) ^ of(altitudeMin) ^ of(ascentTotal) ^ of(descentTotal) ^
         of(cadenceMax) ^ of(speedMax) ^ of(speedAvg) ^ of(notes) ^ of(powerAverage) ^ of(triggerMethod) ^
         of(powerMax) ^ of(stepsTotal) ^ of(stridesTotal) ^ of(strideLengthAverage) ^ of(hrAverage) ^ of(hrMax);
}

// Laps are rendered first and joined into one bracketed text, "[]" when there are none.
QString TrainingSubSession::toString() const {
  QStringList lapTexts;
  for (const auto& l : laps) lapTexts << l.toString();
  return text::Fields("TrainingSubSession")
      .add("id", id).add("sessionId", sessionId).add("type", type).add("startTime", startTime)
      .add("endTime", endTime).add("cadenceAverage", cadenceAverage).add("totalDistance", totalDistance)
      .add("distanceUnits", distanceUnits).add("duration", duration).add("durationUnits", durationUnits)
      .add("caloriesTotal", caloriesTotal).add("paceAverage", paceAverage).add("altitudeAverage", altitudeAverage)
      .add("altitudeMax", altitudeMax).add("altitudeMin", altitudeMin).add("ascentTotal", ascentTotal)
      .add("descentTotal", descentTotal).add("cadenceMax", cadenceMax).add("speedMax", speedMax)
      .add("speedAvg", speedAvg).add("notes", notes).add("powerAverage", powerAverage)
      .add("triggerMethod", triggerMethod).add("powerMax", powerMax).add("stepsTotal", stepsTotal)
      .add("stridesTotal", stridesTotal).add("strideLengthAverage", strideLengthAverage)
      .add("hrAverage", hrAverage).add("hrMax", hrMax)
      .addText("laps", QLatin1Char('[') + lapTexts.join(QStringLiteral(", ")) + QLatin1Char(']'))
      .str();
}

// Some keys differ from the field names: startTime goes under "date" and exerciseLoad under
// "training_effect". Keys not set here come from writeFigureKeys, in its snake case style.
Json TrainingSubSession::toMap() const {
  Json m = Json::object();
  m["id"] = str(id);
  m["session_id"] = str(sessionId);
  m["type"] = str(type);
  m["date"] = millis(startTime);
  // The speeds callback adds its three keys to the object it is handed; no afterTimes callback is
  // given.
  writeFigureKeys(m, *this, FigureKeyStyle::snakeCase,
                  {.afterTimes = nullptr, .speeds = [this](Json& k) {
                     k["pace_max"] = paceMax;
                     k["speed_max"] = speedMax;
                     k["speed_avg"] = speedAvg;
                   }});
  Json lapMaps = Json::array();
  for (const auto& l : laps) lapMaps.push_back(l.toMap());
  m["laps"] = std::move(lapMaps);
  m["training_effect"] = exerciseLoad;
  m["aerobic_training_effect"] = aerobicTrainingEffect;
  m["anaerobic_training_effect"] = anaerobicTrainingEffect;
  m["primary_benefit"] = str(primaryBenefit);
  m["hr_duration_in_zones"] = zones(hrDurationInZones);
  m["pace_percentage_in_zones"] = zones(pacePercentageInZones);
  m["pace_duration_in_zones"] = zones(paceDurationInZones);
  return m;
}

QString TrainingSubSession::toJson() const { return dump(toMap()); }

// Reads the start from "start_time", not from the "date" key that toMap sets. Times, duration and
// laps go through the required readers, the remaining fields through those for optional numbers,
// texts and zones. The keys must stay in step with toMap for a round trip.
MapResult<TrainingSubSession> TrainingSubSession::fromMap(const Json& map) {
  return readWith<TrainingSubSession>(map, [](const Reader& r) {
    TrainingSubSession s;
    s.id = r.textOrEmpty("id");
    s.sessionId = r.textOrEmpty("session_id");
    s.type = r.textOrEmpty("type");
    s.startTime = r.requiredTime("start_time");
    s.endTime = r.requiredTime("end_time");
    s.cadenceAverage = r.numberAsReal("cadence_average");
    s.totalDistance = r.numberAsReal("distance");
    s.distanceUnits = r.textOrEmpty("distance_units");
    s.duration = r.requiredSeconds("duration");
    s.durationUnits = r.textOrEmpty("duration_units");
    s.caloriesTotal = r.numberAsInt("calories");
    s.paceAverage = r.numberAsReal("pace_average");
    s.altitudeAverage = r.numberAsReal("altitude_average");
    s.altitudeMax = r.numberAsReal("altitude_max");
    s.altitudeMin = r.numberAsReal("altitude_min");
    s.ascentTotal = r.numberAsReal("ascent_total");
    s.descentTotal = r.numberAsReal("descent_total");
    s.cadenceMax = r.numberAsReal("cadence_max");
    s.speedMax = r.numberAsReal("speed_max");
    s.speedAvg = r.numberAsReal("speed_avg");
    s.paceMax = r.numberAsReal("pace_max");
    s.notes = r.textOrEmpty("notes");
    s.powerAverage = r.numberAsReal("power_average");
    s.triggerMethod = r.textOrEmpty("trigger_method");
    s.powerMax = r.numberAsReal("power_max");
    s.stepsTotal = r.numberAsInt("steps_total");
    s.stridesTotal = r.numberAsInt("strides_total");
    s.strideLengthAverage = r.numberAsReal("stride_length_average");
    s.hrAverage = r.numberAsInt("hr_average");
    s.hrMax = r.numberAsInt("hr_max");
    // Each entry is parsed by Lap::fromMap and unwrap takes the lap out of its result; the list
    // order is kept.
    for (const auto& lm : r.requiredList("laps")) s.laps.push_back(unwrap(Lap::fromMap(lm)));
    s.exerciseLoad = r.numberAsReal("training_effect");
    s.aerobicTrainingEffect = r.numberAsReal("aerobic_training_effect");
    s.anaerobicTrainingEffect = r.numberAsReal("anaerobic_training_effect");
    s.primaryBenefit = r.textOrEmpty("primary_benefit");
    s.hrDurationInZones = r.zoneDurations("hr_duration_in_zones");
    s.pacePercentageInZones = r.zoneReals("pace_percentage_in_zones");
    s.paceDurationInZones = r.zoneDurations("pace_duration_in_zones");
    return s;
  });
}

// Prefixes the plain keys, so "session_id" becomes "training.session_id". The id appears twice, as
// "id" and as "training.id", because the loop does not skip it. The integration name is not used
// for the sub-session's own keys, only handed on to the laps.
Json TrainingSubSession::toMapDomainPrefixed(const QString& integration) const {
  Json m = Json::object();
  m["domainType"] = "training";
  m["id"] = str(id);
  const Json plain = toMap();
  for (auto it = plain.begin(); it != plain.end(); ++it) {
    if (it.key() == "date") continue;
    // The laps in the plain map have unprefixed keys, so they are converted afresh from the lap
    // objects instead of being copied over.
    if (it.key() == "laps") {
      Json lapMaps = Json::array();
      for (const auto& l : laps) lapMaps.push_back(l.toMapDomainPrefixed(integration));
      m["training.laps"] = std::move(lapMaps);
      continue;
    }
    m["training." + it.key()] = it.value();
  }
  return m;
}

}  // namespace vadavuv::training
