#pragma once

#include "common_components/widget_editor/widget_editor_frame.h"
#include "widget_spec/vadavuv_filter.h"
#include "widget_spec/vadavuv_queryable_metric.h"

#include <QSet>

namespace vadavuv::ui {
class VadavuvDropdownButton;
class VadavuvTextFieldWithSave;
class VadavuvTimeRangePicker;
}

namespace vadavuv::ui::components {
class FilterInput;
class IntegrationAwareColumnSelector;
class QueryableMetricsDropdown;
}  // namespace vadavuv::ui::components

namespace vadavuv::ui::components {


// The progress bar's editor: the metric, its calculation type and the target, the filters and
// the time range. It marks what a progress bar cannot do without: a metric ("variable") and a
// target above 0 ("target"); the metric field turns red while the metric is missing.
class ProgressBarEditor : public WidgetEditorFrame {
  Q_OBJECT

 public:
  ProgressBarEditor(QString widgetId, QString widgetTitle, ui::VadavuvWidgetSpecV2 spec, OnWidgetChanged onChanged,
                    QWidget* parent = nullptr);

  void setSpec(const ui::VadavuvWidgetSpecV2& spec);
  const ui::VadavuvWidgetSpecV2& spec() const { return spec_; }
  const QSet<QString>& errors() const { return errors_; }
  // "variable" without a metric, "target" without a target above 0.
  static QSet<QString> validateWidget(const ui::VadavuvWidgetSpecV2& spec);

  void saveVariable(const ui::VadavuvQueryableMetric& metric);
  void saveType(ui::CalculationType type);
  // The empty text is 0; text that reads as no number keeps the target.
  void saveTarget(const QString& text);
  void saveFilters(const std::vector<ui::VadavuvFilter>& filters);
  void saveTimeRange(const ui::VadavuvTimeRange& range);

  QueryableMetricsDropdown* metricPicker() const { return metric_; }
  FilterInput* filterInput() const { return filters_; }
  // The metric field's border colour and width in force.
  QColor metricBorderColor() const;
  double metricBorderWidth() const;

 private:
  ui::ProgressBarPresentation presentation() const;
  void emitChange(const ui::VadavuvWidgetSpecV2& spec);
  void refreshControls();
  void rebuildMetricPicker();

  QString widgetId_;
  QString widgetTitle_;
  ui::VadavuvWidgetSpecV2 spec_;
  OnWidgetChanged onChanged_;
  QSet<QString> errors_;
  QWidget* metricBox_ = nullptr;
  QueryableMetricsDropdown* metric_ = nullptr;
  double shownBorderWidth_ = 0;
  ui::VadavuvDropdownButton* type_;
  ui::VadavuvTextFieldWithSave* target_;
  FilterInput* filters_;
  ui::VadavuvTimeRangePicker* timeRange_;
};

}  // namespace vadavuv::ui::components
