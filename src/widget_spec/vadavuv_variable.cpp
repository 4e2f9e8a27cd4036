/*
 * Reads, writes, compares, hashes and copies chart series, which form a tree because a series can
 * hold child series. Reading checks the nesting once at the root and then recurses through a
 * private reader, while flattening and cloning walk the same child lists. Equality and hashing
 * cover the same fields down to one shared depth and have to change together. The functions near
 * the end derive the row keys under which a series' values are found.
 */
#include "widget_spec/vadavuv_variable.h"

#include "widget_spec/enum_json.h"
#include "widget_spec/json_depth_limit.h"
#include "widget_spec/json_fields.h"

#include <QStringList>

namespace vadavuv::ui {
namespace {

// Used by both operator== and hash(). With 2, the fields of the root, its children and its
// grandchildren are compared, and below the grandchildren only the number of children. If hashing
// went deeper than comparing, two equal variables could get different hashes.
constexpr int kCompareDepth = 2;

// Compares each field except children, which equalTo handles with its depth limit. A new field
// belongs here and in hashTo, and also in the reader and toMap if it is to be stored.
bool sameFields(const VadavuvVariable& a, const VadavuvVariable& b) {
  return a.key == b.key && a.metric == b.metric && a.name == b.name && a.color == b.color && a.type == b.type &&
         a.calculationType == b.calculationType && a.stackedColumn == b.stackedColumn && a.position == b.position &&
         a.limits == b.limits && a.showAverage == b.showAverage && a.showLinearTrend == b.showLinearTrend &&
         a.showMovingAverage == b.showMovingAverage && a.showLabel == b.showLabel && a.showMin == b.showMin &&
         a.showMax == b.showMax && a.yAxisSide == b.yAxisSide && a.xAxisSide == b.xAxisSide &&
         a.filters == b.filters && a.timeRange == b.timeRange && a.overrideThemeColor == b.overrideThemeColor;
}

bool equalTo(const VadavuvVariable& a, const VadavuvVariable& b, int depth) {
  // The size test has to come before the loop, which indexes b.children by a's count. It also runs
  // at depth 0, which is why the child count still matters there.
  if (!sameFields(a, b) || a.children.size() != b.children.size()) return false;
  if (depth <= 0) return true;
  for (std::size_t i = 0; i < a.children.size(); ++i)
    if (!equalTo(a.children[i], b.children[i], depth - 1)) return false;
  return true;
}

std::size_t hashTo(const VadavuvVariable& v, int depth) {
  std::size_t h = hashOf(v.key);
  hashMix(h, hashOf(v.metric));
  hashMix(h, hashOf(v.name));
  hashMix(h, v.color);
  hashMix(h, static_cast<std::size_t>(v.type));
  hashMix(h, static_cast<std::size_t>(v.calculationType));
  hashMix(h, hashOf(v.stackedColumn));
  hashMix(h, std::hash<qint64>{}(v.position));
  for (const GraphLimit& l : v.limits) hashMix(h, l.hash());
  const bool flags[] = {v.showAverage, v.showLinearTrend, v.showMovingAverage, v.showLabel, v.showMin, v.showMax};
  for (bool f : flags) hashMix(h, f ? 1 : 2);
  hashMix(h, static_cast<std::size_t>(v.yAxisSide));
  hashMix(h, static_cast<std::size_t>(v.xAxisSide));
  for (const VadavuvFilter& f : v.filters) hashMix(h, f.hash());
  hashMix(h, v.timeRange ? v.timeRange->hash() : 0);
  hashMix(h, v.overrideThemeColor ? 1 : 2);
  // Mixed in at depth 0 too, matching the size test in equalTo.
  hashMix(h, v.children.size());
  if (depth > 0)
    for (const VadavuvVariable& c : v.children) hashMix(h, hashTo(c, depth - 1));
  return h;
}

// Visits a node before its children and passes references into the tree, so a visitor that keeps
// one depends on the tree staying alive and unchanged.
void flattenInto(const VadavuvVariable& v, const std::function<void(const VadavuvVariable&)>& visit) {
  visit(v);
  for (const VadavuvVariable& c : v.children) flattenInto(c, visit);
}

const char* boolText(bool b) { return b ? "true" : "false"; }

// Declared ahead because fromMap calls it before its definition; the later unnamed namespace is
// the same one.
VadavuvVariable readVariableWithinDepth(const Json& map);

}  // namespace

VadavuvVariable VadavuvVariable::fromMap(const Json& map) {
  json::requireObject(map, "variable");
  // Children recurse; bounded once here, the nested reads need no check of their own.
  json::requireDepthWithin(map, "variable");
  return readVariableWithinDepth(map);
}

namespace {

VadavuvVariable readVariableWithinDepth(const Json& map) {
  // Checked again here because children enter through this function and not through fromMap.
  json::requireObject(map, "variable");
  VadavuvVariable v;
  v.key = json::text(map, "key");
  // "metric" wins when both keys are present; the older "variable" is read only if the first is
  // not found.
  v.metric = json::field(map, "metric") ? json::text(map, "metric") : json::text(map, "variable");
  v.name = json::text(map, "name");
  // The fallbacks from here on equal the struct's member initialisers, so a missing key gives the
  // same value as a default-constructed variable. Change both together.
  v.color = json::color(map, "color", 0xFF000000);
  v.type = readEnum(map, "type", GraphType::line);
  v.calculationType = readEnum(map, "calculationType", CalculationType::sum);
  v.stackedColumn = json::text(map, "stackedColumn");
  v.position = json::integer(map, "position", 0);
  v.limits = json::objects<GraphLimit>(map, "limits", [](const Json& m) { return GraphLimit::fromMap(m); });
  v.showAverage = json::flag(map, "showAverage", false);
  v.showLinearTrend = json::flag(map, "showLinearTrend", false);
  v.showMovingAverage = json::flag(map, "showMovingAverage", false);
  v.showLabel = json::flag(map, "showLabel", false);
  v.showMin = json::flag(map, "showMin", false);
  v.showMax = json::flag(map, "showMax", false);
  v.yAxisSide = readEnum(map, "yAxisSide", YAxisSide::left);
  v.xAxisSide = readEnum(map, "xAxisSide", XAxisSide::bottom);
  // One key is chosen for the whole list; "children" and "rangeMetrics" are not merged.
  const char* childrenKey = json::field(map, "children") ? "children" : "rangeMetrics";
  v.children =
      json::objects<VadavuvVariable>(map, childrenKey, [](const Json& m) { return readVariableWithinDepth(m); });
  v.filters = readFilters(map, "filters");
  // No "now" is passed, so a custom range without a start gets one relative to the moment of
  // reading. A FormatError from a date before 1900 is not caught here.
  if (const Json* range = json::object(map, "timeRange")) v.timeRange = VadavuvTimeRange::fromMap(*range);
  v.overrideThemeColor = json::flag(map, "overrideThemeColor", false);
  return v;
}

}  // namespace

Json VadavuvVariable::toMap() const {
  Json out = Json::object();
  out["key"] = json::str(key);
  out["metric"] = json::str(metric);
  out["name"] = json::str(name);
  // Written as an unsigned number, so opaque black, 0xFF000000, is stored as 4278190080 and not as
  // a negative value.
  out["color"] = static_cast<std::uint32_t>(color);
  out["position"] = position;
  out["type"] = enumJson(type);
  out["calculationType"] = enumJson(calculationType);
  out["showAverage"] = showAverage;
  out["stackedColumn"] = json::str(stackedColumn);
  out["showLabel"] = showLabel;
  out["showMin"] = showMin;
  out["showMax"] = showMax;
  out["showMovingAverage"] = showMovingAverage;
  out["limits"] = json::maps(limits);
  out["showLinearTrend"] = showLinearTrend;
  out["yAxisSide"] = enumJson(yAxisSide);
  out["xAxisSide"] = enumJson(xAxisSide);
  out["children"] = json::maps(children);
  out["filters"] = json::maps(filters);
  // An absent range is written as null and not left out, which keeps the set of keys constant.
  out["timeRange"] = timeRange ? timeRange->toMap() : Json(nullptr);
  out["overrideThemeColor"] = overrideThemeColor;
  return out;
}

QString VadavuvVariable::toJson() const { return QString::fromStdString(toMap().dump()); }

// stackedColumn, showMin, showMax and overrideThemeColor have no entry in the changes and carry
// over from this variable. To empty a list, pass an explicit empty vector: `.filters = {}` creates
// an empty optional, which means "keep".
VadavuvVariable VadavuvVariable::copyWith(const VadavuvVariableChanges& c) const {
  VadavuvVariable v = *this;
  if (c.key) v.key = *c.key;
  if (c.metric) v.metric = *c.metric;
  if (c.name) v.name = *c.name;
  if (c.color) v.color = *c.color;
  if (c.type) v.type = *c.type;
  if (c.calculationType) v.calculationType = *c.calculationType;
  if (c.position) v.position = *c.position;
  if (c.limits) v.limits = *c.limits;
  if (c.showAverage) v.showAverage = *c.showAverage;
  if (c.showLabel) v.showLabel = *c.showLabel;
  if (c.showLinearTrend) v.showLinearTrend = *c.showLinearTrend;
  if (c.showMovingAverage) v.showMovingAverage = *c.showMovingAverage;
  if (c.yAxisSide) v.yAxisSide = *c.yAxisSide;
  if (c.xAxisSide) v.xAxisSide = *c.xAxisSide;
  if (c.children) v.children = *c.children;
  if (c.filters) v.filters = *c.filters;
  if (c.timeRange) v.timeRange = *c.timeRange;
  return v;
}

std::vector<VadavuvVariable> VadavuvVariable::queryVariables() const {
  // A composite without children gives an empty list; it does not fall back to itself.
  if (isComposite()) return children;
  return {*this};
}

std::vector<VadavuvVariable> VadavuvVariable::flattenTree() const {
  std::vector<VadavuvVariable> out;
  // Each copy carries its whole subtree, so a chain of three levels ends up holding 3 + 2 + 1 = 6
  // variables. forEachInTree avoids that cost when reading is enough.
  forEachInTree([&out](const VadavuvVariable& v) { out.push_back(v); });
  return out;
}

void VadavuvVariable::forEachInTree(const std::function<void(const VadavuvVariable&)>& visit) const {
  flattenInto(*this, visit);
}

bool VadavuvVariable::operator==(const VadavuvVariable& other) const { return equalTo(*this, other, kCompareDepth); }

std::size_t VadavuvVariable::hash() const { return hashTo(*this, kCompareDepth); }

// Prints children at full depth, so two variables that compare equal can print differently.
// Filters, time range, axis sides and the trend flags are left out, so equal texts do not mean
// equal variables.
QString VadavuvVariable::toString() const {
  QStringList limitTexts, childTexts;
  for (const GraphLimit& l : limits) limitTexts << l.toString();
  for (const VadavuvVariable& c : children) childTexts << c.toString();
  // The first arg call fills the nine lowest placeholders, %1 to %9, in one pass; the second fills
  // the remaining %10 to %14. The argument order must follow the numbering.
  return QStringLiteral(
             "VadavuvVariable(key: %1, metric: %2, name: %3, color: %4, type: %5, calculationType: %6, "
             "showAverage: %7, showLabel: %8, showMin: %9, showMax: %10, stackedColumn: %11, position: %12, "
             "limits: [%13], children: [%14])")
      .arg(key, metric, name, colorText(color), enumText(type), enumText(calculationType),
           QLatin1String(boolText(showAverage)), QLatin1String(boolText(showLabel)), QLatin1String(boolText(showMin)))
      .arg(QLatin1String(boolText(showMax)), stackedColumn, QString::number(position),
           limitTexts.join(QStringLiteral(", ")), childTexts.join(QStringLiteral(", ")));
}

QString vadavuvVariableSeriesValueKey(const VadavuvVariable& variable, bool preferKey) {
  // An empty key falls through to the metric even when keys are preferred. Without preferKey, two
  // series with the same metric and calculation share one row key.
  if (preferKey && !variable.key.isEmpty()) return variable.key;
  return variable.metric + QLatin1Char('.') + enumName(variable.calculationType);
}

QString vadavuvVariableRawValueKey(const VadavuvVariable& variable, bool preferKey) {
  if (preferKey && !variable.key.isEmpty()) return variable.key;
  // The calculation is not part of this key, so series that differ only in how they aggregate
  // share the same raw values.
  return variable.metric;
}

QString vadavuvVariableCumulativeRawValueKey(const VadavuvVariable& variable, bool preferKey) {
  return vadavuvVariableRawValueKey(variable, preferKey) + QStringLiteral(".cumulative");
}

// Calls newKey once per node, parent before children. The position and color arguments apply to
// the root only: each child gets its index as position, and nullopt makes it keep its own colour.
VadavuvVariable cloneVadavuvVariableWithFreshKeys(const VadavuvVariable& variable,
                                                  const std::function<QString()>& newKey,
                                                  std::optional<qint64> position, std::optional<QRgb> color) {
  VadavuvVariable out = variable;
  out.key = newKey();
  out.position = position.value_or(variable.position);
  out.color = color.value_or(variable.color);
  // The copy above brought the children along with their old keys, so they are dropped and rebuilt
  // one by one.
  out.children.clear();
  out.children.reserve(variable.children.size());
  for (std::size_t i = 0; i < variable.children.size(); ++i)
    out.children.push_back(cloneVadavuvVariableWithFreshKeys(variable.children[i], newKey,
                                                             static_cast<qint64>(i), std::nullopt));
  return out;
}

}  // namespace vadavuv::ui
