/*
 * Keeps one shared controller per tag and ties its life cycle to the map: onInit follows storing,
 * onClose follows removal.
 */
#include "common_components/controller_utils/widget_controller_registry.h"

namespace vadavuv::ui::components {

std::shared_ptr<AbstractVadavuvWidgetController> WidgetControllerRegistry::find(const QString& tag) const {
  auto it = controllers_.find(tag);
  return it == controllers_.end() ? nullptr : it->second;
}

std::shared_ptr<AbstractVadavuvWidgetController> WidgetControllerRegistry::put(
    std::shared_ptr<AbstractVadavuvWidgetController> controller, const QString& tag) {
  if (auto existing = find(tag)) return existing;
  if (!controller) return nullptr;
  // Stored first, so a lookup of the tag during onInit finds this controller.
  auto kept = controllers_.emplace(tag, std::move(controller)).first->second;
  kept->onInit();
  return kept;
}

bool WidgetControllerRegistry::remove(const QString& tag) {
  auto it = controllers_.find(tag);
  if (it == controllers_.end()) return false;
  // Held here so that the controller outlives the erase and can still run onClose.
  auto controller = std::move(it->second);
  controllers_.erase(it);
  controller->onClose();
  return true;
}

}  // namespace vadavuv::ui::components
