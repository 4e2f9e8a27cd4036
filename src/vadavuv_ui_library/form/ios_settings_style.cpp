/*
 * Picks each colour from a dark and light pair at the time of the call, so a stored result goes
 * stale when the theme changes.
 */
#include "vadavuv_ui_library/form/ios_settings_style.h"

#include "vadavuv_ui_library/theme/theme_controller.h"

namespace vadavuv::ui {

QColor iosSecondaryTextColor() {
  return QColor::fromRgba(currentTheme().isDark() ? 0xFF8E8E93u : 0xFF6D6D70u);
}

QColor iosGroupBackground() {
  return QColor::fromRgba(currentTheme().isDark() ? 0xFF1C1C1Eu : 0xFFF5F5F5u);
}

QColor iosSeparatorColor() {
  return QColor::fromRgba(currentTheme().isDark() ? 0xFF3A3A3Cu : 0xFFE5E5EAu);
}

}  // namespace vadavuv::ui
