/*
 * Builds the column of a template's name, description, workout type, tags and export path. The
 * widgets themselves hold the values, and the getters read them from there. The constructor fills
 * them from the template being edited, and fill() later replaces some of them with a proposal's.
 * The name is checked after a pause in typing or at once by requireTitle(), and both ways report
 * through setTitleError().
 */
#include "features/planning/screens/template_editor/template_properties_form.h"

#include "features/planning/screens/template_editor/template_editor_headings.h"
#include "features/planning/screens/template_editor/template_export_section.h"
#include "features/planning/screens/template_editor/template_tags_editor.h"
#include "l10n/texts/planning_texts.h"
#include "vadavuv_ui_library/dropdown/vadavuv_dropdown_button.h"
#include "vadavuv_ui_library/input/vadavuv_text_field.h"

#include <QTimer>
#include <QVBoxLayout>

namespace vadavuv::planning {

// A value that matches no case gets a null QString, so a type added to the enum needs its case
// here and its entry in the form's list.
QString workoutTypeDisplayName(WorkoutType type) {
  using l10n::PlanningText;
  switch (type) {
    case WorkoutType::swim: return l10n::uiText(PlanningText::workoutSwim);
    case WorkoutType::bike: return l10n::uiText(PlanningText::workoutBike);
    case WorkoutType::run: return l10n::uiText(PlanningText::workoutRun);
    case WorkoutType::xTrain: return l10n::uiText(PlanningText::workoutCrossTraining);
    case WorkoutType::mtb: return l10n::uiText(PlanningText::workoutMtb);
    case WorkoutType::strength: return l10n::uiText(PlanningText::workoutStrength);
    case WorkoutType::xcSki: return l10n::uiText(PlanningText::workoutCrossCountrySkiing);
    case WorkoutType::rowing: return l10n::uiText(PlanningText::workoutRowing);
    case WorkoutType::walk: return l10n::uiText(PlanningText::workoutWalk);
    case WorkoutType::other: return l10n::uiText(PlanningText::workoutOther);
  }
  return {};
}

TemplatePropertiesForm::TemplatePropertiesForm(db::Database* database, const std::optional<TrainingSessionTemplate>& editing,
                                               QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("templateProperties"));
  titleTimer_ = new QTimer(this);
  titleTimer_->setObjectName(QStringLiteral("templateTitleDelay"));
  // Starting a running timer begins its wait anew, so a burst of edits gives one check: after
  // edits at 0 and 200 ms it comes at 500 ms.
  titleTimer_->setSingleShot(true);
  titleTimer_->setInterval(300);
  connect(titleTimer_, &QTimer::timeout, this, [this] {
    // A name of spaces alone counts as missing. A name that passes sends an empty error, which
    // clears an earlier one.
    setTitleError(title().trimmed().isEmpty() ? l10n::uiText(l10n::PlanningText::templateEnterName) : QString());
  });

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);
  column->addWidget(editorHeading(l10n::uiText(l10n::PlanningText::templateProperties), this));
  column->addSpacing(8);
  column->addWidget(fieldCaption(l10n::uiText(l10n::PlanningText::templateName), this));
  ui::TextFieldOptions titleOptions;
  titleOptions.label = l10n::uiText(l10n::PlanningText::templateName);
  title_ = new ui::VadavuvDenseTextField(titleOptions, this);
  title_->setObjectName(QStringLiteral("template_create_name_field"));
  title_->setAccessibleName(l10n::uiText(l10n::PlanningText::templateName));
  column->addWidget(title_);
  column->addSpacing(8);
  column->addWidget(fieldCaption(l10n::uiText(l10n::PlanningText::templateDescriptionOptional), this));
  ui::TextFieldOptions descriptionOptions;
  descriptionOptions.label = l10n::uiText(l10n::PlanningText::templateDescription);
  descriptionOptions.maxLines = 3;
  description_ = new ui::VadavuvTextField(descriptionOptions, this);
  description_->setObjectName(QStringLiteral("template_create_description_field"));
  description_->setAccessibleName(l10n::uiText(l10n::PlanningText::templateDescriptionOptional));
  column->addWidget(description_);
  column->addSpacing(8);
  column->addWidget(fieldCaption(l10n::uiText(l10n::PlanningText::templateWorkoutType), this));
  // The order matters: the form casts between an entry's index and WorkoutType directly. Run is
  // entry 2, so it must also be 2 in the enum; moving an entry here alone would store the wrong
  // type.
  const std::vector<WorkoutType> types = {WorkoutType::swim,     WorkoutType::bike,  WorkoutType::run,
                                          WorkoutType::xTrain,   WorkoutType::mtb,   WorkoutType::strength,
                                          WorkoutType::xcSki,    WorkoutType::rowing, WorkoutType::walk,
                                          WorkoutType::other};
  workoutType_ = ui::makeVadavuvDropdownButton<WorkoutType>(
      types, WorkoutType::run, [](const WorkoutType&) {}, l10n::uiText(l10n::PlanningText::templateSelectWorkoutType),
      workoutTypeDisplayName, {}, {}, this);
  workoutType_->setOnChanged([this](int index) {
    // An index below 0 names no entry, so the handler leaves the current choice alone.
    if (index >= 0) workoutType_->setCurrentIndex(index);
  });
  workoutType_->setObjectName(QStringLiteral("workout_type_select"));
  column->addWidget(workoutType_);
  column->addSpacing(8);
  column->addWidget(fieldCaption(l10n::uiText(l10n::PlanningText::templateTags), this));
  // A new template starts with no tags. The list is handed over only here, as fill() does not
  // touch it.
  tags_ = new TemplateTagsEditor(database, editing ? editing->tagIds : std::vector<QString>{}, this);
  column->addWidget(tags_);
  exportSection_ = new TemplateExportSection(this);
  column->addWidget(exportSection_);

  if (editing) {
    // These set the widgets before textChanged is connected below, so neither the timer nor
    // titleEdited() is set off by them.
    title_->setText(editing->title);
    description_->setText(editing->description.value_or(QString()));
    workoutType_->setCurrentIndex(static_cast<int>(editing->workoutType));
  }
  // Attached after the first fill: opening a template does not check its name.
  connect(title_, &ui::VadavuvDenseTextField::textChanged, this, [this] {
    // The check waits for the pause, but titleEdited() goes out with each change, so a listener
    // hears of an edit before the error is brought up to date.
    titleTimer_->start();
    Q_EMIT titleEdited();
  });
}

