#pragma once

#include "core/vadavuv_metric_query.h"
#include "features/explorer/training/session_workbench_data.h"
#include "utils/json.h"
#include "widget_spec/vadavuv_filter.h"
#include "widget_spec/vadavuv_querable_metric.h"
#include "widget_spec/vadavuv_time_range.h"

#include <QColor>
#include <QDateTime>
#include <QFuture>
#include <QHash>
#include <QSet>
#include "utils/store_change_gate.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vadavuv::core {
class QueryableMetricsProvider;
}
namespace vadavuv::training {
class AbstractSessionScriptSource;
class SessionTagStore;
}
namespace vadavuv::ui {
class ChartHoverBus;
}

namespace vadavuv::explorer {


// What a workbench load gives: the records in the order of the ids, or why it failed.
struct WorkbenchLoadResult {
  std::vector<TrainingSessionWorkbenchData> records;
  std::optional<QString> error;
};

using MetricQueryRunner = std::function<QFuture<core::MetricQueryResult>(
    const QStringList& metrics, const DateTimeRange& range, const core::MetricQueryOptions& options)>;

// What the explorer reads and writes through.
struct SessionExplorerServices {
  // Runs a metric query off the UI thread (the engine's queryAsync); tests may answer at once.
  MetricQueryRunner runQuery;
  // The metric catalogue; none leaves the column choice to the defaults.
  std::shared_ptr<core::QueryableMetricsProvider> metrics;
  std::shared_ptr<training::SessionTagStore> tags;
  // Deletes a session with everything that hangs on it; raises on failure.
  std::function<void(const QString& sessionId)> deleteSession;
  // Loads workbench records and their sample series for session ids, off the UI thread.
  std::function<QFuture<WorkbenchLoadResult>(const QStringList& ids)> loadWorkbench;
  std::function<QDateTime()> now;
  // Calls back after each change of the stored sessions (an import, a sync), while context lives.
  std::function<void(QObject* context, std::function<void()> onChange)> watchSessions;
  // The application's hover bus; the chart time spans update its elapsed-time subscriptions.
  std::shared_ptr<ui::ChartHoverBus> hoverBus;
  // The user's session scripts, offered as variables of the workbench graph; none offers none.
  std::shared_ptr<training::AbstractSessionScriptSource> sessionScripts;
  // The time range kept between starts, in its map form; none keeps nothing.
  std::function<std::optional<Json>()> loadTimeRange;
  std::function<void(const Json&)> saveTimeRange;
  // When the oldest stored session started; none when nothing is stored (or not known).
  std::function<std::optional<QDateTime>()> oldestSessionStart;
};

// Everything one sessions explorer page shows: the table rows, the column choice, filters,
// time range, the workbench with its colours and a few display flags. Operations that change
// what the page shows end with `changed`.
class SessionExplorerState : public QObject {
  Q_OBJECT

 public:
  explicit SessionExplorerState(SessionExplorerServices services, QObject* parent = nullptr);
  const std::shared_ptr<training::AbstractSessionScriptSource>& sessionScripts() const {
    return services_.sessionScripts;
  }
  ~SessionExplorerState() override;

  // Readies the catalogue and starts the first table load.
  void start();

  bool isLoading() const { return isLoading_; }
  const std::vector<Json>& sessionRows() const { return sessionRows_; }
  // Grows whenever the rows change, so a view can skip an unchanged table.
  quint64 rowsVersion() const { return rowsVersion_; }
  const std::vector<ui::VadavuvQuerableMetric>& selectedMetrics() const { return selectedMetrics_; }
  const ui::VadavuvTimeRange& timeRange() const { return timeRange_; }
  const std::vector<ui::VadavuvFilter>& filters() const { return filters_; }
  bool showTags() const { return showTags_; }
  bool isMapCollapsed() const { return isMapCollapsed_; }
  bool isGraphCollapsed() const { return isGraphCollapsed_; }
  // Sessions older than the time range's start are stored: the table does not show them all.
  bool hasOlderSessions() const { return hasOlderSessions_; }
  // Widens the time range to all time.
  void showAllTime();

