#pragma once

#include "common_components/abstract_vadavuv_widget_controller.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>

namespace vadavuv::ui::components {

// No controller is registered under the tag asked for.
class WidgetControllerNotFoundError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The controller registered under a tag is of another type than asked for.
class WidgetControllerTypeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The controllers of the dashboards' widgets (and of their previews), one per tag: a widget's
// id or a preview's tag. They outlive the tiles that show them, so a rebuilt page finds its
// data; the dashboard layer owns one and hands it to what shows or edits widgets.
// Used from the UI thread only.
class WidgetControllerRegistry {
 public:
  WidgetControllerRegistry() = default;
  WidgetControllerRegistry(const WidgetControllerRegistry&) = delete;
  WidgetControllerRegistry& operator=(const WidgetControllerRegistry&) = delete;

  // The controller under `tag`; null when there is none.
  std::shared_ptr<AbstractVadavuvWidgetController> find(const QString& tag) const;
  bool contains(const QString& tag) const { return controllers_.count(tag) > 0; }
  // Keeps `controller` under `tag` and runs its onInit, unless the tag holds one already:
  // the first one stays. Returns the kept controller.
  std::shared_ptr<AbstractVadavuvWidgetController> put(std::shared_ptr<AbstractVadavuvWidgetController> controller,
                                                       const QString& tag);
  // Drops the controller under `tag`, running its onClose; false when there was none.
  bool remove(const QString& tag);

 private:
  std::map<QString, std::shared_ptr<AbstractVadavuvWidgetController>> controllers_;
};

// The controller of type T under `tag`, created with `create` and registered when there is
// none. A tag holds one controller: one of another type is closed and replaced. Registering
// runs the new controller's onInit once.
template <class T>
std::shared_ptr<T> getOrCreateWidgetController(WidgetControllerRegistry& registry, const QString& tag,
                                               const std::function<std::shared_ptr<T>()>& create) {
  static_assert(std::is_base_of_v<AbstractVadavuvWidgetController, T>);
  if (auto existing = registry.find(tag)) {
    if (auto same = std::dynamic_pointer_cast<T>(existing)) return same;
    registry.remove(tag);
  }
  std::shared_ptr<T> created = create();
  registry.put(created, tag);
  return created;
}

// The controller under `tag` as a T. Throws WidgetControllerNotFoundError when there is none and
// WidgetControllerTypeError when it is of another type.
template <class T>
std::shared_ptr<T> getWidgetController(WidgetControllerRegistry& registry, const QString& tag) {
  auto existing = registry.find(tag);
  if (!existing) throw WidgetControllerNotFoundError("No widget controller under \"" + tag.toStdString() + "\"");
  auto typed = std::dynamic_pointer_cast<T>(existing);
  if (!typed) {
    throw WidgetControllerTypeError("The widget controller under \"" + tag.toStdString() +
                                    "\" is of another type");
  }
  return typed;
}

}  // namespace vadavuv::ui::components
