#pragma once

#include "features/planning/model/workout_step.h"
#include "utils/json.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <optional>
#include <string>

// Reading helpers of the planning records' map forms. Every wrong JSON type throws
// PlanningRecordError naming the key.
namespace vadavuv::planning::json_fields {

inline const Json* find(const Json& map, const char* key) {
  const auto it = map.find(key);
  if (it == map.end() || it->is_null()) return nullptr;
  return &*it;
}

[[noreturn]] inline void wrongType(const char* key, const char* expected) {
  throw PlanningRecordError(std::string("\"") + key + "\" is not " + expected);
}

inline const Json& requireObject(const Json& value, const char* what) {
  if (!value.is_object()) wrongType(what, "an object");
  return value;
}

inline std::optional<QString> optionalText(const Json& map, const char* key) {
  const Json* v = find(map, key);
  if (!v) return std::nullopt;
  if (!v->is_string()) wrongType(key, "a text");
  return QString::fromStdString(v->get<std::string>());
}

inline QString text(const Json& map, const char* key, const QString& fallback = {}) {
  return optionalText(map, key).value_or(fallback);
}

inline std::optional<double> optionalReal(const Json& map, const char* key) {
  const Json* v = find(map, key);
  if (!v) return std::nullopt;
  if (!v->is_number()) wrongType(key, "a number");
  return v->get<double>();
}

inline std::optional<bool> optionalBool(const Json& map, const char* key) {
  const Json* v = find(map, key);
  if (!v) return std::nullopt;
  if (!v->is_boolean()) wrongType(key, "true or false");
  return v->get<bool>();
}

// Milliseconds since the epoch, read into local time; 3600.0 is not an integer.
inline std::optional<QDateTime> optionalMillis(const Json& map, const char* key) {
  const Json* v = find(map, key);
  if (!v) return std::nullopt;
  if (!v->is_number_integer()) wrongType(key, "an integer");
  return QDateTime::fromMSecsSinceEpoch(v->get<qint64>());
}

inline QDateTime requiredMillis(const Json& map, const char* key) {
  auto v = optionalMillis(map, key);
  if (!v) wrongType(key, "an integer");
  return *v;
}

inline Json millis(const QDateTime& t) { return Json(static_cast<std::int64_t>(t.toMSecsSinceEpoch())); }
inline Json millisOrNull(const std::optional<QDateTime>& t) { return t ? millis(*t) : Json(nullptr); }
inline Json textOrNull(const std::optional<QString>& t) { return t ? Json(t->toStdString()) : Json(nullptr); }
inline Json realOrNull(const std::optional<double>& v) { return v ? Json(*v) : Json(nullptr); }

inline Json textList(const std::vector<QString>& items) {
  Json list = Json::array();
  for (const auto& s : items) list.push_back(s.toStdString());
  return list;
}

inline std::vector<QString> readTextList(const Json& value, const char* key) {
  if (!value.is_array()) wrongType(key, "an array");
  std::vector<QString> out;
  out.reserve(value.size());
  for (const auto& item : value) {
    if (!item.is_string()) wrongType(key, "a list of texts");
    out.push_back(QString::fromStdString(item.get<std::string>()));
  }
  return out;
}

// The value whose name equals the text exactly; a non-text or unknown name gives the fallback.
template <class E, std::size_t N>
E exactEnum(const Json& map, const char* key, const std::array<const char*, N>& names, E fallback) {
  const Json* v = find(map, key);
  if (!v || !v->is_string()) return fallback;
  const std::string& s = v->get_ref<const std::string&>();
  for (std::size_t i = 0; i < N; ++i)
    if (s == names[i]) return static_cast<E>(i);
  return fallback;
}

// As exactEnum, ignoring letter case.
template <class E, std::size_t N>
E caselessEnum(const Json& map, const char* key, const std::array<const char*, N>& names, E fallback) {
  const Json* v = find(map, key);
  if (!v || !v->is_string()) return fallback;
  const QString s = QString::fromStdString(v->get<std::string>());
  for (std::size_t i = 0; i < N; ++i)
    if (s.compare(QLatin1String(names[i]), Qt::CaseInsensitive) == 0) return static_cast<E>(i);
  return fallback;
}

}  // namespace vadavuv::planning::json_fields
