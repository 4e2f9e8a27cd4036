/*
 * Shows an optional title and a wrapping text over a translucent rounded frame. Fonts and text
 * colours are pushed into the labels by one method, run at construction and again on each theme
 * change, while the frame reads the theme as it paints.
 */
#include "vadavuv_ui_library/info_box/vadavuv_text_info_box.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "vadavuv_ui_library/theme/theme_controller.h"

namespace vadavuv::ui {
namespace {

void applyStyle(QLabel* label, const TextStyle& s) {
  label->setFont(s.font());
  QPalette p = label->palette();
  p.setColor(QPalette::WindowText, s.color);
  label->setPalette(p);
}

}  // namespace

VadavuvTextInfoBox::VadavuvTextInfoBox(const QString& title, const QString& text, QWidget* parent)
    : QWidget(parent) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(12, 12, 12, 12);
  column->setSpacing(8);
  if (!title.isEmpty()) {
    title_ = new QLabel(title, this);
    title_->setTextFormat(Qt::PlainText);
    column->addWidget(title_);
  }
  text_ = new QLabel(text, this);
  text_->setTextFormat(Qt::PlainText);
  text_->setWordWrap(true);
  column->addWidget(text_);
  // Both labels must be settled first, since this styles the text label without a null check.
  applyTheme();
  connect(&ThemeController::instance(), &ThemeController::changed, this,
          &VadavuvTextInfoBox::applyTheme);
}

void VadavuvTextInfoBox::applyTheme() {
  const VadavuvThemeData& t = currentTheme();
  if (title_) applyStyle(title_, t.labelMedium.withWeight(700));
  applyStyle(text_, t.bodySmall);
  update();
}

void VadavuvTextInfoBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const ColorScheme& c = currentTheme().colorScheme;
  // A theme may leave the container colour unset, which shows as an invalid QColor; the plain
  // surface stands in for it.
  const QColor fill = c.surfaceContainerHighest.isValid() ? c.surfaceContainerHighest : c.surface;
  p.setPen(QPen(c.outlineVariant, 1));
  p.setBrush(withOpacity(fill, 0.3));
  // The half-pixel inset centres the 1 px pen on whole pixels, which keeps the border sharp and
  // inside the widget.
  p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

}  // namespace vadavuv::ui

#include "moc_vadavuv_text_info_box.cpp"
