/*
 * Keeps the graphs of a page and turns edits of them, of the page range or of the stored data into
 * fetches. An edit replaces the list and then calls fetchDataForGraph, which builds a widget spec
 * from the graph plus the page's range and filters and hands it to the fetcher kept for that graph
 * id. When the fetcher finishes, storeData publishes the series and graphFetched follows. Store
 * changes go through storeChanges_ first, which decides when updateData runs. Saved views are read
 * back from the repository after a write, failed or not, so the page shows what the repository
 * holds.
 */
#include "features/metrics/screens/controllers/metrics_page_controller.h"

#include "common_components/graph/graph_widget_editor/graph_editor_model.h"
#include "common_components/graph/graph_with_data_query_controller.h"
#include "common_components/graph/multidata/graph_with_control_buttons_controller.h"
#include "features/metrics/screens/saved_views/saved_views_repository.h"
#include "l10n/texts/common_texts.h"
#include "platform/preferences_store.h"
#include "vadavuv_config/storage_names.h"
#include "vadavuv_logger/log_manager.h"
#include "widget_spec/widget_spec_v2/vadavuv_widget_spec_v2.h"

#include <QUuid>

#include <algorithm>
#include <stdexcept>

namespace vadavuv::metrics {

using ui::components::GraphWithControlButtonsController;
using ui::components::GraphWithDataQueryController;

namespace {

// A random UUID without braces, used for new graphs, series and dashboard widgets and for the
// graph copies a loaded view gets.
QString freshId() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

// Stable, so graphs with equal positions keep their order in the list: positions 2, 1, 1 become 1,
// 1, 2 with the two 1s as they were.
void sortByPosition(std::vector<GraphConfiguration>& list) {
  std::stable_sort(list.begin(), list.end(),
                   [](const GraphConfiguration& a, const GraphConfiguration& b) { return a.position < b.position; });
}

}  // namespace

// This text is also the stored form of the mode. If the grid text changes, a grid choice stored
// earlier is read back as list.
QString graphLayoutModeText(GraphLayoutMode mode) {
  return mode == GraphLayoutMode::grid ? QStringLiteral("GraphLayoutMode.grid") : QStringLiteral("GraphLayoutMode.list");
}

MetricsPageController::MetricsPageController(MetricsPageServices services, QObject* parent)
    : QObject(parent), services_(std::move(services)) {
  // Gives the page a range before anyone picks one.
  globalTimeRange.set(ui::VadavuvTimeRange::defaultTimeRange(now()));
  // Each store change comes in an event loop turn of its own: a fetch per change fetched every
  // graph again for each of an import's days, beside the import, on a page nobody saw.
  storeChanges_ = std::make_unique<StoreChangeGate>(this, [this] { updateData(); }, services_.monotonicMs);
  storeChanges_->setShown(false);
  // The callback only reports the change to the gate; it does not fetch by itself.
  if (services_.watchData) services_.watchData(this, [this] { storeChanges_->changed(); });
}

void MetricsPageController::setShown(bool shown) { storeChanges_->setShown(shown); }

MetricsPageController::~MetricsPageController() = default;

QDateTime MetricsPageController::now() const {
  return services_.now ? services_.now() : QDateTime::currentDateTime();
}

// When globalTimeRange is empty, the default range is worked out again from now() on each call.
ui::VadavuvTimeRange MetricsPageController::pageRange() const {
  return globalTimeRange().value_or(ui::VadavuvTimeRange::defaultTimeRange(now()));
}

// Sorts its own copy before publishing it, so after this call graphs().front() is a graph with the
// lowest position.
void MetricsPageController::setGraphs(std::vector<GraphConfiguration> configurations) {
  sortByPosition(configurations);
  graphs.set(std::move(configurations));
}

std::optional<GraphConfiguration> MetricsPageController::graph(const QString& id) const {
  for (const auto& g : graphs()) {
    if (g.id == id) return g;
  }
  return std::nullopt;
}

// For callers that need the graph to exist: an unknown id throws instead of giving an empty
// result. The callers here copy the graph before they replace the list.
const GraphConfiguration& MetricsPageController::find(const QString& id) const {
  for (const auto& g : graphs()) {
    if (g.id == id) return g;
  }
  throw std::logic_error(("No graph " + id).toStdString());
}

// 0 means nothing was ever stored for this id; the first storeData makes it 1.
int MetricsPageController::dataVersion(const QString& id) const {
  const auto it = versions_.find(id);
  return it == versions_.end() ? 0 : it->second;
}

std::optional<DateTimeRange> MetricsPageController::shownRange(const QString& id) const {
  const auto it = fetchers_.find(id);
  // fetchDataForGraph creates the map slot before it fills it, so an empty pointer counts as no
  // fetcher.
  if (it == fetchers_.end() || !it->second) return std::nullopt;
  return it->second->dateRange();
}

// The version goes up before graphData changes, so whoever reacts to graphData already reads the
// new number along with the new series.
void MetricsPageController::storeData(const QString& id, std::vector<ui::VadavuvVariableWithData> data) {
  ++versions_[id];
  graphData.update([&](auto& map) { map[id] = std::move(data); });
}

void MetricsPageController::fetchDataForGraph(const QString& id) {
  const auto config = graph(id);
  // An unknown graph or a missing engine ends with an empty series list in place of any older one.
  // graphFetched is not emitted on this path.
  if (!config || !services_.engine) {
    if (!config) getLogger().error(QStringLiteral("Error fetching graph data for ") + id + QStringLiteral(": no such graph"));
    storeData(id, {});
    return;
  }
  // The graph as a chart widget of the page's range and filters: its own win where it has them.
  ui::VadavuvWidgetSpecV2 base;
  base.id = id;
  base.presentation = ui::ChartPresentation{};
  base.data = ui::AnalyticsQueryData{};
  auto spec = ui::components::widgetFromGraphEditorConfig(base, *config);
  spec.timeRange = pageRange();
  spec.filters = globalFilters();

  // One fetcher is kept per graph id and reused; the connection below is made only once, when the
  // fetcher is created.
  auto& fetcher = fetchers_[id];
  if (!fetcher) {
    GraphWithDataQueryController::Options options;
    options.runQueriesAsync = services_.runQueriesAsync;
    if (services_.now) options.now = services_.now();
    fetcher = std::make_shared<GraphWithDataQueryController>(spec, services_.engine, options);
    // A shared pointer captured in a connection of the fetcher itself would keep the fetcher alive
    // for as long as that connection exists, so the lambda holds a plain pointer.
    GraphWithDataQueryController* raw = fetcher.get();
    connect(raw, &GraphWithDataQueryController::fetchFinished, this, [this, id, raw] {
      storeData(id, raw->seriesWithData());
      Q_EMIT graphFetched(id);
      // A change that came while the last fetch ran is fetched now.
      if (refetchWanted_[id]) {
        // Cleared before the call, so that the new fetch can be followed by yet another one if a
        // change arrives while it runs.
        refetchWanted_[id] = false;
        fetchDataForGraph(id);
      }
    });
  }
  // Changes during a running fetch collapse into one flag: three edits lead to one further fetch,
  // which reads the graph, range and filters as they are by then.
  if (fetcher->isFetching()) {
    refetchWanted_[id] = true;
    return;
  }
  fetcher->updateWidget(spec);
}

void MetricsPageController::updateData() {
  for (const auto& g : graphs()) fetchDataForGraph(g.id);
  for (const auto& g : graphs()) {
    // Only frames that already exist are touched. One made later takes its graph's filters in
    // frameController.
    if (auto frame = frames_.find(g.id); frame != frames_.end()) frame->second->filters.set(g.filters);
  }
}

void MetricsPageController::addGraph() {
  GraphConfiguration g;
  g.id = freshId();
  qint64 position = 0;
  // One past the highest position in use: 0, 1, 5 gives 6, and an empty page gives 0.
  for (const auto& existing : graphs()) position = std::max(position, existing.position + 1);
  g.position = position;
  g.metrics = {ui::components::newGraphSeries(freshId(), ui::components::createRandomColorWithOpacity(), 0)};
  auto list = graphs();
  list.push_back(g);
  setGraphs(std::move(list));
  fetchDataForGraph(g.id);
}

// An unknown id returns before anything changes. The other graphs keep their positions, so
// removing 1 from 0, 1, 2 leaves 0, 2; the gap does no harm because only the order counts.
void MetricsPageController::removeGraph(const QString& id) {
  if (!graph(id)) return;
  frames_.erase(id);
  auto list = graphs();
  list.erase(std::remove_if(list.begin(), list.end(), [&](const GraphConfiguration& g) { return g.id == id; }),
             list.end());
  fetchers_.erase(id);
  graphData.update([&](auto& map) { map.erase(id); });
  setGraphs(std::move(list));
}

void MetricsPageController::onChangeGraphChanged(const GraphConfiguration& configuration) {
  // Copied before the list is replaced, because the axis comparison below needs the former state.
  const auto old = graph(configuration.id);
  auto list = graphs();
  if (old) {
    for (auto& g : list) {
      // Replaced in place; if the position differs too, the sort in setGraphs moves the graph.
      if (g.id == configuration.id) g = configuration;
    }
  } else {
    for (auto& g : list) {
      // Makes room for the new graph: with 0, 1, 2 and a new graph at 1, the old ones become 0, 2,
      // 3.
      if (g.position >= configuration.position) ++g.position;
    }
    list.push_back(configuration);
  }
  setGraphs(std::move(list));
  // Buckets of another axis cannot be drawn over the new one.
  if (!old || old->xAxisType != configuration.xAxisType || old->xAxis != configuration.xAxis) {
    // A new graph comes here too, so it has an empty entry in graphData before its first fetch
    // ends. A change of filters or range alone keeps the old series until new ones arrive.
    storeData(configuration.id, {});
  }
  fetchDataForGraph(configuration.id);
}

// The changed graph is appended and the sort puts it back by its unchanged position, though after
// any others with the same position. The axis stays the same, so the old series are not cleared
// first.
void MetricsPageController::saveVariables(const QString& id, const std::vector<ui::VadavuvVariable>& variables) {
  auto changed = find(id);
  changed.metrics = variables;
  auto list = graphs();
  list.erase(std::remove_if(list.begin(), list.end(), [&](const GraphConfiguration& g) { return g.id == id; }),
             list.end());
  list.push_back(changed);
  setGraphs(std::move(list));
  fetchDataForGraph(id);
}

// Going through find matters: onChangeGraphChanged would insert a graph with an unknown id as a
// new one, whereas find throws.
void MetricsPageController::setGraphSpecificTimeRange(const QString& id, const ui::VadavuvTimeRange& range) {
  onChangeGraphChanged(find(id).copyWith({.timeRange = range}));
}

// Without a range of its own the graph is fetched with pageRange() again.
void MetricsPageController::clearGraphSpecificTimeRange(const QString& id) {
  auto changed = find(id);
  changed.timeRange.reset();
  onChangeGraphChanged(changed);
}

void MetricsPageController::setGraphSpecificFilters(const QString& id, const std::vector<ui::VadavuvFilter>& filters) {
  getLogger().debug(QStringLiteral("Setting graph-specific filters for %1: %2 filters").arg(id).arg(filters.size()));
  onChangeGraphChanged(find(id).copyWith({.filters = filters}));
}

void MetricsPageController::clearGraphSpecificFilters(const QString& id) {
  getLogger().debug(QStringLiteral("Clearing graph-specific filters for ") + id);
  onChangeGraphChanged(find(id).copyWith({.filters = std::vector<ui::VadavuvFilter>{}}));
}

// Works on a copy, so an unknown graph or series key throws and leaves the page as it was.
void MetricsPageController::onClearVariableTimeRange(const QString& id, const QString& key) {
  auto changed = find(id);
  const auto it = std::find_if(changed.metrics.begin(), changed.metrics.end(),
                               [&](const ui::VadavuvVariable& v) { return v.key == key; });
  if (it == changed.metrics.end()) throw std::logic_error(("No series " + key).toStdString());
  *it = ui::components::withoutTimeRange(*it);
  onChangeGraphChanged(changed);
}

// Refetches the graphs with a range of their own as well, since updateData makes no distinction.
void MetricsPageController::setDashboardWidgetTimeRange(const ui::VadavuvTimeRange& range) {
  globalTimeRange.set(range);
  updateData();
}

bool MetricsPageController::canAddToDashboard() const {
  return services_.dashboardNames && services_.addWidgetToDashboard;
}

std::vector<QString> MetricsPageController::getAvailableDashboards() const {
  return services_.dashboardNames ? services_.dashboardNames() : std::vector<QString>{};
}

// The widget gets an id of its own, so adding the same graph twice gives two separate widgets. The
// page's current range and filters are written into it.
ui::VadavuvWidgetSpecV2 MetricsPageController::widgetFromGraph(const GraphConfiguration& g, const QString& title) const {
  ui::VadavuvWidgetSpecV2 base;
  base.id = freshId();
  base.title = title;
  base.kind = ui::WidgetKind::visualization;
  base.layout.width = 5;
  base.layout.height = 4;
  base.presentation = ui::ChartPresentation{};
  base.data = ui::AnalyticsQueryData{};
  auto spec = ui::components::widgetFromGraphEditorConfig(base, g);
  spec.timeRange = pageRange();
  spec.filters = globalFilters();
  return spec;
}

void MetricsPageController::addToDashboard(const QString& dashboardName, const QString& id, const QString& title) {
  // The empty check must come first: value_or evaluates graphs().front() even when the id is
  // found.
  if (graphs().empty() || !services_.addWidgetToDashboard) return;
  const auto chosen = graph(id).value_or(graphs().front());
  services_.addWidgetToDashboard(widgetFromGraph(chosen, title).toMap(), dashboardName);
}

// An unknown id also gets a controller, with no filters, and it is kept under that id.
std::shared_ptr<GraphWithControlButtonsController> MetricsPageController::frameController(const QString& id) {
  if (auto frame = frames_.find(id); frame != frames_.end()) return frame->second;
  const auto g = graph(id);
  auto created = std::make_shared<GraphWithControlButtonsController>(g ? g->filters : std::vector<ui::VadavuvFilter>{},
                                                                    services_.preferences);
  frames_.emplace(id, created);
  return created;
}

// Controllers are shared, so one still held elsewhere lives on, but the next frameController call
// makes a new one.
void MetricsPageController::closeFrameControllers() {
  frames_.clear();
}

void MetricsPageController::initialize() {
  loadSavedLayoutMode();
  loadSavedViews();
}

void MetricsPageController::loadSavedLayoutMode() {
  if (!services_.preferences) return;
  try {
    const auto stored = services_.preferences->getString(namespacedStorageName(QStringLiteral("metrics_layout_mode")));
    // Any stored text other than the grid one means list; with nothing stored the mode stays as it
    // is.
    if (stored) layoutMode.set(*stored == graphLayoutModeText(GraphLayoutMode::grid) ? GraphLayoutMode::grid : GraphLayoutMode::list);
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error loading layout mode preference: ") + QString::fromUtf8(e.what()));
  }
}

// A failure is only logged, so the page keeps the mode the user switched to even when it was not
// stored.
void MetricsPageController::saveLayoutMode() {
  if (!services_.preferences) return;
  try {
    if (!services_.preferences->setString(namespacedStorageName(QStringLiteral("metrics_layout_mode")), graphLayoutModeText(layoutMode())))
      getLogger().error(QStringLiteral("Error saving layout mode preference: the preferences did not take it"));
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error saving layout mode preference: ") + QString::fromUtf8(e.what()));
  }
}

void MetricsPageController::toggleLayoutMode() {
  layoutMode.set(layoutMode() == GraphLayoutMode::list ? GraphLayoutMode::grid : GraphLayoutMode::list);
  saveLayoutMode();
}

void MetricsPageController::loadSavedViews() {
  if (!services_.savedViews) return;
  try {
    savedViews.set(services_.savedViews->loadSavedViews());
    // Set on each successful load as well, so a message from an earlier failed load does not
    // linger. If loading throws, savedViews keeps its previous list.
    savedViewsProblem.set(services_.savedViews->problem());
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error loading saved views: ") + QString::fromUtf8(e.what()));
    savedViewsProblem.set(QStringLiteral("The saved views could not be read: ") + QString::fromUtf8(e.what()));
  }
}

bool MetricsPageController::saveCurrentView(const QString& givenName, QString* error) {
  // The trimmed name is what gets stored: "  Run  " is saved as "Run", and a name of spaces alone
  // is refused.
  const QString name = givenName.trimmed();
  if (name.isEmpty()) {
    getLogger().warning(QStringLiteral("Cannot save view with empty name"));
    if (error) *error = l10n::uiText(l10n::CommonText::nameSavedViewEmpty);
    return false;
  }
  if (!services_.savedViews) return false;
  const QDateTime t = now();
  // The clock is read once, so both time stamps of a new view are equal.
  SavedView view{name, graphs(), globalFilters(), globalTimeRange(), t, t};
  try {
    services_.savedViews->saveSavedView(view);
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error saving view \"") + name + QStringLiteral("\": ") + QString::fromUtf8(e.what()));
    if (error) *error = QString::fromUtf8(e.what());
    loadSavedViews();
    return false;
  }
  loadSavedViews();
  getLogger().debug(QStringLiteral("Saved view \"") + name + QStringLiteral("\" successfully"));
  return true;
}

