/*
 * Builds a form section with a title field and a checkbox that shows or hides the title, and keeps
 * both in step with a held copy of the widget document. User edits run through saveTitle() and
 * saveHideHeader(), which replace the copy first and then hand it to the callback. Documents from
 * outside come in through setWidget(), which refreshes the controls from them.
 */
#include "common_components/widget_editor/widget_header_editor.h"

#include "vadavuv_ui_library/checkbox/vadavuv_checkbox.h"
#include "vadavuv_ui_library/form/form_row.h"
#include "vadavuv_ui_library/form/ios_settings_section.h"
#include "vadavuv_ui_library/input/vadavuv_text_field_with_save.h"

#include <QFrame>
#include <QVBoxLayout>
#include "l10n/texts/graph_texts.h"
#include "l10n/texts/home_texts.h"

namespace vadavuv::ui::components {

WidgetHeaderEditor::WidgetHeaderEditor(ui::VadavuvWidgetSpecV2 widget, OnWidgetChanged onWidgetChanged,
                                       QWidget* parent)
    : QWidget(parent), widget_(std::move(widget)), onWidgetChanged_(std::move(onWidgetChanged)) {
  showTitleField_ = !widget_.layout.hideHeader;

  ui::VadavuvTextFieldWithSave::Options options;
  options.initialValue = widget_.title;
  options.label = l10n::uiText(l10n::HomeText::homeTitleField);
  options.hint = l10n::uiText(l10n::HomeText::homeTitleField);
  options.enterAlwaysSaves = true;
  // The preview's title follows each key, as the user expects of a title.
  options.saveAsTyped = true;
  titleField_ = new ui::VadavuvTextFieldWithSave(options, [this](const QString& title) { saveTitle(title); });
  titleField_->setObjectName(QStringLiteral("widgetTitleField"));
  titleRow_ = new ui::FormRow(nullptr, titleField_);

  showTitleBox_ = new ui::VadavuvCheckbox(!widget_.layout.hideHeader, l10n::uiText(l10n::GraphText::editorShowTitle));
  showTitleBox_->setObjectName(QStringLiteral("widgetShowTitle"));
  // The box means "show" and the document stores "hide", so the value is inverted here: a ticked
  // box gives hideHeader = false.
  showTitleBox_->setOnChanged([this](bool value) { saveHideHeader(!value); });
  auto* boxRow = new ui::FormRow(nullptr, showTitleBox_);

  auto* section = new ui::IosSettingsSection(l10n::uiText(l10n::GraphText::editorHeader), {titleRow_, boxRow});
  auto* divider = new QFrame;
  divider->setFrameShape(QFrame::HLine);
  divider->setFrameShadow(QFrame::Plain);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(section);
  layout->addSpacing(8);
  layout->addWidget(divider);
  applyShowTitleField();
}

void WidgetHeaderEditor::setWidget(const ui::VadavuvWidgetSpecV2& widget) {
  // Compared before widget_ is overwritten. When the same document is handed straight back after
  // an edit, the controls are left alone and the text being typed is not reset.
  const bool same = widget.id == widget_.id && widget == widget_;
  widget_ = widget;
  if (same) return;
  showTitleField_ = !widget_.layout.hideHeader;
  titleField_->setInitialValue(widget_.title);
  showTitleBox_->setValue(!widget_.layout.hideHeader);
  applyShowTitleField();
}

void WidgetHeaderEditor::saveTitle(const QString& title) {
  ui::VadavuvWidgetSpecV2Changes changes;
  changes.title = title;  // kept as typed: an empty title is the user's choice
  // Replaced before the callback runs, so a setWidget() call made from inside it finds the new
  // title already held.
  widget_ = widget_.copyWith(changes);
  if (onWidgetChanged_) onWidgetChanged_(widget_);
}

void WidgetHeaderEditor::saveHideHeader(bool hide) {
  showTitleField_ = !hide;
  applyShowTitleField();
  showTitleBox_->setValue(!hide);
  ui::WidgetLayout::Changes changes;
  changes.hideHeader = hide;
  widget_ = widget_.copyWithLayout(changes);
  if (onWidgetChanged_) onWidgetChanged_(widget_);
}

// Fills the field from widget_.title before the row appears. A change of hideHeader leaves the
// title as it was, so saveHideHeader() can call this before it replaces widget_.
void WidgetHeaderEditor::applyShowTitleField() {
  if (showTitleField_) titleField_->setInitialValue(widget_.title);
  titleRow_->setVisible(showTitleField_);
}

}  // namespace vadavuv::ui::components

#include "moc_widget_header_editor.cpp"
