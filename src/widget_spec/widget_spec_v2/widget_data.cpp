/*
 * Reads, writes, copies and hashes the data part of a widget, which is one of three alternatives
 * held in a variant. WidgetData::fromMap looks at "type" and gives the whole object to the
 * matching reader; each alternative writes its own type name back, so its output finds the same
 * reader again. Metrics, queries and selections all carry filters and an optional time range and
 * share the helpers for them. An absent optional is left out of the JSON.
 */
#include "widget_spec/widget_spec_v2/widget_data.h"

#include "utils/util.h"
#include "widget_spec/enum_json.h"
#include "widget_spec/json_depth_limit.h"
#include "widget_spec/json_fields.h"

#include <stdexcept>

namespace vadavuv::ui {
namespace {

// Keeps "no range" apart from a default range. The widget's own time range differs: it is a
// default-constructed one when its object is missing.
std::optional<VadavuvTimeRange> optionalTimeRange(const Json& map) {
  const Json* range = json::object(map, "timeRange");
  if (!range) return std::nullopt;
  return VadavuvTimeRange::fromMap(*range);
}

// Starts from the count and then mixes the filters in list order, the order in which vector
// equality compares them.
std::size_t filtersHash(const std::vector<VadavuvFilter>& filters) {
  std::size_t h = filters.size();
  for (const VadavuvFilter& f : filters) hashMix(h, f.hash());
  return h;
}

std::size_t rangeHash(const std::optional<VadavuvTimeRange>& r) { return r ? r->hash() : 0; }

}  // namespace

QueryMetric QueryMetric::fromMap(const Json& map) {
  json::requireObject(map, "metric");
  QueryMetric m;
  m.key = json::text(map, "key");
  m.metric = json::text(map, "metric");
  m.name = json::text(map, "name");
  // A metric without a calculation type reads as a sum, and toMap then writes that type out, so a
  // round trip makes the fallback explicit.
  m.calculationType = readEnum(map, "calculationType", CalculationType::sum);
  m.filters = readFilters(map, "filters");
  m.timeRange = optionalTimeRange(map);
  return m;
}

Json QueryMetric::toMap() const {
  Json out = Json::object();
  out["key"] = json::str(key);
  out["metric"] = json::str(metric);
  out["name"] = json::str(name);
  out["calculationType"] = enumJson(calculationType);
  out["filters"] = json::maps(filters);
  if (timeRange) out["timeRange"] = timeRange->toMap();
  return out;
}

std::size_t QueryMetric::hash() const {
  std::size_t h = hashOf(key);
  hashMix(h, hashOf(metric));
  hashMix(h, hashOf(name));
  hashMix(h, static_cast<std::size_t>(calculationType));
  hashMix(h, filtersHash(filters));
  hashMix(h, rangeHash(timeRange));
  return h;
}

AnalyticsQueryData AnalyticsQueryData::fromMap(const Json& map) {
  json::requireObject(map, "data");
  AnalyticsQueryData d;
  d.dataset = json::optionalText(map, "dataset");
  d.metrics = json::objects<QueryMetric>(map, "metrics", [](const Json& m) { return QueryMetric::fromMap(m); });
  d.filters = readFilters(map, "filters");
  d.timeRange = optionalTimeRange(map);
  // An empty optional as the fallback makes the result optional too, so a missing strategy stays
  // missing instead of becoming some default.
  d.sourceMergeStrategy = readEnum(map, "sourceMergeStrategy", std::optional<SourceMergeStrategy>());
  d.fillMissingPoints = json::flag(map, "fillMissingPoints", false);
  d.includeTags = json::flag(map, "includeTags", false);
  return d;
}

Json AnalyticsQueryData::toMap() const {
  Json out = Json::object();
  out["type"] = "analyticsQuery";
  if (dataset) out["dataset"] = json::str(*dataset);
  out["metrics"] = json::maps(metrics);
  out["filters"] = json::maps(filters);
  if (timeRange) out["timeRange"] = timeRange->toMap();
  if (sourceMergeStrategy) out["sourceMergeStrategy"] = enumJson(*sourceMergeStrategy);
  out["fillMissingPoints"] = fillMissingPoints;
  out["includeTags"] = includeTags;
  return out;
}

// An empty optional keeps the current value, while a given empty list clears it. The arguments are
// taken by value so that they can be moved into the copy. A time range can be replaced but not
// removed.
AnalyticsQueryData AnalyticsQueryData::copyWith(std::optional<std::vector<QueryMetric>> newMetrics,
                                                std::optional<std::vector<VadavuvFilter>> newFilters,
                                                std::optional<VadavuvTimeRange> newTimeRange) const {
  AnalyticsQueryData d = *this;
  if (newMetrics) d.metrics = std::move(*newMetrics);
  if (newFilters) d.filters = std::move(*newFilters);
  if (newTimeRange) d.timeRange = std::move(*newTimeRange);
  return d;
}

std::size_t AnalyticsQueryData::hash() const {
  std::size_t h = dataset ? hashOf(*dataset) : 0;
  hashMix(h, metrics.size());
  for (const QueryMetric& m : metrics) hashMix(h, m.hash());
  hashMix(h, filtersHash(filters));
  hashMix(h, rangeHash(timeRange));
  // Shifted by one because an enumerator of value 0 would otherwise hash like an absent strategy.
  hashMix(h, sourceMergeStrategy ? static_cast<std::size_t>(*sourceMergeStrategy) + 1 : 0);
  hashMix(h, fillMissingPoints ? 1 : 2);
  hashMix(h, includeTags ? 1 : 2);
  return h;
}

EntitySelectionData EntitySelectionData::fromMap(const Json& map) {
  json::requireObject(map, "data");
  EntitySelectionData d;
  d.source = json::text(map, "source");
  // A missing list stays absent, which differs from an empty one: equality and hash tell the two
  // apart, and toMap writes only the latter.
  if (const Json* ids = json::list(map, "entityIds")) {
    json::requireDepthWithin(*ids, "entityIds");
    std::vector<QString> texts;
    texts.reserve(ids->size());
    // An id may have a JSON type other than text: [7, "a"] is read as two texts, and toMap then
    // writes the first one as a text too.
    for (const Json& id : *ids) texts.push_back(jsonValueText(id));
    d.entityIds = std::move(texts);
  }
  d.filters = readFilters(map, "filters");
  d.timeRange = optionalTimeRange(map);
  if (const Json* options = json::object(map, "options")) {
    // The options are copied as raw JSON without a reader of their own, so their depth is checked
    // before the nested copy is made.
    json::requireDepthWithin(*options, "options");
    d.options = *options;
  }
  return d;
}

Json EntitySelectionData::toMap() const {
  Json out = Json::object();
  out["type"] = "entitySelection";
  out["source"] = json::str(source);
  if (entityIds) out["entityIds"] = json::strings(*entityIds);
  out["filters"] = json::maps(filters);
  if (timeRange) out["timeRange"] = timeRange->toMap();
  if (options) out["options"] = *options;
  return out;
}

// Unlike in the query's copyWith, the filters are not optional here: passing an empty list clears
// them.
EntitySelectionData EntitySelectionData::copyWith(std::vector<VadavuvFilter> newFilters,
                                                  std::optional<VadavuvTimeRange> newTimeRange) const {
  EntitySelectionData d = *this;
  d.filters = std::move(newFilters);
  if (newTimeRange) d.timeRange = std::move(*newTimeRange);
  return d;
}

// Two selections that differ only in their options compare equal, so a comparison cannot be used
// to notice a change of options.
bool EntitySelectionData::operator==(const EntitySelectionData& o) const {
  return source == o.source && entityIds == o.entityIds && filters == o.filters && timeRange == o.timeRange;
}

// The options stay out because equality ignores them; mixing them in would give equal selections
// different hashes.
std::size_t EntitySelectionData::hash() const {
  std::size_t h = hashOf(source);
  if (entityIds) {
    // An empty list mixes in 1 while an absent one mixes in nothing, which keeps the two apart.
    hashMix(h, entityIds->size() + 1);
    for (const QString& id : *entityIds) hashMix(h, hashOf(id));
  }
  hashMix(h, filtersHash(filters));
  hashMix(h, rangeHash(timeRange));
  return h;
}

WidgetData WidgetData::fromMap(const Json& map) {
  json::requireObject(map, "data");
  const Json* type = json::field(map, "type");
  if (!type || !type->is_string()) throw JsonTypeError("\"type\": a widget data object needs a text type");
  const std::string name = type->get<std::string>();
  // The names match exactly, case included. The chosen reader gets the whole object, and its
  // result becomes a WidgetData through the implicit constructors.
  if (name == "analyticsQuery") return AnalyticsQueryData::fromMap(map);
  if (name == "entitySelection") return EntitySelectionData::fromMap(map);
  // Other fields of the object are ignored, since static content has none to fill.
  if (name == "staticContent") return StaticContentData{};
  throw std::invalid_argument("Unknown WidgetData type: " + name);
}

Json WidgetData::toMap() const {
  return std::visit([](const auto& d) { return d.toMap(); }, kind_);
}

std::size_t WidgetData::hash() const {
  // The index of the alternative goes in first, so the kind counts as well as the content.
  // Reordering the variant changes the hashes.
  std::size_t h = kind_.index();
  hashMix(h, std::visit([](const auto& d) { return d.hash(); }, kind_));
  return h;
}

}  // namespace vadavuv::ui