bool MetricsPageController::updateSavedView(const SavedView& given, QString* error) {
  if (!services_.savedViews) return false;
  // The name comes from the given view, the graphs and filters from the page. The view's own time
  // range survives only if the page has none.
  SavedView view = given;
  view.graphs = graphs();
  view.filters = globalFilters();
  if (globalTimeRange()) view.timeRange = globalTimeRange();
  view.updatedAt = now();
  try {
    services_.savedViews->updateSavedView(view);
  } catch (const std::exception& e) {
    const QString text = QStringLiteral("Error updating saved view \"") + view.name + QStringLiteral("\": ") + QString::fromUtf8(e.what());
    getLogger().error(text, QString::fromUtf8(e.what()));
    if (error) *error = text;
    loadSavedViews();
    return false;
  }
  loadSavedViews();
  // Selects the entry as the repository returned it, not the local copy. If no entry has the name,
  // the selection stays as it was.
  for (const auto& v : savedViews())
    if (v.name == view.name) selectedSavedView.set(v);
  return true;
}

void MetricsPageController::loadSavedView(const SavedView& view) {
  selectedSavedView.set(view);
  std::vector<GraphConfiguration> loaded;
  for (const auto& g : view.graphs) {
    GraphConfiguration copy = g;
    // Fresh ids keep the loaded graphs apart from frames, series and versions stored under other
    // ids, also when the same view is loaded twice.
    copy.id = freshId();
    loaded.push_back(std::move(copy));
  }
  closeFrameControllers();
  graphs.set(std::move(loaded));
  globalFilters.set(view.filters);
  if (view.timeRange) globalTimeRange.set(view.timeRange);
  // Comes last because the fetches read the graphs, filters and range set above. A view without a
  // range leaves the page's range in place.
  updateData();
}

bool MetricsPageController::deleteSavedView(const SavedView& view, QString* error) {
  if (!services_.savedViews) return false;
  try {
    services_.savedViews->deleteSavedView(view.name);
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error deleting saved view \"") + view.name + QStringLiteral("\": ") + QString::fromUtf8(e.what()));
    if (error) *error = QString::fromUtf8(e.what());
    loadSavedViews();
    return false;
  }
  loadSavedViews();
  // The selection is dropped only after a successful deletion, and only if it has the deleted
  // view's name.
  if (selectedSavedView() && selectedSavedView()->name == view.name) selectedSavedView.set(std::nullopt);
  return true;
}

}  // namespace vadavuv::metrics

#include "moc_metrics_page_controller.cpp"
