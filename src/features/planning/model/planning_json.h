/*
 * Reads typed fields out of a record's map and writes the matching JSON values. Small overloads
 * such as find, textOf and realOf hide the difference between the two value kinds, and the
 * template readers are built on them, so a new kind would need only its own overloads. A typical
 * reader looks the key up, returns nothing if it is absent or null, checks the type and only then
 * extracts the value. The enum readers differ: they fall back instead of throwing.
 */
#pragma once

#include "features/planning/model/planning_record_reader.h"
#include "features/planning/model/planning_record_error.h"
#include "utils/json.h"
#include "utils/versioning/versionable.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <optional>
#include <string>

// Reading helpers of the planning records' map forms. Every wrong JSON type throws
// PlanningRecordError naming the key.
namespace vadavuv::planning::json_fields {

// Every reader below takes the JSON library's values and the streamed values of a planning
// file alike (`RecordValue`), so one `fromMap` serves both roads.

// A member: absent and null alike give nothing.
inline const Json* find(const Json& map, const char* key) {
  // The result points into the map, so it must not outlive it or be kept across a change to it.
  const auto it = map.find(key);
  if (it == map.end() || it->is_null()) return nullptr;
  return &*it;
}
// Returns an empty RecordValue where the JSON overload returns a null pointer, so callers can test
// both the same way.
inline RecordValue find(const RecordValue& map, const char* key) {
  RecordValue v = map.find(key);
  return v && !v.is_null() ? v : RecordValue();
}

// A member, null included; nothing only when absent.
inline const Json* member(const Json& map, const char* key) {
  const auto it = map.find(key);
  return it == map.end() ? nullptr : &*it;
}
inline RecordValue member(const RecordValue& map, const char* key) { return map.find(key); }

// The extractors from here to boolOf do no checking of their own for a friendly error, so callers
// test the type first.
inline QString textOf(const Json& v) { return QString::fromStdString(v.get_ref<const std::string&>()); }
inline QString textOf(const RecordValue& v) {
  const std::string_view t = v.text();
  return QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size()));
}
// The view refers to the string held by the JSON value and is valid only as long as that string
// is.
inline std::string_view textView(const Json& v) { return v.get_ref<const std::string&>(); }
inline std::string_view textView(const RecordValue& v) { return v.text(); }
inline double realOf(const Json& v) { return v.get<double>(); }
inline double realOf(const RecordValue& v) { return v.real(); }
inline qint64 integerOf(const Json& v) { return v.get<qint64>(); }
inline qint64 integerOf(const RecordValue& v) { return v.integer(); }
inline bool boolOf(const Json& v) { return v.get<bool>(); }
inline bool boolOf(const RecordValue& v) { return v.boolean(); }
inline const Json& asJson(const Json& v) { return v; }
// Builds a new JSON value, whereas the overload above returns the very object it was given.
inline Json asJson(const RecordValue& v) { return v.toJson(); }

// For key "notes" and expected "a text" the message reads: "notes" is not a text.
[[noreturn]] inline void wrongType(const char* key, const char* expected) {
  throw PlanningRecordError(std::string("\"") + key + "\" is not " + expected);
}

template <class V>
const V& requireObject(const V& value, const char* what) {
  if (!value.is_object()) wrongType(what, "an object");
  return value;
}

template <class V>
std::optional<QString> optionalText(const V& map, const char* key) {
  const auto v = find(map, key);
  if (!v) return std::nullopt;
  if (!v->is_string()) wrongType(key, "a text");
  return textOf(*v);
}

// The fallback covers an absent or null member only; a member of another type still throws.
template <class V>
QString text(const V& map, const char* key, const QString& fallback = {}) {
  return optionalText(map, key).value_or(fallback);
}

template <class V>
std::optional<double> optionalReal(const V& map, const char* key) {
  const auto v = find(map, key);
  if (!v) return std::nullopt;
  // Whole numbers pass as well, so a stored 5 reads as 5.0.
  if (!v->is_number()) wrongType(key, "a number");
  return realOf(*v);
}

