#pragma once

#include <QObject>
#include <QStringList>

class QTimer;

namespace vadavuv::explorer {

class SessionExplorerState;

// The sessions picked in the table. The workbench follows them 120 ms after the last change: a
// burst of picks loads once, and sessions no longer picked leave it (also those still loading).
class WorkbenchSelection : public QObject {
  Q_OBJECT

 public:
  explicit WorkbenchSelection(SessionExplorerState* state, QObject* parent = nullptr);

  const QStringList& ids() const { return ids_; }
  void toggle(const QString& id);
  // Nothing picked and the workbench empty at once, without waiting.
  void clear();

 Q_SIGNALS:
  void changed();

 private:
  void syncWorkbench();

  SessionExplorerState* state_;
  QStringList ids_;
  QTimer* timer_ = nullptr;
};

}  // namespace vadavuv::explorer
