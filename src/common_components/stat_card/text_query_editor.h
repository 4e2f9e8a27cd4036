#pragma once

#include "common_components/widget_editor/widget_editor_frame.h"
#include "widget_spec/vadavuv_filter.h"
#include "widget_spec/vadavuv_queryable_metric.h"

namespace vadavuv::ui {
class VadavuvDropdownButton;
class VadavuvTimeRangePicker;
}

namespace vadavuv::ui::components {
class FilterInput;
class IntegrationAwareColumnSelector;
class QueryableMetricsDropdown;
}  // namespace vadavuv::ui::components

namespace vadavuv::ui::components {


// The stat card's editor: filters, the metric with its calculation and time aggregation, and
// the time range. It keeps nothing of its own: every control reads the current document and
// reports a changed copy. The widget dialog's header editor stands above it.
class TextQueryEditor : public WidgetEditorFrame {
  Q_OBJECT

 public:
  TextQueryEditor(ui::VadavuvWidgetSpecV2 spec, QString widgetId, OnWidgetChanged onChanged, QWidget* parent = nullptr);

  // The dialog hands over its new working copy.
  void setSpec(const ui::VadavuvWidgetSpecV2& spec);
  const ui::VadavuvWidgetSpecV2& spec() const { return spec_; }

  // The controls' changes end here.
  void saveFilters(const std::vector<ui::VadavuvFilter>& filters);
  void saveMetric(const ui::VadavuvQueryableMetric& metric);
  void saveCalculationType(ui::CalculationType type);
  void saveTimeType(ui::CalculationTimeType type);
  void saveTimeRange(const ui::VadavuvTimeRange& range);

  FilterInput* filterInput() const { return filters_; }
  QueryableMetricsDropdown* metricPicker() const { return metric_; }

 private:
  ui::StatCardPresentation presentation() const;
  void refreshControls();
  void emitChange(const ui::VadavuvWidgetSpecV2& spec);

  ui::VadavuvWidgetSpecV2 spec_;
  QString widgetId_;
  OnWidgetChanged onChanged_;
  FilterInput* filters_;
  QueryableMetricsDropdown* metric_;
  ui::VadavuvDropdownButton* calculation_;
  ui::VadavuvDropdownButton* timeType_;
  ui::VadavuvTimeRangePicker* timeRange_;
};

}  // namespace vadavuv::ui::components
