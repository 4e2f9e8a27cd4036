/*
 * Works out where a widget goes on a dashboard and how far to scroll to reach it, by arithmetic on
 * layout numbers alone. Placing marks the cells the other widgets cover, tries positions row by
 * row, and falls back to the row below everything. The scroll estimates turn grid rows or lane
 * sections into pixels and centre the result in the viewport, never below 0. Nothing here keeps
 * state between calls, so the caller passes the current widget list each time.
 */
#include "features/home/placement/widget_placement.h"
#include "features/home/dashboard_widget/widget_kinds.h"

#include "widget_spec/widget_spec_v2/vadavuv_widget_spec_v2.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <unordered_map>

namespace vadavuv::home {
namespace {

using Occupancy = std::unordered_map<qint64, std::set<qint64>>;

// Ranges are half-open: at x 1 with width 2 the widget covers columns 1 and 2, so it needs at
// least 3 columns. A row absent from the map has no taken cells and is skipped.
bool canPlaceWidget(const VadavuvWidgetSpecV2& widget, qint64 x, qint64 y, const Occupancy& taken, int columns) {
  const auto& layout = widget.layout;
  if (x + layout.width > columns) return false;
  for (qint64 row = y; row < y + layout.height; ++row) {
    const auto it = taken.find(row);
    if (it == taken.end()) continue;
    for (qint64 column = x; column < x + layout.width; ++column) {
      if (it->second.count(column)) return false;
    }
  }
  return true;
}

}  // namespace

QPoint findOptimalPositionForWidget(const VadavuvWidgetSpecV2& widget, const std::vector<VadavuvWidgetSpecV2>& others,
                                    int columns) {
  Occupancy taken;
  for (const auto& other : others) {
    const auto& l = other.layout;
    // A bogus height must not make the map unbounded; nothing below row 99 is ever scanned.
    const qint64 lastRow = std::min<qint64>(l.y + l.height, kFirstFitRows + 1);
    const qint64 lastColumn = std::min<qint64>(l.x + l.width, columns);
    // Negative starts are clipped to 0 and the right edge to the column count, so only cells
    // inside the grid are marked.
    for (qint64 row = std::max<qint64>(l.y, 0); row < lastRow; ++row) {
      for (qint64 column = std::max<qint64>(l.x, 0); column < lastColumn; ++column) taken[row].insert(column);
    }
  }
  for (qint64 row = 0; row < kFirstFitRows; ++row) {
    // A widget wider than the grid never enters this loop: width 3 in 2 columns gives 0 <= -1. It
    // then gets the fallback position below everything.
    for (qint64 column = 0; column <= columns - widget.layout.width; ++column) {
      if (canPlaceWidget(widget, column, row, taken, columns)) return QPoint(int(column), int(row));
    }
  }
  return findBestPositionForWidget(others);
}

QPoint findBestPositionForWidget(const std::vector<VadavuvWidgetSpecV2>& widgets) {
  qint64 bottom = 0;
  for (const auto& w : widgets) bottom = std::max(bottom, w.layout.y + w.layout.height);
  return QPoint(0, int(bottom));
}

int gridColumnCountForWidth(std::optional<double> windowWidth) {
  if (!windowWidth) return kColumnsWithoutContext;
  // The negated test also sends NaN to the phone count, which a plain "less than 850" would let
  // through.
  if (!(*windowWidth >= 850)) return kPhoneColumns;
  // Widths from 850 up to 990 give 7 or 8 and so end at 8; 1200 gives 10.
  return std::max(8, int(std::floor(*windowWidth / 110)));
}

double WidgetPositionCalculator::calculateGridScrollOffset(const VadavuvWidgetSpecV2& widget, bool phone,
                                                           double viewportHeight) const {
  const auto& l = widget.layout;
  const double row = double(phone ? l.smallScreenY.value_or(l.y) : l.y);
  const double height = double(phone ? l.smallScreenHeight.value_or(l.height) : l.height);
  const double rowHeight = phone ? 180 : 110;
  const double top = row * rowHeight + 8;
  // Adds 8 px per row of height to the bottom edge. On the desktop, y 2 and height 3 give top 228
  // and bottom 582; their middle is 405, so a 600 px viewport scrolls to 105.
  const double bottom = (row + height) * rowHeight + 8 + height * 8;
  return std::max(0.0, (top + bottom) / 2 - viewportHeight / 2);
}

double WidgetPositionCalculator::calculateLaneScrollOffset(const VadavuvWidgetSpecV2& widget,
                                                           const std::vector<VadavuvWidgetSpecV2>& widgets, bool phone,
                                                           double viewportHeight) const {
  const double band = phone ? 300 : 400;
  std::vector<const VadavuvWidgetSpecV2*> section;
  for (const auto& w : widgets) {
    if (w.layout.x == widget.layout.x && w.layout.y == widget.layout.y) section.push_back(&w);
  }
  // Sorting by z puts the widgets stacked above the target first, so their heights are summed
  // before the loop stops at the target's own z. With equal z values, the first in list order ends
  // the loop.
  std::stable_sort(section.begin(), section.end(), [](auto* a, auto* b) { return a->layout.z < b->layout.z; });
  double offset = double(widget.layout.x) * band + double(widget.layout.y) * band * 0.5 + 16 + 60;
  for (const auto* w : section) {
    if (w->layout.z < widget.layout.z) {
      offset += getWidgetHeightForLane(*w) + 8;
    } else if (w->layout.z == widget.layout.z) {
      // Half the height, because the offset aims at the widget's middle.
      offset += getWidgetHeightForLane(*w) / 2;
      break;
    }
  }
  return std::max(0.0, offset - viewportHeight / 2);
}

double WidgetPositionCalculator::getWidgetHeightForLane(const VadavuvWidgetSpecV2& widget) const {
  const auto laneHeight = widgetKind(widget.view()).laneHeight;
  return laneHeight ? laneHeight(widget) : 200;
}

OverlayPosition calculateOverlayPosition(const OverlayAnchor& anchor, double screenWidth, double screenHeight) {
  OverlayPosition position;
  // The anchor holds distances from the screen edges, so screenWidth - anchor.right is the
  // widget's right edge. With a 1400 px screen and right 500 that edge is 900 and the overlay
  // starts at 920.
  if (anchor.right >= 420) {
    position.left = screenWidth - anchor.right + 20;
  } else if (anchor.left >= 420) {
    position.right = screenWidth - anchor.left + 20;
  } else {
    position.right = 20;
  }
  double top = anchor.top;
  if (top + 350 > screenHeight - 20) top = screenHeight - 350 - 20;
  // Runs after the bottom limit so that the top margin wins on a short screen: a height of 300
  // first gives -70, then 20.
  if (top < 20) top = 20;
  position.top = top;
  return position;
}

}  // namespace vadavuv::home
