#pragma once

class QColor;
class QPainter;
class QRectF;

namespace vadavuv::ui {

// The 1 px antialiased outline of a rounded rectangle, the pixels QPainter::drawRoundedRect
// gives with a 1 px pen. Where the rectangle's sides lie on pixel centres (a widget's rect
// adjusted by half a pixel), the straight runs are filled and only the corners stroked: the
// raster engine strokes an outline pixel by pixel and hands a long one to its thread pool in
// pieces, which a busy machine kept the window waiting for.
void strokeRoundedOutline(QPainter& p, const QRectF& r, double radius, const QColor& colour);

// How far a corner's curve and its antialiased edge reach in from a rounded rectangle's sides.
int roundedCornerReach(double radius);

}  // namespace vadavuv::ui
