/*
 * Hands out one shared controller that is made on first demand, remembered only weakly, and
 * announced through a signal to those waiting for it.
 */
#include "features/home/controllers/home_controller_slot.h"

#include "features/home/controllers/home_page_controller.h"


#include <utility>

namespace vadavuv::home {

HomeControllerSlot::HomeControllerSlot(QObject* parent) : QObject(parent) {}

void HomeControllerSlot::setMaker(Maker maker) { maker_ = std::move(maker); }

std::shared_ptr<HomePageController> HomeControllerSlot::make() {
  // The reference is weak, so once the controller has been destroyed this runs the maker again.
  if (auto made = current()) return made;
  if (!maker_) return nullptr;
  auto made = maker_();
  // A maker that did not hand it over still gives it to the users.
  if (made && current() != made) fill(made);
  return made;
}

void HomeControllerSlot::fill(const std::shared_ptr<HomePageController>& controller) {
  // Filling in the same controller twice emits once, so users are not run again for it.
  if (!controller || current() == controller) return;
  controller_ = controller;
  Q_EMIT ready();
}

void HomeControllerSlot::whenReady(QObject* context,
                                   std::function<void(const std::shared_ptr<HomePageController>&)> use) {
  if (!use) return;
  // The signal carries no controller, so it is looked up when the signal arrives.
  QObject::connect(this, &HomeControllerSlot::ready, context ? context : this, [this, use] {
    if (auto made = current()) use(made);
  });
  if (auto made = current()) use(made);
}

}  // namespace vadavuv::home

#include "moc_home_controller_slot.cpp"
