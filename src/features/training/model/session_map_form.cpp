// Plain and domain-prefixed map forms of a training session.
#include "features/training/model/map_codec.h"
#include "features/training/model/session_model.h"
#include "features/training/model/session_with_tags.h"

#include <QStringList>

namespace vadavuv::training {

using namespace codec;

// Builds the plain map that fromMap reads back, so a key added or renamed here needs the same
// change there. Absent optional values are kept as keys, so the set of keys does not depend on
// which figures a session has. toMapDomainPrefixed walks this map too, so a new key also turns up
// there under the prefix unless it is skipped by name.
Json TrainingSession::toMap() const {
  Json m = Json::object();
  m["id"] = str(id);
  m["type"] = str(type);
  m["integration"] = str(integration);
  Json subs = Json::array();
  for (const auto& s : sessions) subs.push_back(s.toMap());
  m["sessions"] = std::move(subs);
  m["date"] = millis(date);
  // The figures shared with the other levels are written by writeFigureKeys. The speeds callback
  // adds the two speeds because they are members of TrainingSession itself and not of
  // TrainingFigures.
  writeFigureKeys(m, *this, FigureKeyStyle::session,
                  {.afterTimes = nullptr, .speeds = [this](Json& k) {
                     k["speed_max"] = speedMax;
                     k["speed_avg"] = speedAvg;
                   }});
  m["device"] = device ? device->toMap() : Json(nullptr);
  m["device_id"] = opt(deviceId);
  // No device list and an empty device list are different states: the first is written as null,
  // the second as an empty array.
  if (sessionDevices) {
    Json list = Json::array();
    for (const auto& d : *sessionDevices) list.push_back(d.toMap());
    m["session_devices"] = std::move(list);
  } else {
    m["session_devices"] = nullptr;
  }
  m["cardio_load"] = opt(polarCardioLoad);
  m["muscle_load"] = opt(polarMuscleLoad);
  m["perceived_load"] = opt(polarPerceivedLoad);
  m["cardio_load_interpretation"] = opt(polarCardioLoadInterpretation);
  m["muscle_load_interpretation"] = opt(polarMuscleLoadInterpretation);
  m["perceived_load_interpretation"] = opt(polarPerceivedLoadInterpretation);
  m["user_rpe"] = opt(userRpe);
  m["protein_percentage"] = opt(proteinPercentage);
  m["fat_percentage"] = opt(fatPercentage);
  m["carbs_percentage"] = opt(carbsPercentage);
  m["running_index"] = opt(runningIndex);
  m["hr_pace_factor"] = opt(hrPaceFactor);
  m["hr_power_factor"] = opt(hrPowerFactor);
  m["decoupling"] = opt(decoupling);
  m["running_economy"] = opt(runningEconomy);
  // Pointers to the eight members let one loop write the numbered keys. The array order decides
  // which member gets which key: index 0 is hrZone1 and becomes "hr_zone_1", index 7 is hrZone8
  // and becomes "hr_zone_8".
  const std::optional<qint64>* hrZones[] = {&hrZone1, &hrZone2, &hrZone3, &hrZone4,
                                            &hrZone5, &hrZone6, &hrZone7, &hrZone8};
  for (int i = 0; i < 8; ++i) m["hr_zone_" + std::to_string(i + 1)] = opt(*hrZones[i]);
  // The member exerciseLoad travels under the key "training_effect". An absent load is written as
  // 0.0, so after a round trip it can no longer be told from a stored zero.
  m["training_effect"] = exerciseLoad.value_or(0.0);
  m["aerobic_training_effect"] = aerobicTrainingEffect;
  m["anaerobic_training_effect"] = anaerobicTrainingEffect;
  m["primary_benefit"] = str(primaryBenefit);
  m["pace_max"] = paceMax;
  m["hr_duration_in_zones"] = zones(hrDurationInZones);
  m["pace_percentage_in_zones"] = zones(pacePercentageInZones);
  m["pace_duration_in_zones"] = zones(paceDurationInZones);
  const std::optional<qint64>* paceZones[] = {&paceZone1, &paceZone2, &paceZone3, &paceZone4, &paceZone5};
  for (int i = 0; i < 5; ++i) m["pace_zone_" + std::to_string(i + 1)] = opt(*paceZones[i]);
  return m;
}

QString TrainingSession::toJson() const { return dump(toMap()); }

namespace {

// The summary fields are read under the mixed-case keys first and, when those are missing,
// under the lower-case keys that toMap writes, so a session survives its own plain map.
const char* either(const Reader& r, const char* mixed, const char* lower) {
  // The mixed-case key wins when both are there. With only "speed_max" in the map the lower-case
  // name is returned; with neither, the mixed-case one is, so the read that follows works with
  // that name.
  if (r.has(mixed)) return mixed;
  return r.has(lower) ? lower : mixed;
}

}  // namespace

// The lambda fills and returns a bare session, and readWith makes the MapResult of it. Nested maps
// are read by the fromMap of their own type and unwrapped on the spot, so the result is one
// complete session or a failure.
MapResult<TrainingSession> TrainingSession::fromMap(const Json& map) {
  return readWith<TrainingSession>(map, [](const Reader& r) {
    TrainingSession s;
    s.id = r.requiredText("id");
    s.date = r.requiredTime("date");
    s.type = r.requiredText("type");
    s.integration = r.requiredText("integration");
    for (const auto& sm : r.requiredList("sessions")) s.sessions.push_back(unwrap(TrainingSubSession::fromMap(sm)));
    // Keys read without either() are spelled the same in both styles, since toMap keeps
    // "startTime", "endTime", "distanceUnits" and "durationUnits" in mixed case.
    s.startTime = r.requiredTime("startTime");
    s.endTime = r.requiredTime("endTime");
    s.cadenceAverage = r.requiredReal(either(r, "cadenceAverage", "cadence_average"));
    s.totalDistance = r.requiredReal("distance");
    s.distanceUnits = r.requiredText("distanceUnits");
    s.duration = r.requiredSeconds("duration");
    s.durationUnits = r.requiredText("durationUnits");
    s.caloriesTotal = r.requiredInt("calories");
    s.paceAverage = r.requiredReal(either(r, "paceAverage", "pace_average"));
    s.altitudeAverage = r.requiredReal(either(r, "altitudeAverage", "altitude_average"));
    s.altitudeMax = r.requiredReal(either(r, "altitudeMax", "altitude_max"));
    s.altitudeMin = r.requiredReal(either(r, "altitudeMin", "altitude_min"));
    s.ascentTotal = r.requiredReal(either(r, "ascentTotal", "ascent_total"));
    s.descentTotal = r.requiredReal(either(r, "descentTotal", "descent_total"));
    s.cadenceMax = r.requiredReal(either(r, "cadenceMax", "cadence_max"));
    s.speedMax = r.requiredReal(either(r, "speedMax", "speed_max"));
    s.speedAvg = r.requiredReal(either(r, "speedAvg", "speed_avg"));
    s.notes = r.requiredText("notes");
    s.powerAverage = r.requiredReal(either(r, "powerAverage", "power_average"));
    s.triggerMethod = r.requiredText(either(r, "triggerMethod", "trigger_method"));
    s.powerMax = r.requiredReal(either(r, "powerMax", "power_max"));
    s.stepsTotal = r.requiredInt(either(r, "stepsTotal", "steps_total"));
    // Strides and stride length use the readers that fall back to zero, while the steps above are
    // required. A map without stride figures can therefore still be read.
    s.stridesTotal = r.intOrZero(either(r, "stridesTotal", "strides_total"));
    s.strideLengthAverage = r.realOrZero(either(r, "strideLengthAverage", "stride_length_average"));
    s.hrAverage = r.requiredInt(either(r, "hrAverage", "hr_average"));
    s.hrMax = r.requiredInt(either(r, "hrMax", "hr_max"));
    if (const Json* d = r.get("device")) {
      if (!d->is_object()) Reader::fail("device", QStringLiteral("a map"));
      s.device = unwrap(Device::fromMap(*d));
    }
    // toMap writes null for a session without a device id; only a missing key is refused.
    if (!r.contains("device_id")) Reader::fail("device_id", QStringLiteral("a text"));
    s.deviceId = r.optionalText("device_id");
    // The list is collected in a local vector and moved in after its last entry is read. Without a
    // list sessionDevices stays unset, while an empty list gives a set but empty vector, matching
    // the two cases toMap tells apart.
    if (const Json* list = r.get("session_devices")) {
      if (!list->is_array()) Reader::fail("session_devices", QStringLiteral("a list"));
      std::vector<SessionDevice> devices;
      for (const auto& e : *list) {
        if (!e.is_object()) Reader::fail("session_devices", QStringLiteral("a list of maps"));
        devices.push_back(unwrap(SessionDevice::fromMap(e)));
      }
      s.sessionDevices = std::move(devices);
    }
    // The counterpart of toMap, which stores exerciseLoad under this key.
    s.exerciseLoad = r.numberAsReal("training_effect");
    s.aerobicTrainingEffect = r.numberAsReal("aerobic_training_effect");
    s.anaerobicTrainingEffect = r.numberAsReal("anaerobic_training_effect");
    s.primaryBenefit = r.textOrEmpty("primary_benefit");
    s.paceMax = r.numberAsReal("pace_max");
    s.hrDurationInZones = r.zoneDurations("hr_duration_in_zones");
    s.pacePercentageInZones = r.zoneReals("pace_percentage_in_zones");
    s.paceDurationInZones = r.zoneDurations("pace_duration_in_zones");
    // Must list the members in the same order as the array in toMap, or values would move to
    // another zone on a round trip. The key text built in the loop is a temporary that lives until
    // the whole statement ends, so its c_str() is valid during the read.
    std::optional<qint64>* hrZones[] = {&s.hrZone1, &s.hrZone2, &s.hrZone3, &s.hrZone4,
                                        &s.hrZone5, &s.hrZone6, &s.hrZone7, &s.hrZone8};
    for (int i = 0; i < 8; ++i) *hrZones[i] = r.optionalInt(("hr_zone_" + std::to_string(i + 1)).c_str());
    std::optional<qint64>* paceZones[] = {&s.paceZone1, &s.paceZone2, &s.paceZone3, &s.paceZone4, &s.paceZone5};
    for (int i = 0; i < 5; ++i) *paceZones[i] = r.optionalInt(("pace_zone_" + std::to_string(i + 1)).c_str());
    s.hrPaceFactor = r.optionalNumberAsReal("hr_pace_factor");
    s.hrPowerFactor = r.optionalNumberAsReal("hr_power_factor");
    s.decoupling = r.optionalNumberAsReal("decoupling");
    s.runningEconomy = r.optionalNumberAsReal("running_economy");
    // Written by toMap; read so that a session keeps its loads and ratings across windows.
    s.polarCardioLoad = r.optionalNumberAsReal("cardio_load");
    s.polarMuscleLoad = r.optionalNumberAsReal("muscle_load");
    s.polarPerceivedLoad = r.optionalNumberAsReal("perceived_load");
    s.polarCardioLoadInterpretation = r.optionalText("cardio_load_interpretation");
    s.polarMuscleLoadInterpretation = r.optionalText("muscle_load_interpretation");
    s.polarPerceivedLoadInterpretation = r.optionalText("perceived_load_interpretation");
    s.userRpe = r.optionalText("user_rpe");
    s.proteinPercentage = r.optionalInt("protein_percentage");
    s.fatPercentage = r.optionalInt("fat_percentage");
    s.carbsPercentage = r.optionalInt("carbs_percentage");
    s.runningIndex = r.optionalInt("running_index");
    return s;
  });
}

// Derives the prefixed map from toMap instead of listing the fields again. With the prefix
// "x.training.", the plain key "speed_max" becomes "x.training.speed_max". Special keys are
// handled inside the loop, and the sample series, flattened over the laps, are added after it.
Json TrainingSession::toMapDomainPrefixed() const {
  const std::string prefix = key(integration) + ".training.";
  Json m = Json::object();
  m["domainType"] = "training";
  // This id has no prefix, so it can be found without knowing the integration. The loop below
  // writes the id a second time under the prefix.
  m["id"] = str(id);
  const Json plain = toMap();
  for (auto it = plain.begin(); it != plain.end(); ++it) {
    std::string k = it.key();
    if (k == "session_devices") continue;
    // Sub-sessions are built again in their own prefixed form. The continue keeps the plain nested
    // maps from being written over them.
    if (k == "sessions") {
      Json subs = Json::array();
      for (const auto& s : sessions) subs.push_back(s.toMapDomainPrefixed(integration));
      m[prefix + "sessions"] = std::move(subs);
      continue;
    }
    // The four mixed-case keys of the plain map are turned into snake case, so that prefixed names
    // follow one style.
    if (k == "startTime") k = "start_time";
    else if (k == "endTime") k = "end_time";
    else if (k == "distanceUnits") k = "distance_units";
    else if (k == "durationUnits") k = "duration_units";
    m[prefix + k] = it.value();
    // Also written under a fixed key, for readers that do not know the integration and so cannot
    // build the prefix.
    if (k == "integration") m["training.integration"] = str(integration);
    // Uses the one pass over "device_id" to add the device details under fixed keys. toMap writes
    // that key even without a device id, so the four details are present for each session, as null
    // when there is no device.
    if (k == "device_id") {
      m["training.device_name"] = device ? str(device->product) : Json(nullptr);
      m["training.device_manufacturer"] = device ? str(device->manufacturer) : Json(nullptr);
      m["training.device_type"] = device ? str(device->deviceType) : Json(nullptr);
      m["training.device_serial_number"] = device ? str(device->serialNumber) : Json(nullptr);
    }
  }
  // Gathers one series of all laps into a single list, in sub-session order and then lap order.
  // The member parameter is auto because the series have different element types. A series without
  // samples still gets its key, with an empty list.
  auto flat = [&](const char* name, auto member) {
    Json list = Json::array();
    for (const auto& s : sessions)
      for (const auto& l : s.laps) appendFlat(list, l.*member);
    m[prefix + name] = std::move(list);
  };
  flat("power_samples", &Lap::powerSamples);
  flat("hr_samples", &Lap::hrSamples);
  flat("altitude_samples", &Lap::altitudeSamples);
  flat("position_samples", &Lap::positionSamples);
  flat("distance_samples", &Lap::distanceSamples);
  flat("speed_samples", &Lap::speedSamples);
  flat("time_samples", &Lap::timeSamples);
  flat("cadence_samples", &Lap::cadenceSamples);
  flat("pace_samples", &Lap::paceSamples);
  flat("effort_score_samples", &Lap::effortScoreSamples);
  flat("estimated_effort_score_samples", &Lap::estimatedEffortScoreSamples);
  flat("physical_effort_samples", &Lap::physicalEffortSamples);
  return m;
}

// Puts the texts of the tags in their stored order, parted by commas, after the text of the
// session.
QString TrainingSessionWithTags::toString() const {
  QStringList tagTexts;
  for (const auto& t : tags) tagTexts << t.toString();
  return QStringLiteral("TrainingSessionWithTags(trainingSession: %1, tags: [%2])")
      .arg(trainingSession.toString(), tagTexts.join(QStringLiteral(", ")));
}

// The session map is nested under its own key beside the tags instead of being merged with them,
// so the keys of the two cannot collide.
Json TrainingSessionWithTags::toMap() const {
  Json list = Json::array();
  for (const auto& t : tags) list.push_back(t.toMap());
  return Json{{"trainingSession", trainingSession.toMap()}, {"tags", std::move(list)}};
}

QString TrainingSessionWithTags::toJson() const { return dump(toMap()); }

}  // namespace vadavuv::training