template <class V>
std::optional<bool> optionalBool(const V& map, const char* key) {
  const auto v = find(map, key);
  if (!v) return std::nullopt;
  if (!v->is_boolean()) wrongType(key, "true or false");
  return boolOf(*v);
}

// Milliseconds since the epoch, read into local time; 3600.0 is not an integer.
template <class V>
std::optional<QDateTime> optionalMillis(const V& map, const char* key) {
  const auto v = find(map, key);
  if (!v) return std::nullopt;
  if (!v->is_number_integer()) wrongType(key, "an integer");
  return QDateTime::fromMSecsSinceEpoch(integerOf(*v));
}

// Absent, null and mistyped members all throw with the same message.
template <class V>
QDateTime requiredMillis(const V& map, const char* key) {
  auto v = optionalMillis(map, key);
  if (!v) wrongType(key, "an integer");
  return *v;
}

// Written as an integer because optionalMillis rejects a real number on the way back.
inline Json millis(const QDateTime& t) { return Json(static_cast<std::int64_t>(t.toMSecsSinceEpoch())); }
inline Json millisOrNull(const std::optional<QDateTime>& t) { return t ? millis(*t) : Json(nullptr); }
inline Json textOrNull(const std::optional<QString>& t) { return t ? Json(t->toStdString()) : Json(nullptr); }
inline Json realOrNull(const std::optional<double>& v) { return v ? Json(*v) : Json(nullptr); }

inline Json textList(const std::vector<QString>& items) {
  Json list = Json::array();
  for (const auto& s : items) list.push_back(s.toStdString());
  return list;
}

// The version fields (read by the versioning code from the three keys alone).
inline VersionFields versionOf(const Json& map) { return Versionable::parseVersion(map); }
inline VersionFields versionOf(const RecordValue& map) {
  Json part = Json::object();
  // Copies just these keys, so the rest of a streamed record is not turned into JSON merely to
  // read its version. This is the record's own find, so a null is passed on to the parser as null.
  for (const char* key : {"fileVersion", "updatedAt", "createdAt"})
    if (const RecordValue v = map.find(key)) part[key] = v.toJson();
  return Versionable::parseVersion(part);
}

// Keeps the order and any duplicates. One item that is not text, null included, fails the whole
// list; an empty array gives an empty list.
template <class V>
std::vector<QString> readTextList(const V& value, const char* key) {
  if (!value.is_array()) wrongType(key, "an array");
  std::vector<QString> out;
  out.reserve(value.size());
  for (const auto& item : value) {
    if (!item.is_string()) wrongType(key, "a list of texts");
    out.push_back(textOf(item));
  }
  return out;
}

// The value whose name equals the text exactly; a non-text or unknown name gives the fallback.
template <class E, std::size_t N, class V>
E exactEnum(const V& map, const char* key, const std::array<const char*, N>& names, E fallback) {
  const auto v = find(map, key);
  if (!v || !v->is_string()) return fallback;
  const std::string_view s = textView(*v);
  // The index found becomes the enum value, so names must be listed in enumerator order, with
  // values counting from 0. With "completed" at index 1, that text gives the enumerator of value
  // 1, while "Completed" gives the fallback.
  for (std::size_t i = 0; i < N; ++i)
    if (s == names[i]) return static_cast<E>(i);
  return fallback;
}

// As exactEnum, ignoring letter case.
template <class E, std::size_t N, class V>
E caselessEnum(const V& map, const char* key, const std::array<const char*, N>& names, E fallback) {
  const auto v = find(map, key);
  if (!v || !v->is_string()) return fallback;
  const QString s = textOf(*v);
  // Here "Completed" would match "completed". If two names differed only in case, the earlier one
  // would win.
  for (std::size_t i = 0; i < N; ++i)
    if (s.compare(QLatin1String(names[i]), Qt::CaseInsensitive) == 0) return static_cast<E>(i);
  return fallback;
}

}  // namespace vadavuv::planning::json_fields
