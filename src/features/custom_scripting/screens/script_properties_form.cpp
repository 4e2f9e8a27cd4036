/*
 * Lays out the controls for a script's properties in one column and reports the user's changes as
 * signals. The form stores no script itself: its owner fills it through the setters and reads the
 * name and the metrics form back. The signals come from user actions, not from the setters, so
 * filling the form does not look like an edit.
 */
#include "features/custom_scripting/screens/script_properties_form.h"

#include "features/custom_scripting/screens/custom_script_field_parts.h"
#include "features/custom_scripting/screens/script_metrics_form.h"
#include "common_components/data_display/labeled_data.h"
#include "l10n/texts/script_texts.h"
#include "vadavuv_ui_library/color/color_utils.h"
#include "vadavuv_ui_library/layout/flow_layout.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace vadavuv::custom_scripting {

ScriptPropertiesForm::ScriptPropertiesForm(QWidget* parent) : QWidget(parent) {
  auto* pl = new QVBoxLayout(this);
  pl->setContentsMargins(0, 0, 0, 0);
  savedChoice_ = new QComboBox(this);
  savedChoice_->setPlaceholderText(l10n::uiText(l10n::ScriptText::scriptLoadSaved));
  savedChoice_->setAccessibleName(l10n::uiText(l10n::ScriptText::scriptLoadSaved));
  pl->addWidget(savedChoice_);
  // activated fires when the user picks an entry, even the current one again, and not when
  // setSavedIndex() changes it. The type box below relies on the same behaviour.
  connect(savedChoice_, qOverload<int>(&QComboBox::activated), this, &ScriptPropertiesForm::savedChosen);
  name_ = new QLineEdit(this);
  name_->setPlaceholderText(l10n::uiText(l10n::ScriptText::scriptName));
  name_->setAccessibleName(l10n::uiText(l10n::ScriptText::scriptName));
  pl->addWidget(name_);
  nameError_ = script_field_parts::wrapped(QString(), this);
  nameError_->setStyleSheet(QStringLiteral("color: #d32f2f;"));
  pl->addWidget(nameError_);
  // textEdited, unlike textChanged, stays silent when setName() fills the field.
  connect(name_, &QLineEdit::textEdited, this, &ScriptPropertiesForm::nameEdited);
  typeChoice_ = new QComboBox(this);
  typeChoice_->setAccessibleName(l10n::uiText(l10n::ScriptText::scriptType));
  // The order matters: session is index 0 and date is index 1, both in setType() and in the index
  // typeChosen carries.
  typeChoice_->addItem(l10n::uiText(l10n::ScriptText::scriptTypeSession));
  typeChoice_->addItem(l10n::uiText(l10n::ScriptText::scriptTypeDate));
  pl->addWidget(typeChoice_);
  connect(typeChoice_, qOverload<int>(&QComboBox::activated), this, &ScriptPropertiesForm::typeChosen);
  // The note has its text from the start; showNameError() decides whether it is visible.
  fixNote_ = new QLabel(l10n::uiText(l10n::ScriptText::scriptFixNameErrors), this);
  fixNote_->setTextFormat(Qt::PlainText);
  pl->addWidget(fixNote_);
  metrics_ = new ScriptMetricsForm(this);
  pl->addWidget(metrics_);

  used_ = new QWidget(this);
  used_->setObjectName(QStringLiteral("scriptUsedMetrics"));
  auto* usedColumn = new QVBoxLayout(used_);
  usedColumn->setContentsMargins(0, 0, 0, 0);
  usedColumn->addWidget(new QLabel(l10n::uiText(l10n::ScriptText::scriptUsedMetrics), used_));
  auto* chipsBox = new QWidget(used_);
  usedChips_ = new ui::FlowLayout(chipsBox);
  usedChips_->setContentsMargins(0, 0, 0, 0);
  usedColumn->addWidget(chipsBox);
  used_->hide();
  pl->addWidget(used_);
  pl->addWidget(script_field_parts::wrapped(l10n::uiText(l10n::ScriptText::scriptTimeLimitNote), this));
  pl->addStretch();
}

QString ScriptPropertiesForm::name() const { return name_->text(); }
void ScriptPropertiesForm::setName(const QString& name) { name_->setText(name); }
void ScriptPropertiesForm::setType(ScriptType type) { typeChoice_->setCurrentIndex(type == ScriptType::date ? 1 : 0); }

// Replaces the whole list. Entries keep the order of names, so the index in savedChosen is a
// position in that list.
void ScriptPropertiesForm::setSavedNames(const QStringList& names) {
  savedChoice_->clear();
  for (const QString& n : names) savedChoice_->addItem(n);
}

void ScriptPropertiesForm::setSavedIndex(int index) { savedChoice_->setCurrentIndex(index); }

// The message and the general note appear together, and need both an error and shown. With an
// error but shown false, the text is set yet stays hidden.
void ScriptPropertiesForm::showNameError(const std::optional<QString>& error, bool shown) {
  nameError_->setText(error.value_or(QString()));
  nameError_->setVisible(error && shown);
  fixNote_->setVisible(error && shown);
}

// Rebuilds the chips on each call and reads the theme's brightness then, so their colours match
// the theme in force at that moment. An empty list hides the whole block, so its title does not
// stand over nothing.
void ScriptPropertiesForm::showUsedMetrics(const QStringList& used) {
  script_field_parts::clearLayout(usedChips_);
  const auto brightness = ui::currentTheme().colorScheme.dark ? ui::Brightness::dark : ui::Brightness::light;
  for (const QString& name : used)
    usedChips_->addWidget(new ui::components::OutlinedText(name, ui::getColorForVariable(name, brightness), usedChips_->parentWidget()));
  used_->setVisible(!used.isEmpty());
}

}  // namespace vadavuv::custom_scripting

#include "moc_script_properties_form.cpp"
