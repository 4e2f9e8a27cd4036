#pragma once

#include "utils/observable.h"
#include "common_components/graph/multidata/graph_frame_commands.h"
#include "common_components/graph/multidata/graph_frame_inputs.h"
#include "common_components/graph/multidata/graph_full_screen.h"

#include <QPointer>
#include <QWidget>

#include <vector>

class QFrame;
class QVBoxLayout;

namespace vadavuv::ui {
class VadavuvCard;
class WindowWidthWatcher;
}  // namespace vadavuv::ui

namespace vadavuv::ui::components {

class DataGraphWithControlButtonsMobile;
class FilterInput;
class GraphFrameChart;
class GraphVariableList;

// The card of one graph on the metrics page: a bar of controls (x-axis bucketing, category
// column, display options, add to dashboard, correlations, copy, full screen, remove,
// graph-specific filters and time range), the graph's own time range picker and filter chips,
// the chart, and the collapsible list of its metrics. It keeps no data: every change goes to
// the host through the handlers, and the host hands new inputs back with setInputs. Below the
// application's phone width it shows the phone form with the same inputs instead.
class DataGraphWithControlButtons : public QWidget {
  Q_OBJECT

 public:
  explicit DataGraphWithControlButtons(GraphFrameInputs inputs, QWidget* parent = nullptr);
  ~DataGraphWithControlButtons() override;

  void setInputs(GraphFrameInputs inputs);
  const GraphFrameInputs& inputs() const { return in_; }

  bool isMobileForm() const { return mobile_ != nullptr; }
  GraphFrameChart* chart() const { return chart_; }

  // The graph-specific filter editor, a popover under its button.
  void toggleFilterEditor();
  bool isFilterEditorOpen() const;
  FilterInput* filterInput() const;

  // The chart over the window: a dialog from the phone width on, a pushed page below it.
  void showFullScreenGraph();

 private:
  void rebuild();
  void buildDesktop();
  QWidget* buildControlBar(QWidget* parent);
  QWidget* buildFilterButton(QWidget* parent);
  QWidget* buildFilterChips(QWidget* parent);
  void buildGraphVariableList();
  QWidget* buildFilterEditorContent(QWidget* parent, const std::function<void()>& close);
  void followController();
  // Animated for the user's toggle; the first showing is not.
  void showMetricList(bool expanded, bool animate = false);
  bool hasSpecificFilters() const { return !in_.configuration.filters.empty(); }

  GraphFrameInputs in_;
  GraphFrameCommands commands_{in_};
  QVBoxLayout* outer_ = nullptr;
  VadavuvCard* card_ = nullptr;
  QWidget* body_ = nullptr;
  QVBoxLayout* bodyLayout_ = nullptr;
  QWidget* top_ = nullptr;  // everything above the metric list, rebuilt with each input
  GraphFrameChart* chart_ = nullptr;
  GraphVariableList* list_ = nullptr;
  QWidget* listGap_ = nullptr;
  DataGraphWithControlButtonsMobile* mobile_ = nullptr;
  QPointer<QFrame> popover_;
  QPointer<FilterInput> filterInput_;
  WindowWidthWatcher* widthWatcher_ = nullptr;
  std::vector<Subscription> subscriptions_;
};

}  // namespace vadavuv::ui::components
