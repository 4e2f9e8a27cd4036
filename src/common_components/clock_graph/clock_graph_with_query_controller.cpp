/*
 * Runs the clock graph's query and publishes the result through observables. A widget document is
 * first resolved into configuration, filters and date range; fetchData then queries with these,
 * and finishStructured turns the rows into items, density curves and a legend. Clusters are added
 * last, to the data already published. isLoading is true from the start of a fetch until just
 * before fetchFinished is emitted, on the early and failing paths as well.
 */
#include "common_components/clock_graph/clock_graph_with_query_controller.h"

#include "common_components/query/widget_query_scope.h"
#include "vadavuv_logger/log_manager.h"
#include "vadavuv_ui_library/vadavuv_widgets/clock_graph/clock_graph_kde.h"

#include <QTimer>

#include <map>

namespace vadavuv::ui::components {

// A document with another kind of presentation keeps the default configuration apart from the id.
// Its view mode is then none, which makes fetchData stop before querying.
ui::ClockGraphConfiguration clockGraphConfigFromSpec(const ui::VadavuvWidgetSpecV2& spec) {
  ui::ClockGraphConfiguration c;
  c.id = spec.id;
  if (const auto* p = spec.presentation.as<ui::ClockGraphPresentation>()) {
    c.clockFormat = p->clockFormat;
    c.viewMode = p->viewMode;
    c.displayMode = p->displayMode;
    c.selectedIntegration = p->selectedIntegration;
    c.showAverages = p->showAverages;
  }
  return c;
}

// Entries follow the first appearance of each label: Start, End, Start gives two entries, Start
// and End, with the colours of the first two items. A label without an average gets an empty time
// text.
std::vector<ui::ClockGraphLegendItem> clockGraphLegendFor(const std::vector<ui::ClockGraphData>& list) {
  std::map<QString, QDateTime> averages;
  for (const auto& a : ui::ClockGraphKDE::calculateAverages(list)) averages.emplace(a.label, a.time);
  std::vector<ui::ClockGraphLegendItem> legend;
  std::map<QString, bool> seen;
  for (const auto& item : list) {
    const QString& label = ui::clockGraphLabel(item);
    if (!seen.emplace(label, true).second) continue;
    const auto avg = averages.find(label);
    legend.push_back({label, ui::clockGraphColor(item),
                      avg == averages.end() ? QString() : avg->second.toString(QStringLiteral("HH:mm"))});
  }
  return legend;
}

// With a null engine fetchData publishes empty lists and finishes without a query.
ClockGraphWithQueryController::ClockGraphWithQueryController(ui::VadavuvWidgetSpecV2 s, QObject* parent)
    : ClockGraphWithQueryController(std::move(s), nullptr, WidgetQueryOptions{}, clockGraphSleepFromRow, parent) {}

ClockGraphWithQueryController::ClockGraphWithQueryController(ui::VadavuvWidgetSpecV2 s,
                                                             std::shared_ptr<const core::VadavuvMetricQuery> engine,
                                                             WidgetQueryOptions options, SleepRowReader readSleep,
                                                             QObject* parent)
    : AbstractVadavuvWidgetController(std::move(s), parent),
      engine_(std::move(engine)),
      options_(std::move(options)),
      readSleep_(readSleep ? std::move(readSleep) : SleepRowReader(clockGraphSleepFromRow)) {
  // Fills configuration, filters and range at once, so a view built before onInit's deferred
  // update already reads values from the document.
  applyScope(spec());
}

// The range is resolved against the current time at this call. A relative range therefore moves on
// when the scope is applied again, not by itself.
void ClockGraphWithQueryController::applyScope(const ui::VadavuvWidgetSpecV2& s) {
  const WidgetQueryScope scope = resolveWidgetQueryScope(s);
  config.set(clockGraphConfigFromSpec(s));
  filters.set(scope.filters);
  dateRange.set(scope.toDateTimeRangeAt(options_.currentTime()));
}

// Deferred to the event loop, so the update starts after the code registering the controller has
// returned. With this object as the timer's context, the call is dropped if the controller is
// destroyed first.
void ClockGraphWithQueryController::onInit() {
  QTimer::singleShot(0, this, [this] { updateWidget(spec()); });
}

void ClockGraphWithQueryController::updateWidget(const ui::VadavuvWidgetSpecV2& newSpec) {
  // The scope must be in place before the base class handles the new document, since fetchData
  // reads the observables and not the document.
  applyScope(newSpec);
  AbstractVadavuvWidgetController::updateWidget(newSpec);
}

std::vector<ui::VadavuvFilter> ClockGraphWithQueryController::queryFilters() const {
  std::vector<ui::VadavuvFilter> out = filters();
  // A chosen "garmin" adds the condition integration equal to "garmin" to a copy of the widget's
  // filters. With none chosen the widget's filters go out alone.
  if (const auto& integration = config().selectedIntegration) {
    ui::VadavuvFilter f;
    f.id = QStringLiteral("clock-graph-integration-filter");
    f.metric = QStringLiteral("integration");
    f.comparison = ui::QueryableItemFilterComparison::equal;
    f.values = {Json(integration->toStdString())};
    out.push_back(std::move(f));
  }
  return out;
}

void ClockGraphWithQueryController::fetchData() {
  isLoading.set(true);
  legendItems.set({});
  data.set({});
  // A copy is carried through to the callback, so the rows are read in the view mode they were
  // queried for even if the configuration changes meanwhile.
  const ui::ClockGraphConfiguration queried = config();
  if (!queried.viewMode || !engine_) {
    calculateClusteringStatistics();
    isLoading.set(false);
    Q_EMIT fetchFinished();
    return;
  }
  hasError.set(false);
  errorMessage.set(QString());
  core::MetricQueryOptions queryOptions;
  queryOptions.filters = queryFilters();
  queryOptions.performDateCombining = false;
  runWidgetMetricQuery(this, engine_, ui::getRequiredVariablesForViewMode(queried.viewMode), dateRange(), queryOptions,
                       options_.runQueriesAsync,
                       [this, queried](MetricQueryOutcome outcome) { finishStructured(outcome, queried); });
}

void ClockGraphWithQueryController::finishStructured(const MetricQueryOutcome& outcome,
                                                     ui::ClockGraphConfiguration queried) {
  try {
    failedDomains.set(outcome.failedDomains);
    // Rethrown here so that a failed query ends in the same log entry and error state as a failure
    // while processing the rows.
    if (outcome.failure) throw std::runtime_error(outcome.failure->toStdString());
    std::vector<ui::ClockGraphData> list;
    for (const Json& row : outcome.rows) {
      // Each row has its own handler: one with an unreadable date is logged and left out, and the
      // rest of the nights still appear.
      try {
        for (auto& item : clockGraphItemsFromSleep(readSleep_(row), *queried.viewMode)) list.push_back(std::move(item));
      } catch (const std::exception& e) {
        getLogger().error(QStringLiteral("Error converting query result to Sleep model"), QString::fromUtf8(e.what()));
      }
    }
    // Both selections are taken before any curve is appended, so the curves are calculated from
    // the sleeps' own items.
    const auto ranges = ui::clockGraphItemsOf<ui::ClockGraphRange>(list);
    const auto points = ui::clockGraphItemsOf<ui::ClockGraphPoint>(list);
    if (!ranges.empty()) {
      for (auto& c : ui::ClockGraphKDE::calculateFromRanges(ranges, queried.clockFormat)) list.push_back(std::move(c));
    }
    if (!points.empty()) {
      for (auto& c : ui::ClockGraphKDE::calculateFromPoints(points, queried.clockFormat)) list.push_back(std::move(c));
    }
    data.set(list);
    // Built before the clusters are added, so they take no part in the legend or its averages.
    legendItems.set(clockGraphLegendFor(list));
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error fetching structured clock graph data"), QString::fromUtf8(e.what()));
    hasError.set(true);
    // The view gets a fixed message; the exception's own text goes to the log only.
    errorMessage.set(QString::fromLatin1(kClockGraphFailedMessage));
  }
  calculateClusteringStatistics();
  isLoading.set(false);
  Q_EMIT fetchFinished();
}

// Works on the published data and has its own handler, so a failure here leaves points, ranges and
// curves in place. Point and range clusters are counted together for the minimum of two.
void ClockGraphWithQueryController::calculateClusteringStatistics() {
  if (data().empty()) return;
  try {
    std::vector<ui::ClockGraphCluster> clusters;
    const auto points = ui::clockGraphItemsOf<ui::ClockGraphPoint>(data());
    const auto ranges = ui::clockGraphItemsOf<ui::ClockGraphRange>(data());
    if (!points.empty()) clusters = ui::ClockGraphClustering::clusterTimePoints(points);
    if (!ranges.empty()) {
      for (auto& c : ui::ClockGraphClustering::clusterTimeRanges(ranges)) clusters.push_back(std::move(c));
    }
    // One cluster alone says nothing the points do not.
    if (clusters.size() >= 2) {
      data.update([&](auto& list) {
        for (auto& c : clusters) list.push_back(std::move(c));
      });
    }
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error calculating clustering statistics for clock graph"),
                      QString::fromUtf8(e.what()));
  }
}

}  // namespace vadavuv::ui::components

#include "moc_clock_graph_with_query_controller.cpp"
