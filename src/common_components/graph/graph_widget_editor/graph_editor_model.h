#pragma once

#include "widget_spec/vadavuv_variable.h"
#include "widget_spec/widget_spec_v2/vadavuv_widget_spec_v2.h"
#include "vadavuv_ui_library/vadavuv_widgets/graph/graph_configuration.h"

#include <QColor>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

// The pure side of the chart editors: the working configuration to and from the widget
// document, and the operations on the series list. The widgets only call these.
namespace vadavuv::ui::components {

// Every newly created or copied series: a random fully opaque colour.
QRgb createRandomColorWithOpacity();

// The working configuration of a widget (its series, the query's filters and range, the
// presentation's options); the default configuration for a widget that is no chart.
GraphConfiguration graphEditorConfigFromWidget(const VadavuvWidgetSpecV2& spec);
// The widget with the configuration written back: a new chart presentation and analytics query
// (the query's dataset, merge strategy and flags kept from an analytics query, else empty);
// everything else unchanged.
VadavuvWidgetSpecV2 widgetFromGraphEditorConfig(const VadavuvWidgetSpecV2& spec, const GraphConfiguration& config);

// The phone-layout height of a chart widget.
enum class MobileWidgetHeight { compact, normal, tall };
QString mobileWidgetHeightLabel(MobileWidgetHeight height);
// The layout's smallScreenHeight written for a preset.
qint64 mobileWidgetHeightValue(MobileWidgetHeight height);
// A stored smallScreenHeight as a preset: none -> normal, <= 2 compact, 3-4 normal, >= 5 tall.
MobileWidgetHeight mobileWidgetHeightFrom(std::optional<qint64> smallScreenHeight);

// A new series: empty metric and name, line, average, average/min/max shown, left and bottom.
VadavuvVariable newGraphSeries(const QString& key, QRgb color, qint64 position);
// A new child of a composite series (its parent's calculation type).
VadavuvVariable newChildSeries(const QString& key, QRgb color, qint64 position, CalculationType calculation);
// A fresh unique series key.
QString newSeriesKey();

// The series swapped with the one before (after) it, each taking the other's position; none
// when it is already first (last) or not in the list.
std::optional<std::vector<VadavuvVariable>> moveSeriesUp(const std::vector<VadavuvVariable>& series,
                                                          const QString& key);
std::optional<std::vector<VadavuvVariable>> moveSeriesDown(const std::vector<VadavuvVariable>& series,
                                                            const QString& key);
// The top-level series with the key loses its own time range.
std::vector<VadavuvVariable> clearSeriesTimeRange(const std::vector<VadavuvVariable>& series, const QString& key);
// Appends a copy with fresh keys (its children too), the last position and `color`.
std::vector<VadavuvVariable> appendSeriesCopy(const std::vector<VadavuvVariable>& series,
                                              const VadavuvVariable& original, QRgb color,
                                              const std::function<QString()>& newKey = newSeriesKey);
// Every series with the key replaced by `changed` (in place) / removed.
std::vector<VadavuvVariable> replaceSeries(const std::vector<VadavuvVariable>& series, const VadavuvVariable& changed);
std::vector<VadavuvVariable> removeSeries(const std::vector<VadavuvVariable>& series, const QString& key);

// The label under which a series is picked for correlations (its name, else its metric); empty
// for a series with neither.
QString correlationLabel(const VadavuvVariable& series);
std::vector<QString> toggleCorrelationMetric(const std::vector<QString>& selected, const QString& label, bool on);

// A copy of `variable` with its time range removed (copyWith cannot remove one).
VadavuvVariable withoutTimeRange(const VadavuvVariable& variable);
// The last 30 days as a custom range.
VadavuvTimeRange lastThirtyDaysRange();

}  // namespace vadavuv::ui::components
