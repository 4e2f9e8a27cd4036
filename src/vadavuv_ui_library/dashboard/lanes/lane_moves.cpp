/*
 * Works out which widget documents change when a widget is moved, without altering the snapshot it
 * reads. In a layout, x is the lane, y the section and z the rank inside that section; cell()
 * gathers the widgets sharing a lane and section, and the moves build on it. A move to another
 * lane makes room in the target with shiftZ, closes the gap left behind with compactZ, and adds
 * the moved widget's own copy last. An empty result means that nothing is to change.
 */
#include "vadavuv_ui_library/dashboard/lanes/lane_moves.h"

#include "widget_spec/widget_spec_v2/vadavuv_widget_spec_v2.h"

#include <algorithm>
#include <set>

namespace vadavuv::ui {

// The widget and the list are held by reference, so both must outlive this object and the list
// must not change while a move is computed: cell() returns pointers into it.
LaneMoves::LaneMoves(const VadavuvWidgetSpecV2& spec, LaneWidgetSize size,
                     const std::vector<VadavuvWidgetSpecV2>& widgets, qint64 laneIndex, qint64 sectionIndex)
    : spec_(spec), size_(size), widgets_(widgets), lane_(laneIndex), section_(sectionIndex) {}

// The result keeps the snapshot's order, not the order of z, so callers that depend on rank sort
// it or compare z themselves.
std::vector<const VadavuvWidgetSpecV2*> LaneMoves::cell(qint64 lane, qint64 section) const {
  std::vector<const VadavuvWidgetSpecV2*> out;
  for (const auto& w : widgets_) {
    if (w.layout.x == lane && w.layout.y == section) out.push_back(&w);
  }
  return out;
}

qint64 LaneMoves::maxZInSection(qint64 lane, qint64 section) const {
  // Starting at -1 makes an empty section yield -1, so that "max + 1" gives 0, the first rank,
  // without a special case.
  qint64 maxZ = -1;
  for (const auto* w : cell(lane, section)) maxZ = std::max(maxZ, w->layout.z);
  return maxZ;
}

std::vector<qint64> LaneMoves::laneIndices() const {
  // The set drops duplicates and sorts ascending; neighbourLane depends on that order. Lanes
  // without widgets do not appear.
  std::set<qint64> lanes;
  for (const auto& w : widgets_) lanes.insert(w.layout.x);
  return {lanes.begin(), lanes.end()};
}

std::vector<qint64> LaneMoves::sectionIndices(qint64 lane) const {
  std::set<qint64> sections;
  for (const auto& w : widgets_) {
    if (w.layout.x == lane) sections.insert(w.layout.y);
  }
  return {sections.begin(), sections.end()};
}

// Steps through the occupied lanes and wraps at both ends: with lanes 0, 2 and 5, next after 5 is
// 0 and previous before 0 is 5. A lane that holds no widget is returned unchanged.
qint64 LaneMoves::neighbourLane(qint64 lane, bool next) const {
  const auto lanes = laneIndices();
  const auto it = std::find(lanes.begin(), lanes.end(), lane);
  if (it == lanes.end()) return lane;
  if (next) return std::next(it) == lanes.end() ? lanes.front() : *std::next(it);
  return it == lanes.begin() ? lanes.back() : *std::prev(it);
}

std::vector<VadavuvWidgetSpecV2> LaneMoves::shiftZ(qint64 lane, qint64 section, qint64 from) const {
  std::vector<VadavuvWidgetSpecV2> out;
  for (const auto* w : cell(lane, section)) {
    // The moved widget is left out because the caller adds its copy with the final rank. With from
    // = 1, ranks 0, 1, 2 give changes only for the last two, to 2 and 3.
    if (w->id != spec_.id && w->layout.z >= from) out.push_back(w->copyWithLayout({.z = w->layout.z + 1}));
  }
  return out;
}

// Renumbers the cell from 0 as if the moved widget had already gone. If rank 1 leaves 0, 1, 2, 3,
// the old 2 and 3 become 1 and 2, while 0 already fits and yields no change.
std::vector<VadavuvWidgetSpecV2> LaneMoves::compactZ(qint64 lane, qint64 section) const {
  std::vector<const VadavuvWidgetSpecV2*> rest;
  for (const auto* w : cell(lane, section)) {
    if (w->id != spec_.id) rest.push_back(w);
  }
  std::stable_sort(rest.begin(), rest.end(), [](auto* a, auto* b) { return a->layout.z < b->layout.z; });
  std::vector<VadavuvWidgetSpecV2> out;
  for (std::size_t i = 0; i < rest.size(); ++i) {
    if (rest[i]->layout.z != qint64(i)) out.push_back(rest[i]->copyWithLayout({.z = qint64(i)}));
  }
  return out;
}

// Looks only at the first row: rank 1 counts as the right half when a half-width widget holds rank
// 0. The size of the widget at z itself is not checked here; changeLane asks only for half-width
// ones.
bool LaneMoves::isRightInPair(qint64 lane, qint64 section, qint64 z) const {
  if (z != 1) return false;
  for (const auto* w : cell(lane, section)) {
    if (w->layout.z == 0 && laneWidgetSizeForWidth(w->layout.width) == LaneWidgetSize::half) return true;
  }
  return false;
}

// Picks the rank at which a half-width widget enters a cell; shiftZ then frees it. With
// preferLeft, a complete pair at 0 and 1 gives 2, the start of the next row. Without it, a lone
// half at 0 gives 1, which completes the pair, and other cases append at the end.
qint64 LaneMoves::bestZForHalfWidth(qint64 lane, qint64 section, bool preferLeft) const {
  auto target = cell(lane, section);
  if (target.empty()) return 0;
  std::stable_sort(target.begin(), target.end(), [](auto* a, auto* b) { return a->layout.z < b->layout.z; });
  const VadavuvWidgetSpecV2* atZero = nullptr;
  bool hasOne = false;
  for (const auto* w : target) {
    if (w->layout.z == 0 && !atZero) atZero = w;
    if (w->layout.z == 1) hasOne = true;
  }
  const bool zeroIsHalf = atZero && laneWidgetSizeForWidth(atZero->layout.width) == LaneWidgetSize::half;
  if (preferLeft) {
    if (!atZero) return 0;
    if (zeroIsHalf && hasOne) return 2;
    return 1;
  }
  if (hasOne) return maxZInSection(lane, section) + 1;
  if (zeroIsHalf) return 1;
  return maxZInSection(lane, section) + 1;
}

LaneMoveResult LaneMoves::changeLane(bool right) const {
  LaneMoveResult result;
  const auto lanes = laneIndices();
  qint64 target;
  if (lanes.size() == 1) {
    // With a single occupied lane the move opens a new one beside it. Going left from lane 0
    // targets lane -1, which sorts before 0.
    target = right ? lane_ + 1 : lane_ - 1;
    result.addLaneAt = target;
  } else {
    target = neighbourLane(lane_, right);
    // Among several lanes the widget keeps its section, so a target lane without widgets in that
    // section makes the move a no-op.
    if (cell(target, section_).empty()) return {};
  }
  const qint64 z = spec_.layout.z;
  qint64 order;
  if (size_ == LaneWidgetSize::half) {
    order = bestZForHalfWidth(target, section_, !isRightInPair(lane_, section_, z));
  } else {
    // Other sizes keep their rank unless that would leave a gap: z = 5 entering a cell whose
    // highest rank is 1 becomes 2.
    order = std::min(z, maxZInSection(target, section_) + 1);
  }
  auto shifted = shiftZ(target, section_, order);
  auto compacted = compactZ(lane_, section_);
  result.changes.insert(result.changes.end(), shifted.begin(), shifted.end());
  result.changes.insert(result.changes.end(), compacted.begin(), compacted.end());
  result.changes.push_back(spec_.copyWithLayout({.x = target, .z = order}));
  return result;
}

bool LaneMoves::canMoveUp() const {
  // Only the first widget of the first section in a lone lane is stuck; with two or more lanes
  // moveUp wraps to another lane.
  return !(laneIndices().size() < 2 && spec_.layout.z < 1 && spec_.layout.y < 1);
}

bool LaneMoves::canMoveDown() const {
  if (laneIndices().size() >= 2) return true;
  const auto sections = sectionIndices(lane_);
  const qint64 lastSection = sections.empty() ? -1 : sections.back();
  return !(spec_.layout.z >= maxZInSection(lane_, section_) && spec_.layout.y >= lastSection);
}

LaneMoveResult LaneMoves::swapWith(const VadavuvWidgetSpecV2& other) const {
  return {std::nullopt,
          {spec_.copyWithLayout({.z = other.layout.z}), other.copyWithLayout({.z = spec_.layout.z})}};
}

LaneMoveResult LaneMoves::moveUp() const {
  if (!canMoveUp()) return {};
  const qint64 z = spec_.layout.z;
  if (z >= 1) {
    const VadavuvWidgetSpecV2* above = nullptr;
    // Finds the closest lower rank instead of assuming z - 1, so gaps do no harm: among 0, 2 and
    // 5, the widget at 5 swaps with 2.
    for (const auto* w : cell(lane_, section_)) {
      if (w->layout.z < z && (!above || w->layout.z > above->layout.z)) above = w;
    }
    return above ? swapWith(*above) : LaneMoveResult{};
  }
  if (spec_.layout.y >= 1) {
    const qint64 section = spec_.layout.y - 1;
    // The widget goes to the end of the section above, or to rank 0 if that section is empty.
    return {std::nullopt, {spec_.copyWithLayout({.y = section, .z = maxZInSection(lane_, section) + 1})}};
  }
  // Reaching this point means z and y are both below 1, so canMoveUp() has already ensured at
  // least two lanes.
  const qint64 previous = neighbourLane(lane_, false);
  const auto sections = sectionIndices(previous);
  if (sections.empty()) return {};
  const qint64 last = sections.back();
  const qint64 order = maxZInSection(previous, last) + 1;
  LaneMoveResult result;
  result.changes = shiftZ(previous, last, order);
  auto compacted = compactZ(lane_, section_);
  result.changes.insert(result.changes.end(), compacted.begin(), compacted.end());
  result.changes.push_back(spec_.copyWithLayout({.x = previous, .y = last, .z = order}));
  return result;
}

LaneMoveResult LaneMoves::moveDown() const {
  if (!canMoveDown()) return {};
  const qint64 z = spec_.layout.z;
  if (z < maxZInSection(lane_, section_)) {
    const VadavuvWidgetSpecV2* below = nullptr;
    for (const auto* w : cell(lane_, section_)) {
      if (w->layout.z > z && (!below || w->layout.z < below->layout.z)) below = w;
    }
    return below ? swapWith(*below) : LaneMoveResult{};
  }
  const auto sections = sectionIndices(lane_);
  const qint64 lastSection = sections.empty() ? -1 : sections.back();
  if (spec_.layout.y < lastSection) {
    const qint64 section = spec_.layout.y + 1;
    LaneMoveResult result;
    // Entering from above, the widget takes rank 0, so everything in the next section moves down
    // by one first.
    result.changes = shiftZ(lane_, section, 0);
    result.changes.push_back(spec_.copyWithLayout({.y = section, .z = 0}));
    return result;
  }
  const qint64 next = neighbourLane(lane_, true);
  const auto nextSections = sectionIndices(next);
  if (nextSections.empty()) return {};
  const qint64 first = nextSections.front();
  LaneMoveResult result;
  result.changes = shiftZ(next, first, 0);
  auto compacted = compactZ(lane_, section_);
  result.changes.insert(result.changes.end(), compacted.begin(), compacted.end());
  result.changes.push_back(spec_.copyWithLayout({.x = next, .y = first, .z = 0}));
  return result;
}

VadavuvWidgetSpecV2 LaneMoves::toggledWidth() const {
  // Lands on either side of the limit in laneWidgetSizeForWidth, so the size flips each time: 3 or
  // 4 becomes 2, and 1 or 2 becomes 4.
  return spec_.copyWithLayout({.width = spec_.layout.width > 2 ? 2 : 4});
}

}  // namespace vadavuv::ui
