#pragma once

#include "utils/json.h"
#include "vadavuv_ui_library/vadavuv_widgets/graph/correlation_display_data.h"

#include "common_components/graph/basic_graph_widget.h"
#include "common_components/graph/day_context_menu.h"

#include <QWidget>

#include <memory>

class QLabel;
class QStackedLayout;

namespace vadavuv::ui::components {
class WidgetControllerRegistry;
}
namespace vadavuv::ui {
class ChartHoverBus;
struct VadavuvWidgetSpecV2;
}

namespace vadavuv::ui::components {

class GraphWidgetStateNotifier;

// The chart of a dashboard widget: follows the chart controller registered under `tag` through
// its state notifier and shows a progress indicator while loading, the error text after a
// failed load, the chart with its legend, or a no-data panel. A right click opens the menu of the
// day under the pointer from `dayMenu`. With a hover bus the chart's trackball moves with the
// other charts of the bus. Without a controller under the tag it shows "Graph state unavailable.".
// The correlations a chart's legend draws, from its controller's correlation map: none for an
// empty map; each of "correlationMatrix", "variableColors" and "variableDataPoints" empty when
// absent.
std::optional<ui::CorrelationDisplayData> correlationDisplayDataFrom(const Json& correlationData);

class GraphWithDataQuery : public QWidget {
  Q_OBJECT

 public:
  GraphWithDataQuery(WidgetControllerRegistry& controllers, const ui::VadavuvWidgetSpecV2& spec, const QString& tag,
                     DayContextMenuSources dayMenu, ui::ChartHoverBus* hoverBus = nullptr, QWidget* parent = nullptr);
  ~GraphWithDataQuery() override;

  enum class State { loading, error, chart, noData, unavailable };
  State state() const { return state_; }
  QString message() const;
  // The line naming the domains the chart could not read (empty when hidden).
  QString notice() const;
  BasicGraphWidget* graph() const { return graph_; }
  void setFeatures(GraphFeatureConfig features);

 private:
  void refresh();

  std::unique_ptr<GraphWidgetStateNotifier> notifier_;
  QStackedLayout* stack_ = nullptr;
  QWidget* loading_ = nullptr;
  QLabel* message_ = nullptr;
  QLabel* notice_ = nullptr;
  BasicGraphWidget* graph_ = nullptr;
  State state_ = State::unavailable;
  // What the chart was last drawn from, so unrelated notifications do not redraw it.
  std::optional<ui::GraphConfiguration> drawnConfiguration_;
  std::vector<ui::VadavuvVariableWithData> drawnSeries_;
  Json drawnCorrelations_;
};

}  // namespace vadavuv::ui::components
