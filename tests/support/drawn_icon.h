#pragma once

#include <QImage>
#include <QPixmap>

#include <initializer_list>
#include <optional>

#include "vadavuv_ui_library/vadavuv_icon/lucide_icon.h"

namespace vadavuv::test {

// The icon a kit button (anything with `setIcon(LucideIcon)`) shows, read from its pixels: the
// one icon of the icon table, of `others` (glyphs of the font the table does not name) or none
// that, set on the button, draws it as it is drawn now. Nothing when no icon, or more than one,
// draws it so (an icon font that did not load draws every icon alike). Once an icon matches, the
// button is left showing it again.
template <class Button>
std::optional<ui::LucideIcon> drawnIcon(Button& button, std::initializer_list<ui::LucideIcon> others = {}) {
  const QImage shown = button.grab().toImage();
  std::optional<ui::LucideIcon> match;
  int matches = 0;
  const auto tryIcon = [&](ui::LucideIcon icon) {
    button.setIcon(icon);
    if (button.grab().toImage() != shown) return;
    if (!match) match = icon;
    ++matches;
  };
  tryIcon(ui::LucideIcon::none);
  for (const auto& entry : ui::lucideIconTable()) tryIcon(entry.icon);
  for (const ui::LucideIcon icon : others) tryIcon(icon);
  if (match) button.setIcon(*match);
  return matches == 1 ? match : std::nullopt;
}

}  // namespace vadavuv::test
