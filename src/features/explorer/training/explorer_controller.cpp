/*
 * Holds what one sessions explorer page is set to show and turns edits of it into table loads. An
 * edit of columns, filters or time range stores the new value first and then calls the table's
 * load. The table gets names, range and filters through a callback, so it reads the state as it
 * stands when it asks. Changes of the stored sessions reach the same load through a gate that
 * limits how often it runs. The constructor only wires things up and restores the kept range;
 * start() begins watching and asks for the first load.
 */
#include "features/explorer/training/explorer_controller.h"

#include "vadavuv_ui_library/charts/chart_sync/chart_hover_bus.h"

#include "core/queryable_metrics_provider.h"
#include "features/explorer/training/explorer_rows.h"
#include "utils/util.h"
#include "vadavuv_logger/log_manager.h"

#include <QUuid>

#include <algorithm>

namespace vadavuv::explorer {
namespace {

// 28 × 86,400 seconds, so the default range starts exactly 28 times 24 hours back, also across a
// clock change.
constexpr qint64 kRolling28DaysSeconds = 2'419'200;


// "training.distance" becomes "distance"; 9 is the length of "training.". A name of another domain
// keeps its prefix, and that point later tells updateSelectedColumns not to put "training." in
// front.
QString withoutTrainingPrefix(const QString& variable) {
  return variable.startsWith(QLatin1String("training.")) ? variable.mid(9) : variable;
}

// The names a table load asks for: the chosen columns' variables, or before any column edit the
// columns shown (the catalogue's first), so they do not stay empty.
QStringList tableQueryNames(const std::vector<ui::VadavuvQueryableMetric>& selected, bool columnsEdited,
                            const QStringList& shownColumns) {
  QStringList variables;
  for (const auto& m : selected) variables << m.variable;
  // A choice emptied by an edit still counts as a choice: the query then asks only for the id,
  // start time and tags that sessionTableQueryNames adds, not for the defaults.
  const bool useSelection = !selected.empty() || columnsEdited;
  QStringList names = sessionTableQueryNames(variables, useSelection);
  if (useSelection) return names;
  // Shown columns go in before "tags", which so stays last. With the six defaults "tags" is at
  // index 6: the first missing column goes to 6, the next to 7, keeping their order.
  const int tagsAt = static_cast<int>(names.indexOf(QStringLiteral("tags")));
  int insertAt = tagsAt < 0 ? static_cast<int>(names.size()) : tagsAt;
  for (const auto& column : shownColumns) {
    const QString variable = column.contains(QLatin1Char('.')) ? column : QStringLiteral("training.") + column;
    if (!names.contains(variable)) names.insert(insertAt++, variable);
  }
  return names;
}

}  // namespace

SessionExplorerState::SessionExplorerState(SessionExplorerServices services, QObject* parent)
    : QObject(parent),
      services_(std::move(services)),
      // An import's commits load the table at most once a second, and not while the page is out
      // of sight.
      storeChanges_(std::make_unique<StoreChangeGate>(this, [this] { loadTrainingSessions(); })) {
  ExplorerTableServices table{services_.runQuery, services_.tags, services_.oldestSessionStart};
  // The callback runs when the table asks, not here, so it sees later edits. It calls
  // services_.now, which is only given its fallback further down, so no load may start before
  // that.
  table_ = new ExplorerTable(std::move(table), [this] {
    return ExplorerTableQuery{tableQueryNames(selectedMetrics_, columnsEdited_, selectedColumns()),
                              timeRange_.toDateTimeRangeAt(services_.now()), filters_};
  }, this);
  workbench_ = new ExplorerWorkbench(services_.loadWorkbench, this);
  connect(table_, &ExplorerTable::changed, this, &SessionExplorerState::changed);
  connect(table_, &ExplorerTable::loaded, this, &SessionExplorerState::sessionsLoaded);
  connect(workbench_, &ExplorerWorkbench::changed, this, &SessionExplorerState::changed);
  // The table's callback and querySessionIds call now() without a check, so it must be set from
  // here on.
  if (!services_.now) services_.now = [] { return QDateTime::currentDateTime(); };
  const QDateTime now = services_.now();
  timeRange_.start = now.addSecs(-kRolling28DaysSeconds);
  timeRange_.end = now;
  timeRange_.type = ui::VadavuvTimeRangeQuickSelection::pastRolling28Days;
  // The range the user chose last time, unless what was kept no longer reads.
  if (services_.loadTimeRange) {
    try {
      // The assignment happens only after fromMap has returned, so a map that makes it throw
      // leaves the 28-day default in place.
      if (const auto kept = services_.loadTimeRange()) timeRange_ = ui::VadavuvTimeRange::fromMap(*kept, now);
    } catch (const std::exception& e) {
      getLogger().warning(QStringLiteral("Ignoring the stored explorer time range"), errorText(e));
    }
  }
}

SessionExplorerState::~SessionExplorerState() = default;

namespace {

// Subscribes `chartId` again as an elapsed-time chart with one bound changed; a chart not on
// the bus stays off it.
void resubscribeElapsed(ui::ChartHoverBus* bus, const QString& chartId, std::optional<QDateTime> start,
                        std::optional<QDateTime> end) {
  if (!bus) return;
  auto old = bus->subscriber(chartId);
  if (!old) return;
  // Works on a copy of the current subscription, so a bound set by an earlier call survives:
  // setting the start and then the end leaves both in place.
  ui::ChartSubscription next = *old;
  next.axisType = ui::ChartAxisType::elapsed;
  if (start) next.sessionStart = start;
  if (end) next.sessionEnd = end;
  bus->subscribe(std::move(next));
}

}  // namespace

void SessionExplorerState::setSessionStartTime(const QString& chartId, const QDateTime& time) {
  resubscribeElapsed(services_.hoverBus.get(), chartId, time, std::nullopt);
}

void SessionExplorerState::setSessionEndTime(const QString& chartId, const QDateTime& time) {
  resubscribeElapsed(services_.hoverBus.get(), chartId, std::nullopt, time);
}

void SessionExplorerState::start() {
  // A catalogue that fails to load does not stop the page: while it is not loaded no metrics are
  // offered, and the table query uses its six default names.
  if (services_.metrics && !services_.metrics->isLoaded()) {
    try {
      services_.metrics->initialize();
    } catch (const std::exception& e) {
      getLogger().error(QStringLiteral("Error initializing metrics provider"), errorText(e));
    }
  }
  // Imported or synchronised sessions show up without a manual refresh.
  if (services_.watchSessions) services_.watchSessions(this, [this] { storeChanges_->changed(); });
  loadTrainingSessions();
}

std::vector<ui::VadavuvQueryableMetric> SessionExplorerState::getAvailableTrainingMetrics() const {
  std::vector<ui::VadavuvQueryableMetric> out;
  if (!services_.metrics || !services_.metrics->isLoaded()) return out;
  for (const auto& m : services_.metrics->allMetrics()) {
    if (m.variable.startsWith(QLatin1String("training."))) out.push_back(m);
  }
  return out;
}

// Three cases in this order: the chosen columns, nothing once an edit has removed them all, and
// before any edit the catalogue's first five training metrics.
QStringList SessionExplorerState::selectedColumns() const {
  QStringList out;
  if (!selectedMetrics_.empty()) {
    for (const auto& m : selectedMetrics_) out << withoutTrainingPrefix(m.variable);
    return out;
  }
  if (columnsEdited_) return out;
  const auto available = getAvailableTrainingMetrics();
  for (std::size_t i = 0; i < available.size() && i < 5; ++i) out << withoutTrainingPrefix(available[i].variable);
  return out;
}

void SessionExplorerState::updateSelectedColumns(const QStringList& columns) {
  selectedMetrics_.clear();
  // Without this flag an empty list would look like "never edited" and bring the default columns
  // back.
  columnsEdited_ = true;
  for (const auto& column : columns) {
    ui::VadavuvQueryableMetric m;
    m.variable = column.contains(QLatin1Char('.')) ? column : QStringLiteral("training.") + column;
    m.description = column;
    selectedMetrics_.push_back(std::move(m));
  }
  loadTrainingSessions();
}

void SessionExplorerState::updateFilters(std::vector<ui::VadavuvFilter> filters) {
  filters_ = std::move(filters);
  // Filters are compared by their query text, which leaves out their ids: a filter rebuilt with a
  // new id but the same metric, comparison and values starts no load.
  const QString query = filterQueryText(filters_);
  if (query == filterQuery_) return;
  filterQuery_ = query;
  loadTrainingSessions();
}

void SessionExplorerState::setTimeRange(const ui::VadavuvTimeRange& range) {
  // An equal range is neither saved nor loaded again. This is also the only place that saves, so
  // the constructor's default is not written back.
  if (range == timeRange_) return;
  timeRange_ = range;
  if (services_.saveTimeRange) services_.saveTimeRange(timeRange_.toMap());
  loadTrainingSessions();
}

void SessionExplorerState::showAllTime() {
  setTimeRange(ui::vadavuvWidgetTimeRangeFromQuickSelection(ui::VadavuvTimeRangeQuickSelection::allTime));
}

// Needs no load, because the table query asks for tags whether they are shown or not.
void SessionExplorerState::setShowTags(bool value) {
  if (value == showTags_) return;
  showTags_ = value;
  Q_EMIT changed();
}

void SessionExplorerState::loadTrainingSessions() { table_->load(); }

void SessionExplorerState::setShown(bool shown) { storeChanges_->setShown(shown); }

void SessionExplorerState::deleteSessionById(const QString& id) {
  try {
    // A missing delete service takes the same path as a failed delete: it is logged and raised to
    // the caller, and the workbench and table stay as they were.
    if (!services_.deleteSession) throw std::runtime_error("no session storage");
    services_.deleteSession(id);
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error deleting training session: ") + id, errorText(e));
    throw;
  }
  workbench_->remove(id);
  loadTrainingSessions();
}

QFuture<core::MetricQueryResult> SessionExplorerState::querySessionIds(const QString& metric, const QString& value) {
  core::MetricQueryOptions options;
  ui::VadavuvFilter filter;
  filter.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
  filter.metric = metric;
  filter.comparison = ui::QueryableItemFilterComparison::equal;
  // The value is compared as JSON text, also when it looks like a number.
  filter.values = {Json(value.toStdString())};
  options.filters = {filter};
  options.orderBy = QStringLiteral("start_time");
  options.orderDirection = ui::OrderType::descending;
  options.performDateCombining = false;
  // The metric has to come without its prefix: "type" is queried as "training.type", while "tags"
  // belongs to no domain and stays bare. The page's own filters take no part in this query, only
  // its time range.
  const QString queried = metric == QLatin1String("tags") ? QStringLiteral("tags") : QStringLiteral("training.") + metric;
  return services_.runQuery({QStringLiteral("training.id"), queried}, timeRange_.toDateTimeRangeAt(services_.now()), options);
}

}  // namespace vadavuv::explorer

#include "moc_explorer_controller.cpp"
