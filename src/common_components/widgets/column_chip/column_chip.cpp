#include "common_components/widgets/column_chip/column_chip.h"

#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/dialog/kit_style.h"
#include "vadavuv_ui_library/theme/theme_controller.h"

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

ColumnChip::ColumnChip(const QString& label, std::function<void()> onRemove, bool isRequired, QWidget* parent)
    : QWidget(parent),
      label_(label),
      onRemove_(std::move(onRemove)),
      entry_(makeAnimation(this, 300, QEasingCurve::OutBack)),
      exit_(makeAnimation(this, 250, QEasingCurve::InBack)),
      hover_(makeAnimation(this, 150, QEasingCurve::OutCubic)) {
  for (auto* a : {entry_, exit_, hover_}) connect(a, &QVariantAnimation::valueChanged, this, [this] { update(); });
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(4 + 6, 2, 4 + 6 + 2, 2);  // 2 px margin on the right
  row->setSpacing(0);
  QFont labelFont = font();
  labelFont.setPixelSize(11);
  labelFont.setWeight(QFont::Medium);
  row->addSpacing(QFontMetrics(labelFont).horizontalAdvance(label_) + 4);
  if (onRemove_) {
    row->addSpacing(4);
    remove_ = new VadavuvIconButton(LucideIcon::x, 10, true, this);
    connect(remove_, &QAbstractButton::clicked, this, &ColumnChip::animateRemoval);
    row->addWidget(remove_);
  } else if (isRequired) {
    row->addSpacing(4);
    required_ = new VadavuvIconButton(LucideIcon::lock, 10, true, this);
    required_->setTooltipText(QStringLiteral("Required column"));
    required_->setEnabledInput(false);
    row->addWidget(required_);
  }
  connect(exit_, &QVariantAnimation::finished, this, [this] {
    if (onRemove_) onRemove_();
  });
  entry_->start();
  kit::followTheme(this);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize ColumnChip::sizeHint() const { return layout()->sizeHint().expandedTo(QSize(0, 26)); }

double ColumnChip::scale() const {
  const double e = entry_->state() == QAbstractAnimation::Running ? valueOf(entry_) : 1.0;
  const double x = valueOf(exit_);
  const double h = valueOf(hover_);
  return (0.95 + 0.05 * e) * (1 - x) * (1 + 0.05 * h);
}

void ColumnChip::onHoverChange(bool hovered) {
  hovered_ = hovered;
  hover_->setDirection(hovered ? QAbstractAnimation::Forward : QAbstractAnimation::Backward);
  if (hover_->state() != QAbstractAnimation::Running) hover_->start();
  update();
}

void ColumnChip::animateRemoval() {
  if (!onRemove_ || exit_->state() == QAbstractAnimation::Running) return;
  exit_->start();
}

void ColumnChip::enterEvent(QEnterEvent*) { onHoverChange(true); }
void ColumnChip::leaveEvent(QEvent*) { onHoverChange(false); }

void ColumnChip::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const double s = scale();
  const QRectF full = QRectF(rect()).adjusted(0.5, 0.5, -2.5, -0.5);
  p.translate(full.center());
  p.scale(s, s);
  p.translate(-full.center());
  const auto& scheme = ThemeController::instance().theme().colorScheme;
  if (hovered_) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 31));
    p.drawRoundedRect(full.translated(0, 3), 20, 20);
    QColor fill = scheme.surfaceContainerHigh.isValid() ? scheme.surfaceContainerHigh : scheme.surface;
    p.setBrush(kit::withOpacity(fill, 0.9));
    p.setPen(QPen(kit::withOpacity(scheme.primary, 0.8), 1.0));
  } else {
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(scheme.outlineVariant, 0.4));
  }
  p.drawRoundedRect(full, 20, 20);
  QFont f = font();
  f.setPixelSize(11);
  f.setWeight(QFont::Medium);
  p.setFont(f);
  p.setPen(scheme.onSurface);
  p.drawText(QRectF(10, 0, QFontMetrics(f).horizontalAdvance(label_) + 4, height()), Qt::AlignVCenter, label_);
}

}  // namespace vadavuv::ui::components
