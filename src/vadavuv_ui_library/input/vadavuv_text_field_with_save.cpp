/*
 * Pairs a dense text field with a save button and tracks whether the text differs from
 * options_.initialValue. Edits arrive through textChanged and either set the changed flag or, with
 * saveAsTyped, go straight to the callback. The button's visibility and the gap beside it follow
 * that flag, so it should be changed through setChanged() only.
 */
#include "vadavuv_ui_library/input/vadavuv_text_field_with_save.h"

#include <QHBoxLayout>
#include <QRegularExpression>

#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/input/vadavuv_text_field.h"
#include "l10n/number_format.h"

namespace vadavuv::ui {

// Each part of the pattern is optional, so it matches any text, if need be with an empty result:
// "12.5.3" gives "12.5", ".5" stays and "abc" gives "". "12,5" stays whole in Finnish style and
// becomes "12" otherwise.
QString leadingDecimalPart(const QString& text) {
  static const QRegularExpression point(QStringLiteral("^\\d*\\.?\\d*"));
  // In Finnish the decimal comma as well.
  static const QRegularExpression pointOrComma(QStringLiteral("^\\d*[.,]?\\d*"));
  return (l10n::currentNumberStyle() == l10n::NumberStyle::finnish ? pointOrComma : point).match(text).captured(0);
}

VadavuvTextFieldWithSave::VadavuvTextFieldWithSave(const Options& options,
                                                   std::function<void(const QString&)> onSave,
                                                   QWidget* parent)
    : QWidget(parent), options_(options), onSave_(std::move(onSave)) {
  TextFieldOptions fieldOptions;
  fieldOptions.label = options.label;
  fieldOptions.hint = options.hint;
  fieldOptions.minLines = options.minLines;
  if (options.type == VadavuvTextFieldType::number) {
    fieldOptions.keyboardType = VadavuvKeyboardType::number;
    fieldOptions.inputFilters.push_back(
        [](const QString&, const QString& next) { return leadingDecimalPart(next); });
  }
  field_ = new VadavuvDenseTextField(fieldOptions, this);
  // Done before textChanged is connected, so loading the first value does not count as an edit.
  field_->setText(options.initialValue);
  saveButton_ = new VadavuvIconButton(LucideIcon::save, 16, true, this);
  saveButton_->setTooltipText(QStringLiteral("Save"));
  saveButton_->setOnPressed([this] { save(); });
  saveButton_->hide();

  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  row->addWidget(field_, 1);
  // setChanged() finds this gap by its position, index 1, so nothing may be added before it.
  row->addSpacing(0);
  row->addWidget(saveButton_);

  connect(field_, &OutlinedTextFieldBase::textChanged, this, [this](const QString& text) {
    if (!options_.saveAsTyped) {
      // Typing the initial value back in hides the button again.
      setChanged(text != options_.initialValue);
    } else if (text != options_.initialValue) {
      // The reference moves along with the text, so the same text is not reported twice in a row.
      options_.initialValue = text;
      if (onSave_) onSave_(text);
    }
  });
  connect(field_, &OutlinedTextFieldBase::submitted, this, [this] { submit(); });
}

void VadavuvTextFieldWithSave::setInitialValue(const QString& value) {
  // An unchanged value leaves text that is still being edited alone.
  if (value == options_.initialValue) return;
  // Stored before setText(), so that a textChanged it causes finds equal texts and reports
  // nothing.
  options_.initialValue = value;
  field_->setText(value);
  setChanged(false);
}

QString VadavuvTextFieldWithSave::text() const { return field_->text(); }

void VadavuvTextFieldWithSave::setChanged(bool changed) {
  if (changed == changed_) return;
  changed_ = changed;
  saveButton_->setVisible(changed_);
  if (auto* row = qobject_cast<QHBoxLayout*>(layout())) {
    // The 8-pixel gap shows with the button only.
    if (auto* gap = row->itemAt(1)->spacerItem()) {
      gap->changeSize(changed_ ? 8 : 0, 0);
      // The new spacer size takes effect only once the layout is invalidated.
      row->invalidate();
    }
  }
}

void VadavuvTextFieldWithSave::submit() {
  // With minLines of 3 and enterAlwaysSaves off, Enter adds a line break, and saving is left to
  // the button.
  if (!options_.enterAlwaysSaves && options_.minLines && *options_.minLines > 1) {
    field_->editor()->insertAtCaret(QStringLiteral("\n"));
    field_->editor()->focusEditor();
    return;
  }
  if (changed_) save();
}

// Does not look at changed_, so a direct call reports the text even when it is unchanged.
void VadavuvTextFieldWithSave::save() {
  if (onSave_) onSave_(field_->text());
  setChanged(false);
}

}  // namespace vadavuv::ui

#include "moc_vadavuv_text_field_with_save.cpp"
