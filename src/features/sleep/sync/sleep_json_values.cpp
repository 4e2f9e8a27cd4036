/*
 * Turns single values of a JSON record into optional integers, reals and texts, or throws a
 * SleepRecordError that quotes the key and the value found. The readers are stacked: a lookup by
 * key gives the value or a shared null, a typed reader turns null into nothing and refuses a wrong
 * kind, and the required forms refuse that nothing as well. A missing key and an explicit null are
 * therefore the same to a caller.
 */
#include "features/sleep/sync/sleep_json_values.h"

#include <cmath>
#include <limits>

namespace vadavuv::sleep {

namespace {

const Json& sleepNullJson() {
  // One static null outlives the calls, so the lookup can return a reference even for a key the
  // object lacks.
  static const Json null;
  return null;
}

[[noreturn]] void refuseSleepValue(const char* key, const char* expected, const Json& value) {
  throw SleepRecordError(std::string("\"") + key + "\": expected " + expected + ", got " + value.dump());
}

}  // namespace

const Json& sleepJsonValue(const Json& object, const char* key) {
  if (!object.is_object()) throw SleepRecordError("the sleep record is not a JSON object");
  const auto it = object.find(key);
  return it == object.end() ? sleepNullJson() : *it;
}

bool sleepJsonHasValue(const Json& object, const char* key) { return !sleepJsonValue(object, key).is_null(); }

std::optional<qint64> sleepIntOrNull(const Json& value, const char* key) {
  if (value.is_null()) return std::nullopt;
  // Unsigned values go first because is_number_integer accepts them too: 9223372036854775808
  // (2^63) would pass that branch and turn negative in a qint64.
  if (value.is_number_unsigned()) {
    if (value.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<qint64>::max()))
      refuseSleepValue(key, "an integer", value);
    return static_cast<qint64>(value.get<std::uint64_t>());
  }
  if (value.is_number_integer()) return value.get<qint64>();
  if (value.is_number_float()) {
    // The range is tested before the cast, since casting a real that qint64 cannot hold is
    // undefined. NaN and the infinities end at the refusal below.
    const double d = value.get<double>();
    // 2^63 is the first whole real past the integers.
    if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.2233720368547758e18) return static_cast<qint64>(d);
  }
  refuseSleepValue(key, "an integer", value);
}

std::optional<double> sleepRealOrNull(const Json& value, const char* key) {
  if (value.is_null()) return std::nullopt;
  if (value.is_number()) {
    const double d = value.get<double>();
    if (std::isfinite(d)) return d;
  }
  refuseSleepValue(key, "a number", value);
}

std::optional<QString> sleepTextOrNull(const Json& value, const char* key) {
  if (value.is_null()) return std::nullopt;
  if (value.is_string()) return QString::fromStdString(value.get<std::string>());
  refuseSleepValue(key, "a text", value);
}

std::optional<qint64> sleepIntOrNullAt(const Json& object, const char* key) {
  return sleepIntOrNull(sleepJsonValue(object, key), key);
}
std::optional<double> sleepRealOrNullAt(const Json& object, const char* key) {
  return sleepRealOrNull(sleepJsonValue(object, key), key);
}
std::optional<QString> sleepTextOrNullAt(const Json& object, const char* key) {
  return sleepTextOrNull(sleepJsonValue(object, key), key);
}

qint64 sleepRequiredInt(const Json& object, const char* key) {
  const auto v = sleepIntOrNullAt(object, key);
  if (!v) throw SleepRecordError(std::string("\"") + key + "\": missing");
  return *v;
}

QString sleepRequiredText(const Json& object, const char* key) {
  const auto v = sleepTextOrNullAt(object, key);
  if (!v) throw SleepRecordError(std::string("\"") + key + "\": missing");
  return *v;
}

// The pointer leads into `object`, so it is good only while that object lives and is not changed.
const Json* sleepObjectOrNullAt(const Json& object, const char* key) {
  const Json& v = sleepJsonValue(object, key);
  if (v.is_null()) return nullptr;
  if (!v.is_object()) refuseSleepValue(key, "an object", v);
  return &v;
}

}  // namespace vadavuv::sleep
