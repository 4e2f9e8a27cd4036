/*
 * Implements the typed reading rules for JSON records. The readers look their key up through
 * field(), which folds missing and null into nullptr, and then check the JSON type before
 * converting, so a mismatch surfaces as a JsonTypeError that names the key. The non-optional
 * readers add a fallback on top. The hash functions at the end serve the records' own hash
 * methods.
 */
#include "widget_spec/json_fields.h"
#include "widget_spec/json_depth_limit.h"

#include "utils/json_reader.h"

#include <QHash>

#include <string>

namespace vadavuv::ui::json {
namespace {

// Builds the shared message; a text under "value" read by real() gives: "value": expected a
// number, got string.
[[noreturn]] void wrongType(const char* key, const char* expected, const Json& value) {
  throw JsonTypeError(std::string("\"") + key + "\": expected " + expected + ", got " + value.type_name());
}

}  // namespace

void requireObject(const Json& value, const char* what) {
  if (!value.is_object()) wrongType(what, "an object", value);
}

void requireDepthWithin(const Json& value, const char* what) {
  if (jsonDepthWithin(value, kDefaultJsonLimits.maxDepth)) return;
  throw JsonTypeError(std::string("\"") + what + "\": nested deeper than " +
                      std::to_string(kDefaultJsonLimits.maxDepth) + " levels");
}

// The result points into `map`, so it must not outlive the map or a change to it. A caller that
// has to tell null from missing must look at the map itself.
const Json* field(const Json& map, const char* key) {
  requireObject(map, "map");
  const auto it = map.find(key);
  if (it == map.end() || it->is_null()) return nullptr;
  return &*it;
}

QString text(const Json& map, const char* key, const QString& fallback) {
  return optionalText(map, key).value_or(fallback);
}

std::optional<QString> optionalText(const Json& map, const char* key) {
  const Json* v = field(map, key);
  if (!v) return std::nullopt;
  if (!v->is_string()) wrongType(key, "a text", *v);
  return QString::fromStdString(v->get<std::string>());
}

bool flag(const Json& map, const char* key, bool fallback) {
  const Json* v = field(map, key);
  if (!v) return fallback;
  if (!v->is_boolean()) wrongType(key, "a boolean", *v);
  return v->get<bool>();
}

std::optional<qint64> optionalInteger(const Json& map, const char* key) {
  const Json* v = field(map, key);
  if (!v) return std::nullopt;
  if (!v->is_number_integer()) wrongType(key, "an integer", *v);
  // Checked while still unsigned: 9223372036854775808 is one above INT64_MAX and would turn
  // negative in the conversion below.
  if (v->is_number_unsigned() && v->get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX))
    wrongType(key, "a 64-bit integer", *v);
  return v->get<qint64>();
}

qint64 integer(const Json& map, const char* key, qint64 fallback) {
  return optionalInteger(map, key).value_or(fallback);
}

double real(const Json& map, const char* key, double fallback) {
  const Json* v = field(map, key);
  if (!v) return fallback;
  // Integers pass too and are converted, so 4 reads as 4.0; beyond 2^53 the double may round them.
  if (!v->is_number()) wrongType(key, "a number", *v);
  return v->get<double>();
}

QRgb color(const Json& map, const char* key, QRgb fallback) {
  const Json* v = field(map, key);
  if (!v) return fallback;
  if (!v->is_number_integer()) wrongType(key, "an integer colour", *v);
  // Low 32 bits, so -16777216 and 4278190080 are the same opaque black.
  const std::uint64_t bits = v->is_number_unsigned() ? v->get<std::uint64_t>()
                                                     : static_cast<std::uint64_t>(v->get<std::int64_t>());
  // A negative number arrives sign-extended: -16777216 is 0xFFFFFFFFFF000000, and the mask leaves
  // 0xFF000000. Higher bits are dropped without an error.
  return static_cast<QRgb>(bits & 0xFFFFFFFFULL);
}

const Json* list(const Json& map, const char* key) {
  const Json* v = field(map, key);
  if (v && !v->is_array()) wrongType(key, "a list", *v);
  return v;
}

const Json* object(const Json& map, const char* key) {
  const Json* v = field(map, key);
  if (v && !v->is_object()) wrongType(key, "an object", *v);
  return v;
}

// The fallback stands in for a missing or null key only; an empty list yields an empty vector. One
// element of another type rejects the whole list, and the message carries the list's key with that
// element's type.
std::vector<QString> texts(const Json& map, const char* key, std::vector<QString> fallback) {
  const Json* items = list(map, key);
  if (!items) return fallback;
  std::vector<QString> out;
  out.reserve(items->size());
  for (const Json& item : *items) {
    if (!item.is_string()) wrongType(key, "a list of texts", item);
    out.push_back(QString::fromStdString(item.get<std::string>()));
  }
  return out;
}

Json strings(const std::vector<QString>& values) {
  Json out = Json::array();
  for (const QString& v : values) out.push_back(v.toStdString());
  return out;
}

}  // namespace vadavuv::ui::json

namespace vadavuv::ui {

std::size_t hashOf(const QString& s) { return static_cast<std::size_t>(qHash(s)); }
std::size_t hashOf(const Json& v) {
  // Numbers hash by value, so 5 and 5.0 (which compare equal) hash alike.
  if (v.is_number()) return std::hash<double>{}(v.get<double>());
  return std::hash<Json>{}(v);
}

}  // namespace vadavuv::ui
