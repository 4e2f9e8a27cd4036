#pragma once

#include <QString>

#include <memory>

namespace vadavuv::ui::components {
class SavedFilterServices;
}

namespace vadavuv::app {

struct AppServices;

// The root's saved-filter repository on the settings directory and its use cases, made once.
void registerSavedFilterServices(AppServices& root, const QString& settingsDirectory);
// The filter input's saved-filter dialogs over the registered services; none when not registered.
std::shared_ptr<ui::components::SavedFilterServices> savedFilterDialogsFrom(AppServices& root);

}  // namespace vadavuv::app
