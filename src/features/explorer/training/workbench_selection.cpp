#include "features/explorer/training/workbench_selection.h"

#include "features/explorer/training/explorer_controller.h"

#include <QTimer>

namespace vadavuv::explorer {
namespace {

constexpr int kSyncDelayMs = 120;

}  // namespace

WorkbenchSelection::WorkbenchSelection(SessionExplorerState* state, QObject* parent) : QObject(parent), state_(state) {
  timer_ = new QTimer(this);
  timer_->setSingleShot(true);
  timer_->setInterval(kSyncDelayMs);
  connect(timer_, &QTimer::timeout, this, [this] { syncWorkbench(); });
}

void WorkbenchSelection::toggle(const QString& id) {
  if (ids_.contains(id)) {
    ids_.removeAll(id);
  } else {
    ids_ << id;
  }
  Q_EMIT changed();
  timer_->start();
}

void WorkbenchSelection::clear() {
  timer_->stop();
  ids_.clear();
  state_->clearWorkbench();
  Q_EMIT changed();
}

void WorkbenchSelection::syncWorkbench() {
  if (ids_.isEmpty()) {
    if (!state_->workbenchSessions().empty() || !state_->loadingWorkbenchIds().isEmpty()) state_->clearWorkbench();
    return;
  }
  QStringList stale;
  for (const auto& s : state_->workbenchSessions()) {
    if (!ids_.contains(s.id)) stale << s.id;
  }
  for (const auto& id : state_->loadingWorkbenchIds()) {
    if (!ids_.contains(id)) stale << id;
  }
  for (const auto& id : stale) state_->removeFromWorkbenchById(id);
  QStringList missing;
  for (const auto& id : ids_) {
    if (!state_->isInWorkbench(id)) missing << id;
  }
  if (!missing.isEmpty()) state_->addMultipleToWorkbench(missing);
}

}  // namespace vadavuv::explorer
