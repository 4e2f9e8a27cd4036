#pragma once

#include <QRectF>
#include <QSizeF>

#include <vector>

namespace vadavuv::ui::components {

// Where in-app detail windows may go, in logical pixels of the application window.
namespace detail_window_geometry {

inline constexpr double kCascadeStep = 30;
inline constexpr double kTileGap = 8;
inline constexpr double kNarrowestTile = 360;
inline constexpr double kSmallestWindow = 200;
inline constexpr double kDefaultWidthFactor = 0.72;
inline constexpr double kDefaultHeightFactor = 0.88;

// The area under the top bar and beside the window edges; each side at least 1.
QRectF workspaceRectForScreen(QSizeF screen);
// The wanted size limited to [200, workspace], centred in the workspace.
QRectF centeredRect(const QRectF& workspace, double height, double width);
// The default window of a workspace: 72 % by 88 %, centred.
QRectF defaultRect(const QRectF& workspace);
// Moves the rectangle (same size) back inside the workspace.
QRectF clampRectInsideWorkspace(const QRectF& rect, const QRectF& workspace);
// The rectangle moved 30 px right and down per position, then clamped.
QRectF cascadeRectForIndex(const QRectF& rect, int position, const QRectF& workspace);
// Columns for n visible windows: 0 means cascade.
int tileColumns(int visibleCount, const QRectF& workspace);
// Rectangles of n visible windows, bottom-most first: one centred, tiled columns, or a cascade.
std::vector<QRectF> layoutVisibleWindows(int visibleCount, const QRectF& workspace);

}  // namespace detail_window_geometry
}  // namespace vadavuv::ui::components
