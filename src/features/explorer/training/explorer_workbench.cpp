/*
 * Keeps the list of chosen sessions and fills it through asynchronous loads that may overlap.
 * add() and addMultiple() sift out ids already present or on their way, load() stamps the rest
 * with a load number, and the finished callback accepts a record only if its id still carries that
 * number. remove() and clear() cancel by forgetting the number; the running future itself goes on.
 */
#include "features/explorer/training/explorer_workbench.h"

#include "utils/util.h"
#include "vadavuv_logger/log_manager.h"
#include "vadavuv_ui_library/color/color_utils.h"

#include <QFutureWatcher>
#include <QSet>

#include <algorithm>

namespace vadavuv::explorer {

ExplorerWorkbench::ExplorerWorkbench(WorkbenchLoader loader, QObject* parent)
    : QObject(parent), loader_(std::move(loader)) {}

bool ExplorerWorkbench::contains(const QString& id) const {
  return std::any_of(sessions_.begin(), sessions_.end(), [&](const auto& s) { return s.id == id; });
}

void ExplorerWorkbench::add(const QString& id) {
  if (contains(id) || loading_.contains(id)) return;
  load({id}, QStringLiteral("Error adding session to workbench: "));
}

void ExplorerWorkbench::addMultiple(const QStringList& ids) {
  QStringList wanted;
  for (const auto& id : ids) {
    // The last test drops repeats within the same request.
    if (!contains(id) && !loading_.contains(id) && !wanted.contains(id)) wanted << id;
  }
  if (wanted.isEmpty()) return;
  load(wanted, QStringLiteral("Error adding multiple sessions to workbench: "));
}

void ExplorerWorkbench::load(const QStringList& ids, const QString& failureText) {
  if (!loader_) return;
  // Numbers start at 1, while loading_.value() gives 0 for a missing id, so a removed id matches
  // no load. If an id is removed during load 1 and added again as load 2, the answer of load 1 is
  // passed over and that of load 2 is taken.
  const quint64 load = ++loadCount_;
  for (const auto& id : ids) loading_.insert(id, load);
  ++pendingLoads_;
  auto* watcher = new QFutureWatcher<WorkbenchLoadResult>(this);
  connect(watcher, &QFutureWatcher<WorkbenchLoadResult>::finished, this, [this, watcher, ids, load, failureText] {
    watcher->deleteLater();
    --pendingLoads_;
    QSet<QString> wanted;
    for (const auto& id : ids) {
      if (loading_.value(id) != load) continue;
      wanted.insert(id);
      // Released before the result is read, so after a failure the same ids can be asked for
      // again.
      loading_.remove(id);
    }
    WorkbenchLoadResult result;
    try {
      result = watcher->future().takeResult();
    } catch (const std::exception& e) {
      result.error = errorText(e);
    }
    if (result.error) {
      getLogger().error(failureText + *result.error, *result.error);
      return;
    }
    // Ids taken off the workbench (deselected, deleted) while loading stay off.
    bool added = false;
    for (auto& record : result.records) {
      if (!wanted.contains(record.id) || contains(record.id)) continue;
      if (!colors_.contains(record.id)) colors_.insert(record.id, ui::generateSeededColor(record.id));
      sessions_.push_back(std::move(record));
      added = true;
    }
    if (added) Q_EMIT changed();
  });
  watcher->setFuture(loader_(ids));
}

void ExplorerWorkbench::remove(const QString& id) {
  loading_.remove(id);
  sessions_.erase(std::remove_if(sessions_.begin(), sessions_.end(), [&](const auto& s) { return s.id == id; }),
                  sessions_.end());
  colors_.remove(id);
  Q_EMIT changed();
}

// pendingLoads_ is left as it is: isLoading() stays true until the running loads have finished,
// though their records are then dropped.
void ExplorerWorkbench::clear() {
  sessions_.clear();
  loading_.clear();
  colors_.clear();
  Q_EMIT changed();
}

void ExplorerWorkbench::toggleMapCollapsed() {
  mapCollapsed_ = !mapCollapsed_;
  Q_EMIT changed();
}

void ExplorerWorkbench::toggleGraphCollapsed() {
  graphCollapsed_ = !graphCollapsed_;
  Q_EMIT changed();
}

}  // namespace vadavuv::explorer

#include "moc_explorer_workbench.cpp"
