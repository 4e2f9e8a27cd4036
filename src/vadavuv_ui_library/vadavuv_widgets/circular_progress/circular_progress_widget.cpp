/*
 * Draws a ring whose arc grows clockwise from the top with the ratio of value to target. New
 * values start a 600 ms animation of the shown fill, and its ticks repaint the widget. Painting
 * takes the arc's length from that shown fill but the colour and the percentage from the current
 * ratio, so the text and colour change at once while the arc glides after them.
 */
#include "vadavuv_ui_library/vadavuv_widgets/circular_progress/circular_progress_widget.h"

#include "vadavuv_ui_library/theme/theme_controller.h"

#include <QPainter>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace vadavuv::ui {

namespace {
constexpr qreal kPadding = 16;
constexpr qreal kBelow = 12;
}  // namespace

CircularProgressWidget::CircularProgressWidget(double value, double target, std::optional<LimitType> limitType,
                                               QWidget* parent)
    : CircularProgressWidget(value, target, limitType, Options{}, parent) {}

CircularProgressWidget::CircularProgressWidget(double value, double target, std::optional<LimitType> limitType,
                                               Options options, QWidget* parent)
    : QWidget(parent), value_(value), target_(target), limitType_(limitType), options_(options) {
  animation_ = new QVariantAnimation(this);
  animation_->setDuration(600);
  animation_->setEasingCurve(QEasingCurve::OutCubic);
  connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
    shownFill_ = v.toDouble();
    update();
  });
  // Colours are looked up in each paint, so a repaint is enough to follow a theme change.
  connect(&ThemeController::instance(), &ThemeController::changed, this, qOverload<>(&QWidget::update));
  animateTo(fill());
}

void CircularProgressWidget::setValues(double value, double target, std::optional<LimitType> limitType) {
  value_ = value;
  target_ = target;
  limitType_ = limitType;
  animateTo(fill());
}

void CircularProgressWidget::animateTo(double to) {
  animation_->stop();
  // Starting from the fill now shown lets a change in mid-animation carry on from there without a
  // jump.
  animation_->setStartValue(shownFill_);
  animation_->setEndValue(to);
  animation_->start();
  update();
}

double CircularProgressWidget::fill() const {
  const double r = ratio();
  // NaN is caught first because std::clamp would pass it through and the arc would have no usable
  // length.
  if (std::isnan(r)) return 0.0;
  return std::clamp(r, 0.0, 1.0);
}

QString CircularProgressWidget::percentageText() const {
  const double r = ratio();
  // The ratio is not clamped here: at 1.5 the text reads 150% while the ring is just full.
  return QString::number(static_cast<qint64>(std::round((std::isnan(r) ? 0.0 : r) * 100))) + QLatin1Char('%');
}

QRectF CircularProgressWidget::ringRect() const {
  // The pen straddles its line, so half its width is taken off on each side. With the defaults the
  // ring is 108 across and its stroke fills the 120 square.
  const qreal half = options_.lineWidth / 2;
  const qreal left = (width() - options_.size) / 2;
  return QRectF(left + half, kPadding + half, options_.size - options_.lineWidth, options_.size - options_.lineWidth);
}

QSize CircularProgressWidget::sizeHint() const {
  return QSize(static_cast<int>(options_.size + 2 * kPadding),
               static_cast<int>(options_.size + kBelow + 2 * kPadding));
}

void CircularProgressWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const auto& theme = currentTheme();
  const QRectF ring = ringRect();
  QPen track(withOpacity(theme.colorScheme.onSurface, 0.12), options_.lineWidth);
  p.setPen(track);
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(ring);
  // Nothing is drawn at zero, so the round cap leaves no dot at the top.
  if (shownFill_ > 0) {
    QPen arc(progressColorValue(color()), options_.lineWidth, Qt::SolidLine, Qt::RoundCap);
    p.setPen(arc);
    // Qt counts angles anticlockwise from three o'clock in 1/16 degrees.
    p.drawArc(ring, 90 * 16, -static_cast<int>(std::round(shownFill_ * 360 * 16)));
  }
  if (options_.showPercentage) {
    p.setPen(theme.colorScheme.onSurface);
    p.setFont(theme.titleLarge.withSize(24).withWeight(700).font());
    p.drawText(ring, Qt::AlignCenter, percentageText());
  }
}

}  // namespace vadavuv::ui

#include "moc_circular_progress_widget.cpp"
