#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <array>

namespace vadavuv::ui::components {

enum class SnapPosition { fullScreen, leftHalf, rightHalf, topLeft, topRight, bottomLeft, bottomRight };
enum class ResizeDirection { left, right, top, bottom, topLeft, topRight, bottomLeft, bottomRight };

inline constexpr std::array<SnapPosition, 7> kSnapPositions = {
    SnapPosition::fullScreen, SnapPosition::leftHalf,   SnapPosition::rightHalf,  SnapPosition::topLeft,
    SnapPosition::topRight,   SnapPosition::bottomLeft, SnapPosition::bottomRight};

// The value's own spelling ("fullScreen", "leftHalf", ...), as the snap menu lists it.
QString snapPositionName(SnapPosition position);
// What the snap menu shows: "Left Half" for leftHalf.
QString snapPositionLabel(SnapPosition position);

// How pointer gestures on a window frame change its rectangle, for an application window
// of `screen` logical pixels.
namespace window_frame_geometry {

inline constexpr double kMinimumSize = 200;

// Title-bar drag: at least 100 px stay on screen sideways; the top stays in [30, H - 60].
QRectF dragRect(const QRectF& rect, QPointF movement, QSizeF screen);
// Edge or corner drag: at least 200 x 200, left >= 8, top >= 28, moved right and bottom
// edges 8 px inside the screen.
QRectF resizeRect(const QRectF& rect, QPointF change, ResizeDirection direction, QSizeF screen);
QRectF snapRect(SnapPosition position, QSizeF screen);

}  // namespace window_frame_geometry
}  // namespace vadavuv::ui::components
