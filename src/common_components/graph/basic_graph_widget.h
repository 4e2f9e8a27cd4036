#pragma once

#include "utils/date_time_range.h"
#include "utils/json.h"
#include "widget_spec/vadavuv_variable_with_data.h"
#include "vadavuv_ui_library/context_menu/vadavuv_menu_item.h"
#include "vadavuv_ui_library/vadavuv_widgets/graph/correlation_display_data.h"
#include "vadavuv_ui_library/vadavuv_widgets/graph/graph_configuration.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace vadavuv::ui {
class ChartView;
class RichLegendWidget;
}

namespace vadavuv::ui::components {

struct DayContextMenuSources;

// The x value a chart's context menu refers to: milliseconds since the epoch (local) on the
// date-like axes, the category text on a category axis.
struct GraphContextMenuData {
  Json xValue;
};

struct GraphFeatureConfig {
  bool contextMenuEnabled = false;
  std::function<std::vector<ui::VadavuvMenuItem>(const GraphContextMenuData&)> contextMenuItemsBuilder;
};

// The menu of a dashboard chart: the standard entries of the day under the pointer from the
// chart's day-menu sources (none for an x value that is not a date). `context` is the chart, for
// the language and the date pattern.
std::vector<ui::VadavuvMenuItem> defaultGraphContextMenuItems(const GraphContextMenuData& data, const DayContextMenuSources& sources,
                                                              QWidget* context = nullptr);

// One cartesian chart of a configuration and its series on the chart layer: a series per
// variable (a composite's children each as their own line), average lines, limit lines, a
// second value axis for right-side series, a trackball over all series with the bucket as
// heading, a legend of the series, and a context menu about the bucket under the pointer.
// The series are processed once per setGraph, never on repaint or hover.
class BasicGraphWidget : public QWidget {
  Q_OBJECT

 public:
  explicit BasicGraphWidget(QWidget* parent = nullptr);
  ~BasicGraphWidget() override;

  // `shownRange` spans the x axis of a time chart (so charts of one page line up); without one
  // the axis spans the data. `now` is what the fetch resolved its ranges against ("this year"),
  // the wall clock when not given.
  void setGraph(const ui::GraphConfiguration& configuration, const std::vector<ui::VadavuvVariableWithData>& series,
                const std::optional<DateTimeRange>& shownRange = std::nullopt,
                const std::optional<QDateTime>& now = std::nullopt);
  void setFeatures(GraphFeatureConfig features);
  // Date and category labels at 45 degrees (the metrics page and full-screen views).
  void setRotateXAxisLabels(bool rotate);
  // The correlations the legend shows (when the configuration asks); applied at the next setGraph.
  void setCorrelationData(std::optional<ui::CorrelationDisplayData> data);

  ui::ChartView* chart() const { return chart_; }
  const ui::GraphConfiguration& configuration() const { return configuration_; }
  QString legendText() const;
  ui::RichLegendWidget* legend() const { return legend_; }
  // Whether any series, as drawn under the configuration, has a row; the graph frames show their
  // empty state instead of a chart without one.
  bool drawsAnyRow() const;

  // The bucket nearest the chart x under a position of this widget; none without rows.
  std::optional<GraphContextMenuData> dataAtPosition(const QPoint& position) const;

 Q_SIGNALS:
  // A context menu was asked for; emitted before the menu opens (the menu may be empty).
  void contextMenuRequested(const GraphContextMenuData& data);

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void rebuild();

  ui::ChartView* chart_ = nullptr;
  ui::RichLegendWidget* legend_ = nullptr;
  std::optional<ui::CorrelationDisplayData> correlations_;
  QWidget* empty_ = nullptr;
  ui::GraphConfiguration configuration_;
  std::vector<ui::VadavuvVariableWithData> processed_;
  GraphFeatureConfig features_;
  std::vector<double> xs_;
  std::vector<Json> xBuckets_;  // the bucket value of each x
  std::optional<DateTimeRange> shownRange_;
  bool rotateXAxisLabels_ = false;
};

}  // namespace vadavuv::ui::components
