#pragma once

#include <QString>

#include <memory>

namespace vadavuv {
class ServiceRegistry;
}
namespace vadavuv::ui::components {
class SavedFilterServices;
}

namespace vadavuv::app {

// The root's saved-filter repository on the settings directory and its use cases, made once.
void registerSavedFilterServices(ServiceRegistry& registry, const QString& settingsDirectory);
// The filter input's saved-filter dialogs over the registered services; none when not registered.
std::shared_ptr<ui::components::SavedFilterServices> savedFilterDialogsFrom(ServiceRegistry& registry);

}  // namespace vadavuv::app
