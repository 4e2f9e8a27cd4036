/*
 * Paints a pill with its label and scales the drawing by three animations: entry, exit and hover.
 * Each change of their values repaints the chip; paintEvent() asks look() for the style and
 * scale() for the size, and the remove callback runs when the exit animation finishes. Only the
 * painting scales, while the widget's geometry and the buttons in the row keep their size.
 */
#include "common_components/widgets/column_chip/removable_chip.h"

#include "vadavuv_ui_library/dialog/kit_style.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVariantAnimation>

namespace vadavuv::ui::components {
namespace {

QVariantAnimation* makeAnimation(QObject* parent, int ms, QEasingCurve curve) {
  auto* a = new QVariantAnimation(parent);
  a->setDuration(ms);
  a->setStartValue(0.0);
  a->setEndValue(1.0);
  a->setEasingCurve(curve);
  return a;
}

double valueOf(const QVariantAnimation* a) {
  const QVariant v = a->currentValue();
  return v.isValid() ? v.toDouble() : 0.0;
}

}  // namespace

RemovableChip::RemovableChip(QString label, std::function<void()> onRemove, QWidget* parent)
    : QWidget(parent),
      label_(std::move(label)),
      onRemove_(std::move(onRemove)),
      row_(new QHBoxLayout(this)),
      entry_(makeAnimation(this, 300, QEasingCurve::OutBack)),
      exit_(makeAnimation(this, 250, QEasingCurve::InBack)),
      hover_(makeAnimation(this, 150, QEasingCurve::OutCubic)) {
  for (auto* a : {entry_, exit_, hover_}) connect(a, &QVariantAnimation::valueChanged, this, [this] { update(); });
  row_->setSpacing(0);
  connect(exit_, &QVariantAnimation::finished, this, [this] {
    if (onRemove_) onRemove_();
  });
  entry_->start();
  kit::followTheme(this);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// paintEvent() draws the label at x = 10 with this same width, so the left margin passed in and
// this formula have to agree with it.
void RemovableChip::reserveLabel(const QMargins& margins) {
  const Look l = look();
  row_->setContentsMargins(margins);
  row_->addSpacing(QFontMetrics(l.font).horizontalAdvance(label_) + l.labelPadding);
}

QSize RemovableChip::sizeHint() const { return layout()->sizeHint().expandedTo(QSize(0, 26)); }

double RemovableChip::scale() const {
  const double e = entry_->state() == QAbstractAnimation::Running ? valueOf(entry_) : 1.0;
  const double x = valueOf(exit_);
  const double h = valueOf(hover_);
  // At rest this gives 1.0, fully hovered 1.05, and an unhovered chip enters from 0.95. Halfway
  // down the exit, with x = 0.5, a hovered chip is at 0.525. The InBack curve first dips below 0,
  // so the chip swells slightly before it shrinks.
  return (0.95 + 0.05 * e) * (1 - x) * (1 + 0.05 * h);
}

void RemovableChip::onHoverChange(bool hovered) {
  hovered_ = hovered;
  hover_->setDirection(hovered ? QAbstractAnimation::Forward : QAbstractAnimation::Backward);
  // A running animation turns round from where it is, without a jump; a stopped one has to be
  // started, and backwards it begins at 1.
  if (hover_->state() != QAbstractAnimation::Running) hover_->start();
  update();
}

void RemovableChip::animateRemoval() {
  if (!onRemove_ || exit_->state() == QAbstractAnimation::Running) return;
  exit_->start();
}

void RemovableChip::enterEvent(QEnterEvent*) { onHoverChange(true); }
void RemovableChip::leaveEvent(QEvent*) { onHoverChange(false); }

void RemovableChip::paintEvent(QPaintEvent*) {
  const Look l = look();
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const double s = scale();
  const QRectF full = QRectF(rect()).marginsRemoved(l.inset);
  // Moving the origin to the pill's centre and back makes it scale about its middle and not about
  // the top left corner.
  p.translate(full.center());
  p.scale(s, s);
  p.translate(-full.center());
  if (hovered_) {
    p.setPen(Qt::NoPen);
    p.setBrush(l.hoverShadow);
    p.drawRoundedRect(full.translated(0, l.shadowOffset), 20, 20);
    p.setBrush(l.hoverFill);
    p.setPen(QPen(l.hoverBorder, 1.0));
  } else {
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(l.idleBorder, 0.4));
  }
  p.drawRoundedRect(full, 20, 20);
  p.setFont(l.font);
  p.setPen(l.text);
  p.drawText(QRectF(10, full.top(), QFontMetrics(l.font).horizontalAdvance(label_) + l.labelPadding, full.height()),
             Qt::AlignVCenter, label_);
}

}  // namespace vadavuv::ui::components

#include "moc_removable_chip.cpp"
