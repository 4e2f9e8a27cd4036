#pragma once

#include "common_components/graph/multidata/graph_frame_inputs.h"

#include <QFont>
#include <QMargins>

#include <functional>

class QVBoxLayout;
class QWidget;

namespace vadavuv::ui::components {

class FilterInput;
class GraphVariableList;

// The controls' effects, shared by the desktop and the phone frame: each turns a user action
// into the handler call with the whole new configuration or variable list.
class GraphFrameCommands {
 public:
  explicit GraphFrameCommands(const GraphFrameInputs& inputs) : in_(inputs) {}

  std::vector<QString> distinctMetrics() const;
  bool canShowCorrelations() const;

  void changeGraph(const GraphConfigurationChanges& changes) const;
  void selectXAxisType(XAxisType type) const;
  void selectCategory(const QString& column) const;
  void toggleCorrelations() const;
  void copyGraph() const;
  void addToDashboard() const;
  void removeGraph() const;
  void useGraphSpecificTimeRange() const;
  void setGraphTimeRange(const VadavuvTimeRange& range) const;
  void clearGraphTimeRange() const;
  void removeFilterChip(const VadavuvFilter& filter) const;
  // The filter editor's buttons.
  void applyPendingFilters() const;
  void useGlobalFilters() const;

  void addMetric() const;
  void copyMetric(const VadavuvVariable& variable) const;
  void moveMetricUp(const VadavuvVariable& variable) const;
  void moveMetricDown(const VadavuvVariable& variable) const;
  void changeMetrics(const std::vector<VadavuvVariable>& variables) const;
  void clearMetricTimeRange(const QString& key) const;
  void toggleMetricList() const;

 private:
  QString newId() const;
  QRgb newColor() const;
  QDateTime now() const;

  const GraphFrameInputs& in_;
};

// The parts both frames build alike: the chips of the graph's own filters, and the metric list
// (made and added to `layout` with a 4-px gap on the first call, updated after).
QWidget* buildGraphFrameFilterChips(const GraphFrameInputs& inputs, const GraphFrameCommands& commands, QWidget* parent);
void buildGraphFrameMetricList(const GraphFrameInputs& inputs, const GraphFrameCommands& commands, QWidget* body,
                               QVBoxLayout* layout, GraphVariableList*& list, QWidget*& gap);
// Shows the metric list (or the gap in its place) and turns the top bar's toggle to match. With
// `animate` the list fades in or out over 300 ms (the list's child animation "metricListFade")
// and gives way to the gap when it has faded out.
void showGraphFrameMetricList(QWidget* list, QWidget* gap, QWidget* top, bool expanded, bool animate = false);
inline constexpr int kMetricListFadeMs = 300;

// The filter editor's content: its title and close button, the input of the pending filters and the
// "Use Global Filters" and "Apply" buttons. `close` gets the content and runs before either button's
// command; the frames differ only in margins, title font and whether the input takes the spare height.
struct GraphFilterEditorLook {
  QMargins margins;
  QFont titleFont;
  int inputStretch = 0;
};
QWidget* buildGraphFilterEditor(const GraphFrameInputs& inputs, const GraphFrameCommands& commands,
                                const GraphFilterEditorLook& look, std::function<void(QWidget*)> close,
                                FilterInput*& input, QWidget* parent);

}  // namespace vadavuv::ui::components
