#include "common_components/filter/vadavuv_filter_chip.h"

#include "common_components/filter/filter_text.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/color/color_utils.h"
#include "vadavuv_ui_library/dialog/kit_style.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"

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

QString filterChipLabel(const VadavuvFilter& filter) {
  QString label = filter.metric + QLatin1Char(' ') + getQuerableItemFilterComparisonString(filter.comparison);
  const QStringList values = filterValueTexts(filter);
  if (values.size() == 1) {
    label += QLatin1Char(' ') + values.first();
  } else if (values.size() >= 2) {
    label += QStringLiteral(" (") + values.join(QStringLiteral(" OR ")) + QLatin1Char(')');
  }
  return label;
}

VadavuvFilterChip::VadavuvFilterChip(VadavuvFilter filter, std::function<void()> onRemove,
                                     std::function<void()> onEdit, QWidget* parent)
    : QWidget(parent),
      filter_(std::move(filter)),
      label_(filterChipLabel(filter_)),
      onRemove_(std::move(onRemove)),
      onEdit_(std::move(onEdit)),
      entry_(makeAnimation(this, 300, QEasingCurve::OutBack)),
      exit_(makeAnimation(this, 250, QEasingCurve::InBack)),
      hover_(makeAnimation(this, 150, QEasingCurve::OutCubic)) {
  setObjectName(QStringLiteral("filterChip"));
  for (auto* a : {entry_, exit_, hover_}) connect(a, &QVariantAnimation::valueChanged, this, [this] { update(); });
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(10, 2, 8, 2);
  row->setSpacing(0);
  row->addSpacing(QFontMetrics(labelFont()).horizontalAdvance(label_) + 2);
  row->addSpacing(4);
  if (onEdit_) {
    edit_ = new VadavuvIconButton(LucideIcon::pencil, 10, true, this);
    edit_->setObjectName(QStringLiteral("filterChipEdit"));
    edit_->setTooltipText(QStringLiteral("Edit filter"));
    connect(edit_, &QAbstractButton::clicked, this, [this] {
      if (onEdit_) onEdit_();
    });
    row->addWidget(edit_);
    row->addSpacing(2);
  }
  remove_ = new VadavuvIconButton(LucideIcon::x, 10, true, this);
  remove_->setObjectName(QStringLiteral("filterChipRemove"));
  remove_->setTooltipText(QStringLiteral("Remove filter"));
  connect(remove_, &QAbstractButton::clicked, this, &VadavuvFilterChip::animateRemoval);
  row->addWidget(remove_);
  connect(exit_, &QVariantAnimation::finished, this, [this] {
    if (onRemove_) onRemove_();
  });
  entry_->start();
  kit::followTheme(this);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  setToolTip(label_);
}

QFont VadavuvFilterChip::labelFont() const { return currentTheme().labelSmall.font(); }

QSize VadavuvFilterChip::sizeHint() const { return layout()->sizeHint().expandedTo(QSize(0, 26)); }

double VadavuvFilterChip::scale() const {
  const double e = entry_->state() == QAbstractAnimation::Running ? valueOf(entry_) : 1.0;
  const double x = valueOf(exit_);
  const double h = valueOf(hover_);
  return (0.95 + 0.05 * e) * (1 - x) * (1 + 0.05 * h);
}

void VadavuvFilterChip::onHoverChange(bool hovered) {
  hovered_ = hovered;
  hover_->setDirection(hovered ? QAbstractAnimation::Forward : QAbstractAnimation::Backward);
  if (hover_->state() != QAbstractAnimation::Running) hover_->start();
  update();
}

void VadavuvFilterChip::animateRemoval() {
  if (exit_->state() == QAbstractAnimation::Running) return;
  exit_->start();
}

void VadavuvFilterChip::enterEvent(QEnterEvent*) { onHoverChange(true); }
void VadavuvFilterChip::leaveEvent(QEvent*) { onHoverChange(false); }

void VadavuvFilterChip::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const double s = scale();
  const QRectF full = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -2.5);
  p.translate(full.center());
  p.scale(s, s);
  p.translate(-full.center());
  const auto& scheme = currentTheme().colorScheme;
  if (hovered_) {
    p.setPen(Qt::NoPen);
    p.setBrush(kit::withOpacity(scheme.primary, 0.2));
    p.drawRoundedRect(full.translated(0, 2), 20, 20);
    p.setBrush(scheme.surface);
    p.setPen(QPen(kit::withOpacity(scheme.primary, 0.8), 1.0));
  } else {
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(scheme.secondary, 0.4));
  }
  p.drawRoundedRect(full, 20, 20);
  p.setFont(labelFont());
  p.setPen(getColorForVariable(filter_.metric, scheme.dark ? Brightness::dark : Brightness::light));
  p.drawText(QRectF(10, 0, QFontMetrics(labelFont()).horizontalAdvance(label_) + 2, full.height()), Qt::AlignVCenter,
             label_);
}

}  // namespace vadavuv::ui::components
