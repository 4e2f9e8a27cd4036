#pragma once

#include "utils/date_time_range.h"
#include "widget_spec/vadavuv_filter.h"
#include "widget_spec/vadavuv_time_range.h"
#include "widget_spec/vadavuv_variable.h"
#include "widget_spec/vadavuv_variable_with_data.h"
#include "vadavuv_ui_library/vadavuv_widgets/graph/graph_configuration.h"

#include <QDateTime>
#include <QRgb>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace vadavuv::ui::components {

class GraphWithControlButtonsController;

// What a graph frame reports to its host. Each change comes whole: a new configuration or a
// new variable list; the host stores it, refetches and gives the frame its new inputs.
struct GraphFrameHandlers {
  std::function<void(const GraphConfiguration&)> onGraphChanged;
  std::function<void(const std::vector<VadavuvVariable>&)> onVariablesChanged;
  std::function<void()> onRemoveGraph;
  // None: the host cannot add to a dashboard, and the frame offers no such control.
  std::function<void()> onAddToDashboard;
  std::function<void(const QString& key)> onClearVariableTimeRange;
  std::function<void(const std::vector<VadavuvFilter>&)> onGraphFiltersChanged;
  std::function<void()> onClearGraphFilters;
  std::function<void(const VadavuvTimeRange&)> onGraphTimeRangeChanged;
  std::function<void()> onClearGraphTimeRange;
};

struct GraphFrameInputs {
  GraphConfiguration configuration;
  std::vector<VadavuvVariable> variables;
  std::vector<VadavuvVariableWithData> data;
  // The most the chart area takes (the metrics page: 440 in its list, 220 in its grid).
  int graphHeight = 440;
  std::shared_ptr<GraphWithControlButtonsController> controller;
  std::vector<VadavuvFilter> globalFilters;
  std::optional<VadavuvTimeRange> globalTimeRange;
  // The period the x axis of a time chart spans (the graph's resolved range); none: the data's.
  std::optional<DateTimeRange> shownRange;
  GraphFrameHandlers handlers;
  // Shows a page with a back bar (the phone full-screen view), taking ownership; without one
  // the view fills the window.
  std::function<void(const QString& title, QWidget* page)> pushPage;
  // Fresh ids and keys, new colours and the clock; defaults when not given.
  std::function<QString()> newId;
  std::function<QRgb()> newColor;
  std::function<QDateTime()> now;
};

}  // namespace vadavuv::ui::components
