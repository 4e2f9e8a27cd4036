#pragma once

#include <QObject>
#include <QString>

#include <mutex>
#include <utility>
#include <vector>

namespace vadavuv::db {

enum class ChangeKind { insert = 0, update = 1, remove = 2 };

// Announces table changes on the thread it lives in (the UI thread), so slots never run on a
// worker thread. The writes posted before a delivery are announced together, each table once, in
// the order they were first changed: a save of a hundred sessions is a dozen announcements, not
// a thousand calls the window takes one by one.
class TableWatcher : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;

  // Thread-safe; the signals are emitted later on this object's thread.
  void post(const QString& table, ChangeKind kind);
  // A commit's changes, handed over at once: a delivery never takes part of them, so a window
  // that takes deliveries the moment they come hears a commit once, as a slow one does.
  void post(const std::vector<std::pair<QString, ChangeKind>>& changes);

 Q_SIGNALS:
  void tableChanged(const QString& table);
  // kind is a ChangeKind value; once for each kind of change a table had.
  void tableUpdated(const QString& table, int kind);

 private:
  void deliver();

  std::mutex mutex_;
  std::vector<std::pair<QString, ChangeKind>> pending_;  // distinct, in the order first posted
};

}  // namespace vadavuv::db
