/*
 * Asks the metric engine for one metric over a date range and shows the outcome as a spinner, a
 * message or a SimpleGraph. The constructor and setInputs lead to fetch, which shows the loading
 * page, sends the query and passes the answer to its local finish function, at once or later
 * depending on async_. There the rows go through pointsFromRows and into the graph, which is
 * created by the first usable answer and reused afterwards. The show method keeps state_ and the
 * visible page in step.
 */
#include "common_components/graph/simple_graph/simple_graph_with_query.h"

#include "core/data/row_date.h"
#include "core/vadavuv_metric_query.h"
#include "vadavuv_logger/log_manager.h"
#include "vadavuv_ui_library/loading_indicator/vadavuv_progress_indicator.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_provider.h"

#include <QLabel>
#include <QPointer>
#include <QStackedLayout>

#include <algorithm>
#include "l10n/texts/graph_texts.h"

namespace vadavuv::ui::components {

namespace simple_graph {

// Row order does not matter, as the points are sorted at the end. Rows that are no objects, or
// lack a date, the metric's key or a readable value, are left out rather than drawn as gaps.
SimpleGraphSeries pointsFromRows(const core::QueryRows& rows, const QString& metric) {
  const std::string key = metric.toStdString();
  std::vector<std::pair<DateTime, double>> points;
  for (const Json& row : rows) {
    if (!row.is_object()) continue;
    std::optional<DateTime> date;
    try {
      date = core::getSuitableDateTimeFromDataPoint(row);
    } catch (const std::exception&) {
      // A date that cannot be read costs this row only, not the whole series.
      continue;
    }
    const auto it = row.find(key);
    if (!date || it == row.end()) continue;
    std::optional<double> value;
    if (it->is_number()) {
      value = it->get<double>();
    } else if (it->is_string()) {
      bool ok = false;
      const double v = QString::fromStdString(it->get<std::string>()).trimmed().toDouble(&ok);
      if (ok) value = v;
    }
    if (!value) continue;
    points.emplace_back(*date, *value);
  }
  // The stable sort keeps rows with the same moment in the order the query gave them.
  std::stable_sort(points.begin(), points.end(),
                   [](const auto& a, const auto& b) { return a.first.microseconds() < b.first.microseconds(); });
  auto list = std::make_shared<SimpleGraphSeries::Points>();
  // Dates travel as epoch milliseconds, the integer form dateOnlyFormatter turns back into a day.
  for (const auto& [date, value] : points)
    list->push_back({Json(date.toQDateTime().toMSecsSinceEpoch()), Json(value)});
  SimpleGraphSeries data;
  data.points = std::move(list);
  data.xField = QStringLiteral("date");
  data.yField = metric;
  return data;
}

}  // namespace simple_graph

SimpleGraphWithQuery::SimpleGraphWithQuery(std::shared_ptr<const core::VadavuvMetricQuery> engine,
                                           SimpleGraphQueryInputs inputs, bool runAsync, QWidget* parent)
    : QWidget(parent), engine_(std::move(engine)), inputs_(std::move(inputs)), async_(runAsync) {
  setObjectName(QStringLiteral("simpleGraphWithQuery"));
  stack_ = new QStackedLayout(this);
  loading_ = new ui::VadavuvProgressIndicator(QString(), -1.0, this);
  loading_->setMaximumWidth(200);
  loading_->setContentsMargins(16, 16, 16, 16);
  message_ = new QLabel(this);
  message_->setTextFormat(Qt::PlainText);
  message_->setObjectName(QStringLiteral("simpleGraphQueryMessage"));
  message_->setAlignment(Qt::AlignCenter);
  message_->setWordWrap(true);
  message_->setContentsMargins(8, 8, 8, 8);
  stack_->addWidget(loading_);
  stack_->addWidget(message_);
  // Must stay last: fetch switches pages at once and needs the stack, the spinner and the message.
  // Without async_ the query has already been answered when the constructor returns.
  fetch();
}

void SimpleGraphWithQuery::setInputs(SimpleGraphQueryInputs inputs) {
  // Compared before inputs_ is overwritten. A new title or type alone starts no query; finish
  // reads both from inputs_ when an answer arrives.
  const bool reload = simpleGraphWithQueryNeedsReload(inputs_, inputs);
  inputs_ = std::move(inputs);
  if (reload) fetch();
}

// State::graph may be shown only after graph_ exists and is in the stack. The error and noData
// states share one label and differ in its colour, so callers set the text first.
void SimpleGraphWithQuery::show(State state) {
  state_ = state;
  const auto& theme = ui::currentTheme();
  QPalette p = message_->palette();
  p.setColor(QPalette::WindowText, state == State::error ? theme.colorScheme.error : theme.colorScheme.onSurfaceVariant);
  message_->setPalette(p);
  if (state == State::loading) stack_->setCurrentWidget(loading_);
  else if (state == State::graph) stack_->setCurrentWidget(graph_);
  else stack_->setCurrentWidget(message_);
}

void SimpleGraphWithQuery::fetch() {
  errorMessage_.clear();
  show(State::loading);
  core::MetricQueryOptions options;
  // A null filter list counts as no filters.
  options.filters = inputs_.filters ? *inputs_.filters : std::vector<ui::VadavuvFilter>{};
  options.performDateCombining = true;
  // Copied so that an answer is read with the metric it was asked for, even if inputs_ has changed
  // by then.
  const QString metric = inputs_.metric;
  const auto finish = [this, metric](const core::MetricQueryResult* result, const QString& failure) {
    // The failure text is tested first because result is null on that path.
    if (!failure.isEmpty()) {
      getLogger().error(QStringLiteral("Error fetching graph data"), failure);
      errorMessage_ = QStringLiteral("Failed to load graph data: ") + failure;
      message_->setText(errorMessage_);
      return show(State::error);
    }
    // Errors count only when no rows came; with some rows present, those are drawn.
    if (result->rows.empty() && !result->errors.empty()) {
      // The domain failed: say so rather than show an empty graph.
      errorMessage_ = QStringLiteral("Failed to load graph data: ") + result->errors.front().message;
      getLogger().error(QStringLiteral("Error fetching graph data"), result->errors.front().message);
      message_->setText(errorMessage_);
      return show(State::error);
    }
    if (result->rows.empty()) {
      message_->setText(l10n::uiText(l10n::GraphText::graphNoDataCheckFilters));
      return show(State::noData);
    }
    SimpleGraph::Options graphOptions;
    graphOptions.height = 400;
    graphOptions.title = inputs_.title;
    const auto theme = ui::VadavuvThemeProvider::of(this);
    // Without a theme the empty pattern makes the formatter fall back to "yyyy-MM-dd".
    graphOptions.xValueFormatter = simple_graph::dateOnlyFormatter(theme ? theme->dateFormat : QString());
    graphOptions.graphType = inputs_.type;
    auto data = simple_graph::pointsFromRows(result->rows, metric);
    // Rows can be there without one usable point, for example when the metric is missing from all
    // of them; that reads as no data too.
    if (data.points->empty()) {
      message_->setText(l10n::uiText(l10n::GraphText::graphNoDataCheckFilters));
      return show(State::noData);
    }
    if (!graph_) {
      graph_ = new SimpleGraph(std::move(data), std::move(graphOptions), this);
      stack_->addWidget(graph_);
    } else {
      // pointsFromRows builds a new list each time and the graph compares lists by identity, so
      // this always rebuilds and the new options take effect with it.
      graph_->setData(std::move(data), std::move(graphOptions));
    }
    show(State::graph);
  };
  // Placed ahead of the branches so that the paths that return without reaching await let go of an
  // earlier request too.
  answer_.drop();
  if (!engine_) return finish(nullptr, QStringLiteral("no metric engine"));
  const QStringList metrics{metric};
  if (!async_) {
    try {
      const auto result = engine_->query(metrics, inputs_.range, options);
      // The pointer to the local result is valid only during this call; finish keeps nothing of
      // it.
      finish(&result, {});
    } catch (const std::exception& e) {
      finish(nullptr, QString::fromUtf8(e.what()));
    }
    return;
  }
  // Both callbacks hold a copy of finish, since the local one is gone once fetch returns.
  answer_.await(engine_->queryAsync(metrics, inputs_.range, options),
                [finish](const core::MetricQueryResult& result) { finish(&result, {}); },
                [finish](const QString& failure) { finish(nullptr, failure); });
}

}  // namespace vadavuv::ui::components

#include "moc_simple_graph_with_query.cpp"
