/*
 * Converts workout steps and their parts between JSON and the step structures, and gives them a
 * readable text. Each part has one template reader, used for a JSON tree and for the record
 * reader's views, behind two fromMap overloads. readWorkoutStep calls the part readers and comes
 * back to itself through WorkoutStep::fromMap for nested steps; toMap and toString recurse over
 * the tree in the same way. Stored JSON takes its enum texts from enumName, while textForm and
 * realText serve toString.
 */
#include "features/planning/model/workout_step.h"

#include "features/planning/model/planning_json.h"

#include <QLocale>

#include <array>

namespace vadavuv::planning {

namespace {

namespace jf = json_fields;

// These lists are indexed by enum value in nameAt and matched against by the readers, so their
// order must follow the enums, and a changed name no longer matches stored records.
constexpr std::array<const char*, 4> kIntensityClassNames{"warmUp", "active", "rest", "coolDown"};
constexpr std::array<const char*, 2> kStepTypeNames{"step", "repetition"};
constexpr std::array<const char*, 6> kLengthUnitNames{"second", "meter", "mile", "kilometer", "yard", "repetition"};
constexpr std::array<const char*, 8> kIntensityUnitNames{"percentOfThresholdHr", "heartRate", "heartRateZone", "pace",
                                                         "paceZone", "power", "rpe", "none"};
constexpr std::array<const char*, 5> kRepeatConditionNames{"stepCount", "time", "distance", "calories",
                                                           "heartRateBelow"};

template <std::size_t N>
QString nameAt(const std::array<const char*, N>& names, int index) {
  // There is no range check: index must be below N, which holds for a declared value as long as
  // list and enum have the same length.
  return QString::fromLatin1(names[static_cast<std::size_t>(index)]);
}

// The first key present (and not null) of the camel-case key and its snake-case spelling.
template <class V>
auto stepKey(const V& map, const char* camel, const char* snake) {
  if (const auto v = jf::find(map, camel)) return v;
  return jf::find(map, snake);
}

QString optionalTextForm(const std::optional<QString>& v) { return v ? *v : QStringLiteral("null"); }

}  // namespace

QString enumName(IntensityClass v) { return nameAt(kIntensityClassNames, int(v)); }
QString enumName(StepType v) { return nameAt(kStepTypeNames, int(v)); }
QString enumName(LengthUnit v) { return nameAt(kLengthUnitNames, int(v)); }
QString enumName(IntensityUnit v) { return nameAt(kIntensityUnitNames, int(v)); }
QString enumName(RepeatConditionType v) { return nameAt(kRepeatConditionNames, int(v)); }

// The text forms put the type before the value, so rest gives "IntensityClass.rest". They appear
// in the toString texts and not in the stored JSON.
QString textForm(IntensityClass v) { return QStringLiteral("IntensityClass.") + enumName(v); }
QString textForm(StepType v) { return QStringLiteral("StepType.") + enumName(v); }
QString textForm(LengthUnit v) { return QStringLiteral("LengthUnit.") + enumName(v); }
QString textForm(IntensityUnit v) { return QStringLiteral("IntensityUnit.") + enumName(v); }
QString textForm(RepeatConditionType v) { return QStringLiteral("RepeatConditionType.") + enumName(v); }

QString realText(double value) {
  // Takes the fewest digits that read back as the same double, so 0.1 stays 0.1.
  QString s = QString::number(value, 'g', QLocale::FloatingPointShortest);
  // Marks whole numbers as reals: 5 becomes 5.0, while 0.25, 1e+20, inf and nan stay as they are.
  if (!s.contains(QLatin1Char('.')) && !s.contains(QLatin1Char('e')) && !s.contains(QLatin1String("inf")) &&
      !s.contains(QLatin1String("nan")))
    s += QStringLiteral(".0");
  return s;
}

QString realText(const std::optional<double>& value) { return value ? realText(*value) : QStringLiteral("null"); }

Json Length::toMap() const {
  Json map = Json::object();
  map["unit"] = enumName(unit).toStdString();
  map["value"] = value;
  return map;
}

template <class V>
Length readLength(const V& map) {
  jf::requireObject(map, "length");
  Length l;
  l.unit = jf::caselessEnum(map, "unit", kLengthUnitNames, LengthUnit::second);
  // A missing value reads as 0 instead of failing; toMap then writes it out, so the key is there
  // once the record is stored again.
  l.value = jf::optionalReal(map, "value").value_or(0.0);
  return l;
}
Length Length::fromMap(const Json& map) { return readLength(map); }
Length Length::fromMap(const RecordValue& map) { return readLength(map); }

QString Length::toString() const {
  return QStringLiteral("Length(unit: ") + textForm(unit) + QStringLiteral(", value: ") + realText(value) +
         QStringLiteral(")");
}

Json IntensityTarget::toMap() const {
  Json map = Json::object();
  map["unit"] = enumName(unit).toStdString();
  map["value"] = value;
  // Absent bounds get no key, so they come back as none and not as 0.
  if (minValue) map["minValue"] = *minValue;
  if (maxValue) map["maxValue"] = *maxValue;
  return map;
}

template <class V>
IntensityTarget readIntensityTarget(const V& map) {
  jf::requireObject(map, "intensityTarget");
  IntensityTarget t;
  t.unit = jf::caselessEnum(map, "unit", kIntensityUnitNames, IntensityUnit::percentOfThresholdHr);
  t.value = jf::optionalReal(map, "value").value_or(0.0);
  // Unlike value, a missing bound stays none, so a bound of 0 can be told from no bound.
  t.minValue = jf::optionalReal(map, "minValue");
  t.maxValue = jf::optionalReal(map, "maxValue");
  return t;
}
IntensityTarget IntensityTarget::fromMap(const Json& map) { return readIntensityTarget(map); }
IntensityTarget IntensityTarget::fromMap(const RecordValue& map) { return readIntensityTarget(map); }

QString IntensityTarget::toString() const {
  return QStringLiteral("IntensityTarget(unit: ") + textForm(unit) + QStringLiteral(", value: ") + realText(value) +
         QStringLiteral(", minValue: ") + realText(minValue) + QStringLiteral(", maxValue: ") + realText(maxValue) +
         QStringLiteral(")");
}

Json CadenceTarget::toMap() const {
  Json map = Json::object();
  map["unit"] = unit.toStdString();
  if (minValue) map["minValue"] = *minValue;
  if (maxValue) map["maxValue"] = *maxValue;
  return map;
}

template <class V>
CadenceTarget readCadenceTarget(const V& map) {
  jf::requireObject(map, "cadenceTarget");
  CadenceTarget t;
  // The unit is free text and not an enum, with rpm as the fallback.
  t.unit = jf::text(map, "unit", QStringLiteral("rpm"));
  t.minValue = jf::optionalReal(map, "minValue");
  t.maxValue = jf::optionalReal(map, "maxValue");
  return t;
}
CadenceTarget CadenceTarget::fromMap(const Json& map) { return readCadenceTarget(map); }
CadenceTarget CadenceTarget::fromMap(const RecordValue& map) { return readCadenceTarget(map); }

QString CadenceTarget::toString() const {
  return QStringLiteral("CadenceTarget(unit: ") + unit + QStringLiteral(", minValue: ") + realText(minValue) +
         QStringLiteral(", maxValue: ") + realText(maxValue) + QStringLiteral(")");
}

Json RepeatCondition::toMap() const {
  Json map = Json::object();
  map["type"] = enumName(type).toStdString();
  map["value"] = value;
  if (unit) map["unit"] = unit->toStdString();
  return map;
}

template <class V>
RepeatCondition readRepeatCondition(const V& map) {
  jf::requireObject(map, "repeatCondition");
  RepeatCondition c;
  c.type = jf::caselessEnum(map, "type", kRepeatConditionNames, RepeatConditionType::stepCount);
  // Falls back to 1, not to 0 as the value of a length or an intensity target does.
  c.value = jf::optionalReal(map, "value").value_or(1.0);
  c.unit = jf::optionalText(map, "unit");
  return c;
}
RepeatCondition RepeatCondition::fromMap(const Json& map) { return readRepeatCondition(map); }
RepeatCondition RepeatCondition::fromMap(const RecordValue& map) { return readRepeatCondition(map); }

QString RepeatCondition::toString() const {
  return QStringLiteral("RepeatCondition(type: ") + textForm(type) + QStringLiteral(", value: ") + realText(value) +
         QStringLiteral(", unit: ") + optionalTextForm(unit) + QStringLiteral(")");
}

Json WorkoutStep::toMap() const {
  Json map = Json::object();
  map["intensityClass"] = enumName(intensityClass).toStdString();
  map["name"] = name.toStdString();
  map["length"] = length.toMap();
  map["type"] = enumName(type).toStdString();
  if (intensityTarget) map["intensityTarget"] = intensityTarget->toMap();
  if (cadenceTarget) map["cadenceTarget"] = cadenceTarget->toMap();
  // openDuration has three states: none, false and true. Testing the optional and not its value
  // keeps a stored false.
  if (openDuration) map["openDuration"] = *openDuration;
  // An empty list is written as [] and read back as an empty list, so it stays distinct from a
  // step that has no list.
  if (steps) {
    Json list = Json::array();
    for (const auto& s : *steps) list.push_back(s.toMap());
    map["steps"] = std::move(list);
  }
  if (repeatCondition) map["repeatCondition"] = repeatCondition->toMap();
  return map;
}

template <class V>
WorkoutStep readWorkoutStep(const V& map) {
  jf::requireObject(map, "step");
  WorkoutStep s;
  s.intensityClass = jf::caselessEnum(map, "intensityClass", kIntensityClassNames, IntensityClass::active);
  s.name = jf::text(map, "name");
  const auto length = jf::member(map, "length");
  // A step without a length is an error, unlike the optional parts below. wrongType has to throw
  // here, since the next line dereferences length.
  if (!length) jf::wrongType("length", "an object");
  s.length = Length::fromMap(*length);
  s.type = jf::caselessEnum(map, "type", kStepTypeNames, StepType::step);
  // The snake-case key is tried only when the camel-case one is absent or null. toMap writes camel
  // case, so a record with the other spelling changes it once it is stored again.
  if (const auto v = stepKey(map, "intensityTarget", "intensity_target")) s.intensityTarget = IntensityTarget::fromMap(*v);
  if (const auto v = stepKey(map, "cadenceTarget", "cadence_target")) s.cadenceTarget = CadenceTarget::fromMap(*v);
  if (const auto v = stepKey(map, "openDuration", "open_duration")) {
    // The type is checked before boolOf takes the value; the error names the camel-case key
    // whichever spelling was found.
    if (!v->is_boolean()) jf::wrongType("openDuration", "true or false");
    s.openDuration = jf::boolOf(*v);
  }
  if (const auto v = jf::find(map, "steps")) {
    if (!v->is_array()) jf::wrongType("steps", "an array");
    std::vector<WorkoutStep> nested;
    nested.reserve(v->size());
    // An item has the same type as the map it came from, so the matching overload is taken and
    // each level goes through the same checks.
    for (const auto& item : *v) nested.push_back(WorkoutStep::fromMap(item));
    s.steps = std::move(nested);
  }
  if (const auto v = stepKey(map, "repeatCondition", "repeat_condition")) s.repeatCondition = RepeatCondition::fromMap(*v);
  return s;
}
WorkoutStep WorkoutStep::fromMap(const Json& map) { return readWorkoutStep(map); }
WorkoutStep WorkoutStep::fromMap(const RecordValue& map) { return readWorkoutStep(map); }

QString WorkoutStep::toString() const {
  // Stays the word null unless steps is set, so an empty list shows as [] and can be told from no
  // list.
  QString nested = QStringLiteral("null");
  if (steps) {
    QStringList items;
    for (const auto& s : *steps) items << s.toString();
    nested = QLatin1Char('[') + items.join(QStringLiteral(", ")) + QLatin1Char(']');
  }
  // Absent parts appear here as null, whereas toMap leaves them out.
  return QStringLiteral("WorkoutStep(intensityClass: ") + textForm(intensityClass) + QStringLiteral(", name: ") + name +
         QStringLiteral(", length: ") + length.toString() + QStringLiteral(", type: ") + textForm(type) +
         QStringLiteral(", intensityTarget: ") + (intensityTarget ? intensityTarget->toString() : QStringLiteral("null")) +
         QStringLiteral(", cadenceTarget: ") + (cadenceTarget ? cadenceTarget->toString() : QStringLiteral("null")) +
         QStringLiteral(", openDuration: ") +
         (openDuration ? (*openDuration ? QStringLiteral("true") : QStringLiteral("false")) : QStringLiteral("null")) +
         QStringLiteral(", steps: ") + nested + QStringLiteral(", repeatCondition: ") +
         (repeatCondition ? repeatCondition->toString() : QStringLiteral("null")) + QStringLiteral(")");
}

}  // namespace vadavuv::planning
