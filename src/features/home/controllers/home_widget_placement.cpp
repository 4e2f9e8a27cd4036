/*
 * Answers placement questions from two live inputs, the selected dashboard and the window's width,
 * and leaves the geometry to free functions. Nothing is cached, so an answer holds only for the
 * widgets and width of that moment. With no dashboard selected the widget list is empty and both
 * layout tests are false.
 */
#include "features/home/controllers/home_widget_placement.h"

#include "features/home/controllers/dashboard_layout_edits.h"
#include "features/home/placement/widget_placement.h"
#include "vadavuv_ui_library/utils/layout_helpers.h"

namespace vadavuv::home {

bool HomeWidgetPlacement::phoneSized() const {
  // An unknown width counts as not phone sized, and so does a width equal to the limit.
  const auto width = windowWidth();
  return width && !(*width >= ui::app_layout::kPhoneLayoutWidth);
}

bool HomeWidgetPlacement::usesPhoneList() const {
  return windowWidth() && phoneSized() && dashboard_() && dashboard_()->layoutType == dashboard::DashboardLayoutType::grid;
}

bool HomeWidgetPlacement::lanes() const {
  return dashboard_() && dashboard_()->layoutType == dashboard::DashboardLayoutType::lane;
}

int HomeWidgetPlacement::gridColumnCount(std::optional<double> width) const {
  if (!width) width = windowWidth();
  return gridColumnCountForWidth(width);
}

QPoint HomeWidgetPlacement::bestGridPosition(const ui::VadavuvWidgetSpecV2& spec, int columns) const {
  return findOptimalPositionForWidget(spec, widgetsOf(dashboard_), columns);
}

qint64 HomeWidgetPlacement::nextZInSection(qint64 lane, qint64 section) const {
  return findNextZValueForSection(widgetsOf(dashboard_), lane, section);
}

std::vector<ui::VadavuvWidgetSpecV2> HomeWidgetPlacement::phoneListOrder() const { return mobileListOrderedWidgets(widgetsOf(dashboard_)); }

}  // namespace vadavuv::home
