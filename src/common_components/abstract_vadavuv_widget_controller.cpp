/*
 * Base of the dashboard widget controllers: updateWidget() stores the new document before it
 * fetches, so a subclass's fetchData() already finds that document in `spec`.
 */
#include "common_components/abstract_vadavuv_widget_controller.h"

namespace vadavuv::ui::components {

AbstractVadavuvWidgetController::AbstractVadavuvWidgetController(ui::VadavuvWidgetSpecV2 initial, QObject* parent)
    : QObject(parent), spec(std::move(initial)) {}

AbstractVadavuvWidgetController::~AbstractVadavuvWidgetController() = default;

void AbstractVadavuvWidgetController::updateWidget(const ui::VadavuvWidgetSpecV2& newSpec) {
  spec.set(newSpec);
  fetchData();
}

}  // namespace vadavuv::ui::components

#include "moc_abstract_vadavuv_widget_controller.cpp"
