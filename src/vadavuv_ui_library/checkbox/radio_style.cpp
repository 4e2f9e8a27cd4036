/*
 * Styles a radio button's indicator from the current theme with a Qt style sheet, once at the call
 * and again through kit::followTheme.
 */
#include "vadavuv_ui_library/checkbox/radio_style.h"

#include "vadavuv_ui_library/dialog/kit_style.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"

#include <QAbstractButton>

namespace vadavuv::ui {
namespace {

void apply(QAbstractButton* radio) {
  const auto& scheme = currentTheme().colorScheme;
  const QString ring = scheme.onSurfaceVariant.name();
  const QString primary = scheme.primary.name();
  // The 14 px indicator and its 2 px border make 18 px across, so a radius of 9 gives a circle.
  // The gradient is solid to half the radius and clear from 0.6, which leaves a dot.
  radio->setStyleSheet(QStringLiteral(
      "QRadioButton { spacing: 10px; }"
      "QRadioButton::indicator { width: 14px; height: 14px; border-radius: 9px; border: 2px solid %1; background: transparent; }"
      "QRadioButton::indicator:hover { border-color: %2; }"
      "QRadioButton::indicator:checked { border-color: %2; background: qradialgradient(cx: 0.5, cy: 0.5, radius: 0.5, "
      "fx: 0.5, fy: 0.5, stop: 0 %2, stop: 0.5 %2, stop: 0.6 transparent, stop: 1 transparent); }")
                           .arg(ring, primary));
}

}  // namespace

void styleRadioButton(QAbstractButton* radio) {
  if (!radio) return;
  apply(radio);
  kit::followTheme(radio, [radio] { apply(radio); });
}

}  // namespace vadavuv::ui
