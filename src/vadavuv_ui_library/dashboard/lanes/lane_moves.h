#pragma once

#include "vadavuv_ui_library/dashboard/lanes/lanes_from_widgets.h"

#include <optional>
#include <vector>

namespace vadavuv::ui {

// What one arrow press changes: a placeholder lane to add first (when the dashboard has a single
// lane) and the changed widget documents, to be handed on one by one in this order.
struct LaneMoveResult {
  std::optional<qint64> addLaneAt;
  std::vector<VadavuvWidgetSpecV2> changes;
  bool isEmpty() const { return !addLaneAt && changes.empty(); }
};

// The moves of the lane arrow buttons, computed from one snapshot of the dashboard's widgets.
class LaneMoves {
 public:
  LaneMoves(const VadavuvWidgetSpecV2& spec, LaneWidgetSize size, const std::vector<VadavuvWidgetSpecV2>& widgets,
            qint64 laneIndex, qint64 sectionIndex);

  LaneMoveResult moveLeft() const { return changeLane(false); }
  LaneMoveResult moveRight() const { return changeLane(true); }
  bool canMoveUp() const;
  bool canMoveDown() const;
  LaneMoveResult moveUp() const;
  LaneMoveResult moveDown() const;
  // Width 2 for a full widget, 4 for a half one.
  VadavuvWidgetSpecV2 toggledWidth() const;

  std::vector<qint64> laneIndices() const;
  std::vector<qint64> sectionIndices(qint64 lane) const;
  qint64 maxZInSection(qint64 lane, qint64 section) const;

 private:
  LaneMoveResult changeLane(bool right) const;
  std::vector<const VadavuvWidgetSpecV2*> cell(qint64 lane, qint64 section) const;
  std::vector<VadavuvWidgetSpecV2> shiftZ(qint64 lane, qint64 section, qint64 from) const;
  std::vector<VadavuvWidgetSpecV2> compactZ(qint64 lane, qint64 section) const;
  qint64 bestZForHalfWidth(qint64 lane, qint64 section, bool preferLeft) const;
  bool isRightInPair(qint64 lane, qint64 section, qint64 z) const;
  qint64 neighbourLane(qint64 lane, bool next) const;
  LaneMoveResult swapWith(const VadavuvWidgetSpecV2& other) const;

  const VadavuvWidgetSpecV2& spec_;
  LaneWidgetSize size_;
  const std::vector<VadavuvWidgetSpecV2>& widgets_;
  qint64 lane_;
  qint64 section_;
};

}  // namespace vadavuv::ui
