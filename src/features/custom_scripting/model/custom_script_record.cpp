/*
 * Turns a script into the JSON object stored for it and back, and holds the naming rules for
 * scripts and their result metrics. Both directions use the same keys, except that the result keys
 * are not stored but derived again from the declared variables on reading. Absent or null optional
 * values fall back to defaults, while most values of the wrong kind throw, so the caller decides
 * what becomes of a bad entry.
 */
#include "features/custom_scripting/model/custom_script_record.h"

#include "features/metrics/custom_metrics/custom_metric.h"
#include "utils/versioning/versionable.h"

#include <algorithm>

#include <QRegularExpression>

#include <stdexcept>

namespace vadavuv::custom_scripting {

namespace {

// An absent key and a null both give an empty string; a number or list throws a JSON type error.
QString optionalText(const Json& map, const char* key) {
  const auto it = map.find(key);
  if (it == map.end() || it->is_null()) return {};
  return QString::fromStdString(it->get<std::string>());
}

// One element that is not a string fails the whole list, as does a value that is not an array.
QStringList textList(const Json& map, const char* key) {
  QStringList out;
  const auto it = map.find(key);
  if (it == map.end() || it->is_null()) return out;
  for (const Json& v : it->get_ref<const Json::array_t&>()) out << QString::fromStdString(v.get<std::string>());
  return out;
}

}  // namespace

QString scriptTypeName(ScriptType type) { return type == ScriptType::date ? QStringLiteral("date") : QStringLiteral("session"); }

Json scriptToMap(const CustomVadavuvScript& s) {
  Json m = Json::object();
  m["id"] = s.id.toStdString();
  m["name"] = s.name.toStdString();
  m["script"] = s.script.toStdString();
  m["scriptType"] = scriptTypeName(s.scriptType).toStdString();
  Json used = Json::array();
  for (const QString& u : s.usedMetrics) used.push_back(u.toStdString());
  m["usedMetrics"] = std::move(used);
  Json results = Json::array();
  for (const auto& r : s.resultMetrics) results.push_back(r.toMap());
  m["resultQuerableVariables"] = std::move(results);
  m["executionTimeoutSeconds"] = s.executionTimeoutSeconds;
  // Unset and empty stay apart: an empty list is stored as [] and read back as set, an unset one
  // leaves no key.
  if (s.preCalculatedMetrics) {
    Json pre = Json::array();
    for (const QString& p : *s.preCalculatedMetrics) pre.push_back(p.toStdString());
    m["preCalculatedMetrics"] = std::move(pre);
  }
  if (s.fileVersion) m["fileVersion"] = s.fileVersion->toStdString();
  if (s.updatedAt) m["updatedAt"] = s.updatedAt->toIso8601String().toStdString();
  if (s.createdAt) m["createdAt"] = s.createdAt->toIso8601String().toStdString();
  return m;
}

CustomVadavuvScript scriptFromMap(const Json& map) {
  if (!map.is_object()) throw std::invalid_argument("a script entry is not an object");
  CustomVadavuvScript s;
  const auto name = map.find("name");
  // A name of another kind, such as 7, passes this check and throws a type error at the conversion
  // below.
  if (name == map.end() || name->is_null() || (name->is_string() && name->get_ref<const std::string&>().empty()))
    throw std::invalid_argument("Script name cannot be null or empty");
  s.name = QString::fromStdString(name->get<std::string>());
  s.id = optionalText(map, "id");
  s.script = optionalText(map, "script");
  const auto type = map.find("scriptType");
  // Only the exact text "date" selects a date script; an absent, misspelt or non-text type reads
  // as session.
  s.scriptType = type != map.end() && type->is_string() && type->get_ref<const std::string&>() == "date" ? ScriptType::date
                                                                                                          : ScriptType::session;
  s.usedMetrics = textList(map, "usedMetrics");
  if (const auto it = map.find("resultQuerableVariables"); it != map.end() && !it->is_null()) {
    for (const Json& r : it->get_ref<const Json::array_t&>()) s.resultMetrics.push_back(ui::VadavuvQueryableMetric::fromMap(r));
  }
  s.resultQueryableVariables = resultKeysOf(s.resultMetrics);
  if (const auto it = map.find("executionTimeoutSeconds"); it != map.end() && !it->is_null()) {
    if (!it->is_number_integer()) throw std::invalid_argument("\"executionTimeoutSeconds\" is not an integer");
    // Clamped while still 64 bits wide, so a huge number cannot wrap when narrowed: 0 becomes 1
    // and 86400 becomes 3600.
    s.executionTimeoutSeconds = static_cast<int>(std::clamp<std::int64_t>(it->get<std::int64_t>(), 1, 3600));
  }
  if (const auto it = map.find("preCalculatedMetrics"); it != map.end() && !it->is_null())
    s.preCalculatedMetrics = textList(map, "preCalculatedMetrics");
  const VersionFields version = Versionable::parseVersion(map);
  s.fileVersion = version.fileVersion;
  s.updatedAt = version.updatedAt;
  s.createdAt = version.createdAt;
  return s;
}

bool isUrlSafeScriptName(const QString& name) {
  static const QRegularExpression safe(QStringLiteral("^[a-zA-Z0-9_-]+$"));
  return safe.match(name).hasMatch();
}

QString sanitizedScriptName(const QString& name) {
  // Runs are not collapsed, so "a  b" with two spaces becomes "a__b", and different names can
  // meet: "a b" and "a.b" both give "a_b".
  static const QRegularExpression bad(QStringLiteral("[^a-zA-Z0-9_-]"));
  QString out = name;
  return out.replace(bad, QStringLiteral("_"));
}

QString resultMetricName(const QString& variable) {
  // Applying this twice changes nothing: "steps" gives "custom.steps", which then stays as it is.
  return variable.startsWith(metrics::kCustomPrefix) ? variable : metrics::kCustomPrefix + variable;
}

QStringList resultKeysOf(const std::vector<ui::VadavuvQueryableMetric>& variables) {
  QStringList out;
  for (const auto& v : variables) out << resultMetricName(v.variable);
  return out;
}

}  // namespace vadavuv::custom_scripting
