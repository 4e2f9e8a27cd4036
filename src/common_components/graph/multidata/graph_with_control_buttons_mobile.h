#pragma once

#include "utils/observable.h"
#include "common_components/graph/multidata/graph_frame_commands.h"
#include "common_components/graph/multidata/graph_frame_inputs.h"

#include <QPointer>
#include <QWidget>

#include <vector>

class QLabel;
class QVBoxLayout;

namespace vadavuv::ui {
class IosSettingsListTile;
class VadavuvCard;
}  // namespace vadavuv::ui

namespace vadavuv::ui::components {

class FilterInput;
class GraphFrameChart;
class GraphVariableList;

// The phone form of the graph frame: the chart first, then the settings in grouped sections,
// the graph-specific filters in a bottom sheet and the full-screen chart always as a pushed
// page. Same inputs, controller and handlers as the desktop frame.
class DataGraphWithControlButtonsMobile : public QWidget {
  Q_OBJECT

 public:
  explicit DataGraphWithControlButtonsMobile(GraphFrameInputs inputs, QWidget* parent = nullptr);
  ~DataGraphWithControlButtonsMobile() override;

  void setInputs(GraphFrameInputs inputs);
  const GraphFrameInputs& inputs() const { return in_; }
  GraphFrameChart* chart() const { return chart_; }
  // A row of the grouped sections by its text.
  IosSettingsListTile* row(const QString& text) const;

  void showFilterEditorBottomSheet();
  void showFullScreenGraph();

 private:
  void rebuild();
  QWidget* buildFilterChips(QWidget* parent);
  void buildGraphVariableList();
  void followController();
  // Animated for the user's toggle; the first showing is not.
  void showMetricList(bool expanded, bool animate = false);
  bool hasSpecificFilters() const { return !in_.configuration.filters.empty(); }

  GraphFrameInputs in_;
  GraphFrameCommands commands_{in_};
  VadavuvCard* card_ = nullptr;
  QVBoxLayout* bodyLayout_ = nullptr;
  QWidget* body_ = nullptr;
  QWidget* top_ = nullptr;
  GraphFrameChart* chart_ = nullptr;
  GraphVariableList* list_ = nullptr;
  QWidget* listGap_ = nullptr;
  std::vector<Subscription> subscriptions_;
};

}  // namespace vadavuv::ui::components
