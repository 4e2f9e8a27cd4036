#pragma once

#include "features/explorer/training/session_workbench_data.h"

#include <QColor>
#include <QFuture>
#include <QHash>
#include <QObject>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace vadavuv::explorer {

// What a workbench load gives: the records in the order of the ids, or why it failed.
struct WorkbenchLoadResult {
  std::vector<TrainingSessionWorkbenchData> records;
  std::optional<QString> error;
};

using WorkbenchLoader = std::function<QFuture<WorkbenchLoadResult>(const QStringList& ids)>;

// The sessions explorer's workbench: the sessions on it with their colours, the loads that bring
// more, and whether its map and graph panes are collapsed. Each change ends with `changed`.
class ExplorerWorkbench : public QObject {
  Q_OBJECT

 public:
  // `loader` loads records off the UI thread; none adds nothing.
  explicit ExplorerWorkbench(WorkbenchLoader loader, QObject* parent = nullptr);

  const std::vector<TrainingSessionWorkbenchData>& sessions() const { return sessions_; }
  const QHash<QString, QColor>& colors() const { return colors_; }
  bool contains(const QString& id) const;
  void add(const QString& id);
  void addMultiple(const QStringList& ids);
  void remove(const QString& id);
  void clear();
  bool isLoading() const { return pendingLoads_ > 0; }
  // Ids whose load runs and is still wanted (taking one off the workbench drops its load).
  QStringList loadingIds() const { return loading_.keys(); }

  bool isMapCollapsed() const { return mapCollapsed_; }
  bool isGraphCollapsed() const { return graphCollapsed_; }
  void toggleMapCollapsed();
  void toggleGraphCollapsed();

 Q_SIGNALS:
  void changed();

 private:
  void load(const QStringList& ids, const QString& failureText);

  WorkbenchLoader loader_;
  std::vector<TrainingSessionWorkbenchData> sessions_;
  QHash<QString, QColor> colors_;
  // The load each wanted id waits for; a late answer for an id no longer here is dropped.
  QHash<QString, quint64> loading_;
  quint64 loadCount_ = 0;
  int pendingLoads_ = 0;
  bool mapCollapsed_ = false;
  bool graphCollapsed_ = false;
};

}  // namespace vadavuv::explorer
