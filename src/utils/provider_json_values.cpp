/*
 * Turns members of a JSON record into typed values or a JsonValueError that names the key. The
 * readers are layered: a lookup folds absent and null into a null pointer, the optional readers
 * turn that into an empty result and pass anything else to a strict converter, and the required
 * readers refuse the empty result. A value of the wrong kind therefore throws through the optional
 * readers too. The day merge at the end stands apart: it skips malformed items instead of
 * throwing.
 */
#include "utils/provider_json_values.h"

#include <map>
#include <set>

#include <cmath>
#include <limits>

namespace vadavuv {

namespace {

std::string providerJsonKind(const Json& value) {
  if (value.is_null()) return "null";
  if (value.is_boolean()) return "a boolean";
  if (value.is_string()) return "a text";
  if (value.is_number()) return "a number";
  if (value.is_array()) return "a list";
  return "an object";
}

// Being noreturn lets the converters end on this call without a return value after it.
[[noreturn]] void refuseProviderValue(std::string_view key, const std::string& reason) {
  throw JsonValueError(std::string(key), reason);
}

}  // namespace

// The base is initialised before key_, so the message is built while key still holds its text; the
// move comes after.
JsonValueError::JsonValueError(std::string key, const std::string& reason)
    : std::runtime_error(key + ": " + reason), key_(std::move(key)) {}

const Json* jsonValueOrNull(const Json& object, std::string_view key) {
  if (!object.is_object()) return nullptr;
  const auto it = object.find(key);
  if (it == object.end() || it->is_null()) return nullptr;
  return &*it;
}

qint64 jsonIntValue(const Json& value, std::string_view key) {
  if (value.is_number_integer()) {
    // Unsigned values need their own check because get<qint64> converts without one:
    // 9223372036854775808, one past the largest qint64, would come out negative.
    if (value.is_number_unsigned() && value.get<quint64>() > quint64(std::numeric_limits<qint64>::max()))
      refuseProviderValue(key, "the integer " + value.dump() + " is too large");
    return value.get<qint64>();
  }
  if (value.is_number_float()) {
    const double d = value.get<double>();
    // 2^63 is the first double past qint64's range.
    if (!std::isfinite(d) || d != std::trunc(d) || d >= 9223372036854775808.0 || d < -9223372036854775808.0)
      refuseProviderValue(key, "expected an integer, got " + value.dump());
    // The value is whole and within range here, so the cast loses nothing; outside the range it
    // would be undefined behaviour.
    return static_cast<qint64>(d);
  }
  refuseProviderValue(key, "expected an integer, got " + providerJsonKind(value));
}

double jsonRealValue(const Json& value, std::string_view key) {
  if (value.is_number()) {
    const double d = value.get<double>();
    // Infinity and NaN can be held by a Json number built in code, though JSON text has no way to
    // write them.
    if (!std::isfinite(d)) refuseProviderValue(key, "expected a finite number");
    return d;
  }
  refuseProviderValue(key, "expected a number, got " + providerJsonKind(value));
}

QString jsonTextValue(const Json& value, std::string_view key) {
  if (!value.is_string()) refuseProviderValue(key, "expected a text, got " + providerJsonKind(value));
  return QString::fromStdString(value.get<std::string>());
}

bool jsonBoolValue(const Json& value, std::string_view key) {
  if (!value.is_boolean()) refuseProviderValue(key, "expected a boolean, got " + providerJsonKind(value));
  return value.get<bool>();
}

// Empty means only "not sent". A member that is present but unusable, such as a text, still
// throws.
std::optional<qint64> optionalJsonInt(const Json& object, std::string_view key) {
  const Json* v = jsonValueOrNull(object, key);
  if (!v) return std::nullopt;
  return jsonIntValue(*v, key);
}

std::optional<double> optionalJsonReal(const Json& object, std::string_view key) {
  const Json* v = jsonValueOrNull(object, key);
  if (!v) return std::nullopt;
  return jsonRealValue(*v, key);
}

std::optional<QString> optionalJsonText(const Json& object, std::string_view key) {
  const Json* v = jsonValueOrNull(object, key);
  if (!v) return std::nullopt;
  return jsonTextValue(*v, key);
}

std::optional<bool> optionalJsonBool(const Json& object, std::string_view key) {
  const Json* v = jsonValueOrNull(object, key);
  if (!v) return std::nullopt;
  return jsonBoolValue(*v, key);
}

// Builds on the optional reader, so a wrong kind keeps its own reason and "missing" is left for
// absent and null.
qint64 requiredJsonInt(const Json& object, std::string_view key) {
  const auto v = optionalJsonInt(object, key);
  if (!v) refuseProviderValue(key, "missing");
  return *v;
}

double requiredJsonReal(const Json& object, std::string_view key) {
  const auto v = optionalJsonReal(object, key);
  if (!v) refuseProviderValue(key, "missing");
  return *v;
}

QString requiredJsonText(const Json& object, std::string_view key) {
  const auto v = optionalJsonText(object, key);
  if (!v) refuseProviderValue(key, "missing");
  return *v;
}

bool requiredJsonBool(const Json& object, std::string_view key) {
  const auto v = optionalJsonBool(object, key);
  if (!v) refuseProviderValue(key, "missing");
  return *v;
}

std::optional<QString> optionalJsonDump(const Json& object, std::string_view key) {
  const Json* v = jsonValueOrNull(object, key);
  if (!v) return std::nullopt;
  return QString::fromStdString(v->dump());
}

// Example: list one has day D1 with a=1 and again D1 with a=9; list two has D2 with b=3, then D1
// with a=5 and b=2. The second D1 of list one is skipped, and the result is D1 with a=5, b=2,
// followed by D2 with b=3.
std::vector<Json> mergeProviderItemsByDay(const std::vector<Json>& lists) {
  // The map sorts by its key, so the order of first appearance is kept separately here.
  std::vector<std::string> days;
  std::map<std::string, Json> merged;
  for (const Json& list : lists) {
    if (!list.is_array()) continue;
    // Starts empty for each list: repeats are dropped within one list, while a later list can
    // still add to a day already merged.
    std::set<std::string> seen;
    for (const Json& item : list) {
      if (!item.is_object() || !item.contains("day") || !item.at("day").is_string()) continue;
      const std::string day = item.at("day").get<std::string>();
      if (!seen.insert(day).second) continue;  // the first item of a day counts
      auto [it, added] = merged.try_emplace(day, Json::object());
      if (added) days.push_back(day);
      for (auto e = item.begin(); e != item.end(); ++e) it->second[e.key()] = e.value();
    }
  }
  std::vector<Json> out;
  for (const std::string& day : days) {
    if (!merged[day].empty()) out.push_back(std::move(merged[day]));
  }
  return out;
}

}  // namespace vadavuv
