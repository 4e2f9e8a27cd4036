/*
 * Turns a pointer movement or a chosen snap position into a new window rectangle, without touching
 * any widget. Dragging and resizing start from the current rectangle and clamp through the same
 * helper, while snapping depends on the screen size alone. The name and label lookups give the
 * snap menu its object names and its visible texts.
 */
#include "navigation/window/window_frame_geometry.h"

#include <algorithm>

#include "l10n/texts/graph_texts.h"
#include "l10n/texts/session_texts.h"

namespace vadavuv::ui::components {

QString snapPositionName(SnapPosition position) {
  switch (position) {
    case SnapPosition::fullScreen: return QStringLiteral("fullScreen");
    case SnapPosition::leftHalf: return QStringLiteral("leftHalf");
    case SnapPosition::rightHalf: return QStringLiteral("rightHalf");
    case SnapPosition::topLeft: return QStringLiteral("topLeft");
    case SnapPosition::topRight: return QStringLiteral("topRight");
    case SnapPosition::bottomLeft: return QStringLiteral("bottomLeft");
    case SnapPosition::bottomRight: return QStringLiteral("bottomRight");
  }
  // Reached only for a value outside the enumerators; the result is then a null string.
  return {};
}

QString snapPositionLabel(SnapPosition position) {
  switch (position) {
    case SnapPosition::fullScreen: return l10n::uiText(l10n::GraphText::graphFullScreen);
    case SnapPosition::leftHalf: return l10n::uiText(l10n::SessionText::snapLeftHalf);
    case SnapPosition::rightHalf: return l10n::uiText(l10n::SessionText::snapRightHalf);
    case SnapPosition::topLeft: return l10n::uiText(l10n::SessionText::snapTopLeft);
    case SnapPosition::topRight: return l10n::uiText(l10n::SessionText::snapTopRight);
    case SnapPosition::bottomLeft: return l10n::uiText(l10n::SessionText::snapBottomLeft);
    case SnapPosition::bottomRight: return l10n::uiText(l10n::SessionText::snapBottomRight);
  }
  return {};
}

namespace window_frame_geometry {

namespace {

// When the range is empty (a window pushed almost off screen) the lower limit wins, so the
// window never shrinks below its minimum.
double limit(double value, double lo, double hi) { return std::max(lo, std::min(value, hi)); }

}  // namespace

QRectF dragRect(const QRectF& rect, QPointF movement, QSizeF screen) {
  // A 400 px wide window on a 1000 px screen may have its left edge anywhere from -300 to 900, so
  // 100 px stay reachable on either side.
  const double left = limit(rect.left() + movement.x(), 100 - rect.width(), screen.width() - 100);
  const double top = limit(rect.top() + movement.y(), 30, screen.height() - 60);
  return QRectF(left, top, rect.width(), rect.height());
}

QRectF resizeRect(const QRectF& rect, QPointF change, ResizeDirection direction, QSizeF screen) {
  double left = rect.left();
  double top = rect.top();
  double width = rect.width();
  double height = rect.height();
  const double right = rect.right();
  const double bottom = rect.bottom();
  const double dx = change.x();
  const double dy = change.y();

  auto moveLeft = [&] {
    // The right edge stays put and the width follows from the clamped left edge, so a window at
    // its minimum stops instead of sliding along. With left 100, right 500 and dx 250, left
    // becomes 300 and the width 200.
    left = limit(rect.left() + dx, 8, right - kMinimumSize);
    width = right - left;
  };
  // Here the left edge stays put. On a 1000 px screen with left 700 the width ends at 292; with
  // left 850 only 142 would fit, so the minimum of 200 wins and the window runs past the screen
  // edge.
  auto moveRight = [&] { width = limit(rect.width() + dx, kMinimumSize, screen.width() - rect.left() - 8); };
  auto moveTop = [&] {
    top = limit(rect.top() + dy, 28, bottom - kMinimumSize);
    height = bottom - top;
  };
  auto moveBottom = [&] { height = limit(rect.height() + dy, kMinimumSize, screen.height() - rect.top() - 8); };

  // Each helper changes one axis and reads only the original rectangle, so a corner is two
  // independent edge moves in either order.
  switch (direction) {
    case ResizeDirection::left: moveLeft(); break;
    case ResizeDirection::right: moveRight(); break;
    case ResizeDirection::top: moveTop(); break;
    case ResizeDirection::bottom: moveBottom(); break;
    case ResizeDirection::topLeft: moveLeft(); moveTop(); break;
    case ResizeDirection::topRight: moveRight(); moveTop(); break;
    case ResizeDirection::bottomLeft: moveLeft(); moveBottom(); break;
    case ResizeDirection::bottomRight: moveRight(); moveBottom(); break;
  }
  return QRectF(left, top, width, height);
}

QRectF snapRect(SnapPosition position, QSizeF screen) {
  const double W = screen.width();
  const double H = screen.height();
  // For a 1000 x 800 screen w2 is 494, h2 is 394 and xr is 501: the left column spans 4 to 498 and
  // the right one 501 to 995, leaving a 3 px gap.
  const double w2 = (W - 12) / 2;
  const double h2 = (H - 12) / 2;
  const double xr = W - w2 - 5;
  auto fromEdges = [](double l, double t, double r, double b) { return QRectF(QPointF(l, t), QPointF(r, b)); };
  switch (position) {
    case SnapPosition::fullScreen: return fromEdges(4, 34, W - 44, H - 80);
    case SnapPosition::leftHalf: return fromEdges(4, 34, 4 + w2, H - 4);
    case SnapPosition::rightHalf: return fromEdges(xr, 34, xr + w2, H - 4);
    case SnapPosition::topLeft: return fromEdges(4, 34, 4 + w2, h2 + 4);
    case SnapPosition::topRight: return fromEdges(xr, 34, xr + w2, h2 + 4);
    // At height 800 this runs from 406 to 770 and the top quarter from 34 to 398, so both are 364
    // px high with 8 px between them.
    case SnapPosition::bottomLeft: return fromEdges(4, H - h2, 4 + w2, H - 30);
    case SnapPosition::bottomRight: return fromEdges(xr, H - h2, xr + w2, H - 30);
  }
  return {};
}

}  // namespace window_frame_geometry
}  // namespace vadavuv::ui::components
