/*
 * Turns a theme into the callbacks that colour and size a sidebar row. The callbacks capture
 * copies of the colour scheme and text style, so a style stays usable after the theme object it
 * came from is gone; a changed theme needs a new fromTheme call.
 */
#include "navigation/sidebar/sidebar_style.h"

#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"

namespace vadavuv::ui::components {

FSidebarItemStyle FSidebarItemStyle::fromTheme(const VadavuvThemeData& theme) {
  const ColorScheme& c = theme.colorScheme;
  FSidebarItemStyle style;
  // Selection is tested first, so a selected row under the pointer keeps its selected colour.
  style.backgroundColor = [c](const SidebarItemStates& s) {
    if (s.selected) return c.primaryContainer;
    if (s.hovered) return withOpacity(c.onSurface, 0.08);
    return QColor(Qt::transparent);
  };
  style.iconStyle = [c](const SidebarItemStates& s) {
    return SidebarIconStyle{16, s.selected ? c.onPrimaryContainer : withOpacity(c.onSurface, 0.7)};
  };
  const TextStyle body = theme.bodyMedium;
  style.textStyle = [c, body](const SidebarItemStates& s) {
    const TextStyle t = body.withWeight(s.selected ? 600 : 400);
    return SidebarTextStyle{t.font(), s.selected ? c.onPrimaryContainer : c.onSurface};
  };
  style.collapsibleIconStyle = [c](const SidebarItemStates&) {
    return SidebarIconStyle{16, withOpacity(c.onSurface, 0.6)};
  };
  return style;
}

FSidebarGroupStyle FSidebarGroupStyle::fromTheme(const VadavuvThemeData& theme) {
  FSidebarGroupStyle style;
  style.itemStyle = FSidebarItemStyle::fromTheme(theme);
  return style;
}

}  // namespace vadavuv::ui::components
