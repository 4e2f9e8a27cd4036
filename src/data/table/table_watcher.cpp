/*
 * Collects distinct changes under a mutex and hands them over in one queued call that emits the
 * signals.
 */
#include "data/table/table_watcher.h"

#include <algorithm>

namespace vadavuv::db {

void TableWatcher::post(const QString& table, ChangeKind kind) { post({{table, kind}}); }

void TableWatcher::post(const std::vector<std::pair<QString, ChangeKind>>& changes) {
  if (changes.empty()) return;
  {
    std::lock_guard lock(mutex_);
    // Read before the loop appends: a non-empty list means a delivery is already on its way.
    const bool deliveryQueued = !pending_.empty();
    for (const auto& change : changes) {
      if (std::find(pending_.begin(), pending_.end(), change) == pending_.end()) pending_.push_back(change);
    }
    if (deliveryQueued) return;
  }
  QMetaObject::invokeMethod(this, &TableWatcher::deliver, Qt::QueuedConnection);
}

void TableWatcher::deliver() {
  std::vector<std::pair<QString, ChangeKind>> changes;
  {
    std::lock_guard lock(mutex_);
    // Emptying the list lets the next post queue a new delivery; emitting after the unlock lets a
    // slot call post() without deadlock.
    changes.swap(pending_);
  }
  QStringList announced;
  for (const auto& [table, kind] : changes) {
    Q_EMIT tableUpdated(table, int(kind));
    if (announced.contains(table)) continue;
    announced << table;
    Q_EMIT tableChanged(table);
  }
}

}  // namespace vadavuv::db

#include "moc_table_watcher.cpp"
