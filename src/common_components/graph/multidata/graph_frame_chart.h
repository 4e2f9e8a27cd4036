#pragma once

#include "utils/date_time_range.h"
#include "widget_spec/vadavuv_variable_with_data.h"

#include <QWidget>

#include <optional>
#include <vector>

class QLabel;
class QStackedLayout;

namespace vadavuv::ui {
struct GraphConfiguration;
}

namespace vadavuv::ui::components {

class BasicGraphWidget;

// The chart of a graph frame and of its full-screen views: the chart with rotated date and
// category labels and no context menu, or the bike over the empty-state text when there is no
// data: no series at all, or series of which none has a row to draw.
class GraphFrameChart : public QWidget {
  Q_OBJECT

 public:
  GraphFrameChart(const GraphConfiguration& configuration, const std::vector<VadavuvVariableWithData>& data,
                  const std::optional<DateTimeRange>& shownRange = std::nullopt, QWidget* parent = nullptr);

  bool showsEmptyState() const { return empty_; }
  QString emptyText() const;
  BasicGraphWidget* graph() const { return graph_; }

 private:
  bool empty_ = true;
  BasicGraphWidget* graph_ = nullptr;
  QLabel* emptyLabel_ = nullptr;
};

}  // namespace vadavuv::ui::components
