/*
 * Turns a chart widget's spec into metric queries, runs them and publishes the resulting series,
 * flags, errors and correlations. updateWidget derives the configuration and date range; fetchData
 * plans which variables share one query and which need their own; finishFetch maps the answers
 * back to the series. A plan refers to its queries by index, so the answers must stay in the order
 * of the requests. Queries run inline or on the work pool, but the published values are set from
 * the controller's own methods. isFetching_ admits one fetch at a time, and endFetch closes it on
 * success and on failure.
 */
#include "common_components/graph/graph_with_data_query_controller.h"

#include "common_components/graph/correlation_calculator.h"
#include "common_components/graph/data_processors/series_data_processor.h"
#include "core/vadavuv_metric_query.h"
#include "utils/uuid.h"
#include "utils/work_pool.h"
#include "vadavuv_logger/log_manager.h"
#include "widget_spec/enum_json.h"
#include "vadavuv_ui_library/vadavuv_widgets/graph/graph_model_mapper.h"

#include <QFutureWatcher>
#include <QHash>
#include <QSet>
#include <QTimer>
#include <QtConcurrent/QtConcurrent>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <unordered_map>

namespace vadavuv::ui::components {

using ui::VadavuvTimeRange;
using ui::VadavuvVariable;

// The controller's Plan and Results hold these, so they cannot be local to this file.
namespace graph_fetch {

// One query of a fetch.
struct QueryRequest {
  QStringList metrics;
  DateTimeRange range;
  std::vector<ui::VadavuvFilter> filters;
  // Equality over all three fields decides whether two series can share a query; a field added
  // here takes part automatically, but queryRequestHash is written by hand.
  bool operator==(const QueryRequest&) const = default;
};

struct QueryAnswer {
  ui::SharedRows rows;  // queries that keep all of one read hold that read's rows
  QStringList errors;
  QStringList failedDomains;
  // Set when the whole query failed. finishFetch then fails the chart without looking at the rows;
  // errors of single domains go into the two lists above instead.
  std::optional<QString> failure;
};

}  // namespace graph_fetch

using graph_fetch::QueryAnswer;
using graph_fetch::QueryRequest;

namespace {

VadavuvTimeRange customRange(const DateTimeRange& r) {
  return VadavuvTimeRange{r.start, r.end, ui::VadavuvTimeRangeQuickSelection::custom};
}

DateTimeRange resolve(const VadavuvTimeRange& range, const QDateTime& now) { return range.toDateTimeRangeAt(now); }

// Every variable's path from its top-level variable down to itself, by key, built in one walk;
// a key that occurs twice keeps its first path, as the depth-first search finds it.
class GraphVariablePaths {
 public:
  // The paths hold pointers into the given vector and its children, so that vector must outlive
  // this object and must not be changed meanwhile.
  explicit GraphVariablePaths(const std::vector<VadavuvVariable>& tops) {
    std::vector<const VadavuvVariable*> path;
    for (const auto& top : tops) add(top, path);
  }
  const std::vector<const VadavuvVariable*>* find(const QString& key) const {
    const auto it = paths_.constFind(key);
    return it == paths_.cend() ? nullptr : &*it;
  }

