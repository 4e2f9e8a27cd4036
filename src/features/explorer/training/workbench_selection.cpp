/*
 * Keeps the picked ids and brings the workbench in line with them. toggle() edits the list and
 * announces it at once, but leaves the workbench to a single-shot timer that ends in
 * syncWorkbench(); clear() bypasses the timer.
 */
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
  // Starting a running timer restarts it: picks at 0, 50 and 100 ms lead to one sync at about 220
  // ms.
  timer_->start();
}

void WorkbenchSelection::clear() {
  timer_->stop();
  ids_.clear();
  state_->workbench().clear();
  Q_EMIT changed();
}

void WorkbenchSelection::syncWorkbench() {
  if (ids_.isEmpty()) {
    if (!state_->workbench().sessions().empty() || !state_->workbench().loadingIds().isEmpty()) state_->workbench().clear();
    return;
  }
  // Stale ids are collected first, so remove() can't disturb the lists being walked. With a and c
  // picked, a loaded and b loading, b is removed.
  QStringList stale;
  for (const auto& s : state_->workbench().sessions()) {
    if (!ids_.contains(s.id)) stale << s.id;
  }
  for (const auto& id : state_->workbench().loadingIds()) {
    if (!ids_.contains(id)) stale << id;
  }
  for (const auto& id : stale) state_->workbench().remove(id);
  QStringList missing;
  for (const auto& id : ids_) {
    if (!state_->workbench().contains(id)) missing << id;
  }
  if (!missing.isEmpty()) state_->workbench().addMultiple(missing);
}

}  // namespace vadavuv::explorer

#include "moc_workbench_selection.cpp"
