/*
 * Turns a chart widget into an editable configuration and back, and works out edits to its series
 * list. An edit runs in a loop: graphEditorConfigFromWidget gives the working configuration, a
 * list function returns a changed copy of its metrics, and widgetFromGraphEditorConfig writes the
 * result into a new spec. No function changes its input or keeps state, so a caller has to store
 * what it gets back. Series are found by key, and a move that cannot be made returns an empty
 * optional instead of a list.
 */
#include "common_components/graph/graph_widget_editor/graph_editor_model.h"

#include "vadavuv_ui_library/vadavuv_widgets/graph/graph_model_mapper.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QUuid>

#include <algorithm>
#include "l10n/texts/home_texts.h"

namespace vadavuv::ui::components {

// The draw is at least 0 and below 1, so the product fits in the low 24 bits and the OR only has
// to fill the alpha byte. A draw of 0.5 gives 8388607.5, cut to 0x7FFFFF, and the colour
// 0xFF7FFFFF.
QRgb createRandomColorWithOpacity() {
  const double r = QRandomGenerator::global()->generateDouble();
  auto v = static_cast<quint32>(r * 16777215.0);
  v |= 0xFF000000u;
  return v;
}

// Base type and position are set to fixed values whatever the mapper read; the way back writes the
// same base type.
GraphConfiguration graphEditorConfigFromWidget(const VadavuvWidgetSpecV2& spec) {
  GraphConfiguration config = graphConfigurationFromSpec(spec);
  config.baseGraphType = BaseGraphType::basic;
  config.position = 0;
  return config;
}

// The presentation starts from defaults, so an option that has no line here falls back to its
// default at the next edit. A new chart option must be added to this list.
VadavuvWidgetSpecV2 widgetFromGraphEditorConfig(const VadavuvWidgetSpecV2& spec, const GraphConfiguration& config) {
  ChartPresentation presentation;
  presentation.baseGraphType = BaseGraphType::basic;
  presentation.coordinatesType = config.coordinatesType;
  presentation.xAxisType = config.xAxisType;
  presentation.xAxis = config.xAxis;
  presentation.stackedColumn = config.stackedColumn;
  presentation.startYAxisFromZero = config.startYAxisFromZero;
  presentation.showLegend = config.showLegend;
  presentation.legendStyle = config.legendStyle;
  presentation.showYLabels = config.showYLabels;
  presentation.showXLabels = config.showXLabels;
  presentation.periodOverPeriodComparison = config.periodOverPeriodComparison;
  presentation.showCorrelations = config.showCorrelations;
  presentation.correlationMode = config.correlationMode;
  presentation.selectedCorrelationMetrics = config.selectedCorrelationMetrics;
  presentation.showTags = config.showTags;
  presentation.showMissingPoints = config.showMissingPoints;
  presentation.series = chartSeriesFromVadavuvVariables(config.metrics);

  AnalyticsQueryData data;
  // These four values are not taken from the configuration, so the old query is their only source.
  if (const auto* base = spec.data.analyticsQuery()) {
    data.dataset = base->dataset;
    data.sourceMergeStrategy = base->sourceMergeStrategy;
    data.fillMissingPoints = base->fillMissingPoints;
    data.includeTags = base->includeTags;
  }
  // The query metrics come from the same list as the presentation's series above, which keeps what
  // is fetched and what is drawn in step.
  data.metrics = queryMetricsFromVadavuvVariables(config.metrics);
  data.filters = config.filters;
  data.timeRange = config.timeRange;

  VadavuvWidgetSpecV2 out = spec;
  out.presentation = presentation;
  out.data = data;
  return out;
}

QString mobileWidgetHeightLabel(MobileWidgetHeight height) {
  switch (height) {
    case MobileWidgetHeight::compact:
      return l10n::uiText(l10n::HomeText::homeSizeCompact);
    case MobileWidgetHeight::normal:
      return l10n::uiText(l10n::HomeText::homeSizeNormal);
    case MobileWidgetHeight::tall:
      return l10n::uiText(l10n::HomeText::homeSizeTall);
  }
  return {};
}

qint64 mobileWidgetHeightValue(MobileWidgetHeight height) {
  switch (height) {
    case MobileWidgetHeight::compact:
      return 2;
    case MobileWidgetHeight::normal:
      return 4;
    case MobileWidgetHeight::tall:
      return 6;
  }
  return 4;
}

// The bands enclose the values mobileWidgetHeightValue writes, so a preset survives the round
// trip: tall is written as 6 and read as tall. A stored 3 is shown as normal.
MobileWidgetHeight mobileWidgetHeightFrom(std::optional<qint64> h) {
  if (!h) return MobileWidgetHeight::normal;
  if (*h <= 2) return MobileWidgetHeight::compact;
  if (*h <= 4) return MobileWidgetHeight::normal;
  return MobileWidgetHeight::tall;
}

VadavuvVariable newGraphSeries(const QString& key, QRgb color, qint64 position) {
  VadavuvVariable v;
  v.key = key;
  v.color = color;
  v.position = position;
  v.type = GraphType::line;
  v.calculationType = CalculationType::average;
  v.showAverage = true;
  v.showMin = true;
  v.showMax = true;
  return v;
}

VadavuvVariable newChildSeries(const QString& key, QRgb color, qint64 position, CalculationType calculation) {
  VadavuvVariable v = newGraphSeries(key, color, position);
  v.calculationType = calculation;
  return v;
}

QString newSeriesKey() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

namespace {

// Shared by both moves; step is -1 for up and 1 for down. Works on a copy, so a refused move
// leaves nothing half done.
std::optional<std::vector<VadavuvVariable>> swapWith(const std::vector<VadavuvVariable>& series, const QString& key,
                                                    int step) {
  auto list = series;
  const auto it = std::find_if(list.begin(), list.end(), [&](const VadavuvVariable& v) { return v.key == key; });
  if (it == list.end()) return std::nullopt;
  const auto index = it - list.begin();
  const auto other = index + step;
  // The index is signed, so moving the first series up gives -1 and is caught here, before the
  // casts to size_t would turn it into a huge index.
  if (other < 0 || other >= static_cast<std::ptrdiff_t>(list.size())) return std::nullopt;
  auto& a = list[static_cast<std::size_t>(index)];
  auto& b = list[static_cast<std::size_t>(other)];
  // Swapping the positions first and then the whole elements leaves each position with its slot.
  // Moving B up in A(0), B(1) gives B(0), A(1).
  std::swap(a.position, b.position);
  std::swap(a, b);
  return list;
}

}  // namespace

std::optional<std::vector<VadavuvVariable>> moveSeriesUp(const std::vector<VadavuvVariable>& series,
                                                          const QString& key) {
  return swapWith(series, key, -1);
}

std::optional<std::vector<VadavuvVariable>> moveSeriesDown(const std::vector<VadavuvVariable>& series,
                                                            const QString& key) {
  return swapWith(series, key, 1);
}

VadavuvVariable withoutTimeRange(const VadavuvVariable& variable) {
  VadavuvVariable v = variable;
  v.timeRange.reset();
  return v;
}

std::vector<VadavuvVariable> clearSeriesTimeRange(const std::vector<VadavuvVariable>& series, const QString& key) {
  std::vector<VadavuvVariable> out;
  for (const auto& v : series) out.push_back(v.key == key ? withoutTimeRange(v) : v);
  return out;
}

// newKey is passed as a function, not as one key, because the copy's children need keys of their
// own. With two series in the list the copy gets position 2.
std::vector<VadavuvVariable> appendSeriesCopy(const std::vector<VadavuvVariable>& series,
                                              const VadavuvVariable& original, QRgb color,
                                              const std::function<QString()>& newKey) {
  auto out = series;
  out.push_back(cloneVadavuvVariableWithFreshKeys(original, newKey, static_cast<qint64>(series.size()), color));
  return out;
}

// The match is on changed.key, so an edit must keep the series' key; with an unknown key the list
// comes back as it was and nothing is appended.
std::vector<VadavuvVariable> replaceSeries(const std::vector<VadavuvVariable>& series, const VadavuvVariable& changed) {
  std::vector<VadavuvVariable> out;
  for (const auto& v : series) out.push_back(v.key == changed.key ? changed : v);
  return out;
}

std::vector<VadavuvVariable> removeSeries(const std::vector<VadavuvVariable>& series, const QString& key) {
  std::vector<VadavuvVariable> out;
  for (const auto& v : series)
    if (v.key != key) out.push_back(v);
  return out;
}

QString correlationLabel(const VadavuvVariable& series) { return series.name.isEmpty() ? series.metric : series.name; }

// Switching on a label that is already there adds no second entry, which is why erasing the first
// match is enough when switching off.
std::vector<QString> toggleCorrelationMetric(const std::vector<QString>& selected, const QString& label, bool on) {
  auto out = selected;
  const auto it = std::find(out.begin(), out.end(), label);
  if (on) {
    if (it == out.end()) out.push_back(label);
  } else if (it != out.end()) {
    out.erase(it);
  }
  return out;
}

VadavuvTimeRange lastThirtyDaysRange() {
  // The clock is read once, so both ends lie exactly 30 * 86400 = 2592000 seconds apart.
  const QDateTime now = QDateTime::currentDateTime();
  return VadavuvTimeRange{now.addSecs(-2592000), now, VadavuvTimeRangeQuickSelection::custom};
}

}  // namespace vadavuv::ui::components
