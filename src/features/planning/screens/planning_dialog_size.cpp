/*
 * Limits planning dialogs to what fits in their anchor's window when that window counts as mobile;
 * with no anchor, or in a larger window, the wanted size or QWIDGETSIZE_MAX comes back.
 */
#include "features/planning/screens/planning_dialog_size.h"

#include "vadavuv_ui_library/utils/layout_helpers.h"

#include <QWidget>

#include <algorithm>

namespace vadavuv::planning {

namespace {
constexpr int kPlanningDialogMargin = 16;
constexpr int kPlanningDialogSmallest = 200;

const QWidget* planningHostWindow(const QWidget* anchor) { return anchor ? anchor->window() : nullptr; }
}  // namespace

QSize planningDialogSize(const QWidget* anchor, QSize wanted) {
  const QWidget* window = planningHostWindow(anchor);
  if (!window || !ui::app_layout::isMobileSize(window)) return wanted;
  // A window 390 px wide leaves 390 - 32 = 358; one of 220 px leaves 188, so the floor of 200
  // wins. A smaller wanted size is not enlarged.
  const int width = std::max(kPlanningDialogSmallest, window->width() - 2 * kPlanningDialogMargin);
  const int height = std::max(kPlanningDialogSmallest, window->height() - 2 * kPlanningDialogMargin);
  return {std::min(wanted.width(), width), std::min(wanted.height(), height)};
}

int planningDialogMaxWidth(const QWidget* anchor) {
  const QWidget* window = planningHostWindow(anchor);
  if (!window || !ui::app_layout::isMobileSize(window)) return QWIDGETSIZE_MAX;
  return std::max(kPlanningDialogSmallest, window->width() - 2 * kPlanningDialogMargin);
}

}  // namespace vadavuv::planning
