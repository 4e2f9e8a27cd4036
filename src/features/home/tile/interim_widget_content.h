#pragma once

#include "common_components/graph/day_context_menu.h"
#include "features/home/tile/home_widget_tile.h"

#include <memory>

namespace vadavuv::ui::components {
class WidgetControllerRegistry;
}
namespace vadavuv::core {
class VadavuvMetricQuery;
}
namespace vadavuv::ui {
class ChartHoverBus;
}

namespace vadavuv::home {

// Tile content until the dashboard tile of the widget feature is there: the title and, for a
// chart, the chart widget with its controller kept under the widget id (its data load
// after the tile is shown, its day menu from `dayMenu`); other views say they are not available yet.
TileContentFactory makeInterimTileContent(ui::components::WidgetControllerRegistry& controllers, std::shared_ptr<const core::VadavuvMetricQuery> engine,
                                          ui::ChartHoverBus* hoverBus, ui::components::DayContextMenuSources dayMenu);

}  // namespace vadavuv::home
