#pragma once

#include "features/sleep/screens/graph/sleep_multi_session_graph_provider.h"

#include <QPointer>
#include <QWidget>

#include <utility>
#include <vector>

class QFrame;
class QLabel;
class QStackedLayout;

namespace vadavuv::ui {
class ChartView;
class VadavuvCheckbox;
class VadavuvChipWithDropdown;
class VadavuvDropdownButton;
class VadavuvOutlinedIconButton;
class VadavuvProgressIndicator;
}  // namespace vadavuv::ui

namespace vadavuv::sleep {

// The common vertical range of the series: a tenth of the span beyond both ends, the lower end
// held at 0 when padding would take a non-negative minimum below it; 0 to 100 without values.
std::pair<double, double> sleepGraphValueRange(const std::vector<SleepGraphSeries>& series);
// Whole seconds as "HH:mm:ss", hours past 24 ("25:00:00").
QString sleepGraphElapsedText(double seconds);
// The label step of the time-from-start axis: the whole clock unit (1, 2, 5, 10, 15, 30 s or
// min, 1, 2, 3, 6, 12 h) that gives about six labels over the series' span; 0 without a span.
double sleepGraphElapsedStep(const std::vector<SleepGraphSeries>& series);
// The label step of the time-of-day axis (x in ms since the epoch): the same whole clock units.
double sleepGraphTimeOfDayStep(const std::vector<SleepGraphSeries>& series);
// "Deep", "Light", "REM", "Awake" for stage codes 1 to 4; "Unknown" otherwise.
QString sleepGraphStageText(int code);
// The trackball's tooltip (rich text) for the series' values at one x.
struct SleepGraphTrackedValue {
  int series = -1;  // index into the drawn series
  double value = 0.0;  // NaN: missing
};
QString sleepGraphTooltip(const std::vector<SleepGraphSeries>& series, SleepXAxisDisplayMode mode, double x,
                          const std::vector<SleepGraphTrackedValue>& values);


// The sleep explorer's comparison graph: the x-axis mode, the visualisation options, a chip per
// variable with its axis side, and the chart of the provider's series. Redrawn on every change
// of the provider.
class SleepMultiSessionGraph : public QWidget {
  Q_OBJECT

 public:
  explicit SleepMultiSessionGraph(SleepMultiSessionGraphProvider* provider, QWidget* parent = nullptr);
  ~SleepMultiSessionGraph() override;

  ui::ChartView* chart() const { return chart_; }
  QString messageText() const;  // the centred text in place of the chart, or empty
  std::vector<ui::VadavuvChipWithDropdown*> chips() const { return chips_; }
  void toggleVisualizationPopover();

 private:
  void rebuild();
  void rebuildControls();
  void rebuildChart();

  QPointer<SleepMultiSessionGraphProvider> provider_;
  QStackedLayout* stack_ = nullptr;
  QLabel* message_ = nullptr;
  QWidget* loading_ = nullptr;
  QWidget* content_ = nullptr;
  QWidget* controls_ = nullptr;
  QWidget* chipsRow_ = nullptr;
  QLabel* bodyMessage_ = nullptr;
  ui::ChartView* chart_ = nullptr;
  ui::VadavuvDropdownButton* xAxis_ = nullptr;
  ui::VadavuvOutlinedIconButton* visualizations_ = nullptr;
  QFrame* popover_ = nullptr;
  std::vector<ui::VadavuvChipWithDropdown*> chips_;
  std::vector<SleepGraphSeries> drawn_;
  bool drawnTimeOfDay_ = false;
  QStringList builtChips_;
  QStringList builtSelection_;
  std::map<QString, SleepGraphYAxisSide> builtSides_;
  int builtSessions_ = -1;
};

}  // namespace vadavuv::sleep
