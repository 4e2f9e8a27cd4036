#pragma once

#include "vadavuv_ui_library/vadavuv_widgets/session_map/map_tile_settings.h"

#include <QColor>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace vadavuv::ui {
class MapTileLoader;
class VadavuvThemeNotifier;
}

namespace vadavuv::training {

// What the session maps of the application draw their tiles and colours with. Without a tile
// loader the map draws on its plain background.
struct SessionMapServices {
  std::shared_ptr<ui::MapTileLoader> tiles;
  ui::MapTileSettings tileSettings = ui::MapTileSettings::defaults();
  // The user colour theme's colour for a metric name ("training.route", "training.start", "training.end").
  std::function<std::optional<QColor>(const QString&)> metricColor;
};

// The maps' services from the application's tile loader and settings (defaults without) and
// colour themes (none without).
SessionMapServices sessionMapServices(std::shared_ptr<ui::MapTileLoader> tiles,
                                      std::shared_ptr<const ui::MapTileSettings> settings,
                                      std::shared_ptr<ui::VadavuvThemeNotifier> themes);

}  // namespace vadavuv::training
