#include "data/table/table_watcher.h"

namespace vadavuv::db {

void TableWatcher::post(const QString& table, ChangeKind kind) {
  QMetaObject::invokeMethod(
      this,
      [this, table, kind] {
        Q_EMIT tableUpdated(table, int(kind));
        Q_EMIT tableChanged(table);
      },
      Qt::QueuedConnection);
}

}  // namespace vadavuv::db
