/*
 * Turns presses, drags and arrow keys into a pair of fractions and paints the range between them.
 * trackRect() is the shared geometry: xForValue places the handles from it and valueForX reads the
 * pointer back through it, so drawing and hit-testing stay in step. User input ends in moveHandle,
 * which limits the value, repaints and emits rangeChanged. setValues stores a range without
 * emitting, so an owner can write one back from its own handler without a loop. Both paths keep
 * start_ at or below end_.
 */
#include "features/training/screens/components/quick_trim_view/trim_range_slider.h"

#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace vadavuv::training {

namespace {

constexpr int kLabelHeight = 20;
constexpr int kProfileHeight = 56;
constexpr int kHandleRadius = 9;
constexpr int kMargin = 12;

}  // namespace

TrimRangeSlider::TrimRangeSlider(QWidget* parent) : QWidget(parent) {
  // Arrow keys only reach a widget that has focus; this policy grants it by click as well as by
  // Tab.
  setFocusPolicy(Qt::StrongFocus);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setCursor(Qt::PointingHandCursor);
}

void TrimRangeSlider::setValues(double start, double end) {
  start = std::clamp(start, 0.0, 1.0);
  end = std::clamp(end, 0.0, 1.0);
  if (end < start) std::swap(start, end);
  start_ = start;
  end_ = end;
  update();
}

void TrimRangeSlider::setLabelFormatter(std::function<QString(double)> formatter) {
  formatter_ = std::move(formatter);
  update();
}

void TrimRangeSlider::setProfile(std::vector<double> profile) {
  profile_ = std::move(profile);
  update();
}

// 20 + 56 + 18 + 8 = 102 px high. The handles are centred at y = 85, so the last 8 px leave room
// for the focus ring, which reaches about 98.5.
QSize TrimRangeSlider::sizeHint() const { return {400, kLabelHeight + kProfileHeight + 2 * kHandleRadius + 8}; }
QSize TrimRangeSlider::minimumSizeHint() const { return {120, sizeHint().height()}; }

// The side margins keep a handle at 0 or 1 inside the widget, as its radius of 9 is less than 12.
// At a width of 400 the track runs from x = 12 over 376 px, and 0.25 lies at 106. The minimum
// width of 1 keeps valueForX from dividing by zero.
QRectF TrimRangeSlider::trackRect() const {
  const double top = kLabelHeight + kProfileHeight + kHandleRadius;
  return QRectF(kMargin, top - 2, std::max(1, width() - 2 * kMargin), 4);
}

double TrimRangeSlider::xForValue(double value) const {
  const QRectF track = trackRect();
  return track.left() + track.width() * std::clamp(value, 0.0, 1.0);
}

double TrimRangeSlider::valueForX(double x) const {
  const QRectF track = trackRect();
  return std::clamp((x - track.left()) / track.width(), 0.0, 1.0);
}

// The handles may meet but not cross: with the range 0.3 to 0.6, dragging the start to 0.8 leaves
// it at 0.6. A move that changes nothing returns before the signal, so pushing against an end does
// not notify listeners again.
void TrimRangeSlider::moveHandle(Handle handle, double value) {
  value = std::clamp(value, 0.0, 1.0);
  double start = start_, end = end_;
  // A handle stops at the other one.
  if (handle == Handle::start) start = std::min(value, end_);
  if (handle == Handle::end) end = std::max(value, start_);
  if (start == start_ && end == end_) return;
  start_ = start;
  end_ = end;
  update();
  Q_EMIT rangeChanged(start_, end_);
}

void TrimRangeSlider::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  const double x = event->position().x();
  // Distances are compared in pixels. With both handles at 1, a press to their left must take the
  // start handle, since the end one could not move that way; a press midway between separate
  // handles takes the end one.
  const double toStart = std::abs(x - xForValue(start_));
  const double toEnd = std::abs(x - xForValue(end_));
  // On top of each other: the side the press lies on.
  if (toStart < toEnd || (toStart == toEnd && x < xForValue(start_))) {
    dragging_ = Handle::start;
  } else {
    dragging_ = Handle::end;
  }
  // dragging_ is cleared on release, while focused_ stays, so the arrow keys go on moving this
  // handle.
  focused_ = dragging_;
  moveHandle(dragging_, valueForX(x));
  event->accept();
}

void TrimRangeSlider::mouseMoveEvent(QMouseEvent* event) {
  if (dragging_ == Handle::none) return QWidget::mouseMoveEvent(event);
  moveHandle(dragging_, valueForX(event->position().x()));
  event->accept();
}

