#pragma once

#include "common_components/graph/multidata/graph_frame_inputs.h"

class QVBoxLayout;
class QWidget;

namespace vadavuv::ui::components {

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

}  // namespace vadavuv::ui::components