 private:
  // The path is shared by the whole recursion and copied on insert, so each push needs its pop.
  // For A containing B containing C, the entry for C is A, B, C, and the path is empty again after
  // A.
  void add(const VadavuvVariable& node, std::vector<const VadavuvVariable*>& path) {
    path.push_back(&node);
    if (!paths_.contains(node.key)) paths_.insert(node.key, path);
    for (const auto& child : node.children) add(child, path);
    path.pop_back();
  }
  QHash<QString, std::vector<const VadavuvVariable*>> paths_;
};

// The shared rows that hold a value for each metric, in row order.
class GraphSharedRowIndex {
 public:
  // Stores positions, not rows, so the index stays valid as long as no row is added, removed or
  // moved. Values added to a row later are not picked up.
  GraphSharedRowIndex(const core::QueryRows& rows, const QSet<QString>& metrics) {
    std::unordered_map<std::string, std::vector<std::size_t>> byKey;
    for (const QString& m : metrics) byKey.emplace(m.toStdString(), std::vector<std::size_t>{});
    for (std::size_t i = 0; i < rows.size(); ++i) {
      if (!rows[i].is_object()) continue;
      for (auto it = rows[i].begin(); it != rows[i].end(); ++it) {
        // A null value does not count as data, so a row with only nulls for a metric is left out
        // of that metric's list.
        if (it->is_null()) continue;
        if (const auto found = byKey.find(it.key()); found != byKey.end()) found->second.push_back(i);
      }
    }
    rowsByMetric_ = std::move(byKey);
  }
  // The rows holding one of the variable's query metrics (a value, not null), ascending.
  std::vector<std::size_t> rowsFor(const VadavuvVariable& variable) const {
    std::vector<std::size_t> out;
    int lists = 0;
    for (const auto& q : variable.queryVariables()) {
      if (q.metric.isEmpty()) continue;
      const auto it = rowsByMetric_.find(q.metric.toStdString());
      if (it == rowsByMetric_.end()) continue;
      out.insert(out.end(), it->second.begin(), it->second.end());
      ++lists;
    }
    // A single list is already ascending and free of duplicates, so only merged lists need the
    // sort. Lists 0, 2, 5 and 2, 3 become 0, 2, 3, 5; without this step row 2 would be taken
    // twice.
    if (lists > 1) {
      std::sort(out.begin(), out.end());
      out.erase(std::unique(out.begin(), out.end()), out.end());
    }
    return out;
  }

