/*
 * Reads optional numbers and texts from parsed JSON. The readers by key find the member and leave
 * the number rules to the value readers.
 */
#include "integrations/history_archives/export_json.h"

#include <cmath>
#include <stdexcept>

namespace vadavuv::integrations::history {

std::optional<double> jsonRealValue(const Json& value) {
  if (!value.is_number()) return std::nullopt;
  const double v = value.get<double>();
  if (!std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<std::int64_t> jsonWholeValue(const Json& value) {
  // Taken directly, since a double cannot hold each whole number beyond 2^53.
  if (value.is_number_integer()) return value.get<std::int64_t>();
  const auto real = jsonRealValue(value);
  // The bound lies below 2^63 (about 9.22e18), so the cast that follows cannot overflow.
  if (!real || std::fabs(*real) > 9.0e18) return std::nullopt;
  // Cuts toward zero: 120.9 gives 120 and -120.9 gives -120.
  return static_cast<std::int64_t>(std::trunc(*real));
}

std::optional<std::int64_t> jsonWhole(const Json& object, const char* key) {
  if (!object.is_object()) return std::nullopt;
  const auto it = object.find(key);
  if (it == object.end()) return std::nullopt;
  return jsonWholeValue(*it);
}

std::optional<double> jsonReal(const Json& object, const char* key) {
  if (!object.is_object()) return std::nullopt;
  const auto it = object.find(key);
  if (it == object.end()) return std::nullopt;
  return jsonRealValue(*it);
}

std::optional<QString> jsonText(const Json& object, const char* key) {
  if (!object.is_object()) return std::nullopt;
  const auto it = object.find(key);
  if (it == object.end() || it->is_null()) return std::nullopt;
  // Stricter than the number readers, which give nothing for a wrong type.
  if (!it->is_string()) throw std::invalid_argument(std::string("\"") + key + "\" is not a text");
  return QString::fromStdString(it->get<std::string>());
}

// 2.5 gives 3 and -2.5 gives -3. The range is not checked here: the caller passes a finite value
// that fits 64 bits.
std::int64_t roundHalfAway(double value) { return static_cast<std::int64_t>(std::round(value)); }

}  // namespace vadavuv::integrations::history
