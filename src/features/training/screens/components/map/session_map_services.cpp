/*
 * Gathers the tile loader, tile settings and colour themes into one struct for the maps, leaving a
 * member at its default when its source is null.
 */
#include "features/training/screens/components/map/session_map_services.h"

#include "vadavuv_ui_library/theme/vadavuv_theme_notifier.h"
#include "vadavuv_ui_library/vadavuv_widgets/session_map/map_tile_loader.h"

namespace vadavuv::training {

SessionMapServices sessionMapServices(std::shared_ptr<ui::MapTileLoader> tiles,
                                      std::shared_ptr<const ui::MapTileSettings> settings,
                                      std::shared_ptr<ui::VadavuvThemeNotifier> themes) {
  SessionMapServices map;
  map.tiles = std::move(tiles);
  if (settings) map.tileSettings = *settings;
  // The lambda holds its own shared pointer, so the notifier lives as long as any copy of this
  // function.
  if (themes) map.metricColor = [themes](const QString& metric) { return themes->getColorForMetric(metric); };
  return map;
}

}  // namespace vadavuv::training
