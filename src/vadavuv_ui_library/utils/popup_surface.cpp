/*
 * Fills the panel, then outlines it with the theme's onSurface colour at 15% opacity.
 */
#include "vadavuv_ui_library/utils/popup_surface.h"

#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"

#include <QPainter>
#include <QRect>

namespace vadavuv::ui {

void paintPopupSurface(QPainter& p, const QRect& rect) {
  const auto& scheme = currentTheme().colorScheme;
  p.fillRect(rect, scheme.surface);
  p.setPen(withOpacity(scheme.onSurface, 0.15));
  // A 1 px outline covers one pixel beyond its rectangle's size, hence the shrink.
  p.drawRect(rect.adjusted(0, 0, -1, -1));
}

}  // namespace vadavuv::ui
