#pragma once

#include "common_components/widget_editor/widget_editor_frame.h"
#include "widget_spec/vadavuv_filter.h"
#include "widget_spec/vadavuv_queryable_metric.h"

#include <QDate>

#include <functional>
#include <memory>

namespace vadavuv::ui {
class VadavuvDropdownButton;
class VadavuvTextFieldWithSave;
}

namespace vadavuv::ui::components {
class FilterInput;
class QueryableMetricsDropdown;
class ProgressCalendarWithQueryController;

// The progress calendar's editor: filters, the metric, target and limit type, and the calendar
// type (which also moves the preview to the current month or year).
class ProgressCalendarEditor : public WidgetEditorFrame {
  Q_OBJECT

 public:
  // Asked at each change: the dialog makes the preview's controller after the editor, and anew
  // for each new document of the widget.
  using PreviewLookup = std::function<std::shared_ptr<ProgressCalendarWithQueryController>()>;

  ProgressCalendarEditor(ui::VadavuvWidgetSpecV2 spec, OnWidgetChanged onChanged, PreviewLookup preview,
                         std::function<QDate()> today = {}, QWidget* parent = nullptr);

  void setSpec(const ui::VadavuvWidgetSpecV2& spec);
  const ui::VadavuvWidgetSpecV2& spec() const { return spec_; }

  void saveFilters(const std::vector<ui::VadavuvFilter>& filters);
  void saveQueryVariable(const ui::VadavuvQueryableMetric& metric);
  // Empty is 0; a text that reads as no number changes nothing.
  void saveTarget(const QString& text);
  void saveLimitType(LimitType type);
  void saveCalendarType(CalendarType type);

  QueryableMetricsDropdown* metricPicker() const { return metric_; }
  FilterInput* filterInput() const { return filters_; }

 private:
  ui::ProgressCalendarPresentation presentation() const;
  void emitChange(const ui::VadavuvWidgetSpecV2& spec);
  void refreshControls();

  ui::VadavuvWidgetSpecV2 spec_;
  OnWidgetChanged onChanged_;
  PreviewLookup preview_;
  std::function<QDate()> today_;
  QueryableMetricsDropdown* metric_ = nullptr;
  ui::VadavuvTextFieldWithSave* target_ = nullptr;
  ui::VadavuvDropdownButton* limit_ = nullptr;
  ui::VadavuvDropdownButton* calendarType_ = nullptr;
  FilterInput* filters_ = nullptr;
};

}  // namespace vadavuv::ui::components
