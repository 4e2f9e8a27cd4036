/*
 * Reads and writes one entry of the metric catalogue, and derives the roll-ups its kind allows.
 * fromMap settles the kind first, from "kind" or the older flag, then reads the mandatory fields,
 * and finally collects the integrations without duplicates. That uniqueness is what operator==
 * relies on when it compares the integrations as sets.
 */
#include "widget_spec/vadavuv_queryable_metric.h"

#include "widget_spec/enum_json.h"
#include "widget_spec/json_fields.h"

#include <QStringList>

#include <algorithm>

namespace vadavuv::ui {
namespace {

// Unlike json::text, which would put in a fallback, a missing or null key throws here; an empty
// text passes.
QString requiredText(const Json& map, const char* key) {
  const auto v = json::optionalText(map, key);
  if (!v) throw JsonTypeError(std::string("\"") + key + "\": expected a text, got null");
  return *v;
}

}  // namespace

const EnumTexts<MetricKind>& enumTexts(MetricKind) {
  static const EnumTexts<MetricKind> texts{
      "MetricKind",
      {{MetricKind::dimension, "dimension"}, {MetricKind::measure, "measure"}, {MetricKind::sample, "sample"}}};
  return texts;
}

VadavuvQueryableMetric VadavuvQueryableMetric::fromMap(const Json& map) {
  json::requireObject(map, "metric");
  VadavuvQueryableMetric m;
  if (map.contains("kind")) {
    // Once "kind" is present, "isCategorizable" is ignored. A null, non-text or unknown kind stays
    // a measure: {"kind": "other", "isCategorizable": true} reads as measure.
    m.kind = MetricKind::measure;
    // Indexing a const map requires the key to exist, which the contains() check guarantees.
    const Json& kind = map["kind"];
    if (kind.is_string()) {
      const QString name = QString::fromStdString(kind.get<std::string>());
      for (MetricKind k : enumValues<MetricKind>())
        if (enumName(k) == name) m.kind = k;
    }
  } else {
    m.kind = json::flag(map, "isCategorizable", false) ? MetricKind::dimension : MetricKind::measure;
  }
  m.variable = requiredText(map, "variable");
  m.description = requiredText(map, "description");
  // flag() alone would turn a missing or null value into false, so presence is checked first; a
  // wrong type still throws in flag().
  if (!json::field(map, "isIntraDay")) throw JsonTypeError("\"isIntraDay\": expected a boolean, got null");
  m.isIntraDay = json::flag(map, "isIntraDay", false);
  for (const QString& name : json::texts(map, "supportedIntegrations")) {
    // Keeps the first occurrence only: ["a", "b", "a"] becomes a, b.
    if (std::find(m.supportedIntegrations.begin(), m.supportedIntegrations.end(), name) ==
        m.supportedIntegrations.end())
      m.supportedIntegrations.push_back(name);
  }
  return m;
}

Json VadavuvQueryableMetric::toMap() const {
  Json out = Json::object();
  out["variable"] = json::str(variable);
  out["description"] = json::str(description);
  out["isIntraDay"] = isIntraDay;
  // The flag has no way to express a sample, which is written as false just like a measure; "kind"
  // carries the difference.
  out["isCategorizable"] = kind == MetricKind::dimension;
  out["kind"] = enumJson(kind);
  out["supportedIntegrations"] = json::strings(supportedIntegrations);
  return out;
}

QString VadavuvQueryableMetric::toJson() const { return QString::fromStdString(toMap().dump()); }

std::vector<RollupType> VadavuvQueryableMetric::validRollupTypes() const {
  using R = RollupType;
  // A categorical value can only be counted, and samples offer neither sum nor count. The switch
  // has no default, so a new kind needs its own case or it gets the empty list below.
  switch (kind) {
    case MetricKind::dimension:
      return {R::count};
    case MetricKind::measure:
      return {R::avg, R::min, R::max, R::sum, R::count};
    case MetricKind::sample:
      return {R::avg, R::min, R::max};
  }
  return {};
}

bool VadavuvQueryableMetric::operator==(const VadavuvQueryableMetric& o) const {
  if (variable != o.variable || description != o.description || isIntraDay != o.isIntraDay || kind != o.kind)
    return false;
  // Equal sizes plus one-way containment prove equal sets only while neither list repeats a name.
  // Code that fills the list without fromMap must keep the names unique.
  if (supportedIntegrations.size() != o.supportedIntegrations.size()) return false;
  return std::all_of(supportedIntegrations.begin(), supportedIntegrations.end(), [&o](const QString& name) {
    return std::find(o.supportedIntegrations.begin(), o.supportedIntegrations.end(), name) !=
           o.supportedIntegrations.end();
  });
}

QString VadavuvQueryableMetric::toString() const {
  QStringList integrations(supportedIntegrations.begin(), supportedIntegrations.end());
  // All texts go into one arg() call, so a "%1" inside a description is not replaced by a later
  // argument.
  return QStringLiteral("VadavuvQuerableData(variable: %1, description: %2, isIntraDay: %3, kind: %4, "
                        "supportedIntegrations: {%5})")
      .arg(variable, description, isIntraDay ? QStringLiteral("true") : QStringLiteral("false"), enumText(kind),
           integrations.join(QStringLiteral(", ")));
}

}  // namespace vadavuv::ui
