/*
 * Holds the arithmetic of the dashboard grid: column count, row height and the clamping of tile
 * rectangles. Both the stored layout and the displayed one pass through validateGridPosition(), so
 * they obey the same limits.
 */
#include "features/home/grid/dashboard_grid_layout.h"

#include "widget_spec/widget_spec_v2/vadavuv_widget_spec_v2.h"

#include <algorithm>
#include <cmath>

namespace vadavuv::home {

int dashboardGridColumns(double windowWidth, bool phone) {
  if (phone) return 2;
  // An infinite or NaN width can't be converted to int, so it gets a fixed 8 columns.
  if (!std::isfinite(windowWidth)) return 8;
  // A window 1200 wide gets floor(10.9) = 10 columns; one 850 wide would get 7 and is raised to 8.
  if (windowWidth >= 850) return std::max(8, int(std::floor(windowWidth / 110)));
  return std::max(6, int(std::floor(windowWidth / 100)));
}

double dashboardGridSlotHeight(const std::vector<VadavuvWidgetSpecV2>& widgets, double layoutWidth) {
  using ui::WidgetView;
  // Written as a negation so that a NaN width counts as narrow.
  const bool narrow = !(layoutWidth > 500);
  double height = narrow ? 120 : 75;
  const bool anyChart = std::any_of(widgets.begin(), widgets.end(), [](const auto& w) { return w.view() == WidgetView::chart; });
  const bool anyTall = std::any_of(widgets.begin(), widgets.end(), [](const auto& w) {
    const auto v = w.view();
    return v == WidgetView::clockGraph || v == WidgetView::sessionMap || v == WidgetView::progressCalendar;
  });
  // A chart outranks the other tall views when a dashboard has both.
  if (anyChart) {
    height = narrow ? 220 : 110;
  } else if (anyTall) {
    height = narrow ? 170 : 90;
  }
  // Five narrow widgets with a tall view give 170 * 0.95 = 161.5. Without a chart or tall view the
  // 120 always ends at the lower limit of 140.
  if (narrow && widgets.size() > 4) height *= 0.95;
  return narrow ? std::clamp(height, 140.0, 300.0) : std::clamp(height, 60.0, 125.0);
}

GridCellRect validateGridPosition(qint64 height, int columns, qint64 width, qint64 x, qint64 y) {
  // std::clamp needs its lower bound to be no greater than its upper one, hence max(1, columns).
  // The width is settled first because x depends on it: with 8 columns, width 3 and x 7 give x 5.
  const qint64 w = std::clamp<qint64>(width, 1, std::max(1, columns));
  const qint64 vx = std::clamp<qint64>(x, 0, std::max<qint64>(0, columns - w));
  return {vx, std::clamp<qint64>(y, 0, kMaxGridRow), w, std::clamp<qint64>(height, 1, kMaxTileRows)};
}

VadavuvWidgetSpecV2 withTileBounds(const VadavuvWidgetSpecV2& spec, int columns) {
  const auto& l = spec.layout;
  const GridCellRect desktop = validateGridPosition(l.height, columns, l.width, l.x, l.y);
  ui::WidgetLayout::Changes changes{.x = desktop.x, .y = desktop.y, .width = desktop.width, .height = desktop.height};
  // An unset small-screen field stays unset, so gridRectForSpec() can still fall back to the
  // desktop value.
  auto within = [](const std::optional<qint64>& v, qint64 low, qint64 high) {
    return v ? std::optional<qint64>(std::clamp<qint64>(*v, low, high)) : std::nullopt;
  };
  changes.smallScreenWidth = within(l.smallScreenWidth, 1, 2);
  // x and width are limited separately, so x 1 with width 2 is stored as it is; gridRectForSpec()
  // moves it to 0 on a two-column grid.
  changes.smallScreenX = within(l.smallScreenX, 0, 1);
  changes.smallScreenY = within(l.smallScreenY, 0, kMaxGridRow);
  changes.smallScreenHeight = within(l.smallScreenHeight, 1, kMaxTileRows);
  return spec.copyWithLayout(changes);
}

GridCellRect gridRectForSpec(const VadavuvWidgetSpecV2& spec, int columns, bool phone,
                             const std::optional<GridCellRect>& remembered) {
  const auto& l = spec.layout;
  const qint64 clampedWidth = std::clamp<qint64>(l.width, 1, std::max(1, columns));
  qint64 x, y, width, height;
  // A remembered rectangle may come from a wider grid. Width 4 at x 8 becomes x 2 on 6 columns
  // through the validation at the end.
  if (remembered) {
    x = remembered->x;
    y = remembered->y;
    width = remembered->width;
    height = remembered->height;
  } else if (phone) {
    x = l.smallScreenX.value_or(l.x);
    y = l.smallScreenY.value_or(l.y);
    width = l.smallScreenWidth.value_or(clampedWidth);
    height = l.smallScreenHeight.value_or(l.height);
  } else {
    x = l.x;
    y = l.y;
    width = clampedWidth;
    height = l.height;
  }
  return validateGridPosition(height, columns, width, x, y);
}

}  // namespace vadavuv::home
