#pragma once

#include "vadavuv_ui_library/dashboard/dashboard_widget_with_action_buttons.h"

#include <functional>
#include <memory>

namespace vadavuv::home {

class HomePageController;
struct HomeDashboardActions;
using ui::VadavuvWidgetSpecV2;

// The content of one tile (the widget's title and its view); the full-screen flag asks for the
// large form.
using TileContentFactory = std::function<QWidget*(const VadavuvWidgetSpecV2&, bool fullScreen, QWidget* parent)>;

// The AI accent: 0xFFFECACA on a dark theme, 0xFFC2185B on a light one.
QColor aiAccentColor(bool dark);

// The entries of a grid or phone-list tile's menu: the common ones, "Attach to vadavuv.ai chat"
// after "Export widget", and "Copy and describe changes" (beside the tile) in the accent colour.
ui::DashboardMenuItems homeTileMenuItems(const std::shared_ptr<HomePageController>& controller,
                                         const HomeDashboardActions& actions, const VadavuvWidgetSpecV2& spec,
                                         bool isMobile, QWidget* context);

// A tile's content inside the scroll hand-off to the dashboard's scroll view (wheel steps too
// for charts, session samples and tables).
QWidget* wrapTileContent(const VadavuvWidgetSpecV2& spec, QWidget* content, QWidget* parent);

// A tile of the grid or the phone list in its frame. `isMobile` is the phone test (below 850).
ui::DashboardWidgetWithActionButtons* buildHomeWidgetTile(const std::shared_ptr<HomePageController>& controller,
                                                          const HomeDashboardActions& actions,
                                                          const TileContentFactory& content,
                                                          const VadavuvWidgetSpecV2& spec, bool isEditMode,
                                                          bool isMobile, QWidget* parent = nullptr);

// Shows tile entries as the kit's context menu (a sheet on narrow windows).
void showTileMenu(QWidget* context, const ui::DashboardMenuItems& items, const QRect& anchor);

}  // namespace vadavuv::home
