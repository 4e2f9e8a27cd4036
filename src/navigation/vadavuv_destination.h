#pragma once

#include <QString>

#include <vector>

#include "vadavuv_ui_library/vadavuv_icon/lucide_icon.h"

namespace vadavuv::navigation {

// One navigation destination of the sidebar or the phone tab bar. The icon is drawn at 16 px,
// the selected icon (the same glyph) at 20 px on the selected phone tab.
struct VadavuvDestination {
  QString label;
  ui::LucideIcon icon = ui::LucideIcon::none;
  ui::LucideIcon selectedIcon = ui::LucideIcon::none;
  std::vector<VadavuvDestination> subDestinations;
};

}  // namespace vadavuv::navigation
