#pragma once

#include "utils/json.h"

#include <QRgb>
#include <QString>

#include <optional>
#include <stdexcept>
#include <vector>

// Key-by-key reading rules shared by the widget and query records: a missing or null key takes
// the field's default, a present key of the wrong JSON type throws JsonTypeError.
namespace vadavuv::ui {

class JsonTypeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace json {

// The value under `key`, or nullptr when it is missing or null. Throws when `map` is no object.
const Json* field(const Json& map, const char* key);
// Throws JsonTypeError unless `value` is an object; `what` names it in the message.
void requireObject(const Json& value, const char* what);

QString text(const Json& map, const char* key, const QString& fallback = {});
std::optional<QString> optionalText(const Json& map, const char* key);
bool flag(const Json& map, const char* key, bool fallback);
// A JSON integer (4.0 is a type error).
qint64 integer(const Json& map, const char* key, qint64 fallback);
std::optional<qint64> optionalInteger(const Json& map, const char* key);
// Any JSON number.
double real(const Json& map, const char* key, double fallback);
// A JSON integer whose low 32 bits are the ARGB value.
QRgb color(const Json& map, const char* key, QRgb fallback);
// The list under `key` (nullptr when absent); throws when present and not a list.
const Json* list(const Json& map, const char* key);
// The object under `key` (nullptr when absent); throws when present and not an object.
const Json* object(const Json& map, const char* key);
// A list of texts; every element must be a text.
std::vector<QString> texts(const Json& map, const char* key, std::vector<QString> fallback = {});

// Reads every element of the list under `key` with `read`; elements must be objects.
template <class T, class Read>
std::vector<T> objects(const Json& map, const char* key, Read&& read) {
  std::vector<T> out{};
  const Json* items = list(map, key);
  if (!items) return out;
  out.reserve(items->size());
  for (const Json& item : *items) {
    requireObject(item, key);
    out.push_back(read(item));
  }
  return out;
}

inline Json str(const QString& s) { return s.toStdString(); }
Json strings(const std::vector<QString>& values);
template <class T>
Json maps(const std::vector<T>& values) {
  Json out = Json::array();
  for (const T& v : values) out.push_back(v.toMap());
  return out;
}

}  // namespace json

// Hash mixing for the records' hash codes (boost-style).
inline void hashMix(std::size_t& seed, std::size_t value) {
  seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}
std::size_t hashOf(const QString& s);
std::size_t hashOf(const Json& v);

}  // namespace vadavuv::ui
