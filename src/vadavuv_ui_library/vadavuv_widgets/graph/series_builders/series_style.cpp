/*
 * Works out the colours and names of chart series from their VadavuvVariable, and the two edges of
 * a range. The functions keep no state, and those that sort do so on a copy, so the caller's lists
 * keep their order. rangeEdges builds on childrenByPosition: position, not list order, decides
 * which child is the upper edge.
 */
#include "vadavuv_ui_library/vadavuv_widgets/graph/series_builders/series_style.h"

#include "widget_spec/enum_json.h"

#include <algorithm>

namespace vadavuv::ui {

QRgb getPointColor(std::optional<double> value, const std::vector<GraphLimit>& limits, QRgb resolved) {
  if (limits.empty() || !value) return resolved;
  std::vector<GraphLimit> sorted = limits;
  // The sort is stable, so of two matching limits with equal values the later in the list wins.
  // With moreThan limits 10 and 20, a value of 25 passes both and ends with the colour of 20,
  // while 15 keeps that of 10.
  std::stable_sort(sorted.begin(), sorted.end(), [](const GraphLimit& a, const GraphLimit& b) { return a.value < b.value; });
  QRgb color = resolved;
  for (const auto& limit : sorted) {
    const bool beyond = limit.type == LimitType::lessThan ? limit.value > *value : limit.value < *value;
    if (beyond) color = limit.color;
  }
  return color;
}

QRgb getResolvedColor(const VadavuvVariable& v, const std::optional<VadavuvTheme>& theme) {
  if (v.overrideThemeColor || !theme) return v.color;
  if (const auto color = theme->getColorForMetric(v.metric)) return color->rgba();
  return v.color;
}

QString getSeriesName(const VadavuvVariable& v) {
  return v.name.isEmpty() ? vadavuvVariableSeriesValueKey(v) : v.name;
}

std::vector<VadavuvVariable> childrenByPosition(const VadavuvVariable& variable) {
  std::vector<VadavuvVariable> children = variable.children;
  std::stable_sort(children.begin(), children.end(),
                   [](const VadavuvVariable& a, const VadavuvVariable& b) { return a.position < b.position; });
  return children;
}

std::optional<std::pair<VadavuvVariable, VadavuvVariable>> rangeEdges(const VadavuvVariable& range) {
  // Checked before the sort because both children are indexed below.
  if (range.children.size() != 2) return std::nullopt;
  auto children = childrenByPosition(range);
  return std::make_pair(children[0], children[1]);
}

QString rangeSeriesName(const VadavuvVariable& upper, const VadavuvVariable& lower) {
  const auto part = [](const VadavuvVariable& v) {
    return (v.name.isEmpty() ? v.metric : v.name) + QStringLiteral(".") + enumName(v.calculationType);
  };
  return part(lower) + QStringLiteral(" <-> ") + part(upper);
}

}  // namespace vadavuv::ui