 private:
  std::unordered_map<std::string, std::vector<std::size_t>> rowsByMetric_;
};

// A filter's id names it in the editor; the rows it lets through do not depend on it, so
// series whose filters differ only in their ids share one query.
std::vector<ui::VadavuvFilter> queryFilters(const std::vector<ui::VadavuvFilter>& filters) {
  std::vector<ui::VadavuvFilter> out = filters;
  for (auto& f : out) f.id.clear();
  return out;
}

// Only narrows the search for an equal request; the caller still compares with ==, so a collision
// costs time and not correctness. Metrics are hashed in order, so the same metrics in another
// order count as a different request.
std::size_t queryRequestHash(const QueryRequest& r) {
  std::size_t h = qHash(r.metrics);
  const auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
  mix(static_cast<std::size_t>(r.range.start.toMSecsSinceEpoch()));
  mix(static_cast<std::size_t>(r.range.end.toMSecsSinceEpoch()));
  for (const auto& f : r.filters) mix(f.hash());
  return h;
}

// What the processing of a plain series (one metric, neither a composite nor a running total)
// reads besides its rows: series that agree on it and on their rows' source come out the same
// but for the variable itself.
QString plainSeriesInputs(int source, const VadavuvVariable& v, const DateTimeRange& processingRange,
                          const QDateTime& now) {
  // The separator keeps neighbouring fields from running together: without it source 1 with metric
  // "2x" and source 12 with metric "x" would give the same key.
  QString key = QString::number(source) + QChar(0x1f) + v.metric + QChar(0x1f) +
                QString::number(static_cast<int>(v.calculationType)) + QChar(0x1f) +
                QString::number(processingRange.start.toMSecsSinceEpoch()) + QChar(0x1f) +
                QString::number(processingRange.end.toMSecsSinceEpoch());
  // The variable's own range is resolved to instants, so two differently expressed ranges that
  // cover the same time still match. A variable without one gets a shorter key and so cannot match
  // one that has it.
  if (v.timeRange) {
    const DateTimeRange own = v.timeRange->toDateTimeRangeAt(now);
    key += QChar(0x1f) + QString::number(own.start.toMSecsSinceEpoch()) + QChar(0x1f) +
           QString::number(own.end.toMSecsSinceEpoch());
  }
  return key;
}

// Both the announcement to the read cache and the query itself take their options from here, so
// the two cannot drift apart.
core::MetricQueryOptions queryOptions(const QueryRequest& request) {
  core::MetricQueryOptions options;
  options.filters = request.filters;
  options.performDateCombining = false;
  options.shareRows = true;
  return options;
}

// May run on a pool thread, so it touches no controller state and turns standard exceptions into
// text in the answer. The given read cache is shared by the queries of one fetch, which run one
// after another.
QueryAnswer runQuery(const core::VadavuvMetricQuery& engine, const QueryRequest& request,
                     core::DomainReadCache& reads) {
  QueryAnswer answer;
  try {
    auto result = engine.query(request.metrics, request.range, queryOptions(request), reads);
    answer.rows = result.sharedRows ? ui::SharedRows(std::move(result.sharedRows)) : ui::SharedRows(std::move(result.rows));
    // The throw lands in the catch just below and becomes the answer's failure. An error that
    // names its domain is only recorded, and the rows of the other domains are kept.
    for (const auto& e : result.errors) {
      // Rows that could not be processed at all fail the chart; a domain's failure its series.
      if (e.domain.isEmpty()) throw std::runtime_error(e.message.toStdString());
      answer.errors << e.domain + QStringLiteral(": ") + e.message;
      if (!answer.failedDomains.contains(e.domain)) answer.failedDomains << e.domain;
    }
  } catch (const std::exception& e) {
    answer.failure = QString::fromUtf8(e.what());
  }
  return answer;
}

}  // namespace

// Where each top-level variable's raw rows come from.
struct GraphWithDataQueryController::Plan {
  struct Piece {
    VadavuvVariable variable;  // the variable itself, or a composite's child
    bool fromShared = false;
    // True for a composite's children: their rows are copied with the values also stored under
    // keys derived from the child variable.
    bool alias = false;
    // Stays -1 when the rows come from the shared query, and also when the variable has no metric
    // to query.
    int query = -1;  // index into requests for a separate query
  };
  struct Series {
    VadavuvVariable variable;
    std::vector<Piece> pieces;
    DateTimeRange processingRange;
  };
  ui::GraphConfiguration configuration;
  std::optional<int> sharedQuery;
  std::vector<QueryRequest> requests;
  std::vector<Series> series;
};

struct GraphWithDataQueryController::Results {
  std::vector<QueryAnswer> answers;
};

// Widens and never narrows. With a base of 1 to 7 March and a variable set to 20 February to 3
// March, the result is 20 February to 7 March. Variables without a range of their own, at any
// depth, change nothing.
DateTimeRange expandDateRangeForMetrics(const DateTimeRange& range, const std::vector<VadavuvVariable>& variables,
                                        const QDateTime& now) {
  DateTimeRange out = range;
  for (const auto& top : variables) {
    top.forEachInTree([&](const VadavuvVariable& v) {
      if (!v.timeRange) return;
      const auto own = resolve(*v.timeRange, now);
      if (own.start < out.start) out.start = own.start;
      if (own.end > out.end) out.end = own.end;
    });
  }
  return out;
}

// The original keys stay in the copy; the aliased ones are added beside them. A variable without
// key or metric, or a row that is not an object, comes back unchanged.
Json aliasRawDataForVariable(const Json& row, const VadavuvVariable& v) {
  if (v.key.isEmpty() || v.metric.isEmpty() || !row.is_object()) return row;
  Json copy = row;
  if (const auto it = row.find(v.metric.toStdString()); it != row.end()) {
    copy[ui::vadavuvVariableRawValueKey(v, true).toStdString()] = *it;
  }
  if (const auto it = row.find((v.metric + QStringLiteral(".cumulative")).toStdString()); it != row.end()) {
    copy[ui::vadavuvVariableCumulativeRawValueKey(v, true).toStdString()] = *it;
  }
  return copy;
}

GraphWithDataQueryController::GraphWithDataQueryController(ui::VadavuvWidgetSpecV2 s,
                                                           std::shared_ptr<const core::VadavuvMetricQuery> query,
                                                           Options options)
    : AbstractVadavuvWidgetController(std::move(s)), query_(std::move(query)), options_(options) {
  ui::GraphConfiguration initial;
  initial.id = Uuid().v4();
  configuration.set(initial);
  // Until a spec is applied the range is the last seven days: 7 × 86400 = 604800 seconds.
  const QDateTime current = now();
  dateRange.set(DateTimeRange{current.addSecs(-604800), current});
}

GraphWithDataQueryController::GraphWithDataQueryController(ui::VadavuvWidgetSpecV2 s,
                                                           std::shared_ptr<const core::VadavuvMetricQuery> query)
    : GraphWithDataQueryController(std::move(s), std::move(query), Options{}) {}

GraphWithDataQueryController::~GraphWithDataQueryController() = default;

QDateTime GraphWithDataQueryController::now() const { return options_.currentTime(); }

void GraphWithDataQueryController::onInit() {
  // Runs once control is back in the event loop, after the current initialisation. With this as
  // context the call is dropped if the controller is destroyed first.
  QTimer::singleShot(0, this, [this] { updateWidget(spec()); });
}

void GraphWithDataQueryController::updateWidget(const ui::VadavuvWidgetSpecV2& newSpec) {
  // A spec whose presentation is not a chart is ignored completely, and the previous state stays.
  if (!newSpec.presentation.as<ui::ChartPresentation>()) return;
  const QDateTime current = now();
  const ui::GraphConfiguration derived = ui::graphConfigurationFromSpec(newSpec);
  // The chart's own filters replace the widget's filters when there are any; the two lists are not
  // merged.
  const auto effectiveFilters = derived.filters.empty() ? newSpec.filters : derived.filters;
  DateTimeRange range;
  if (!derived.timeRange) {
    range = resolve(newSpec.timeRange, current);
    // Without a range of its own the chart takes the widget's, fixed to the instants resolved now.
    // fetchData therefore finds a time range in the configuration after this call.
    configuration.set(derived.copyWith({.filters = effectiveFilters, .timeRange = customRange(range)}));
  } else {
    range = resolve(*derived.timeRange, current);
    configuration.set(derived.copyWith({.filters = effectiveFilters}));
  }
  dateRange.set(expandDateRangeForMetrics(range, derived.metrics, current));
  filters.set(newSpec.filters);
  // Called last, so configuration, date range and filters already fit the new spec when the base
  // class acts on it.
  AbstractVadavuvWidgetController::updateWidget(newSpec);
}

std::vector<ui::VadavuvFilter> GraphWithDataQueryController::getEffectiveFilters() const {
  return configuration().filters.empty() ? filters() : configuration().filters;
}

void GraphWithDataQueryController::fetchData() {
  // A call made during a running fetch is dropped, not queued.
  if (isFetching_) {
    getLogger().info(QStringLiteral("fetchData called while already fetching, skipping"));
    return;
  }
  isFetching_ = true;
  isLoading.set(true);
  hasError.set(false);
  errorMessage.set(QString());

  auto plan = std::make_shared<Plan>();
  // The fetch works on its own copy of the configuration, so an updateWidget during an
  // asynchronous run cannot change what the answers are matched against. The references and
  // pointers taken below point into this copy.
  plan->configuration = configuration();
  const auto& config = plan->configuration;
  std::vector<VadavuvVariable> leaves;
  for (auto& v : ui::queryVariablesFromVadavuvVariables(config.metrics)) {
    if (!v.metric.isEmpty()) leaves.push_back(std::move(v));
  }
  // Having nothing to query is not an error: the series and correlations are emptied, and endFetch
  // still runs, so loading ends and the next fetch is admitted.
  if (leaves.empty() || !query_) {
    hasData.set(false);
    seriesWithData.set({});
    correlationData.set(Json::object());
    endFetch();
    return;
  }

  // The clock is read once for the whole plan. Ranges relative to now would otherwise resolve to
  // slightly different instants per variable, and equal requests would no longer compare equal.
  const QDateTime current = now();
  const auto baseFilters = getEffectiveFilters();
  const VadavuvTimeRange baseTimeRange = config.timeRange ? *config.timeRange : customRange(dateRange());
  const DateTimeRange baseRange = resolve(baseTimeRange, current);
  // One walk over the variable trees, so each variable finds its own filters and range in
  // constant time however many series the chart holds.
  const GraphVariablePaths paths(config.metrics);
  // Searches from the variable up to its top-level parent, and the nearest non-empty list wins as
  // a whole. A child without filters under a parent with one filter uses the parent's; with no
  // filters on the path the base list applies.
  const auto filtersFor = [&](const QString& key) -> const std::vector<ui::VadavuvFilter>& {
    if (const auto* path = paths.find(key))
      for (auto it = path->rbegin(); it != path->rend(); ++it)
        if (!(*it)->filters.empty()) return (*it)->filters;
    return baseFilters;
  };
  const auto timeRangeFor = [&](const QString& key) -> const VadavuvTimeRange& {
    if (const auto* path = paths.find(key))
      for (auto it = path->rbegin(); it != path->rend(); ++it)
        if ((*it)->timeRange) return *(*it)->timeRange;
    return baseTimeRange;
  };
  // Compares values and not where they come from, so a variable whose own range equals the chart's
  // still joins the shared query.
  const auto usesBase = [&](const VadavuvVariable& v) {
    return filtersFor(v.key) == baseFilters && timeRangeFor(v.key) == baseTimeRange;
  };

  // Each metric is listed once: two series showing the average and the maximum of the same metric
  // need one entry. The list keeps the order of the variables, and the set only speeds up the
  // check.
  QStringList shared;
  QSet<QString> sharedSet;
  for (const auto& leaf : leaves) {
    if (usesBase(leaf) && !sharedSet.contains(leaf.metric)) {
      shared << leaf.metric;
      sharedSet.insert(leaf.metric);
    }
  }
  if (config.showTags && !shared.isEmpty()) shared << QStringLiteral("tags");
  if (!shared.isEmpty()) {
    // The shared request is pushed first, so its index is 0 and separate requests follow it.
    plan->sharedQuery = static_cast<int>(plan->requests.size());
    plan->requests.push_back({shared, baseRange, baseFilters});
  }

  // Series with the same metric, range and filters of their own share one query.
  QHash<std::size_t, std::vector<int>> requestsByHash;
  // Returns the index of the request to read from, adding it only if no equal one exists. With the
  // shared query at 0, the first separate series gets 1, and a second one with the same metric,
  // range and filters gets 1 again.
  const auto separate = [&](const VadavuvVariable& v) {
    QStringList metrics;
    if (!v.metric.isEmpty()) metrics << v.metric;
    if (metrics.isEmpty()) return -1;
    if (config.showTags) metrics << QStringLiteral("tags");
    QueryRequest request{metrics, resolve(timeRangeFor(v.key), current), queryFilters(filtersFor(v.key))};
    const std::size_t hash = queryRequestHash(request);
    auto& sameHash = requestsByHash[hash];
    for (int i : sameHash)
      if (plan->requests[static_cast<std::size_t>(i)] == request) return i;
    plan->requests.push_back(std::move(request));
    sameHash.push_back(static_cast<int>(plan->requests.size()) - 1);
    return sameHash.back();
  };

  for (const auto& top : config.metrics) {
    Plan::Series series{top, {}, {}};
    if (top.isComposite()) {
      for (const auto& child : top.queryVariables()) {
        if (child.metric.isEmpty()) continue;
        const bool base = usesBase(child);
        series.pieces.push_back({child, base, true, base ? -1 : separate(child)});
      }
      // A composite is processed over the base range widened by the ranges set in its tree, so a
      // child reaching further back is not cut off. A simple variable below uses exactly its own
      // effective range.
      series.processingRange = expandDateRangeForMetrics(baseRange, {top}, current);
    } else {
      const bool base = usesBase(top);
      series.pieces.push_back({top, base, false, base ? -1 : separate(top)});
      series.processingRange = resolve(timeRangeFor(top.key), current);
    }
    plan->series.push_back(std::move(series));
  }

  auto engine = query_;
  auto requests = plan->requests;
  // Captures the engine pointer and the requests by value and nothing of the controller, so the
  // work may outlive it on the pool thread.
  const auto runAll = [engine, requests] {
    Results results;
    // Queries that differ only in their filters read their domains once.
    core::DomainReadCache reads;
    // All requests are announced before the first one runs. Announcing each just before its own
    // run would leave the cache unaware of the later ones.
    for (const auto& r : requests) engine->expectQuery(reads, r.metrics, r.range, queryOptions(r));
    for (const auto& r : requests) results.answers.push_back(runQuery(*engine, r, reads));
    return results;
  };
  // In this mode the whole fetch, including fetchFinished, completes before fetchData returns.
  if (!options_.runQueriesAsync) {
    finishFetch(*plan, runAll());
    return;
  }
  auto* watcher = new QFutureWatcher<Results>(this);
  // The watcher is a child of the controller and the connection has it as context, so a destroyed
  // controller gets no callback. Otherwise finishFetch runs in the controller's thread, and the
  // captured plan stays alive until then.
  connect(watcher, &QFutureWatcher<Results>::finished, this, [this, watcher, plan] {
    watcher->deleteLater();
    finishFetch(*plan, watcher->result());
  });
  watcher->setFuture(QtConcurrent::run(workPool(), runAll));
}

void GraphWithDataQueryController::finishFetch(const Plan& plan, Results results) {
  try {
    QStringList errors, failed;
    for (const auto& answer : results.answers) {
      // One failed query fails the whole chart: the throw goes to the general handler at the end,
      // before any series is touched.
      if (answer.failure) throw std::runtime_error(answer.failure->toStdString());
      errors << answer.errors;
      for (const QString& d : answer.failedDomains)
        if (!failed.contains(d)) failed << d;
    }
    queryErrors.set(errors);
    failedDomains.set(failed);
    ui::SharedRows* shared = plan.sharedQuery ? &results.answers[*plan.sharedQuery].rows : nullptr;
    std::optional<GraphSharedRowIndex> sharedIndex;
    if (shared) {
      QSet<QString> metrics;
      for (const auto& series : plan.series)
        for (const auto& piece : series.pieces)
          if (piece.fromShared)
            for (const auto& q : piece.variable.queryVariables()) metrics.insert(q.metric);
      // Built once, before any running total is written into the shared rows. Those writes change
      // values inside rows but not their number or order, so the positions stay right.
      sharedIndex.emplace(shared->rows(), metrics);
    }

    seriesWithData.set({});
    // The series share their rows' dates: each is converted once for the whole chart.
    const SeriesDateCacheScope dateCache;
    // Built apart and published once: a report per series would redraw the chart per series.
    std::vector<ui::VadavuvVariableWithData> built;
    built.reserve(plan.series.size());
    // Only such series can be reused or share their raw rows. Composites rewrite their rows under
    // alias keys, and running totals are written back into the shared rows, so both take the long
    // way below.
    const auto isPlain = [](const Plan::Series& series) {
      return series.pieces.size() == 1 && !series.pieces.front().alias && !series.variable.isComposite() &&
             series.variable.calculationType != ui::CalculationType::cumulative;
    };
    // Answers that hold the very same rows (queries that kept all of one read) are one source:
    // their plain series are processed once.
    std::vector<int> sourceOf(results.answers.size());
    // Each answer points to the earliest one holding the same list. If answers 1 and 3 hold the
    // same rows, sourceOf[3] is 1 and their series get equal keys.
    for (std::size_t i = 0; i < results.answers.size(); ++i) {
      sourceOf[i] = static_cast<int>(i);
      for (std::size_t j = 0; j < i; ++j)
        if (results.answers[i].rows.holdsSameListAs(results.answers[j].rows)) {
          sourceOf[i] = static_cast<int>(j);
          break;
        }
    }
    QHash<QString, std::size_t> plainSeries;  // inputs -> the series in `built` processed from them
    // The raw rows of plain series by where they come from (an answer, and which of the shared
    // rows): plain series of other calculations over the same rows hold one copy of them.
    std::map<std::pair<int, std::vector<std::size_t>>, ui::SharedRows> plainRows;
    const QDateTime current = now();
    for (const auto& series : plan.series) {
      QString plainKey;
      if (isPlain(series)) {
        const auto& piece = series.pieces.front();
        // The shared rows get source -1, which no answer index can equal.
        plainKey = plainSeriesInputs(piece.fromShared ? -1 : piece.query < 0 ? piece.query : sourceOf[piece.query],
                                     series.variable, series.processingRange, current);
        if (const auto seen = plainSeries.constFind(plainKey); seen != plainSeries.cend()) {
          // The processed data is reused as it is and only the variable is replaced, so the series
          // keeps its own key, colour and name.
          ui::VadavuvVariableWithData same = built[*seen];
          same.variable = series.variable;
          built.push_back(std::move(same));
          continue;
        }
      }
      if (!plainKey.isEmpty()) {
        const auto& piece = series.pieces.front();
        std::pair<int, std::vector<std::size_t>> source{-2, {}};  // no rows
        if (piece.fromShared && shared) {
          // The positions are part of the map key, so two metrics found in exactly the same shared
          // rows use one copy, while metrics found in different rows get separate ones.
          source = {-1, sharedIndex->rowsFor(piece.variable)};
        } else if (!piece.fromShared && piece.query >= 0) {
          source.first = sourceOf[piece.query];  // every row of its answer
        }
        auto rows = plainRows.find(source);
        if (rows == plainRows.end()) {
          ui::SharedRows taken;
          if (source.first == -1) {
            std::vector<Json> raw;
            raw.reserve(source.second.size());
            for (std::size_t i : source.second) raw.push_back(shared->rows()[i]);
            taken = ui::SharedRows(std::move(raw));
          } else if (source.first >= 0) {
            taken = results.answers[static_cast<std::size_t>(source.first)].rows;
          }
          rows = plainRows.emplace(std::move(source), std::move(taken)).first;
        }
        plainSeries.insert(plainKey, built.size());
        built.push_back(SeriesDataProcessor::processVariableData(series.processingRange,
                                                                 plan.configuration.showMissingPoints,
                                                                 plan.configuration, rows->second, series.variable,
                                                                 SeriesDataProcessor::Clock{current}));
        continue;
      }
      // Composites and running totals gather their own row list. Rows of all pieces are appended
      // one piece after another, so a row that serves two children of a composite appears twice,
      // each time with that child's alias.
      std::vector<Json> raw;
      std::vector<std::size_t> sharedIndices;  // where a plain shared series' rows came from
      for (const auto& piece : series.pieces) {
        if (piece.fromShared) {
          if (!shared) continue;
          for (std::size_t i : sharedIndex->rowsFor(piece.variable)) {
            const Json& row = shared->rows()[i];
            if (piece.alias) {
              raw.push_back(aliasRawDataForVariable(row, piece.variable));
            } else {
              raw.push_back(row);
              sharedIndices.push_back(i);
            }
          }
        } else if (piece.query >= 0) {
          for (const Json& row : results.answers[piece.query].rows) {
            raw.push_back(piece.alias ? aliasRawDataForVariable(row, piece.variable) : row);
          }
        }
      }
      // The rows become the series' data as they are (with their running totals).
      auto processed = SeriesDataProcessor::processVariableData(series.processingRange,
                                                                plan.configuration.showMissingPoints,
                                                                plan.configuration, std::move(raw), series.variable,
                                                                SeriesDataProcessor::Clock{current});
      // Running totals land in the shared rows too, where a later composite's children read them.
      const auto& withTotals = processed.data;
      if (shared && !sharedIndices.empty() && series.variable.calculationType == ui::CalculationType::cumulative) {
        const std::string totalKey = (series.variable.metric + QStringLiteral(".cumulative")).toStdString();
        // Pairs rows by position: the total in processed row j belongs to the shared row at
        // sharedIndices[j]. With positions 2 and 5, the second total goes into shared row 5. This
        // relies on the processed rows keeping the order in which they were gathered.
        for (std::size_t j = 0; j < sharedIndices.size() && j < withTotals.size(); ++j) {
          if (const auto total = withTotals[j].find(totalKey); total != withTotals[j].end())
            (*shared)[sharedIndices[j]][totalKey] = *total;
        }
        // Later series read the shared rows with these totals in them.
        plainSeries.clear();
        // Only copies taken from the shared rows are outdated by the new totals; rows of separate
        // answers stay usable. The processed series are all forgotten, which costs at most a
        // repeated calculation.
        std::erase_if(plainRows, [](const auto& entry) { return entry.first.first == -1; });
      }
      built.push_back(std::move(processed));
    }
    seriesWithData.set(std::move(built));
    // True as soon as there is a series, with or without rows; whether there is something to draw
    // has to be checked on the rows themselves.
    hasData.set(!seriesWithData().empty());
    // Reads the published configuration and series, so it has to come after the series are set.
    calculateCorrelationData();
    seriesWithData.refresh();
  } catch (const GapFillLimitError& e) {
    // The range is the user's to change: say so on the widget.
    getLogger().warning(QStringLiteral("Graph range too long to fill: ") + QString::fromUtf8(e.what()));
    hasError.set(true);
    errorMessage.set(QString::fromUtf8(e.what()));
    hasData.set(false);
    seriesWithData.set({});
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error fetching graph data: ") + QString::fromUtf8(e.what()),
                      QString::fromUtf8(e.what()));
    hasError.set(true);
    errorMessage.set(QString::fromUtf8(kGraphLoadFailedMessage));
    failedDomains.set({});
    hasData.set(false);
    seriesWithData.set({});
  }
  endFetch();
}

