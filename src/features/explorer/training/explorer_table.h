#pragma once

#include "core/vadavuv_metric_query.h"
#include "utils/json.h"
#include "widget_spec/vadavuv_filter.h"

#include <QDateTime>
#include <QFuture>
#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vadavuv::training {
class SessionTagStore;
}

namespace vadavuv::explorer {

using MetricQueryRunner = std::function<QFuture<core::MetricQueryResult>(
    const QStringList& metrics, const DateTimeRange& range, const core::MetricQueryOptions& options)>;

// What a table load asks for: the names, the range shown and the filters.
struct ExplorerTableQuery {
  QStringList names;
  DateTimeRange range;
  std::vector<ui::VadavuvFilter> filters;
};

// What the table loads through.
struct ExplorerTableServices {
  MetricQueryRunner runQuery;
  std::shared_ptr<training::SessionTagStore> tags;
  // When the oldest stored session started; none when nothing is stored (or not known).
  std::function<std::optional<QDateTime>()> oldestSessionStart;
};

// The sessions table's rows as the last load gave them (newest first), with tag edits made in
// place. One load runs at a time: one asked for meanwhile runs when it ends, for what `query`
// gives then. Each change ends with `changed`; each load with `loaded` as well.
class ExplorerTable : public QObject {
  Q_OBJECT

 public:
  ExplorerTable(ExplorerTableServices services, std::function<ExplorerTableQuery()> query, QObject* parent = nullptr);

  void load();
  bool isLoading() const { return isLoading_; }
  const std::vector<Json>& rows() const { return rows_; }
  // Grows whenever the rows change, so a view can skip an unchanged table.
  quint64 rowsVersion() const { return rowsVersion_; }
  // Sessions older than the range's start are stored: the table does not show them all.
  bool hasOlderSessions() const { return hasOlderSessions_; }

  // Tags of a row, changed in place without a reload.
  void addTag(const QString& sessionId, const Json& tag);
  // Deletes the tag row, then drops it from the table row; raises when the delete fails.
  void removeTag(const QString& sessionId, const QString& tagId);

 Q_SIGNALS:
  void changed();
  // A load ended (successfully or not).
  void loaded();

 private:
  void run();

  ExplorerTableServices services_;
  std::function<ExplorerTableQuery()> query_;
  bool isLoading_ = false;
  bool reloadPending_ = false;
  std::vector<Json> rows_;
  quint64 rowsVersion_ = 0;
  bool hasOlderSessions_ = false;
};

}  // namespace vadavuv::explorer
