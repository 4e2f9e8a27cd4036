/*
 * Shows one font glyph as a fixed square widget. The setters store a value and ask for a repaint;
 * colour and font are worked out during painting, so a theme change needs nothing more than the
 * repaint connected in the constructor.
 */
#include "vadavuv_ui_library/vadavuv_icon/vadavuv_icon.h"

#include <QPainter>

#include <cmath>

#include "vadavuv_ui_library/theme/theme_controller.h"

namespace vadavuv::ui {

VadavuvIcon::VadavuvIcon(LucideIcon icon, qreal size, QWidget* parent)
    : QWidget(parent), icon_(icon), size_(size) {
  setAttribute(Qt::WA_TranslucentBackground);
  setFixedSize(sizeHint());
  connect(&ThemeController::instance(), &ThemeController::changed, this,
          qOverload<>(&QWidget::update));
}

void VadavuvIcon::setIcon(LucideIcon icon) {
  icon_ = icon;
  update();
}

void VadavuvIcon::setIconSize(qreal size) {
  size_ = size;
  setFixedSize(sizeHint());
  // Needed besides setFixedSize: going from 15.2 to 15.8 keeps the widget at 16 pixels, so no
  // resize repaints it, yet the font goes from 15 to 16.
  update();
}

void VadavuvIcon::setColor(const QColor& color) {
  color_ = color;
  update();
}

QColor VadavuvIcon::effectiveColor() const {
  // Looked up anew on each call, so passing an invalid colour to setColor returns the icon to the
  // theme.
  return color_.isValid() ? color_ : currentTheme().iconColor;
}

QSize VadavuvIcon::sizeHint() const {
  const int s = int(std::ceil(size_));
  return {s, s};
}

void VadavuvIcon::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::TextAntialiasing);
  paintLucideIcon(p, rect(), icon_, effectiveColor(), size_);
}

}  // namespace vadavuv::ui

#include "moc_vadavuv_icon.cpp"