// Returned as typed, outer spaces included; the checks trim only their own copy.
QString TemplatePropertiesForm::title() const { return title_->text(); }
QString TemplatePropertiesForm::description() const { return description_->text(); }

WorkoutType TemplatePropertiesForm::workoutType() const {
  const int type = workoutType_->currentIndex();
  // With nothing selected the index is negative and no valid enum value, so run, the form's first
  // choice, stands in.
  return type >= 0 ? static_cast<WorkoutType>(type) : WorkoutType::run;
}

// Replaces the name, the description and the workout type; the tags and the export path stay as
// they are. A missing description empties its field, so no old text is left under the new name.
void TemplatePropertiesForm::fill(const TrainingSessionTemplate& values) {
  title_->setText(values.title);
  // The same name again changes no text, yet a proposal's name is checked too.
  titleTimer_->start();
  description_->setText(values.description.value_or(QString()));
  workoutType_->setCurrentIndex(static_cast<int>(values.workoutType));
}

// Checks the name at once, for a caller that cannot wait for the timer. On true it changes
// nothing, so a pending check still runs and can clear an old error.
bool TemplatePropertiesForm::requireTitle() {
  if (!title().trimmed().isEmpty()) return true;
  // Without this a check still waiting would set the same error and emit titleErrorChanged() a
  // second time.
  titleTimer_->stop();
  setTitleError(l10n::uiText(l10n::PlanningText::templateEnterName));
  return false;
}

void TemplatePropertiesForm::setTitleError(const QString& error) {
  // Stored before the signal, so a receiver that asks for the error gets the new one. The signal
  // goes out even when the text is the same as before.
  titleError_ = error;
  title_->setErrorText(titleError_);
  Q_EMIT titleErrorChanged();
}

}  // namespace vadavuv::planning

#include "moc_template_properties_form.cpp"
