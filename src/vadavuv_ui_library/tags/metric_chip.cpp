/*
 * Paints a metric's name centred on a faint rounded box, and lays out one such chip for each given
 * name in a wrapping flow. The colour is looked up again at each paint, so a repaint after a theme
 * change already shows the new one.
 */
#include "vadavuv_ui_library/tags/metric_chip.h"

#include "vadavuv_ui_library/color/color_utils.h"
#include "vadavuv_ui_library/layout/flow_layout.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"

#include <QPainter>

namespace vadavuv::ui {

VadavuvMetricChip::VadavuvMetricChip(QString metric, double scale, QWidget* parent)
    : QWidget(parent), metric_(std::move(metric)), scale_(scale) {
  QFont f = font();
  f.setPixelSize(11);
  f.setWeight(QFont::DemiBold);
  setFont(f);
  setToolTip(metric_);
}

QColor VadavuvMetricChip::color() const {
  return getColorForVariable(metric_, currentTheme().isDark() ? Brightness::dark : Brightness::light);
}

QSize VadavuvMetricChip::sizeHint() const {
  const QFontMetrics fm(font());
  // The 12 and 4 px are the room of both sides together, and the added 0.5 rounds them: at scale
  // 1.1 they become int(13.7) = 13 and int(4.9) = 4. The font stays at 11 px whatever the scale.
  return {fm.horizontalAdvance(metric_) + int(12 * scale_ + 0.5), fm.height() + int(4 * scale_ + 0.5)};
}

void VadavuvMetricChip::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QColor back = color();
  back.setAlphaF(0.2);
  p.setPen(Qt::NoPen);
  p.setBrush(back);
  p.drawRoundedRect(rect(), 4, 4);
  p.setPen(color());
  p.drawText(rect(), Qt::AlignCenter, metric_);
}

VadavuvMetricChipList::VadavuvMetricChipList(const QStringList& variables, double scale, int spacing, int runSpacing, QWidget* parent)
    : QWidget(parent) {
  auto* flow = new FlowLayout(this, spacing, runSpacing);
  flow->setContentsMargins(0, 0, 0, 0);
  for (const auto& v : variables) flow->addWidget(new VadavuvMetricChip(v, scale, this));
}

}  // namespace vadavuv::ui

#include "moc_metric_chip.cpp"
