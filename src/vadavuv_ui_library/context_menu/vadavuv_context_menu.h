#pragma once

#include "utils/result.h"
#include "vadavuv_ui_library/context_menu/vadavuv_menu_item.h"

#include <QPoint>
#include <QRect>
#include <QSize>

#include <functional>
#include <optional>

class QMenu;
class QDialog;

namespace vadavuv::ui {

struct VadavuvMenuPlacement {
  int minWidth = 128;
  std::optional<int> maxWidth;
  QPoint offset;
  // Frosted look of the anchored phone menu.
  bool frosted = false;
};

// Shows `items` at the top-left of `position` (relative to the context's window) and returns once
// the menu has closed: a popover with submenus on desktop; on phone-sized windows a bottom sheet
// (default), an action sheet or an anchored frosted popover. Fails when a needed position is
// missing. `isAction` changes nothing.
Result<void, QString> showVadavuvContextMenu(QWidget* context, const std::vector<VadavuvMenuItem>& items,
                                             const std::optional<QRect>& position, bool isAction = false,
                                             std::optional<VadavuvMobileMenuPresentation> mobilePresentation = {});

// Popover entries for the items (recursive); leaves run their `onTap` and close the whole menu.
QMenu* convertMenuItemsToContextMenu(const std::vector<VadavuvMenuItem>& items, QWidget* parent);

// Puts a menu at a position in the context's window and returns when it has closed.
void showMenu(QWidget* context, QMenu* menu, const QPoint& position, const VadavuvMenuPlacement& placement = {});

// Tests: called with each menu or sheet once it is on screen (the menu still open).
void setContextMenuOpenHookForTesting(std::function<void(QWidget*)> hook);

}  // namespace vadavuv::ui
