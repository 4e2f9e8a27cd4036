/*
 * Reads chart presentations from JSON maps, writes them back and hashes them. Reading descends
 * from the presentation to its series, and from a series to its limits and children; writing and
 * hashing take the same path. The fallbacks passed while reading repeat the member initialisers in
 * the header, so a default has to be changed in both places. The hashes cover the fields that the
 * defaulted == compares, so a new field should be added to hash as well as to fromMap and toMap.
 */
#include "widget_spec/widget_spec_v2/chart_presentation.h"

#include "widget_spec/enum_json.h"
#include "widget_spec/json_fields.h"

namespace vadavuv::ui {

// The object check comes first because the reads below look fields up by name; "child" names the
// part being read.
ChartSeriesChild ChartSeriesChild::fromMap(const Json& map) {
  json::requireObject(map, "child");
  ChartSeriesChild c;
  c.key = json::text(map, "key");
  c.color = json::color(map, "color", kDefaultSeriesColor);
  c.position = json::integer(map, "position", 0);
  c.overrideThemeColor = json::flag(map, "overrideThemeColor", false);
  return c;
}

Json ChartSeriesChild::toMap() const {
  Json out = Json::object();
  out["key"] = json::str(key);
  // The colour is written as an unsigned number including its alpha byte: the default 0xFF2196F3
  // becomes 4280391411. As a signed 32-bit value it would come out negative.
  out["color"] = static_cast<std::uint32_t>(color);
  out["position"] = position;
  out["overrideThemeColor"] = overrideThemeColor;
  return out;
}

std::size_t ChartSeriesChild::hash() const {
  std::size_t h = hashOf(key);
  hashMix(h, color);
  hashMix(h, std::hash<qint64>{}(position));
  hashMix(h, overrideThemeColor ? 1 : 2);
  return h;
}

// Optional keys fall back to a plain blue line on the left and bottom axes with the extras off.
// key has no fallback argument; it links the series to its query metric.
ChartSeries ChartSeries::fromMap(const Json& map) {
  json::requireObject(map, "series");
  ChartSeries s;
  s.key = json::text(map, "key");
  s.graphType = readEnum(map, "graphType", GraphType::line);
  s.color = json::color(map, "color", kDefaultSeriesColor);
  s.yAxisSide = readEnum(map, "yAxisSide", YAxisSide::left);
  s.xAxisSide = readEnum(map, "xAxisSide", XAxisSide::bottom);
  s.position = json::integer(map, "position", 0);
  s.showAverage = json::flag(map, "showAverage", false);
  s.showLinearTrend = json::flag(map, "showLinearTrend", false);
  s.showMovingAverage = json::flag(map, "showMovingAverage", false);
  s.showLabel = json::flag(map, "showLabel", false);
  s.showMin = json::flag(map, "showMin", false);
  s.showMax = json::flag(map, "showMax", false);
  s.overrideThemeColor = json::flag(map, "overrideThemeColor", false);
  s.limits = json::objects<GraphLimit>(map, "limits", [](const Json& m) { return GraphLimit::fromMap(m); });
  // "children" takes precedence and the older "rangeMetrics" is used when it is not found, so the
  // two lists are never merged. toMap writes "children" alone, so a document read through the old
  // key moves to the new one when saved.
  const char* childrenKey = json::field(map, "children") ? "children" : "rangeMetrics";
  s.children =
      json::objects<ChartSeriesChild>(map, childrenKey, [](const Json& m) { return ChartSeriesChild::fromMap(m); });
  return s;
}

Json ChartSeries::toMap() const {
  Json out = Json::object();
  out["key"] = json::str(key);
  out["graphType"] = enumJson(graphType);
  out["color"] = static_cast<std::uint32_t>(color);
  out["yAxisSide"] = enumJson(yAxisSide);
  out["xAxisSide"] = enumJson(xAxisSide);
  // position is stored as plain data. Neither reading nor writing sorts by it; the list keeps its
  // own order.
  out["position"] = position;
  out["showAverage"] = showAverage;
  out["showLinearTrend"] = showLinearTrend;
  out["showMovingAverage"] = showMovingAverage;
  out["showLabel"] = showLabel;
  out["showMin"] = showMin;
  out["showMax"] = showMax;
  out["overrideThemeColor"] = overrideThemeColor;
  out["limits"] = json::maps(limits);
  out["children"] = json::maps(children);
  return out;
}

std::size_t ChartSeries::hash() const {
  std::size_t h = hashOf(key);
  hashMix(h, static_cast<std::size_t>(graphType));
  hashMix(h, color);
  hashMix(h, static_cast<std::size_t>(yAxisSide));
  hashMix(h, static_cast<std::size_t>(xAxisSide));
  hashMix(h, std::hash<qint64>{}(position));
  // The flags are mixed one at a time in a fixed order, so that showMin alone and showMax alone
  // feed different sequences into the hash.
  for (bool f : {showAverage, showLinearTrend, showMovingAverage, showLabel, showMin, showMax, overrideThemeColor})
    hashMix(h, f ? 1 : 2);
  // The size goes in before the elements, which marks where the limits end and the children begin.
  hashMix(h, limits.size());
  for (const GraphLimit& l : limits) hashMix(h, l.hash());
  hashMix(h, children.size());
  for (const ChartSeriesChild& c : children) hashMix(h, c.hash());
  return h;
}

// "view" is not read here, although toMap writes it; the choice of this presentation type has to
// be made before the call.
ChartPresentation ChartPresentation::fromMap(const Json& map) {
  json::requireObject(map, "presentation");
  ChartPresentation p;
  p.baseGraphType = readEnum(map, "baseGraphType", BaseGraphType::basic);
  p.coordinatesType = readEnum(map, "coordinatesType", CoordinatesType::box);
  p.xAxisType = readEnum(map, "xAxisType", XAxisType::date);
  // xAxis and stackedColumn stay optional, unlike the fields around them, so that absence remains
  // distinct from a given text.
  p.xAxis = json::optionalText(map, "xAxis");
  p.stackedColumn = json::optionalText(map, "stackedColumn");
  p.startYAxisFromZero = json::flag(map, "startYAxisFromZero", true);
  p.showLegend = json::flag(map, "showLegend", true);
  p.legendStyle = readEnum(map, "legendStyle", GraphLegendStyle::compactPills);
  p.showYLabels = json::flag(map, "showYLabels", true);
  p.showXLabels = json::flag(map, "showXLabels", true);
  p.periodOverPeriodComparison = json::flag(map, "periodOverPeriodComparison", false);
  p.showCorrelations = json::flag(map, "showCorrelations", false);
  p.correlationMode = readEnum(map, "correlationMode", CorrelationMode::none);
  p.selectedCorrelationMetrics = json::texts(map, "selectedCorrelationMetrics");
  p.showTags = json::flag(map, "showTags", false);
  p.showMissingPoints = json::flag(map, "showMissingPoints", false);
  p.series = json::objects<ChartSeries>(map, "series", [](const Json& m) { return ChartSeries::fromMap(m); });
  return p;
}

// baseGraphType is left out, so writing a presentation that has stackedBar and reading the result
// back gives basic.
Json ChartPresentation::toMap() const {
  Json out = Json::object();
  out["view"] = enumJson(view());
  out["coordinatesType"] = enumJson(coordinatesType);
  out["xAxisType"] = enumJson(xAxisType);
  // These two keys are omitted when unset, not written as null, so a consumer has to test for
  // their presence.
  if (xAxis) out["xAxis"] = json::str(*xAxis);
  if (stackedColumn) out["stackedColumn"] = json::str(*stackedColumn);
  out["startYAxisFromZero"] = startYAxisFromZero;
  out["showLegend"] = showLegend;
  out["legendStyle"] = enumJson(legendStyle);
  out["showYLabels"] = showYLabels;
  out["showXLabels"] = showXLabels;
  out["periodOverPeriodComparison"] = periodOverPeriodComparison;
  out["showCorrelations"] = showCorrelations;
  out["correlationMode"] = enumJson(correlationMode);
  out["selectedCorrelationMetrics"] = json::strings(selectedCorrelationMetrics);
  out["showTags"] = showTags;
  out["showMissingPoints"] = showMissingPoints;
  out["series"] = json::maps(series);
  return out;
}

// showLegend is the one field that can be changed; std::nullopt gives an unchanged copy, series
// included.
ChartPresentation ChartPresentation::copyWith(std::optional<bool> newShowLegend) const {
  ChartPresentation p = *this;
  if (newShowLegend) p.showLegend = *newShowLegend;
  return p;
}

std::size_t ChartPresentation::hash() const {
  // baseGraphType takes part although it is not written, because the defaulted == compares it too.
  std::size_t h = static_cast<std::size_t>(baseGraphType);
  hashMix(h, static_cast<std::size_t>(coordinatesType));
  hashMix(h, static_cast<std::size_t>(xAxisType));
  // An absent text contributes 0. That may coincide with the hash of some real text, which costs a
  // collision at worst, since == still tells them apart.
  hashMix(h, xAxis ? hashOf(*xAxis) : 0);
  hashMix(h, stackedColumn ? hashOf(*stackedColumn) : 0);
  for (bool f : {startYAxisFromZero, showLegend, showYLabels, showXLabels, periodOverPeriodComparison,
                 showCorrelations, showTags, showMissingPoints})
    hashMix(h, f ? 1 : 2);
  hashMix(h, static_cast<std::size_t>(legendStyle));
  hashMix(h, static_cast<std::size_t>(correlationMode));
  hashMix(h, selectedCorrelationMetrics.size());
  for (const QString& m : selectedCorrelationMetrics) hashMix(h, hashOf(m));
  hashMix(h, series.size());
  // Series are mixed in list order, and their own hashes already include limits and children, so a
  // change to a nested child reaches this result.
  for (const ChartSeries& s : series) hashMix(h, s.hash());
  return h;
}

}  // namespace vadavuv::ui
