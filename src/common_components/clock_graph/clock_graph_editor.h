#pragma once

#include "common_components/widget_editor/widget_editor_frame.h"
#include "widget_spec/vadavuv_filter.h"

#include <memory>

namespace vadavuv::ui::components {
class WidgetControllerRegistry;
}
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

class ClockGraphWithQueryController;

// The labels of the view modes, in their order ("Sleep Start & End Times", ...).
QString clockGraphViewModeLabel(ui::ClockGraphViewMode mode);

// The clock graph's editor: filters, time range, the integration whose sleeps are shown, the
// view mode and the display mode. It keeps a copy of the filters and range and takes them again
// from the widget's clock-graph controller when the document changes.
class ClockGraphEditor : public WidgetEditorFrame {
  Q_OBJECT

 public:
  // The controller under `widgetId`, made with `createController` when there is none.
  ClockGraphEditor(QString widgetId, ui::VadavuvWidgetSpecV2 spec, OnWidgetChanged onChanged, WidgetControllerRegistry& controllers,
                   std::function<std::shared_ptr<ClockGraphWithQueryController>()> createController,
                   QWidget* parent = nullptr);
  ~ClockGraphEditor() override;

  void setSpec(const ui::VadavuvWidgetSpecV2& spec);
  const ui::VadavuvWidgetSpecV2& spec() const { return spec_; }
  // The user's connected integrations (names such as "garmin"); "All" always comes first.
  void setActiveIntegrations(QStringList integrations);
  QStringList integrationLabels() const;
  const std::vector<ui::VadavuvFilter>& filters() const { return filters_; }
  const ui::VadavuvTimeRange& timeRange() const { return timeRange_; }
  const std::shared_ptr<ClockGraphWithQueryController>& controller() const { return controller_; }

  void saveFilters(const std::vector<ui::VadavuvFilter>& filters);
  void saveTimeRange(const ui::VadavuvTimeRange& range);
  // None is "All".
  void saveIntegration(const std::optional<QString>& integration);
  void saveViewMode(ui::ClockGraphViewMode mode);
  void saveDisplayMode(ui::ClockGraphDisplayMode mode);

  FilterInput* filterInput() const { return filterInput_; }

 private:
  ui::ClockGraphPresentation presentation() const;
  void savePresentation(const ui::ClockGraphPresentation& p);
  void rebuildIntegrations();
  void refreshControls();

  QString widgetId_;
  ui::VadavuvWidgetSpecV2 spec_;
  OnWidgetChanged onChanged_;
  std::shared_ptr<ClockGraphWithQueryController> controller_;
  std::vector<ui::VadavuvFilter> filters_;
  ui::VadavuvTimeRange timeRange_;
  QStringList integrations_;
  FilterInput* filterInput_;
  ui::VadavuvTimeRangePicker* timeRangePicker_;
  QWidget* integrationBox_;
  ui::VadavuvDropdownButton* integration_ = nullptr;
  ui::VadavuvDropdownButton* viewMode_;
  ui::VadavuvDropdownButton* displayMode_;
};

}  // namespace vadavuv::ui::components
