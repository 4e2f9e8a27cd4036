#pragma once

#include "vadavuv_ui_library/vadavuv_icon/lucide_icon.h"

#include <QColor>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace vadavuv::ui {

// One entry of a context or overflow menu. An entry with non-empty `subItems` is a submenu and its
// own `onTap` never runs; `enabled` false shows it dimmed and unchoosable.
struct VadavuvMenuItem {
  LucideIcon icon = LucideIcon::none;
  QString label;
  std::function<void()> onTap;
  std::optional<std::vector<VadavuvMenuItem>> subItems{};
  // Builds the row's trailing component for one showing (a chevron, a colour dot).
  std::function<QWidget*()> trailing{};
  bool enabled = true;
  std::optional<QColor> iconColor{};
  std::optional<QColor> textColor{};
  // Set on a submenu entry: its sub-entries scroll inside a box at most 300 px tall.
  std::optional<double> submenuMaxHeight{};

  bool hasSubItems() const { return subItems && !subItems->empty(); }
};

enum class VadavuvMobileMenuPresentation { anchored, actionSheet, bottomSheet };

}  // namespace vadavuv::ui
