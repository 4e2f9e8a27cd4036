/*
 * Reads a chart configuration from JSON, writes it back, makes changed copies, and compares and
 * hashes it. fromMap and toMap share their key names, apart from the older names that only fromMap
 * accepts and the base graph type that only it handles. Equality and hash cover the same fields,
 * so a new field belongs in both, as well as in the two JSON methods. copyWith works on a separate
 * struct of optional changes and leaves the source untouched.
 */
#include "vadavuv_ui_library/vadavuv_widgets/graph/graph_configuration.h"

#include "widget_spec/enum_json.h"
#include "widget_spec/json_fields.h"

namespace vadavuv::ui {

namespace {

// Folds the elements' own hash() results into one value. The seed starts at the length, so lists
// of different sizes start from different seeds and an empty list yields 0.
template <class T>
std::size_t hashList(const std::vector<T>& values) {
  std::size_t seed = values.size();
  for (const auto& v : values) hashMix(seed, v.hash());
  return seed;
}

// The newer key when the map has it (even as null), else the older one.
const char* keyWithFallback(const Json& map, const char* key, const char* older) {
  return map.contains(key) ? key : older;
}

}  // namespace

// The fallback values passed here equal the member initialisers in the struct, so a sparse map and
// a default-constructed configuration agree; change both together.
GraphConfiguration GraphConfiguration::fromMap(const Json& map) {
  json::requireObject(map, "graph configuration");
  GraphConfiguration c;
  c.id = json::text(map, "id");
  c.baseGraphType = readEnum(map, "baseGraphType", BaseGraphType::basic);
  c.coordinatesType = readEnum(map, "coordinatesType", CoordinatesType::box);
  // The choice of key depends on presence, not content: a map with "metrics" set to null and a
  // filled "variables" list still reads "metrics", and the older list is ignored.
  c.metrics = json::objects<VadavuvVariable>(map, keyWithFallback(map, "metrics", "variables"),
                                             [](const Json& m) { return VadavuvVariable::fromMap(m); });
  c.xAxisType = readEnum(map, "xAxisType", XAxisType::date);
  c.xAxis = json::optionalText(map, "xAxis");
  c.stackedColumn = json::optionalText(map, "stackedColumn");
  c.startYAxisFromZero = json::flag(map, "startYAxisFromZero", true);
  c.position = json::integer(map, "position", 0);
  c.showLegend = json::flag(map, "showLegend", true);
  c.legendStyle = readEnum(map, "legendStyle", GraphLegendStyle::compactPills);
  c.showYLabels = json::flag(map, "showYLabels", true);
  c.showXLabels = json::flag(map, "showXLabels", true);
  c.filters = json::objects<VadavuvFilter>(map, "filters", [](const Json& m) { return VadavuvFilter::fromMap(m); });
  // A null pointer here means there is no range object to read, and timeRange then stays unset
  // instead of becoming an empty range.
  if (const Json* range = json::object(map, keyWithFallback(map, "timeRange", "datetimerange"))) {
    c.timeRange = VadavuvTimeRange::fromMap(*range);
  }
  c.periodOverPeriodComparison = json::flag(map, "periodOverPeriodComparison", false);
  c.showCorrelations = json::flag(map, "showCorrelations", false);
  c.correlationMode = readEnum(map, "correlationMode", CorrelationMode::none);
  c.selectedCorrelationMetrics = json::texts(map, "selectedCorrelationMetrics");
  c.showTags = json::flag(map, "showTags", false);
  c.showMissingPoints = json::flag(map, "showMissingPoints", false);
  return c;
}

// Unset optionals are written as explicit nulls, not left out. When the result is read again,
// "timeRange" therefore counts as present and the older key is not consulted.
Json GraphConfiguration::toMap() const {
  Json out = Json::object();
  out["id"] = json::str(id);
  out["coordinatesType"] = enumJson(coordinatesType);
  out["metrics"] = json::maps(metrics);
  out["xAxisType"] = enumJson(xAxisType);
  out["xAxis"] = xAxis ? json::str(*xAxis) : Json(nullptr);
  out["stackedColumn"] = stackedColumn ? json::str(*stackedColumn) : Json(nullptr);
  out["startYAxisFromZero"] = startYAxisFromZero;
  out["position"] = position;
  out["showLegend"] = showLegend;
  out["legendStyle"] = enumJson(legendStyle);
  out["showYLabels"] = showYLabels;
  out["showXLabels"] = showXLabels;
  out["filters"] = json::maps(filters);
  out["timeRange"] = timeRange ? timeRange->toMap() : Json(nullptr);
  out["periodOverPeriodComparison"] = periodOverPeriodComparison;
  out["showCorrelations"] = showCorrelations;
  out["correlationMode"] = enumJson(correlationMode);
  out["selectedCorrelationMetrics"] = json::strings(selectedCorrelationMetrics);
  out["showTags"] = showTags;
  out["showMissingPoints"] = showMissingPoints;
  return out;
}

QString GraphConfiguration::toJson() const { return QString::fromStdString(toMap().dump()); }

// Starts from a full copy, so fields without a counterpart in the changes struct always carry
// over: baseGraphType, coordinatesType, stackedColumn, showYLabels and showXLabels. A list that is
// given replaces the whole old list, so passing an empty one clears the metrics, filters or
// selected names.
GraphConfiguration GraphConfiguration::copyWith(const GraphConfigurationChanges& ch) const {
  GraphConfiguration c = *this;
  if (ch.id) c.id = *ch.id;
  if (ch.metrics) c.metrics = *ch.metrics;
  if (ch.xAxisType) c.xAxisType = *ch.xAxisType;
  if (ch.xAxis) c.xAxis = *ch.xAxis;
  if (ch.startYAxisFromZero) c.startYAxisFromZero = *ch.startYAxisFromZero;
  if (ch.position) c.position = *ch.position;
  if (ch.showLegend) c.showLegend = *ch.showLegend;
  if (ch.legendStyle) c.legendStyle = *ch.legendStyle;
  if (ch.filters) c.filters = *ch.filters;
  if (ch.timeRange) c.timeRange = *ch.timeRange;
  if (ch.periodOverPeriodComparison) c.periodOverPeriodComparison = *ch.periodOverPeriodComparison;
  if (ch.showCorrelations) c.showCorrelations = *ch.showCorrelations;
  if (ch.correlationMode) c.correlationMode = *ch.correlationMode;
  if (ch.selectedCorrelationMetrics) c.selectedCorrelationMetrics = *ch.selectedCorrelationMetrics;
  if (ch.showTags) c.showTags = *ch.showTags;
  if (ch.showMissingPoints) c.showMissingPoints = *ch.showMissingPoints;
  return c;
}

// Lists compare element by element in order, so the same metrics in another order make a different
// configuration.
bool GraphConfiguration::operator==(const GraphConfiguration& o) const {
  return id == o.id && baseGraphType == o.baseGraphType && coordinatesType == o.coordinatesType &&
         metrics == o.metrics && xAxisType == o.xAxisType && xAxis == o.xAxis && stackedColumn == o.stackedColumn &&
         startYAxisFromZero == o.startYAxisFromZero && position == o.position && showLegend == o.showLegend &&
         legendStyle == o.legendStyle && showYLabels == o.showYLabels && showXLabels == o.showXLabels &&
         filters == o.filters && timeRange == o.timeRange &&
         periodOverPeriodComparison == o.periodOverPeriodComparison && showCorrelations == o.showCorrelations &&
         correlationMode == o.correlationMode && selectedCorrelationMetrics == o.selectedCorrelationMetrics &&
         showTags == o.showTags && showMissingPoints == o.showMissingPoints;
}

// Equal configurations must hash alike, so nothing may be mixed in here that operator== does not
// compare.
std::size_t GraphConfiguration::hash() const {
  std::size_t seed = 0;
  // Turns enums, bools and the signed position into std::size_t for mixing. A negative position
  // wraps to a large unsigned value, which is well defined and stays the same for equal positions.
  const auto e = [](auto v) { return static_cast<std::size_t>(v); };
  hashMix(seed, hashOf(id));
  hashMix(seed, e(baseGraphType));
  hashMix(seed, e(coordinatesType));
  hashMix(seed, hashList(metrics));
  hashMix(seed, e(xAxisType));
  // An unset optional mixes in a fixed constant in place of a value's hash, a different one for
  // each of the three optionals, so this step takes part whether or not the field is set.
  hashMix(seed, xAxis ? hashOf(*xAxis) : 0x51);
  hashMix(seed, stackedColumn ? hashOf(*stackedColumn) : 0x52);
  hashMix(seed, e(startYAxisFromZero));
  hashMix(seed, e(position));
  hashMix(seed, e(showLegend));
  hashMix(seed, e(legendStyle));
  hashMix(seed, e(showYLabels));
  hashMix(seed, e(showXLabels));
  hashMix(seed, hashList(filters));
  hashMix(seed, timeRange ? timeRange->hash() : 0x53);
  hashMix(seed, e(periodOverPeriodComparison));
  hashMix(seed, e(showCorrelations));
  hashMix(seed, e(correlationMode));
  // The same length-seeded fold as hashList, written out because that template calls a hash()
  // member, which QString does not have.
  std::size_t names = selectedCorrelationMetrics.size();
  for (const auto& n : selectedCorrelationMetrics) hashMix(names, hashOf(n));
  hashMix(seed, names);
  hashMix(seed, e(showTags));
  hashMix(seed, e(showMissingPoints));
  return seed;
}

QString GraphConfiguration::toString() const {
  return QStringLiteral("GraphConfiguration(id: %1, metrics: %2, position: %3)")
      .arg(id)
      .arg(metrics.size())
      .arg(position);
}

}  // namespace vadavuv::ui
