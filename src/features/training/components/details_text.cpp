/*
 * Creates the text labels of the training details page from a ui text style; sectionHeading adapts
 * a theme style and leaves the label itself to styledLabel.
 */
#include "features/training/components/details_text.h"

#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"

#include <QLabel>

namespace vadavuv::training {

QLabel* styledLabel(const QString& text, const ui::TextStyle& style, QWidget* parent, const QColor& color) {
  auto* label = new QLabel(text, parent);
  label->setFont(style.font());
  // An invalid colour means the style's own; if that is invalid too, the label keeps its inherited
  // palette.
  const QColor c = color.isValid() ? color : style.color;
  if (c.isValid()) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, c);
    label->setPalette(palette);
  }
  return label;
}

QLabel* sectionHeading(const QString& text, QWidget* parent) {
  auto style = ui::currentTheme().titleSmall.withWeight(400);
  style.letterSpacing = 0.5;
  return styledLabel(text, style, parent);
}

}  // namespace vadavuv::training
