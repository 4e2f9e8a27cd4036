#pragma once

#include "common_components/abstract_vadavuv_widget_controller.h"
#include "dependency_injection/service_registry.h"

#include <QString>

#include <functional>
#include <memory>
#include <stdexcept>

namespace vadavuv::ui::components {

// The controller registered under a tag is of another type than asked for.
class WidgetControllerTypeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The controller of type T under `tag`, created with `create` and registered (under the base
// type) when there is none. A tag holds one controller: one of another type is closed and
// replaced. Registering runs the new controller's onInit once.
template <class T>
std::shared_ptr<T> getOrCreateWidgetController(ServiceRegistry& registry, const QString& tag,
                                               const std::function<std::shared_ptr<T>()>& create) {
  static_assert(std::is_base_of_v<AbstractVadavuvWidgetController, T>);
  if constexpr (!std::is_same_v<T, AbstractVadavuvWidgetController>) {
    if (registry.isRegistered<T>(tag)) return registry.find<T>(tag);
  }
  if (registry.isRegistered<AbstractVadavuvWidgetController>(tag)) {
    auto existing = registry.find<AbstractVadavuvWidgetController>(tag);
    if (auto same = std::dynamic_pointer_cast<T>(existing)) return same;
    registry.remove<AbstractVadavuvWidgetController>(tag);
  }
  std::shared_ptr<T> created = create();
  registry.put<AbstractVadavuvWidgetController>(created, tag);
  return created;
}

// The controller under `tag` as a T. Throws ServiceNotFoundError when there is none and
// WidgetControllerTypeError when it is of another type.
template <class T>
std::shared_ptr<T> getWidgetController(ServiceRegistry& registry, const QString& tag) {
  auto existing = registry.find<AbstractVadavuvWidgetController>(tag);
  auto typed = std::dynamic_pointer_cast<T>(existing);
  if (!typed) {
    throw WidgetControllerTypeError("The widget controller under \"" + tag.toStdString() +
                                    "\" is of another type");
  }
  return typed;
}

}  // namespace vadavuv::ui::components
