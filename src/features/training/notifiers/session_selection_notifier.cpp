/*
 * Tracks a drag over the graph as two optional times and a flag, notifying listeners as it moves.
 */
#include "features/training/notifiers/session_selection_notifier.h"

#include <utility>

namespace vadavuv::training {

void SessionSelectionNotifier::startSelection(const DateTime& time) {
  isSelecting_ = true;
  selectionStart_ = time;
  // Both ends start equal, so a selection of zero length exists at once. Until endSelection, the
  // end may lie before the start.
  selectionEnd_ = time;
  Q_EMIT changed();
}

void SessionSelectionNotifier::updateSelection(const DateTime& time) {
  if (!isSelecting_) return;
  selectionEnd_ = time;
  Q_EMIT changed();
}

void SessionSelectionNotifier::endSelection() {
  isSelecting_ = false;
  if (selectionStart_ && selectionEnd_ && selectionStart_->microseconds() > selectionEnd_->microseconds())
    std::swap(selectionStart_, selectionEnd_);
  Q_EMIT changed();
}

void SessionSelectionNotifier::clearSelection() {
  selectionStart_.reset();
  selectionEnd_.reset();
  isSelecting_ = false;
  Q_EMIT changed();
}

}  // namespace vadavuv::training

#include "moc_session_selection_notifier.cpp"
