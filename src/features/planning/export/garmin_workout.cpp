/*
 * Converts Garmin workouts, their segments and their steps to and from JSON, and formats a
 * workout's distance and duration for display. Reading goes through small typed helpers that treat
 * a null like an absent key and throw std::invalid_argument for a missing required value or a
 * wrong type, so one bad nested step rejects the whole workout. Writing leaves absent optional
 * values out, except in segments, where they become explicit nulls. Steps can contain steps, and
 * both directions follow them by recursion.
 */
#include "features/planning/export/garmin_workout.h"

#include "l10n/number_format.h"
#include "l10n/texts/planning_texts.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace vadavuv::planning {

namespace {

// Being noreturn lets the callers dereference right after their check without a return of their
// own. The message names the key but not its place in the tree.
[[noreturn]] void garminMistyped(const char* key) {
  throw std::invalid_argument(std::string("Garmin workout: \"") + key + "\" is missing or of the wrong type");
}

// Folds "no such key" and "key is null" into one null pointer, so the readers below need not tell
// them apart. The pointer refers into the map and is good only as long as the map is unchanged.
const Json* garminFind(const Json& map, const char* key) {
  const auto it = map.find(key);
  return it == map.end() || it->is_null() ? nullptr : &*it;
}

QString garminRequiredText(const Json& map, const char* key) {
  const Json* v = garminFind(map, key);
  if (!v || !v->is_string()) garminMistyped(key);
  return QString::fromStdString(v->get<std::string>());
}

// Absent gives nothing, but a present value of another type throws: a number is not turned into
// text.
std::optional<QString> garminText(const Json& map, const char* key) {
  const Json* v = garminFind(map, key);
  if (!v) return std::nullopt;
  if (!v->is_string()) garminMistyped(key);
  return QString::fromStdString(v->get<std::string>());
}

std::optional<std::int64_t> garminInteger(const Json& map, const char* key) {
  const Json* v = garminFind(map, key);
  if (!v) return std::nullopt;
  if (!v->is_number_integer()) garminMistyped(key);  // 3600.0 is not an integer
  return v->get<std::int64_t>();
}

// Builds on garminInteger, so a null counts as missing here and throws.
std::int64_t garminRequiredInteger(const Json& map, const char* key) {
  auto v = garminInteger(map, key);
  if (!v) garminMistyped(key);
  return *v;
}

// Unlike garminInteger this takes both number forms: 5000 and 5000.0 both read as 5000.0.
std::optional<double> garminReal(const Json& map, const char* key) {
  const Json* v = garminFind(map, key);
  if (!v) return std::nullopt;
  if (!v->is_number()) garminMistyped(key);
  return v->get<double>();
}

std::optional<bool> garminBool(const Json& map, const char* key) {
  const Json* v = garminFind(map, key);
  if (!v) return std::nullopt;
  if (!v->is_boolean()) garminMistyped(key);
  return v->get<bool>();
}

// An absent list gives nothing while an empty array gives an empty vector, a difference the toJson
// methods preserve for optional lists. Items are read by T::fromJson, which for steps comes back
// here for their nested steps.
template <class T>
std::optional<std::vector<T>> garminList(const Json& map, const char* key) {
  const Json* v = garminFind(map, key);
  if (!v) return std::nullopt;
  if (!v->is_array()) garminMistyped(key);
  std::vector<T> out;
  out.reserve(v->size());
  for (const auto& item : *v) {
    // Names the list's key, where T::fromJson would report a generic "step" or "segment".
    if (!item.is_object()) garminMistyped(key);
    out.push_back(T::fromJson(item));
  }
  return out;
}

// The key is left out when there is no value. An empty string is a value and is written.
void putText(Json& map, const char* key, const std::optional<QString>& v) {
  if (v) map[key] = v->toStdString();
}
void putReal(Json& map, const char* key, const std::optional<double>& v) {
  if (v) map[key] = *v;
}

// The counterpart of putReal for segments, where the key must appear even without a value.
Json realOrNullJson(const std::optional<double>& v) { return v ? Json(*v) : Json(nullptr); }

template <class T>
Json listJson(const std::vector<T>& items) {
  Json list = Json::array();
  for (const auto& i : items) list.push_back(i.toJson());
  return list;
}

}  // namespace

