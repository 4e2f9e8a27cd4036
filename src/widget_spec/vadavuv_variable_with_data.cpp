/*
 * Serialises, compares and hashes a chart series together with its rows and statistics. Equality
 * and hash are written as a pair: both leave out dataPointCount, the key order inside a row and
 * the order of the child statistics, so that equal values get equal hashes. A change to what one
 * of them considers has to be weighed for the other. The order of the rows themselves does count
 * in equality.
 */
#include "widget_spec/vadavuv_variable_with_data.h"

#include "widget_spec/json_fields.h"

#include <algorithm>

namespace vadavuv::ui {
namespace {

bool rowListsEqual(const std::vector<Json>& a, const std::vector<Json>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (!rowMapsEqual(a[i], b[i])) return false;
  return true;
}

const MetricStatistics* findStatistics(const ChildMetricStatistics& list, const QString& key) {
  for (const auto& [k, s] : list)
    if (k == key) return &s;
  return nullptr;
}

// Two absent lists are equal, but an absent and an empty list are not. Entries are matched by key,
// so the lists [a, b] and [b, a] compare equal.
bool childStatisticsEqual(const std::optional<ChildMetricStatistics>& a,
                          const std::optional<ChildMetricStatistics>& b) {
  if (!a || !b) return !a && !b;
  if (a->size() != b->size()) return false;
  return std::all_of(a->begin(), a->end(), [&b](const auto& entry) {
    const MetricStatistics* other = findStatistics(*b, entry.first);
    return other && *other == entry.second;
  });
}

}  // namespace

bool rowMapsEqual(const Json& a, const Json& b) {
  if (a.is_null() || b.is_null()) return a.is_null() && b.is_null();
  if (!a.is_object() || !b.is_object()) return a == b;
  // With equal sizes, finding each key of a in b also proves that b has no extra keys, so one pass
  // is enough.
  if (a.size() != b.size()) return false;
  for (auto it = a.begin(); it != a.end(); ++it) {
    const auto other = b.find(it.key());
    if (other == b.end() || !(*other == it.value())) return false;
  }
  return true;
}

Json VadavuvVariableWithData::toMap() const {
  Json out = Json::object();
  out["variable"] = variable.toMap();
  out["data"] = Json(data.rows());
  out["seriesData"] = Json(seriesData.rows());
  out["statistics"] = statistics ? statistics->toMap() : Json(nullptr);
  // An absent list is written as null and an empty one as {}, which keeps the two apart in the
  // output.
  if (childMetricStatistics) {
    Json children = Json::object();
    for (const auto& [key, s] : *childMetricStatistics) children[key.toStdString()] = s.toMap();
    out["childMetricStatistics"] = std::move(children);
  } else {
    out["childMetricStatistics"] = nullptr;
  }
  out["dataPointCount"] = dataPointCount;
  return out;
}

QString VadavuvVariableWithData::toJson() const { return QString::fromStdString(toMap().dump()); }

bool VadavuvVariableWithData::operator==(const VadavuvVariableWithData& o) const {
  return variable == o.variable && rowListsEqual(data, o.data) && rowListsEqual(seriesData, o.seriesData) &&
         statistics == o.statistics && childStatisticsEqual(childMetricStatistics, o.childMetricStatistics);
}

std::size_t VadavuvVariableWithData::hash() const {
  // Rows contribute their sizes only: key order must not change the hash of equal values.
  std::size_t h = variable.hash();
  hashMix(h, data.size());
  for (const Json& row : data) hashMix(h, row.size());
  hashMix(h, seriesData.size());
  for (const Json& row : seriesData) hashMix(h, row.size());
  hashMix(h, statistics ? statistics->hash() : 0);
  if (childMetricStatistics) {
    std::size_t children = 0;
    // Addition makes the result independent of entry order, as childStatisticsEqual requires; the
    // xor ties a key to its own statistics before they are summed.
    for (const auto& [key, s] : *childMetricStatistics) children += hashOf(key) ^ s.hash();
    hashMix(h, children);
  }
  return h;
}

QString VadavuvVariableWithData::toString() const {
  // The multi-argument arg() fills the places in one pass, so a "%2" inside the variable's own
  // text is not replaced.
  return QStringLiteral("VadavuvVariableWithData(variable: %1, data: %2 items, seriesData: %3 items, statistics: %4, "
                        "dataPointCount: %5)")
      .arg(variable.toString(), QString::number(data.size()), QString::number(seriesData.size()),
           statistics ? statistics->toString() : QStringLiteral("null"), QString::number(dataPointCount));
}

}  // namespace vadavuv::ui
