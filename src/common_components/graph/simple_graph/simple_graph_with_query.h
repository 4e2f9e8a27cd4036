#pragma once

#include "common_components/graph/simple_graph/simple_graph.h"
#include "core/query_row.h"
#include "core/vadavuv_metric_query.h"
#include "utils/latest_answer.h"

#include <QWidget>

#include <memory>

class QLabel;
class QStackedLayout;

namespace vadavuv::core {
class VadavuvMetricQuery;
}

namespace vadavuv::ui::components {

namespace simple_graph {
// The points of one metric over query rows: each row's date and its value (a number, or a text
// that trimmed reads as one); rows without either skipped; sorted by date.
SimpleGraphSeries pointsFromRows(const core::QueryRows& rows, const QString& metric);
}  // namespace simple_graph

// One metric over a date range, loaded through the metric engine (one row per day) and shown in
// a simple graph with dates on the x axis.
class SimpleGraphWithQuery : public QWidget {
  Q_OBJECT

 public:
  enum class State { loading, error, graph, noData };

  SimpleGraphWithQuery(std::shared_ptr<const core::VadavuvMetricQuery> engine, SimpleGraphQueryInputs inputs,
                       bool runAsync = true, QWidget* parent = nullptr);

  // Loads again when the metric, range or filter list changed.
  void setInputs(SimpleGraphQueryInputs inputs);

  State state() const { return state_; }
  QString errorMessage() const { return errorMessage_; }
  SimpleGraph* graph() const { return graph_; }

 private:
  void fetch();
  void show(State state);

  std::shared_ptr<const core::VadavuvMetricQuery> engine_;
  SimpleGraphQueryInputs inputs_;
  bool async_;
  State state_ = State::loading;
  QString errorMessage_;
  QStackedLayout* stack_ = nullptr;
  QWidget* loading_ = nullptr;
  QLabel* message_ = nullptr;
  SimpleGraph* graph_ = nullptr;
  // The newest fetch's answer.
  LatestAnswer<core::MetricQueryResult> answer_;
};

}  // namespace vadavuv::ui::components
