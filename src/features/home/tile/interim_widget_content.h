#pragma once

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
// after the tile is shown); other views say they are not available yet.
TileContentFactory makeInterimTileContent(ui::components::WidgetControllerRegistry& controllers, std::shared_ptr<const core::VadavuvMetricQuery> engine,
                                          ui::ChartHoverBus* hoverBus);

}  // namespace vadavuv::home
