#include "features/training/screens/components/details_text.h"

#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"

#include <QLabel>

namespace vadavuv::training {

QLabel* styledLabel(const QString& text, const ui::TextStyle& style, QWidget* parent, const QColor& color) {
  auto* label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  label->setFont(style.font());
  const QColor c = color.isValid() ? color : style.color;
  if (!c.isValid()) return label;
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, c);
  label->setPalette(palette);
  // In the theme's text colour (not one the caller chose): the next theme's text colour on a switch.
  const auto& theme = ui::currentTheme();
  const bool strong = c != theme.bodyMedium.color && c == theme.titleLarge.color;
  if (!color.isValid() && (c == theme.bodyMedium.color || strong)) {
    QObject::connect(&ui::ThemeController::instance(), &ui::ThemeController::changed, label, [label, strong] {
      QPalette next = label->palette();
      next.setColor(QPalette::WindowText, strong ? ui::currentTheme().titleLarge.color : ui::currentTheme().bodyMedium.color);
      label->setPalette(next);
    });
  }
  return label;
}

QLabel* sectionHeading(const QString& text, QWidget* parent) {
  auto style = ui::currentTheme().titleSmall.withWeight(400);
  style.letterSpacing = 0.5;
  return styledLabel(text, style, parent);
}

}  // namespace vadavuv::training
