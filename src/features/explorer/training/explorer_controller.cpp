#include "features/explorer/training/explorer_controller.h"

#include "vadavuv_ui_library/charts/chart_sync/chart_hover_bus.h"

#include "core/queryable_metrics_provider.h"
#include "features/explorer/training/explorer_rows.h"
#include "features/training/screens/details_view/session_tag_store.h"
#include "utils/util.h"
#include "vadavuv_logger/log_manager.h"
#include "vadavuv_ui_library/color/color_utils.h"

#include <QFutureWatcher>
#include <QUuid>

#include <algorithm>

namespace vadavuv::explorer {
namespace {

constexpr qint64 kRolling28DaysSeconds = 2'419'200;


QString withoutTrainingPrefix(const QString& variable) {
  return variable.startsWith(QLatin1String("training.")) ? variable.mid(9) : variable;
}

// Runs `onResult` on the UI thread when the future ends, unless `context` is gone by then.
template <class T, class F>
void whenFinished(QObject* context, QFuture<T> future, F onResult) {
  auto* watcher = new QFutureWatcher<T>(context);
  QObject::connect(watcher, &QFutureWatcher<T>::finished, context, [watcher, onResult = std::move(onResult)]() mutable {
    watcher->deleteLater();
    onResult(watcher->future());
  });
  watcher->setFuture(future);
}

}  // namespace

SessionExplorerState::SessionExplorerState(SessionExplorerServices services, QObject* parent)
    : QObject(parent),
      services_(std::move(services)),
      // An import's commits load the table at most once a second, and not while the page is out
      // of sight.
      storeChanges_(std::make_unique<StoreChangeGate>(this, [this] { loadTrainingSessions(); })) {
  if (!services_.now) services_.now = [] { return QDateTime::currentDateTime(); };
  const QDateTime now = services_.now();
  timeRange_.start = now.addSecs(-kRolling28DaysSeconds);
  timeRange_.end = now;
  timeRange_.type = ui::VadavuvTimeRangeQuickSelection::pastRolling28Days;
  // The range the user chose last time, unless what was kept no longer reads.
  if (services_.loadTimeRange) {
    try {
      if (const auto kept = services_.loadTimeRange()) timeRange_ = ui::VadavuvTimeRange::fromMap(*kept, now);
    } catch (const std::exception& e) {
      getLogger().warning(QStringLiteral("Ignoring the stored explorer time range"), errorText(e));
    }
  }
}

SessionExplorerState::~SessionExplorerState() { *alive_ = false; }

namespace {

// Subscribes `chartId` again as an elapsed-time chart with one bound changed; a chart not on
// the bus stays off it.
void resubscribeElapsed(ui::ChartHoverBus* bus, const QString& chartId, std::optional<QDateTime> start,
                        std::optional<QDateTime> end) {
  if (!bus) return;
  auto old = bus->subscriber(chartId);
  if (!old) return;
  ui::ChartSubscription next = *old;
  next.axisType = ui::ChartAxisType::elapsed;
  if (start) next.sessionStart = start;
  if (end) next.sessionEnd = end;
  bus->subscribe(std::move(next));
}

}  // namespace

void SessionExplorerState::setSessionStartTime(const QString& chartId, const QDateTime& time) {
  sessionStartTimes_.insert(chartId, time);
  resubscribeElapsed(services_.hoverBus.get(), chartId, time, std::nullopt);
}

void SessionExplorerState::setSessionEndTime(const QString& chartId, const QDateTime& time) {
  sessionEndTimes_.insert(chartId, time);
  resubscribeElapsed(services_.hoverBus.get(), chartId, std::nullopt, time);
}

void SessionExplorerState::start() {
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

std::vector<ui::VadavuvQuerableMetric> SessionExplorerState::getAvailableTrainingMetrics() const {
  std::vector<ui::VadavuvQuerableMetric> out;
  if (!services_.metrics || !services_.metrics->isLoaded()) return out;
  for (const auto& m : services_.metrics->allMetrics()) {
    if (m.variable.startsWith(QLatin1String("training."))) out.push_back(m);
  }
  return out;
}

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

QStringList SessionExplorerState::selectedVariables() const {
  QStringList out;
  for (const auto& m : selectedMetrics_) out << m.variable;
  return out;
}

QStringList SessionExplorerState::tableQueryNames() const {
  const bool useSelection = !selectedMetrics_.empty() || columnsEdited_;
  QStringList names = sessionTableQueryNames(selectedVariables(), useSelection);
  if (useSelection) return names;
  // Before any column edit the table shows the catalogue's first columns: ask for them too, so
  // they do not stay empty.
  const int tagsAt = static_cast<int>(names.indexOf(QStringLiteral("tags")));
  int insertAt = tagsAt < 0 ? static_cast<int>(names.size()) : tagsAt;
  for (const auto& column : selectedColumns()) {
    const QString variable = column.contains(QLatin1Char('.')) ? column : QStringLiteral("training.") + column;
    if (!names.contains(variable)) names.insert(insertAt++, variable);
  }
  return names;
}

void SessionExplorerState::updateSelectedColumns(const QStringList& columns) {
  selectedMetrics_.clear();
  columnsEdited_ = true;
  for (const auto& column : columns) {
    ui::VadavuvQuerableMetric m;
    m.variable = column.contains(QLatin1Char('.')) ? column : QStringLiteral("training.") + column;
    m.description = column;
    selectedMetrics_.push_back(std::move(m));
  }
  loadTrainingSessions();
}

void SessionExplorerState::updateFilters(std::vector<ui::VadavuvFilter> filters) {
  filters_ = std::move(filters);
  setFilterQuery(filterQueryText(filters_));
}

void SessionExplorerState::setFilterQuery(const QString& query) {
  if (query == filterQuery_) return;
  filterQuery_ = query;
  loadTrainingSessions();
}

void SessionExplorerState::setTimeRange(const ui::VadavuvTimeRange& range) {
  if (range == timeRange_) return;
  timeRange_ = range;
  if (services_.saveTimeRange) services_.saveTimeRange(timeRange_.toMap());
  loadTrainingSessions();
}

void SessionExplorerState::showAllTime() {
  setTimeRange(ui::vadavuvWidgetTimeRangeFromQuickSelection(ui::VadavuvTimeRangeQuickSelection::allTime));
}

void SessionExplorerState::setShowTags(bool value) {
  if (value == showTags_) return;
  showTags_ = value;
  Q_EMIT changed();
}

void SessionExplorerState::toggleGraphCollapsed() {
  isGraphCollapsed_ = !isGraphCollapsed_;
  Q_EMIT changed();
}

void SessionExplorerState::toggleMapCollapsed() {
  isMapCollapsed_ = !isMapCollapsed_;
  Q_EMIT changed();
}

void SessionExplorerState::loadTrainingSessions() {
  // A change made while a load runs is carried out by one more load when that one ends.
  if (isLoading_) {
    reloadPending_ = true;
    return;
  }
  runLoad();
}

void SessionExplorerState::setShown(bool shown) { storeChanges_->setShown(shown); }

void SessionExplorerState::runLoad() {
  isLoading_ = true;
  reloadPending_ = false;
  Q_EMIT changed();
  if (!services_.runQuery) {
    isLoading_ = false;
    Q_EMIT changed();
    Q_EMIT sessionsLoaded();
    return;
  }
  core::MetricQueryOptions options;
  options.filters = filters_;
  options.orderBy = QStringLiteral("start_time");
  options.orderDirection = ui::OrderType::descending;
  options.performDateCombining = false;
  QFuture<core::MetricQueryResult> future;
  try {
    future = services_.runQuery(tableQueryNames(), timeRange_.toDateTimeRangeAt(services_.now()), options);
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error loading sessions with metric query"), errorText(e));
    isLoading_ = false;
    Q_EMIT changed();
    Q_EMIT sessionsLoaded();
    return;
  }
  // The rows are shaped where the query ran, so thousands of them cost the UI thread nothing.
  struct PreparedRows {
    std::vector<Json> rows;
    std::optional<QString> error;
  };
  QFuture<PreparedRows> prepared = future.then([](const core::MetricQueryResult& result) {
    PreparedRows out;
    if (!result.errors.empty()) {
      QStringList messages;
      for (const auto& e : result.errors) messages << e.domain + QStringLiteral(": ") + e.message;
      out.error = messages.join(QStringLiteral("; "));
      return out;
    }
    out.rows.reserve(result.rows.size());
    for (const auto& row : result.rows) out.rows.push_back(shortenRowKeys(row));
    sortNewestFirst(out.rows);
    return out;
  });
  whenFinished(this, prepared, [this](QFuture<PreparedRows> done) {
    try {
      // Taken, not copied: a copy stood beside the future's own rows until the watcher went.
      PreparedRows result = done.takeResult();
      if (result.error) {
        getLogger().error(QStringLiteral("Error loading sessions with metric query"), *result.error);
      } else {
        sessionRows_ = std::move(result.rows);
        ++rowsVersion_;
      }
      hasOlderSessions_ = false;
      if (services_.oldestSessionStart) {
        const auto oldest = services_.oldestSessionStart();
        const auto shown = timeRange_.toDateTimeRangeAt(services_.now());
        hasOlderSessions_ = oldest && shown.start.isValid() && *oldest < shown.start;
      }
    } catch (const std::exception& e) {
      getLogger().error(QStringLiteral("Error loading sessions with metric query"), errorText(e));
    }
    isLoading_ = false;
    Q_EMIT changed();
    Q_EMIT sessionsLoaded();
    if (reloadPending_) runLoad();
  });
}

void SessionExplorerState::addTagToSession(const QString& sessionId, const Json& tag) {
  try {
    for (auto& row : sessionRows_) {
      if (extractSessionId(row) != sessionId || !row.contains("id")) continue;
      Json objects = row.contains("_tagObjects") && row["_tagObjects"].is_array() ? row["_tagObjects"] : Json::array();
      Json names = row.contains("tags") && row["tags"].is_array() ? row["tags"] : Json::array();
      const bool known = std::any_of(objects.begin(), objects.end(), [&](const Json& o) {
        return o.is_object() && o.contains("id") && tag.contains("id") && o["id"] == tag["id"];
      });
      if (!known) {
        const QString name = tagMapName(tag);
        if (!name.isEmpty()) names.push_back(name.toStdString());
        objects.push_back(tag);
        Json copy = row;
        copy["tags"] = std::move(names);
        copy["_tagObjects"] = std::move(objects);
        row = std::move(copy);
        ++rowsVersion_;
      }
      break;
    }
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error adding tag to session"), errorText(e));
    return;
  }
  Q_EMIT changed();
}

void SessionExplorerState::removeTagFromSession(const QString& sessionId, const QString& tagId) {
  try {
    if (services_.tags) services_.tags->deleteTag(tagId);
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error removing tag from session"), errorText(e));
    throw;
  }
  const std::string wanted = tagId.toStdString();
  for (auto& row : sessionRows_) {
    const auto id = row.find("id");
    if (id == row.end() || id->is_null() || jsonValueText(*id) != sessionId) continue;
    Json kept = Json::array();
    Json names = Json::array();
    if (row.contains("_tagObjects") && row["_tagObjects"].is_array()) {
      for (const auto& o : row["_tagObjects"]) {
        if (o.is_object() && o.contains("id") && o["id"].is_string() && o["id"].get<std::string>() == wanted) continue;
        kept.push_back(o);
        const QString name = tagMapName(o);
        if (!name.isEmpty()) names.push_back(name.toStdString());
      }
    }
    Json copy = row;
    copy["_tagObjects"] = std::move(kept);
    copy["tags"] = std::move(names);
    row = std::move(copy);
    ++rowsVersion_;
    break;
  }
  Q_EMIT changed();
}

void SessionExplorerState::deleteSessionById(const QString& id) {
  try {
    if (!services_.deleteSession) throw std::runtime_error("no session storage");
    services_.deleteSession(id);
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error deleting training session: ") + id, errorText(e));
    throw;
  }
  removeFromWorkbenchById(id);
  loadTrainingSessions();
}

bool SessionExplorerState::isInWorkbench(const QString& id) const {
  return std::any_of(workbench_.begin(), workbench_.end(), [&](const auto& s) { return s.id == id; });
}

void SessionExplorerState::addToWorkbenchById(const QString& id) {
  if (isInWorkbench(id) || workbenchLoading_.contains(id)) return;
  loadIntoWorkbench({id}, QStringLiteral("Error adding session to workbench: "));
}

void SessionExplorerState::addMultipleToWorkbench(const QStringList& ids) {
  QStringList wanted;
  for (const auto& id : ids) {
    if (!isInWorkbench(id) && !workbenchLoading_.contains(id) && !wanted.contains(id)) wanted << id;
  }
  if (wanted.isEmpty()) return;
  loadIntoWorkbench(wanted, QStringLiteral("Error adding multiple sessions to workbench: "));
}

void SessionExplorerState::loadIntoWorkbench(const QStringList& ids, const QString& failureText) {
  if (!services_.loadWorkbench) return;
  const quint64 load = ++workbenchLoadCount_;
  for (const auto& id : ids) workbenchLoading_.insert(id, load);
  ++pendingWorkbenchLoads_;
  whenFinished(this, services_.loadWorkbench(ids), [this, ids, load, failureText](QFuture<WorkbenchLoadResult> done) {
    --pendingWorkbenchLoads_;
    QSet<QString> wanted;
    for (const auto& id : ids) {
      if (workbenchLoading_.value(id) != load) continue;
      wanted.insert(id);
      workbenchLoading_.remove(id);
    }
    WorkbenchLoadResult result;
    try {
      result = done.takeResult();
    } catch (const std::exception& e) {
      result.error = errorText(e);
    }
    if (result.error) {
      getLogger().error(failureText + *result.error, *result.error);
      Q_EMIT workbenchLoaded();
      return;
    }
    // Ids taken off the workbench (deselected, deleted) while loading stay off.
    bool added = false;
    for (auto& record : result.records) {
      if (!wanted.contains(record.id) || isInWorkbench(record.id)) continue;
      if (!sessionColors_.contains(record.id)) sessionColors_.insert(record.id, ui::generateSeededColor(record.id));
      workbench_.push_back(std::move(record));
      added = true;
    }
    if (added) Q_EMIT changed();
    Q_EMIT workbenchLoaded();
  });
}

void SessionExplorerState::removeFromWorkbenchById(const QString& id) {
  workbenchLoading_.remove(id);
  workbench_.erase(std::remove_if(workbench_.begin(), workbench_.end(), [&](const auto& s) { return s.id == id; }),
                   workbench_.end());
  sessionColors_.remove(id);
  Q_EMIT changed();
}

void SessionExplorerState::clearWorkbench() {
  workbench_.clear();
  workbenchLoading_.clear();
  sessionColors_.clear();
  Q_EMIT changed();
}

QFuture<core::MetricQueryResult> SessionExplorerState::querySessionIds(const QString& metric, const QString& value) {
  core::MetricQueryOptions options;
  ui::VadavuvFilter filter;
  filter.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
  filter.metric = metric;
  filter.comparison = ui::QuerableItemFilterComparison::equal;
  filter.values = {Json(value.toStdString())};
  options.filters = {filter};
  options.orderBy = QStringLiteral("start_time");
  options.orderDirection = ui::OrderType::descending;
  options.performDateCombining = false;
  const QString queried = metric == QLatin1String("tags") ? QStringLiteral("tags") : QStringLiteral("training.") + metric;
  return services_.runQuery({QStringLiteral("training.id"), queried}, timeRange_.toDateTimeRangeAt(services_.now()), options);
}

}  // namespace vadavuv::explorer
