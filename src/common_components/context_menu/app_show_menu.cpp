/*
 * Opens a menu through the component kit's showMenu, with a placement whose fields other than
 * minimum width and offset keep their defaults.
 */
#include "common_components/context_menu/app_show_menu.h"

#include "vadavuv_ui_library/context_menu/vadavuv_context_menu.h"

namespace vadavuv::ui::components {

void showAppMenu(QWidget* context, QMenu* menu, const QPoint& position, int minWidth, const QPoint& offset) {
  VadavuvMenuPlacement placement;
  placement.minWidth = minWidth;
  placement.offset = offset;
  showMenu(context, menu, position, placement);
}

}  // namespace vadavuv::ui::components
