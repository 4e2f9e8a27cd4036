/*
 * Shows a controller's note text in a note widget and refreshes it whenever noteText changes.
 * While noteText is empty, the text comes straight from the controller's widget document.
 */
#include "common_components/note/note_widget_content.h"

#include "common_components/note/note_widget_controller.h"
#include "vadavuv_ui_library/vadavuv_widgets/note/note_widget.h"

#include <QVBoxLayout>

namespace vadavuv::ui::components {

NoteWidgetContent::NoteWidgetContent(std::shared_ptr<NoteWidgetController> controller, QWidget* parent)
    : QWidget(parent), controller_(std::move(controller)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 8, 8, 8);
  note_ = new ui::NoteWidget(QString(), this);
  layout->addWidget(note_);
  // note_ must exist by now, since refresh() writes to it.
  subscription_ = controller_->noteText.listen([this](const auto&) { refresh(); });
  // Fills the note at once instead of waiting for a change.
  refresh();
}

NoteWidgetContent::~NoteWidgetContent() = default;

void NoteWidgetContent::refresh() {
  // Before its first update the controller has not read the document yet.
  const auto& text = controller_->noteText();
  if (text) {
    note_->setText(*text);
  } else {
    const auto& content = controller_->spec().content;
    note_->setText(content ? content->text : QStringLiteral("-"));
  }
}

}  // namespace vadavuv::ui::components

#include "moc_note_widget_content.cpp"
