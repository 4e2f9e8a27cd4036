#pragma once

#include <QRect>

#include <optional>
#include <vector>

namespace vadavuv::ui {
struct VadavuvWidgetSpecV2;
}

namespace vadavuv::home {

using ui::VadavuvWidgetSpecV2;

// A grid item's rectangle of whole cells: x, y the first column and row, width and height spans.
struct GridCellRect {
  qint64 x = 0;
  qint64 y = 0;
  qint64 width = 1;
  qint64 height = 1;
  bool operator==(const GridCellRect&) const = default;
};

// Columns of the dashboard grid: 2 on a phone; at least 850 wide max(8, w / 110), narrower
// max(6, w / 100), w being the window's width.
int dashboardGridColumns(double windowWidth, bool phone);
// One row's height for a layout width: a chart anywhere sets it for the whole grid.
double dashboardGridSlotHeight(const std::vector<VadavuvWidgetSpecV2>& widgets, double layoutWidth);
// The tallest tile in rows, and the lowest row a tile may start on: a layout from a file or an
// answer past these (99999 rows) would otherwise make a grid of millions of pixels.
inline constexpr qint64 kMaxTileRows = 24;
inline constexpr qint64 kMaxGridRow = 10000;
// Width into 1..columns, x pulled in so the item fits, y into 0..kMaxGridRow, height into
// 1..kMaxTileRows.
GridCellRect validateGridPosition(qint64 height, int columns, qint64 width, qint64 x, qint64 y);
// `spec` with its desktop and small-screen sizes within a grid of `columns` (the small screen's
// two) and kMaxTileRows: what every road into a dashboard stores.
VadavuvWidgetSpecV2 withTileBounds(const VadavuvWidgetSpecV2& spec, int columns);
// The rectangle a widget is shown at: a remembered position first, then (on a phone) the
// small-screen fields, then the desktop ones; validated.
GridCellRect gridRectForSpec(const VadavuvWidgetSpecV2& spec, int columns, bool phone,
                             const std::optional<GridCellRect>& remembered);

}  // namespace vadavuv::home
