/*
 * Paints one checkable segment whose corners depend on its place in the row. The position is fixed
 * at construction, the checked state is the one QAbstractButton keeps, and hover is tracked from
 * enter and leave events; each paint combines the three. Colours are read from the theme at every
 * paint, while the font is taken from it once, in the constructor.
 */
#include "vadavuv_ui_library/button/vadavuv_segment_button.h"

#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"

#include <QPainter>
#include <QPainterPath>

namespace vadavuv::ui {

namespace {
// Also the width of the strips that square off the inner corners, which therefore cover exactly
// the rounded part.
constexpr qreal kRadius = 8;
constexpr int kHeight = 32;
constexpr int kPadding = 14;
}  // namespace

VadavuvSegmentButton::VadavuvSegmentButton(const QString& text, Position position, QWidget* parent)
    : QAbstractButton(parent), position_(position) {
  setText(text);
  // Makes a click toggle the segment; keeping just one of a row checked is left to the button
  // group.
  setCheckable(true);
  setCursor(Qt::PointingHandCursor);
  setAttribute(Qt::WA_Hover);
  setFont(currentTheme().labelLarge.font());
}

// Checked is tested first, so the chosen segment shows no hover tint.
QColor VadavuvSegmentButton::fillColor() const {
  const auto& scheme = currentTheme().colorScheme;
  if (isChecked()) return scheme.primary;
  if (hovered_) return withOpacity(scheme.onSurface, 0.06);
  return Qt::transparent;
}

QColor VadavuvSegmentButton::textColor() const {
  const auto& scheme = currentTheme().colorScheme;
  return isChecked() ? scheme.onPrimary : scheme.onSurface;
}

// A caption 40 wide gives 40 + 2 * 14 = 68 by 32.
QSize VadavuvSegmentButton::sizeHint() const {
  const QFontMetrics metrics(font());
  return {metrics.horizontalAdvance(text()) + 2 * kPadding, kHeight};
}

void VadavuvSegmentButton::enterEvent(QEnterEvent* event) {
  hovered_ = true;
  // Only schedules a repaint; fillColor() reads the flag when that happens.
  update();
  QAbstractButton::enterEvent(event);
}

void VadavuvSegmentButton::leaveEvent(QEvent* event) {
  hovered_ = false;
  update();
  QAbstractButton::leaveEvent(event);
}

void VadavuvSegmentButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  const bool roundLeft = position_ == Position::first || position_ == Position::only;
  const bool roundRight = position_ == Position::last || position_ == Position::only;
  // A rounded box whose inner corners are squared by plain rectangles over them.
  QPainterPath shape;
  shape.addRoundedRect(box, kRadius, kRadius);
  // A first segment gets only the right strip, a last one only the left, a middle one both, and a
  // lone segment neither.
  if (!roundLeft) shape.addRect(QRectF(box.left(), box.top(), kRadius, box.height()));
  if (!roundRight) shape.addRect(QRectF(box.right() - kRadius, box.top(), kRadius, box.height()));
  // The strips overlap the rounded box, and the default odd-even rule would turn the overlaps into
  // holes. simplified() then merges the pieces into one outline, so the stroke below does not draw
  // the strips' inner edges.
  shape.setFillRule(Qt::WindingFill);
  shape = shape.simplified();
  painter.fillPath(shape, fillColor());
  const auto& scheme = currentTheme().colorScheme;
  painter.setPen(QPen(isChecked() ? scheme.primary : scheme.outlineVariant, 1));
  painter.drawPath(shape);
  painter.setPen(textColor());
  QFont f = font();
  // Changes a local copy, so the widget's own font, which sizeHint() measures with, stays as it
  // was.
  f.setWeight(isChecked() ? QFont::DemiBold : QFont::Normal);
  painter.setFont(f);
  painter.drawText(rect(), Qt::AlignCenter, text());
  if (hasFocus()) {
    painter.setPen(QPen(withOpacity(scheme.primary, 0.6), 1, Qt::DotLine));
    // Sits 2 px inside the box with the radius reduced by the same 2, so the dotted line runs
    // parallel to the outer corners.
    painter.drawRoundedRect(box.adjusted(2, 2, -2, -2), kRadius - 2, kRadius - 2);
  }
}

}  // namespace vadavuv::ui

#include "moc_vadavuv_segment_button.cpp"
