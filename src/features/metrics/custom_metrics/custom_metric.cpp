/*
 * Turns user-defined metrics into JSON and back, and handles the "custom." prefix of their names.
 * Reading is strict about JSON kinds and lenient about absence: a missing or null field keeps its
 * default, a value of the wrong kind throws std::invalid_argument. The name functions differ in
 * how many prefixes they remove and whether they trim or ignore case, so they are not
 * interchangeable.
 */
#include "features/metrics/custom_metrics/custom_metric.h"

#include <QRegularExpression>

#include <stdexcept>

namespace vadavuv::metrics {

namespace {

QString customMetricTextField(const Json& map, const char* key) {
  const auto it = map.find(key);
  if (it == map.end() || it->is_null()) return {};
  if (!it->is_string()) throw std::invalid_argument(std::string("custom metric: \"") + key + "\" is not text");
  return QString::fromStdString(it->get<std::string>());
}

// Unlike customMetricTextField(), keeps "absent" apart from "empty": null or missing gives
// nullopt, "" gives an empty text.
std::optional<QString> customMetricOptionalText(const Json& map, const char* key) {
  const auto it = map.find(key);
  if (it == map.end() || it->is_null()) return std::nullopt;
  if (!it->is_string()) throw std::invalid_argument(std::string("custom metric: \"") + key + "\" is not text");
  return QString::fromStdString(it->get<std::string>());
}

}  // namespace

QString customMetricTypeText(CustomMetricType type) {
  switch (type) {
    case CustomMetricType::calculation: return QStringLiteral("CustomMetricType.calculation");
    case CustomMetricType::manualInput: return QStringLiteral("CustomMetricType.manualInput");
    case CustomMetricType::script: return QStringLiteral("CustomMetricType.script");
  }
  // Reached only by a value outside the enumerators, such as one cast from a number.
  return QStringLiteral("CustomMetricType.calculation");
}

CustomMetricType customMetricTypeFromText(const QString& text) {
  // Matches against the text that is written, so both directions share one spelling. A new
  // enumerator must be added to this list too, or its text reads back as calculation.
  for (auto t : {CustomMetricType::calculation, CustomMetricType::manualInput, CustomMetricType::script})
    if (customMetricTypeText(t) == text) return t;
  return CustomMetricType::calculation;
}

Json CustomMetric::toMap() const {
  Json m = Json::object();
  m["id"] = id.toStdString();
  m["name"] = name.toStdString();
  m["expression"] = expression.toStdString();
  Json f = Json::array();
  for (const auto& filter : filters) f.push_back(filter.toMap());
  m["filters"] = std::move(f);
  Json v = Json::array();
  // Unset variables are written as an empty list, so after a round trip they are set but empty.
  // valueType and scriptId are written as null and do come back unset.
  if (variables)
    for (const auto& s : *variables) v.push_back(s.toStdString());
  m["variables"] = std::move(v);
  m["type"] = customMetricTypeText(type).toStdString();
  m["valueType"] = valueType ? Json(valueType->toStdString()) : Json(nullptr);
  m["scriptId"] = scriptId ? Json(scriptId->toStdString()) : Json(nullptr);
  appendVersionTo(m);
  return m;
}

QString CustomMetric::toJson() const { return QString::fromStdString(toMap().dump()); }

CustomMetric CustomMetric::fromMap(const Json& map) {
  if (!map.is_object()) throw std::invalid_argument("custom metric: not an object");
  CustomMetric m;
  m.id = customMetricTextField(map, "id");
  m.name = customMetricTextField(map, "name");
  m.expression = customMetricTextField(map, "expression");
  if (const auto it = map.find("filters"); it != map.end() && !it->is_null()) {
    if (!it->is_array()) throw std::invalid_argument("custom metric: \"filters\" is not a list");
    for (const Json& f : *it) {
      if (!f.is_object()) throw std::invalid_argument("custom metric: a filter is not an object");
      m.filters.push_back(ui::VadavuvFilter::fromMap(f));
    }
  }
  if (const auto it = map.find("variables"); it != map.end() && !it->is_null()) {
    if (!it->is_array()) throw std::invalid_argument("custom metric: \"variables\" is not a list");
    QStringList vars;
    for (const Json& v : *it) {
      if (!v.is_string()) throw std::invalid_argument("custom metric: a variable is not text");
      vars << QString::fromStdString(v.get<std::string>());
    }
    m.variables = vars;
  }
  // Without a "type" the member's default, calculation, stays; an unknown text also ends as
  // calculation rather than throwing.
  if (const auto type = customMetricOptionalText(map, "type")) m.type = customMetricTypeFromText(*type);
  m.valueType = customMetricOptionalText(map, "valueType");
  m.scriptId = customMetricOptionalText(map, "scriptId");
  const VersionFields version = parseVersion(map);
  m.fileVersionValue = version.fileVersion;
  m.updatedAtValue = version.updatedAt;
  m.createdAtValue = version.createdAt;
  return m;
}

// An argument left out keeps the old value, while an empty text replaces it. Everything else is
// copied, the version fields included.
CustomMetric CustomMetric::copyWith(std::optional<QString> newId, std::optional<QString> newName) const {
  CustomMetric c = *this;
  if (newId) c.id = *newId;
  if (newName) c.name = *newName;
  return c;
}

QString CustomMetric::toString() const {
  QStringList f;
  for (const auto& filter : filters) f << filter.toJson();
  // All texts go into one arg() call, which fills the places in a single pass: a "%1" typed inside
  // a name or expression stays as it is.
  return QStringLiteral("CustomMetric(id: %1, name: %2, expression: %3, filters: [%4], scriptId: %5)")
      .arg(id, name, expression, f.join(QStringLiteral(", ")), scriptId.value_or(QStringLiteral("null")));
}

QString addCustomPrefix(const QString& name) {
  QString n = name.trimmed();
  // One prefix is removed, whatever its case, before the lower-case one is added: " Custom.Load"
  // gives "custom.Load", but "custom.custom.x" keeps both.
  if (n.toLower().startsWith(kCustomPrefix)) n = n.mid(kCustomPrefix.size()).trimmed();
  return kCustomPrefix + n;
}

// Trims again after each prefix, so "Custom. custom.Load " ends as "Load". A name that is only
// prefixes ends empty.
QString stripCustomPrefix(const QString& name) {
  QString n = name.trimmed();
  while (n.toLower().startsWith(kCustomPrefix)) n = n.mid(kCustomPrefix.size()).trimmed();
  return n;
}

QString withoutCustomPrefix(const QString& name) {
  return name.startsWith(kCustomPrefix) ? name.mid(kCustomPrefix.size()) : name;
}

// Expects the name without its prefix: the dot in "custom." is not among the accepted characters,
// and an empty name fails too.
bool isStoredCustomMetricName(const QString& bareName) {
  static const QRegularExpression re(QStringLiteral("^[a-zA-Z0-9_-]+$"));
  return re.match(bareName).hasMatch();
}

}  // namespace vadavuv::metrics
