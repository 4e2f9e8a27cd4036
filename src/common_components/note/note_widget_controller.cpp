/*
 * Publishes the widget document's text through noteText, first shortly after onInit() and again on
 * each update.
 */
#include "common_components/note/note_widget_controller.h"

#include <QTimer>

namespace vadavuv::ui::components {

NoteWidgetController::NoteWidgetController(ui::VadavuvWidgetSpecV2 s, QObject* parent)
    : AbstractVadavuvWidgetController(std::move(s), parent) {}

void NoteWidgetController::onInit() {
  // Runs from the event loop, after onInit() has returned; it is dropped if the controller is
  // destroyed first.
  QTimer::singleShot(0, this, [this] { updateWidget(spec()); });
}

void NoteWidgetController::updateWidget(const ui::VadavuvWidgetSpecV2& newSpec) {
  noteText.set(newSpec.content ? std::optional<QString>(newSpec.content->text) : std::nullopt);
  AbstractVadavuvWidgetController::updateWidget(newSpec);
}

}  // namespace vadavuv::ui::components

#include "moc_note_widget_controller.cpp"