  // Column names without their "training." prefix.
  QStringList selectedColumns() const;
  QStringList selectedVariables() const;
  std::vector<ui::VadavuvQuerableMetric> getAvailableTrainingMetrics() const;
  // The names the next table load asks for.
  QStringList tableQueryNames() const;

  void updateSelectedColumns(const QStringList& columns);
  void updateFilters(std::vector<ui::VadavuvFilter> filters);
  void setFilterQuery(const QString& query);
  void setTimeRange(const ui::VadavuvTimeRange& range);
  void setShowTags(bool value);
  void toggleGraphCollapsed();
  void toggleMapCollapsed();

  // Starts a table load; one asked for during a load runs when that one ends.
  void loadTrainingSessions();
  // Whether the page shows the table: store changes made out of sight load once it shows.
  void setShown(bool shown);
  // How store changes become table loads (at most one a second, none out of sight).
  StoreChangeGate& storeChanges() { return *storeChanges_; }

  // Tags of a table row, changed in place without a reload.
  void addTagToSession(const QString& sessionId, const Json& tag);
  // Deletes the tag row, then drops it from the table row; raises when the delete fails.
  void removeTagFromSession(const QString& sessionId, const QString& tagId);
  // Deletes the session, takes it off the workbench and reloads; raises when the delete fails.
  void deleteSessionById(const QString& id);

  // Workbench.
  const std::vector<TrainingSessionWorkbenchData>& workbenchSessions() const { return workbench_; }
  const QHash<QString, QColor>& sessionColors() const { return sessionColors_; }
  bool isInWorkbench(const QString& id) const;
  void addToWorkbenchById(const QString& id);
  void addMultipleToWorkbench(const QStringList& ids);
  void removeFromWorkbenchById(const QString& id);
  void clearWorkbench();
  bool isWorkbenchLoading() const { return pendingWorkbenchLoads_ > 0; }
  // Ids whose load runs and is still wanted (taking one off the workbench drops its load).
  QStringList loadingWorkbenchIds() const { return workbenchLoading_.keys(); }
  // Time spans of the session charts, by chart id, for elapsed-time hover sync. A chart already
  // on the hover bus is subscribed again as an elapsed-time chart with the new bound.
  void setSessionStartTime(const QString& chartId, const QDateTime& time);
  void setSessionEndTime(const QString& chartId, const QDateTime& time);
  const QHash<QString, QDateTime>& sessionStartTimes() const { return sessionStartTimes_; }
  const QHash<QString, QDateTime>& sessionEndTimes() const { return sessionEndTimes_; }

  // Ids of the sessions that a query with one filter finds in the time range (newest first).
  QFuture<core::MetricQueryResult> querySessionIds(const QString& metric, const QString& value);

 Q_SIGNALS:
  void changed();
  // A table load ended (successfully or not).
  void sessionsLoaded();
  void workbenchLoaded();

 private:
  void runLoad();
  void loadIntoWorkbench(const QStringList& ids, const QString& failureText);

  SessionExplorerServices services_;
  std::unique_ptr<StoreChangeGate> storeChanges_;
  bool isLoading_ = false;
  bool reloadPending_ = false;
  std::vector<Json> sessionRows_;
  quint64 rowsVersion_ = 0;
  std::vector<ui::VadavuvQuerableMetric> selectedMetrics_;
  bool columnsEdited_ = false;
  ui::VadavuvTimeRange timeRange_;
  std::vector<ui::VadavuvFilter> filters_;
  QString filterQuery_;
  bool showTags_ = true;
  bool isMapCollapsed_ = false;
  bool isGraphCollapsed_ = false;
  bool hasOlderSessions_ = false;
  std::vector<TrainingSessionWorkbenchData> workbench_;
  QHash<QString, QColor> sessionColors_;
  QHash<QString, QDateTime> sessionStartTimes_;
  QHash<QString, QDateTime> sessionEndTimes_;
  // The load each wanted id waits for; a late answer for an id no longer here is dropped.
  QHash<QString, quint64> workbenchLoading_;
  quint64 workbenchLoadCount_ = 0;
  int pendingWorkbenchLoads_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vadavuv::explorer
