/*
 * Paints a check box and turns a left click or Space into a request for the opposite value. Both
 * inputs go through toggle, which leaves the stored value alone; setValue changes it and repaints.
 * Colours and fonts are read from the theme while painting, so a theme change needs only a
 * repaint.
 */
#include "vadavuv_ui_library/checkbox/vadavuv_checkbox.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/utils/rounded_outline.h"
#include "vadavuv_ui_library/vadavuv_icon/lucide_icon.h"

namespace vadavuv::ui {
namespace {
constexpr int kBox = 16;
constexpr int kGap = 8;
}  // namespace

VadavuvCheckbox::VadavuvCheckbox(bool value, const QString& label, QWidget* parent)
    : QWidget(parent), value_(value), label_(label) {
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  // The painted label is also the box's name for assistive tools.
  setAccessibleName(label_);
  connect(&ThemeController::instance(), &ThemeController::changed, this,
          qOverload<>(&QWidget::update));
}

// Emits nothing, so a toggled handler can call it without starting a loop.
void VadavuvCheckbox::setValue(bool value) {
  value_ = value;
  update();
}

void VadavuvCheckbox::setLabel(const QString& label) {
  label_ = label;
  setAccessibleName(label_);
  // The size hint depends on the label, so the layout has to ask for it again.
  updateGeometry();
  update();
}

void VadavuvCheckbox::toggle() {
  // Computed once, so the signal and the callback get the same value even if a slot calls setValue
  // in between.
  const bool next = !value_;
  Q_EMIT toggled(next);
  if (onChanged_) onChanged_(next);
}

QSize VadavuvCheckbox::sizeHint() const {
  int w = kBox;
  int h = kBox;
  if (!label_.isEmpty()) {
    const QFontMetrics fm(currentTheme().labelMedium.font());
    w += kGap + fm.horizontalAdvance(label_);
    h = std::max(h, fm.height());
  }
  // A label 50 px wide gives 16 + 8 + 50 + 2 = 76.
  return {w + 2, h + 4};
}

void VadavuvCheckbox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const auto& kit = currentComponentKit();
  // At a height of 20 the box runs from 2.5 to 17.5; the half pixels let a 1 px line fill whole
  // pixels.
  const QRectF box(1.5, (height() - kBox) / 2.0 + 0.5, kBox - 1, kBox - 1);
  if (value_) {
    p.setPen(Qt::NoPen);
    p.setBrush(kit.colors.primary);
    p.drawRoundedRect(box, 4, 4);
  }
  strokeRoundedOutline(p, box, 4, kit.colors.primary);
  if (value_) paintLucideIcon(p, box, LucideIcon::check, kit.colors.primaryForeground, 12);
  if (hasFocus()) {
    p.setPen(QPen(withOpacity(kit.colors.ring, 0.5), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(box.adjusted(-1, -1, 1, 1), 5, 5);
  }
  if (!label_.isEmpty()) {
    const TextStyle& style = currentTheme().labelMedium;
    p.setFont(style.font());
    p.setPen(style.color);
    p.drawText(QRectF(kBox + kGap + 1, 0, width() - kBox - kGap, height()),
               Qt::AlignVCenter | Qt::AlignLeft, label_);
  }
}

// QWidget ignores a press by default, which would pass it and the matching release to the parent.
void VadavuvCheckbox::mousePressEvent(QMouseEvent* event) { event->accept(); }

void VadavuvCheckbox::mouseReleaseEvent(QMouseEvent* event) {
  // Releasing outside the widget cancels the click.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) toggle();
  event->accept();
}

void VadavuvCheckbox::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Space) {
    toggle();
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace vadavuv::ui

#include "moc_vadavuv_checkbox.cpp"
