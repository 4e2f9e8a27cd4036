#pragma once

#include "vadavuv_ui_library/vadavuv_icon/lucide_icon.h"

namespace vadavuv::metrics {

// Lucide glyphs of these screens that the kit's table does not name yet (lucide-static 1.87.0
// code points; a test compares them with the installed font's): "list" for a list of rows and
// the way back to it, "layout-grid" for the grid layout. The filter icon means filtering only.
inline constexpr ui::LucideIcon kListIcon = static_cast<ui::LucideIcon>(0xE106);
inline constexpr ui::LucideIcon kLayoutGridIcon = static_cast<ui::LucideIcon>(0xE0FF);

}  // namespace vadavuv::metrics
