/*
 * Loads the session rows through an asynchronous metric query and edits their tags in memory.
 * load() lets one run() proceed at a time; run() asks for the query, shapes the result in a
 * continuation and takes it over in a watcher callback on this object's thread. A load that fails
 * is logged and leaves the former rows standing. rowsVersion_ moves with rows_, so code that
 * alters a row must raise it before emitting `changed`.
 */
#include "features/explorer/training/explorer_table.h"

#include "features/explorer/training/explorer_rows.h"
#include "features/training/screens/details_view/session_tag_store.h"
#include "utils/util.h"
#include "vadavuv_logger/log_manager.h"

#include <QFutureWatcher>

#include <algorithm>

namespace vadavuv::explorer {

ExplorerTable::ExplorerTable(ExplorerTableServices services, std::function<ExplorerTableQuery()> query, QObject* parent)
    : QObject(parent), services_(std::move(services)), query_(std::move(query)) {}

void ExplorerTable::load() {
  // A change made while a load runs is carried out by one more load when that one ends.
  if (isLoading_) {
    reloadPending_ = true;
    return;
  }
  run();
}

void ExplorerTable::run() {
  isLoading_ = true;
  reloadPending_ = false;
  Q_EMIT changed();
  // Without a runner the load still ends with both signals, so a listener waiting for `loaded` is
  // not left hanging.
  if (!services_.runQuery) {
    isLoading_ = false;
    Q_EMIT changed();
    Q_EMIT loaded();
    return;
  }
  QFuture<core::MetricQueryResult> future;
  // Asking for the query or starting it can throw before there is a future to watch, so this
  // failure has to end the load itself.
  try {
    const ExplorerTableQuery query = query_();
    core::MetricQueryOptions options;
    options.filters = query.filters;
    options.orderBy = QStringLiteral("start_time");
    options.orderDirection = ui::OrderType::descending;
    options.performDateCombining = false;
    future = services_.runQuery(query.names, query.range, options);
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error loading sessions with metric query"), errorText(e));
    isLoading_ = false;
    Q_EMIT changed();
    Q_EMIT loaded();
    return;
  }
  // The rows are shaped where the query ran, so thousands of them cost the UI thread nothing.
  struct PreparedRows {
    std::vector<Json> rows;
    std::optional<QString> error;
  };
  // The lambda captures nothing of the table, so it can run off the UI thread. One error rejects
  // the whole result, even if rows came with it; two give a text such as `a: x; b: y`.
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
  auto* watcher = new QFutureWatcher<PreparedRows>(this);
  connect(watcher, &QFutureWatcher<PreparedRows>::finished, this, [this, watcher] {
    watcher->deleteLater();
    // takeResult rethrows an exception carried by the future, so a failed query lands in the catch
    // below and the load still ends normally.
    try {
      // Taken, not copied: a copy stood beside the future's own rows until the watcher went.
      PreparedRows result = watcher->future().takeResult();
      if (result.error) {
        getLogger().error(QStringLiteral("Error loading sessions with metric query"), *result.error);
      } else {
        rows_ = std::move(result.rows);
        ++rowsVersion_;
      }
      hasOlderSessions_ = false;
      if (services_.oldestSessionStart) {
        const auto oldest = services_.oldestSessionStart();
        // The range is asked for again and may differ from the one loaded. An oldest session of 1
        // March against a start of 5 March sets the flag; an equal start or an invalid one does
        // not.
        const DateTimeRange shown = query_().range;
        hasOlderSessions_ = oldest && shown.start.isValid() && *oldest < shown.start;
      }
    } catch (const std::exception& e) {
      getLogger().error(QStringLiteral("Error loading sessions with metric query"), errorText(e));
    }
    // Cleared before the signals, so listeners that ask isLoading() see the load as ended.
    isLoading_ = false;
    Q_EMIT changed();
    Q_EMIT loaded();
    if (reloadPending_) run();
  });
  // Set after the connection, so that a future which is already finished is not missed.
  watcher->setFuture(prepared);
}

// Changes only the row in memory and stores nothing. The first matching row that has an `id` is
// used, and `changed` follows even if no row matched or the tag was there already.
void ExplorerTable::addTag(const QString& sessionId, const Json& tag) {
  try {
    for (auto& row : rows_) {
      if (extractSessionId(row) != sessionId || !row.contains("id")) continue;
      Json objects = row.contains("_tagObjects") && row["_tagObjects"].is_array() ? row["_tagObjects"] : Json::array();
      Json names = row.contains("tags") && row["tags"].is_array() ? row["tags"] : Json::array();
      // Tags are the same when their ids are equal; a tag without an id counts as new each time.
      const bool known = std::any_of(objects.begin(), objects.end(), [&](const Json& o) {
        return o.is_object() && o.contains("id") && tag.contains("id") && o["id"] == tag["id"];
      });
      if (!known) {
        const QString name = tagMapName(tag);
        if (!name.isEmpty()) names.push_back(name.toStdString());
        objects.push_back(tag);
        // The edit is made on a copy and then moved in, so an exception halfway leaves the row
        // with its two tag lists still in step.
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

// The stored tag goes first: if that throws, the row is untouched and the caller gets the
// exception. Without a tag store only the row changes.
void ExplorerTable::removeTag(const QString& sessionId, const QString& tagId) {
  try {
    if (services_.tags) services_.tags->deleteTag(tagId);
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error removing tag from session"), errorText(e));
    throw;
  }
  const std::string wanted = tagId.toStdString();
  for (auto& row : rows_) {
    const auto id = row.find("id");
    if (id == row.end() || id->is_null() || jsonValueText(*id) != sessionId) continue;
    Json kept = Json::array();
    // The names are rebuilt from the tags kept, since a name alone does not tell which tag it came
    // from. With two tags both called `tempo`, removing one leaves one `tempo`.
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

}  // namespace vadavuv::explorer

#include "moc_explorer_table.cpp"