// isFetching_ is cleared before the signal, so a slot connected to fetchFinished can start the
// next fetch directly.
void GraphWithDataQueryController::endFetch() {
  isLoading.set(false);
  isFetching_ = false;
  Q_EMIT fetchFinished();
}

void GraphWithDataQueryController::calculateCorrelationData() {
  const auto& config = configuration();
  const auto& series = seriesWithData();
  // An empty object stands for no correlations; correlationDisplayDataFrom turns it into nullopt.
  if (!config.showCorrelations || series.empty()) {
    correlationData.set(Json::object());
    return;
  }
  try {
    CorrelationCalculator::SeriesRows rows;
    for (const auto& s : series) rows.emplace_back(s.variable, s.seriesData);
    const auto matrix =
        CorrelationCalculator::calculateCorrelationMatrix(CorrelationCalculator::prepareDataForCorrelation(rows));
    Json colors = Json::object();
    Json names = Json::array();
    Json points = Json::object();
    for (const auto& s : series) {
      const std::string name = getVariableDisplayName(s.variable).toStdString();
      names.push_back(name);
      colors[name] = static_cast<std::uint32_t>(s.variable.color);
      // Processed rows hold a calculated value under the metric, a dot and the name of the
      // calculation, so the same metric with two calculations is read from two different keys.
      const std::string key = (s.variable.metric + "." + ui::enumName(s.variable.calculationType)).toStdString();
      Json values = Json::array();
      for (const Json& r : s.seriesData) {
        const auto it = r.is_object() ? r.find(key) : r.end();
        // A missing, non-numeric or infinite value becomes null and is not skipped, so the list
        // has one entry per row of the series. The display side reads these nulls back as NaN.
        const bool number = r.is_object() && it != r.end() && it->is_number() && std::isfinite(it->get<double>());
        values.push_back(number ? Json(it->get<double>()) : Json(nullptr));
      }
      points[name] = std::move(values);
    }
    Json selected = Json::array();
    for (const auto& m : config.selectedCorrelationMetrics) selected.push_back(m.toStdString());
    correlationData.set(Json{{"correlationMatrix", matrix.toJson()},
                             {"selectedMetrics", std::move(selected)},
                             {"mode", ui::enumName(config.correlationMode).toStdString()},
                             {"variableColors", std::move(colors)},
                             {"allVariableNames", std::move(names)},
                             {"variableDataPoints", std::move(points)}});
  } catch (const std::exception& e) {
    // The failure ends here and does not reach finishFetch's handlers: the chart keeps its series
    // and only loses the correlations.
    getLogger().error(QStringLiteral("Error calculating correlation data"), QString::fromUtf8(e.what()));
    correlationData.set(Json::object());
  }
}

}  // namespace vadavuv::ui::components

#include "moc_graph_with_data_query_controller.cpp"
