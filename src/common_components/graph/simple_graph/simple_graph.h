#pragma once

#include "common_components/graph/simple_graph/simple_graph_data.h"

#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QStackedLayout;

namespace vadavuv::ui {
class ChartView;
}

namespace vadavuv::ui::components {

using SimpleGraphSeries = SimpleGraphData<Json, Json>;
using XValueFormatter = std::function<QString(const Json&)>;

namespace simple_graph {
// training.avg_heart_rate -> "Avg Heart Rate": the domain dropped, "_" as blanks, words capitalised.
QString formatFieldName(const QString& field);
// The text of an x value: the formatter's, a date for epoch milliseconds past 10^12, else its text.
QString formatXAxisValue(const Json& x, const XValueFormatter& formatter = {});
// A number, or a text that reads as one; none for "", "-" and anything else.
std::optional<double> parseNumericValue(const Json& value);
// Dates in the pattern without its time part ("yyyy-MM-dd" without a pattern).
XValueFormatter dateOnlyFormatter(const QString& themePattern);
}  // namespace simple_graph

// A small chart of one series: a line with markers or columns over category x values.
class SimpleGraph : public QWidget {
  Q_OBJECT

 public:
  struct Options {
    double height = 300;
    QString title;
    XValueFormatter xValueFormatter;
    bool showEveryXLabel = false;
    SimpleGraphType graphType = SimpleGraphType::line;
    bool showYAxisTitle = false;
  };

  SimpleGraph(SimpleGraphSeries data, Options options, QWidget* parent = nullptr);

  // Rebuilds the series only when the data (by identity) or the graph type changed.
  void setData(SimpleGraphSeries data, Options options);

  // The centred message in place of the chart, empty while the chart shows.
  QString message() const;
  ui::ChartView* chart() const { return chart_; }
  int rebuildCount() const { return rebuilds_; }
  // The trackball's text for point i.
  QString trackballLabel(std::size_t index) const;

 private:
  void rebuild();

  SimpleGraphSeries data_;
  Options options_;
  QLabel* title_ = nullptr;
  QLabel* message_ = nullptr;
  ui::ChartView* chart_ = nullptr;
  QStackedLayout* stack_ = nullptr;
  std::vector<QString> xTexts_;
  std::vector<std::optional<double>> ys_;
  int rebuilds_ = 0;
};

}  // namespace vadavuv::ui::components