// The stepId that fromJson reads is not written, so a step that is read and sent back goes out
// without it; stepOrder carries its position.
Json GarminWorkoutStep::toJson() const {
  Json map = Json::object();
  map["type"] = type.toStdString();
  map["stepOrder"] = stepOrder;
  map["intensity"] = intensity.toStdString();
  putText(map, "description", description);
  putText(map, "durationType", durationType);
  putReal(map, "durationValue", durationValue);
  putText(map, "durationValueType", durationValueType);
  putText(map, "targetType", targetType);
  putReal(map, "targetValue", targetValue);
  putReal(map, "targetValueLow", targetValueLow);
  putReal(map, "targetValueHigh", targetValueHigh);
  putText(map, "targetValueType", targetValueType);
  putText(map, "secondaryTargetType", secondaryTargetType);
  putReal(map, "secondaryTargetValue", secondaryTargetValue);
  putReal(map, "secondaryTargetValueLow", secondaryTargetValueLow);
  putReal(map, "secondaryTargetValueHigh", secondaryTargetValueHigh);
  putText(map, "secondaryTargetValueType", secondaryTargetValueType);
  putText(map, "repeatType", repeatType);
  putReal(map, "repeatValue", repeatValue);
  if (skipLastRestStep) map["skipLastRestStep"] = *skipLastRestStep;
  // A repeat with an empty list writes an empty array, and a step that has no list writes no key.
  if (steps) map["steps"] = listJson(*steps);
  putText(map, "strokeType", strokeType);
  putText(map, "drillType", drillType);
  putText(map, "equipmentType", equipmentType);
  putText(map, "exerciseCategory", exerciseCategory);
  putText(map, "exerciseName", exerciseName);
  putReal(map, "weightValue", weightValue);
  putText(map, "weightDisplayUnit", weightDisplayUnit);
  return map;
}

// Only type, stepOrder and intensity are required. Keys not named here are ignored, so they are
// lost when the step is written again.
GarminWorkoutStep GarminWorkoutStep::fromJson(const Json& map) {
  if (!map.is_object()) garminMistyped("step");
  GarminWorkoutStep s;
  s.type = garminRequiredText(map, "type");
  s.stepId = garminInteger(map, "stepId");
  s.stepOrder = garminRequiredInteger(map, "stepOrder");
  s.repeatType = garminText(map, "repeatType");
  s.repeatValue = garminReal(map, "repeatValue");
  s.skipLastRestStep = garminBool(map, "skipLastRestStep");
  s.steps = garminList<GarminWorkoutStep>(map, "steps");
  s.intensity = garminRequiredText(map, "intensity");
  s.description = garminText(map, "description");
  s.durationType = garminText(map, "durationType");
  s.durationValue = garminReal(map, "durationValue");
  s.durationValueType = garminText(map, "durationValueType");
  s.targetType = garminText(map, "targetType");
  s.targetValue = garminReal(map, "targetValue");
  s.targetValueLow = garminReal(map, "targetValueLow");
  s.targetValueHigh = garminReal(map, "targetValueHigh");
  s.targetValueType = garminText(map, "targetValueType");
  s.secondaryTargetType = garminText(map, "secondaryTargetType");
  s.secondaryTargetValue = garminReal(map, "secondaryTargetValue");
  s.secondaryTargetValueLow = garminReal(map, "secondaryTargetValueLow");
  s.secondaryTargetValueHigh = garminReal(map, "secondaryTargetValueHigh");
  s.secondaryTargetValueType = garminText(map, "secondaryTargetValueType");
  s.strokeType = garminText(map, "strokeType");
  s.drillType = garminText(map, "drillType");
  s.equipmentType = garminText(map, "equipmentType");
  s.exerciseCategory = garminText(map, "exerciseCategory");
  s.exerciseName = garminText(map, "exerciseName");
  s.weightValue = garminReal(map, "weightValue");
  s.weightDisplayUnit = garminText(map, "weightDisplayUnit");
  return s;
}

// All keys are always present: an unknown pool length appears as null, whereas
// GarminWorkout::toJson would omit it.
Json GarminWorkoutSegment::toJson() const {
  Json map = Json::object();
  map["segmentOrder"] = segmentOrder;
  map["sport"] = sport.toStdString();
  map["estimatedDurationInSecs"] = estimatedDurationInSecs ? Json(*estimatedDurationInSecs) : Json(nullptr);
  map["estimatedDistanceInMeters"] = realOrNullJson(estimatedDistanceInMeters);
  map["poolLength"] = realOrNullJson(poolLength);
  map["poolLengthUnit"] = poolLengthUnit ? Json(poolLengthUnit->toStdString()) : Json(nullptr);
  map["steps"] = listJson(steps);
  return map;
}

