/*
 * Computes window rectangles by pure arithmetic, with no state kept between calls. The screen size
 * gives a workspace, the workspace a default rectangle, and layoutVisibleWindows either centres
 * that, replaces it with tiles or cascades copies of it.
 */
#include "navigation/window/detail_window_geometry.h"

#include <algorithm>

namespace vadavuv::ui::components::detail_window_geometry {

namespace {

// std::clamp asserts lo <= hi; a workspace under 200 px makes that false, so the lower limit wins.
double limit(double value, double lo, double hi) { return std::max(lo, std::min(value, hi)); }

}  // namespace

// A 1280 by 800 screen gives (4, 34) with 1227 by 682; the floor of 1 keeps tiny screens from
// giving empty or negative sizes.
QRectF workspaceRectForScreen(QSizeF screen) {
  const double width = std::max(1.0, screen.width() - 44 - 8 - 1);
  const double height = std::max(1.0, screen.height() - 80 - 30 - 8);
  return QRectF(4, 34, width, height);
}

// Note the order: height comes before width. In a workspace 150 px wide, limit returns 200 and the
// outer min brings it back to 150.
QRectF centeredRect(const QRectF& workspace, double height, double width) {
  // A workspace below 200 px cannot hold the smallest window; the window then fills it.
  const double w = std::min(limit(width, kSmallestWindow, workspace.width()), workspace.width());
  const double h = std::min(limit(height, kSmallestWindow, workspace.height()), workspace.height());
  return QRectF(workspace.left() + (workspace.width() - w) / 2, workspace.top() + (workspace.height() - h) / 2, w, h);
}

QRectF defaultRect(const QRectF& workspace) {
  return centeredRect(workspace, kDefaultHeightFactor * workspace.height(), kDefaultWidthFactor * workspace.width());
}

// A rectangle larger than the workspace is pinned to its left and top edges and sticks out at the
// right and bottom.
QRectF clampRectInsideWorkspace(const QRectF& rect, const QRectF& workspace) {
  const double left = limit(rect.left(), workspace.left(), workspace.right() - rect.width());
  const double top = limit(rect.top(), workspace.top(), workspace.bottom() - rect.height());
  return QRectF(left, top, rect.width(), rect.height());
}

// In a 1000 by 600 workspace at the origin, the default 720 by 528 window starts at (140, 36).
// Position 2 would be (200, 96), but top stops at 600 - 528 = 72.
QRectF cascadeRectForIndex(const QRectF& rect, int position, const QRectF& workspace) {
  return clampRectInsideWorkspace(rect.translated(kCascadeStep * position, kCascadeStep * position), workspace);
}

// Two columns need 2 * 360 + 8 = 728 px, three need 1096. Any count other than 2 or 3 cascades.
int tileColumns(int visibleCount, const QRectF& workspace) {
  auto fits = [&](int columns) {
    return (workspace.width() - (columns - 1) * kTileGap) / columns >= kNarrowestTile;
  };
  if (visibleCount == 2) return fits(2) ? 2 : 0;
  if (visibleCount == 3) {
    if (fits(3)) return 3;
    return fits(2) ? 2 : 0;
  }
  return 0;
}

std::vector<QRectF> layoutVisibleWindows(int visibleCount, const QRectF& workspace) {
  std::vector<QRectF> rects;
  if (visibleCount <= 0) return rects;
  const QRectF base = defaultRect(workspace);
  if (visibleCount == 1) {
    rects.push_back(base);
    return rects;
  }
  const int columns = tileColumns(visibleCount, workspace);
  if (columns > 0) {
    const double w = (workspace.width() - (columns - 1) * kTileGap) / columns;
    for (int i = 0; i < visibleCount; ++i) {
      // Tiles take the full height; with three windows in two columns the modulo gives the third
      // the first column again.
      rects.emplace_back(workspace.left() + (i % columns) * (w + kTileGap), workspace.top(), w, workspace.height());
    }
    return rects;
  }
  for (int i = 0; i < visibleCount; ++i) rects.push_back(cascadeRectForIndex(base, i, workspace));
  return rects;
}

}  // namespace vadavuv::ui::components::detail_window_geometry