void TrimRangeSlider::mouseReleaseEvent(QMouseEvent* event) {
  // The release position is applied before the drag ends, as it may differ from the last move
  // event.
  if (dragging_ != Handle::none) moveHandle(dragging_, valueForX(event->position().x()));
  dragging_ = Handle::none;
  event->accept();
}

void TrimRangeSlider::keyPressEvent(QKeyEvent* event) {
  const double step = (event->modifiers() & Qt::ShiftModifier) ? 0.1 : 0.01;
  const double current = focused_ == Handle::start ? start_ : end_;
  switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Down:
      moveHandle(focused_, current - step);
      break;
    case Qt::Key_Right:
    case Qt::Key_Up:
      moveHandle(focused_, current + step);
      break;
    default:
      return QWidget::keyPressEvent(event);
  }
  event->accept();
}

void TrimRangeSlider::paintEvent(QPaintEvent*) {
  const ui::VadavuvThemeData& theme = ui::currentTheme();
  const QColor primary = theme.colorScheme.primary;
  const QColor muted = theme.colorScheme.onSurfaceVariant;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF track = trackRect();
  const double x0 = xForValue(start_), x1 = xForValue(end_);

  // The profile, dimmed outside the kept range.
  if (profile_.size() > 1) {
    // The profile ends one handle radius above the track, at y = 74, and its peaks reach y = 20,
    // just under the labels.
    const double bottom = track.top() - kHandleRadius;
    const double top = kLabelHeight;
    QPainterPath area;
    area.moveTo(track.left(), bottom);
    for (std::size_t i = 0; i < profile_.size(); ++i) {
      // Dividing by size - 1 puts the first and last values on the track's ends, which is why a
      // single value draws no profile.
      const double x = track.left() + track.width() * double(i) / double(profile_.size() - 1);
      const double v = std::isfinite(profile_[i]) ? std::clamp(profile_[i], 0.0, 1.0) : 0.0;
      area.lineTo(x, bottom - v * (bottom - top));
    }
    area.lineTo(track.right(), bottom);
    area.closeSubpath();
    QColor outside = muted;
    outside.setAlpha(50);
    p.fillPath(area, outside);
    p.save();
    // The same shape is filled again through a clip, so both tints share one outline. The save and
    // restore around it keep the clip off the rail, handles and labels.
    p.setClipRect(QRectF(x0, top, x1 - x0, bottom - top + 1));
    QColor inside = primary;
    inside.setAlpha(110);
    p.fillPath(area, inside);
    p.restore();
  }

  QColor rail = muted;
  rail.setAlpha(70);
  p.setPen(Qt::NoPen);
  p.setBrush(rail);
  p.drawRoundedRect(track, 2, 2);
  p.setBrush(primary);
  p.drawRoundedRect(QRectF(x0, track.top(), x1 - x0, track.height()), 2, 2);

  const double cy = track.center().y();
  for (double x : {x0, x1}) {
    p.setPen(QPen(theme.colorScheme.surface, 2));
    p.setBrush(primary);
    p.drawEllipse(QPointF(x, cy), kHandleRadius, kHandleRadius);
  }
  if (hasFocus()) {
    const double x = focused_ == Handle::start ? x0 : x1;
    QColor ring = primary;
    ring.setAlpha(90);
    p.setPen(QPen(ring, 3));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(x, cy), kHandleRadius + 3, kHandleRadius + 3);
  }

  if (formatter_) {
    p.setFont(theme.labelSmall.font());
    p.setPen(theme.colorScheme.onSurface);
    const QString a = formatter_(start_), b = formatter_(end_);
    const QFontMetrics fm(p.font());
    const double wa = fm.horizontalAdvance(a) + 8, wb = fm.horizontalAdvance(b) + 8;
    double la = std::clamp(x0 - wa / 2, 0.0, width() - wa);
    double lb = std::clamp(x1 - wb / 2, 0.0, width() - wb);
    // Side by side when the handles are close.
    if (la + wa > lb) {
      // The pair is centred on the midpoint as one block. With handles at 200 and 220 and labels
      // 60 wide, the labels would start at 170 and 190 and overlap; they move to 150 and 210.
      const double mid = (x0 + x1) / 2;
      la = std::clamp(mid - wa, 0.0, width() - wa - wb);
      lb = la + wa;
    }
    p.drawText(QRectF(la, 0, wa, kLabelHeight), Qt::AlignCenter, a);
    p.drawText(QRectF(lb, 0, wb, kLabelHeight), Qt::AlignCenter, b);
  }
}

}  // namespace vadavuv::training

#include "moc_trim_range_slider.cpp"