GarminWorkoutSegment GarminWorkoutSegment::fromJson(const Json& map) {
  if (!map.is_object()) garminMistyped("segment");
  GarminWorkoutSegment s;
  s.segmentOrder = garminRequiredInteger(map, "segmentOrder");
  s.sport = garminRequiredText(map, "sport");
  s.estimatedDurationInSecs = garminInteger(map, "estimatedDurationInSecs");
  s.estimatedDistanceInMeters = garminReal(map, "estimatedDistanceInMeters");
  s.poolLength = garminReal(map, "poolLength");
  s.poolLengthUnit = garminText(map, "poolLengthUnit");
  // Steps are a plain vector in a segment, so a missing or null list becomes an empty one and is
  // written back as an empty array.
  s.steps = garminList<GarminWorkoutStep>(map, "steps").value_or(std::vector<GarminWorkoutStep>{});
  return s;
}

// Neither workoutId nor createdDate is written, so a caller that replaces an existing workout has
// to pass the id separately.
Json GarminWorkout::toJson() const {
  Json map = Json::object();
  map["workoutName"] = workoutName.toStdString();
  putText(map, "description", description);
  map["sport"] = sport.toStdString();
  if (estimatedDurationInSecs) map["estimatedDurationInSecs"] = *estimatedDurationInSecs;
  putReal(map, "estimatedDistanceInMeters", estimatedDistanceInMeters);
  putReal(map, "poolLength", poolLength);
  putText(map, "poolLengthUnit", poolLengthUnit);
  putText(map, "workoutProvider", workoutProvider);
  putText(map, "workoutSourceId", workoutSourceId);
  if (isSessionTransitionEnabled) map["isSessionTransitionEnabled"] = *isSessionTransitionEnabled;
  if (steps) map["steps"] = listJson(*steps);
  if (segments) map["segments"] = listJson(*segments);
  return map;
}

// The owner id and the update date are read only for their type check: their values are dropped,
// but a wrong type still rejects the workout. They may be absent.
GarminWorkout GarminWorkout::fromJson(const Json& map) {
  if (!map.is_object()) garminMistyped("workout");
  GarminWorkout w;
  w.workoutId = garminInteger(map, "workoutId");
  (void)garminInteger(map, "ownerId");
  w.workoutName = garminRequiredText(map, "workoutName");
  w.description = garminText(map, "description");
  (void)garminText(map, "updatedDate");
  w.createdDate = garminText(map, "createdDate");
  w.sport = garminRequiredText(map, "sport");
  w.estimatedDurationInSecs = garminInteger(map, "estimatedDurationInSecs");
  w.estimatedDistanceInMeters = garminReal(map, "estimatedDistanceInMeters");
  w.poolLength = garminReal(map, "poolLength");
  w.poolLengthUnit = garminText(map, "poolLengthUnit");
  w.workoutProvider = garminText(map, "workoutProvider");
  w.workoutSourceId = garminText(map, "workoutSourceId");
  w.isSessionTransitionEnabled = garminBool(map, "isSessionTransitionEnabled");
  w.steps = garminList<GarminWorkoutStep>(map, "steps");
  w.segments = garminList<GarminWorkoutSegment>(map, "segments");
  return w;
}

// Segments win whenever they are present, even as an empty list, and the workout's own steps are
// then ignored. Steps come in list order, without sorting by segmentOrder, and a repeat stays one
// entry with its nested steps inside. The result is a copy, so changing it leaves the workout as
// it was.
std::vector<GarminWorkoutStep> GarminWorkout::allSteps() const {
  if (segments) {
    std::vector<GarminWorkoutStep> out;
    for (const auto& s : *segments) out.insert(out.end(), s.steps.begin(), s.steps.end());
    return out;
  }
  return steps.value_or(std::vector<GarminWorkoutStep>{});
}

// A missing distance shows the open-ended text, while a distance of 0 is formatted like any other.
// 12345 m is passed on as 12.345 km with one decimal asked for.
QString GarminWorkout::formattedDistance() const {
  if (!estimatedDistanceInMeters) return l10n::uiText(l10n::PlanningText::garminWorkoutOpenEnded);
  return l10n::formatFixed(*estimatedDistanceInMeters / 1000.0, 1) + QStringLiteral("km");
}

QString GarminWorkout::formattedDuration() const {
  if (!estimatedDurationInSecs) return l10n::uiText(l10n::PlanningText::garminWorkoutOpenEnded);
  // Rounds to whole minutes before splitting off the hours, so the minutes part cannot reach 60:
  // 7199 s becomes 120 minutes and shows "2h 0m", not "1h 60m".
  const auto minutes = static_cast<std::int64_t>(std::round(static_cast<double>(*estimatedDurationInSecs) / 60.0));
  const std::int64_t hours = minutes / 60;
  // Below one hour the hours part is dropped: 1500 s shows "25m", and anything under 30 s shows
  // "0m".
  if (hours == 0) return QString::number(minutes) + QStringLiteral("m");
  return QString::number(hours) + QStringLiteral("h ") + QString::number(minutes % 60) + QStringLiteral("m");
}

}  // namespace vadavuv::planning
