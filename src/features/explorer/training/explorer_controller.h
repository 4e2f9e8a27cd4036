#pragma once

#include "core/vadavuv_metric_query.h"
#include "features/explorer/training/explorer_table.h"
#include "features/explorer/training/explorer_workbench.h"
#include "features/explorer/training/session_workbench_data.h"
#include "utils/json.h"
#include "widget_spec/vadavuv_filter.h"
#include "widget_spec/vadavuv_queryable_metric.h"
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

// Everything one sessions explorer page shows: the table with the column choice, filters and
// time range it loads for, the workbench, and whether tags show. Operations that change what the
// page shows end with `changed`.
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

  ExplorerTable& table() const { return *table_; }
  ExplorerWorkbench& workbench() const { return *workbench_; }

  const ui::VadavuvTimeRange& timeRange() const { return timeRange_; }
  const std::vector<ui::VadavuvFilter>& filters() const { return filters_; }
  bool showTags() const { return showTags_; }
  // Widens the time range to all time.
  void showAllTime();

  // Column names without their "training." prefix.
  QStringList selectedColumns() const;
  std::vector<ui::VadavuvQueryableMetric> getAvailableTrainingMetrics() const;

  void updateSelectedColumns(const QStringList& columns);
  void updateFilters(std::vector<ui::VadavuvFilter> filters);
  void setTimeRange(const ui::VadavuvTimeRange& range);
  void setShowTags(bool value);

  // Starts a table load; one asked for during a load runs when that one ends.
  void loadTrainingSessions();
  // Whether the page shows the table: store changes made out of sight load once it shows, and
  // at most one a second while it shows.
  void setShown(bool shown);

  // Deletes the session, takes it off the workbench and reloads; raises when the delete fails.
  void deleteSessionById(const QString& id);

  // Time spans of the session charts, by chart id, for elapsed-time hover sync: a chart already
  // on the hover bus is subscribed again as an elapsed-time chart with the new bound.
  void setSessionStartTime(const QString& chartId, const QDateTime& time);
  void setSessionEndTime(const QString& chartId, const QDateTime& time);

  // Ids of the sessions that a query with one filter finds in the time range (newest first).
  QFuture<core::MetricQueryResult> querySessionIds(const QString& metric, const QString& value);

 Q_SIGNALS:
  void changed();
  // A table load ended (successfully or not).
  void sessionsLoaded();

 private:
  SessionExplorerServices services_;
  std::unique_ptr<StoreChangeGate> storeChanges_;
  std::vector<ui::VadavuvQueryableMetric> selectedMetrics_;
  bool columnsEdited_ = false;
  ui::VadavuvTimeRange timeRange_;
  std::vector<ui::VadavuvFilter> filters_;
  QString filterQuery_;
  bool showTags_ = true;
  ExplorerTable* table_ = nullptr;
  ExplorerWorkbench* workbench_ = nullptr;
};

}  // namespace vadavuv::explorer
