#pragma once

#include "utils/date_time.h"

#include <QObject>

#include <optional>

namespace vadavuv::training {

// The time range selected on a session's graph, shared with the page's maps. A selection
// exists when both ends are there.
class SessionSelectionNotifier : public QObject {
  Q_OBJECT

 public:
  explicit SessionSelectionNotifier(QObject* parent = nullptr) : QObject(parent) {}

  const std::optional<DateTime>& selectionStart() const { return selectionStart_; }
  const std::optional<DateTime>& selectionEnd() const { return selectionEnd_; }
  bool isSelecting() const { return isSelecting_; }
  bool hasSelection() const { return selectionStart_ && selectionEnd_; }

  void startSelection(const DateTime& time);
  // Only while a selection is being dragged.
  void updateSelection(const DateTime& time);
  // Ends the drag; a range dragged backwards is turned round.
  void endSelection();
  void clearSelection();

 Q_SIGNALS:
  void changed();

 private:
  std::optional<DateTime> selectionStart_;
  std::optional<DateTime> selectionEnd_;
  bool isSelecting_ = false;
};

}  // namespace vadavuv::training
