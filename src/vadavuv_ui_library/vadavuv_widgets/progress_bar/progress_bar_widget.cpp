/*
 * Draws a value against a target as a rounded bar with a line of text below. The free functions
 * turn the two numbers into a ratio and the ratio into a colour. The widget stores the numbers and
 * derives fill, colour and texts from them at each paint, so its setters need only store and ask
 * for a repaint.
 */
#include "vadavuv_ui_library/vadavuv_widgets/progress_bar/progress_bar_widget.h"

#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/utils/formatters.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <utility>

namespace vadavuv::ui {

namespace {
constexpr qreal kBarPadding = 16;
constexpr qreal kBarHeight = 20;
constexpr qreal kGap = 8;
}  // namespace

double progressRatio(double value, double target) {
  // Written as a negated comparison so that a NaN target, which compares false with everything,
  // also gives 0 and does not reach the division.
  if (!(target > 0)) return 0.0;
  return value / target;
}

// The tests run from the top down and each bound belongs to the higher band. A ratio of 0.8 is
// light green for a goal but orange for a limit; a negative one is red for a goal and green for a
// limit.
ProgressColor progressColorFor(double r, std::optional<LimitType> limitType) {
  if (std::isnan(r)) r = 0;
  if (limitType == LimitType::lessThan) {
    if (r >= 1) return ProgressColor::red;
    if (r >= 0.75) return ProgressColor::orange;
    if (r >= 0.5) return ProgressColor::yellow;
    return ProgressColor::green;
  }
  if (r >= 1) return ProgressColor::green;
  if (r >= 0.75) return ProgressColor::lightGreen;
  if (r >= 0.5) return ProgressColor::yellow;
  if (r >= 0.25) return ProgressColor::orange;
  return ProgressColor::red;
}

QColor progressColorValue(ProgressColor color) {
  switch (color) {
    case ProgressColor::red:
      return QColor(0xF4, 0x43, 0x36);
    case ProgressColor::orange:
      return QColor(0xFF, 0x98, 0x00);
    case ProgressColor::yellow:
      return QColor(0xFF, 0xEB, 0x3B);
    case ProgressColor::green:
      return QColor(0x4C, 0xAF, 0x50);
    case ProgressColor::lightGreen:
      return QColor(0x8B, 0xC3, 0x4A);
  }
  return QColor(0x21, 0x96, 0xF3);
}

ProgressBarWidget::ProgressBarWidget(double value, double target, std::optional<LimitType> limitType, QWidget* parent)
    : QWidget(parent), value_(value), target_(target), limitType_(limitType) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  connect(&ThemeController::instance(), &ThemeController::changed, this, qOverload<>(&QWidget::update));
}

void ProgressBarWidget::setValues(double value, double target, std::optional<LimitType> limitType) {
  value_ = value;
  target_ = target;
  limitType_ = limitType;
  update();
}

double ProgressBarWidget::fill() const {
  const double r = ratio();
  // std::clamp passes NaN through, which would give the filled rectangle a NaN width.
  if (std::isnan(r)) return 0.0;
  return std::clamp(r, 0.0, 1.0);
}

void ProgressBarWidget::setValueFormatter(std::function<QString(double)> format) {
  format_ = std::move(format);
  update();
}

QString ProgressBarWidget::valueText() const {
  const auto text = [this](double x) { return format_ ? format_(x) : formatProgressValue(x); };
  return text(value_) + QStringLiteral(" / ") + text(target_);
}

// Uses the unclamped ratio: 15 of 10 fills the bar but hands 1.5 to the formatter.
QString ProgressBarWidget::percentageText() const { return formatPercentage(ratio()); }

QRectF ProgressBarWidget::trackRect() const {
  // A widget narrower than both paddings gets a track of width 0, not a negative one.
  return QRectF(kBarPadding, kBarPadding, std::max<qreal>(0, width() - 2 * kBarPadding), kBarHeight);
}

QRectF ProgressBarWidget::filledRect() const {
  QRectF r = trackRect();
  r.setWidth(r.width() * fill());
  return r;
}

QSize ProgressBarWidget::sizeHint() const {
  const QFontMetrics fm(currentTheme().bodyMedium.font());
  return QSize(240, static_cast<int>(2 * kBarPadding + kBarHeight + kGap + fm.height()));
}

QSize ProgressBarWidget::minimumSizeHint() const { return QSize(80, sizeHint().height()); }

void ProgressBarWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const auto& theme = currentTheme();
  const QRectF track = trackRect();
  p.setPen(Qt::NoPen);
  p.setBrush(withOpacity(theme.colorScheme.onSurface, 0.12));
  p.drawRoundedRect(track, kBarHeight / 2, kBarHeight / 2);
  const QRectF filled = filledRect();
  if (filled.width() > 0) {
    QPainterPath clip;
    clip.addRoundedRect(track, kBarHeight / 2, kBarHeight / 2);
    // A fill narrower than its corner diameter cannot follow the track's curve, so it is clipped
    // to the track's outline; otherwise it would stick out at the rounded left end.
    p.setClipPath(clip);
    p.setBrush(progressColorValue(color()));
    p.drawRoundedRect(filled, kBarHeight / 2, kBarHeight / 2);
    p.setClipping(false);
  }
  const QRectF textRow(track.left(), track.bottom() + kGap, track.width(), height() - track.bottom() - kGap);
  p.setPen(theme.colorScheme.onSurface);
  p.setFont(theme.bodyMedium.font());
  p.drawText(textRow, Qt::AlignLeft | Qt::AlignTop, valueText());
  p.setFont(theme.bodyMedium.withWeight(700).font());
  p.drawText(textRow, Qt::AlignRight | Qt::AlignTop, percentageText());
}

}  // namespace vadavuv::ui

#include "moc_progress_bar_widget.cpp"
