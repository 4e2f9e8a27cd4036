#pragma once

#include <QObject>
#include <QString>

namespace vadavuv::db {

enum class ChangeKind { insert = 0, update = 1, remove = 2 };

// Announces table changes on the thread it lives in (the UI thread): every write through the
// database object queues one call here, so slots never run on a worker thread.
class TableWatcher : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;

  // Thread-safe; the signals are emitted later on this object's thread.
  void post(const QString& table, ChangeKind kind);

 Q_SIGNALS:
  void tableChanged(const QString& table);
  // kind is a ChangeKind value.
  void tableUpdated(const QString& table, int kind);
};

}  // namespace vadavuv::db
