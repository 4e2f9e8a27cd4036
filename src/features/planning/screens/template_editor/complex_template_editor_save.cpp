/*
 * Builds a template record from the editor's form and stores it together with its tags. The save,
 * the export path and the assistant's JSON all read the form through currentTemplate, which has
 * one variant for saving and one for the assistant. A save runs in a fixed order: check the title,
 * flush the cards, settle the tag ids, write the record, write the tag rows, then notify and
 * close. applyProposal goes the other way and fills the form from a finished template. The saving_
 * flag spans the save and blocks a second one.
 */
#include "features/planning/screens/template_editor/complex_template_editor.h"

#include "features/planning/export/garmin_fit_workout_exporter.h"
#include "features/planning/model/planning_settings.h"
#include "features/planning/screens/template_editor/template_editor_assistant.h"
#include "features/planning/screens/template_editor/template_export_section.h"
#include "features/planning/screens/template_editor/template_tags_editor.h"
#include "features/planning/state/planning_state.h"
#include "features/tags/data/abstract_tag.h"
#include "features/tags/template_tags.h"
#include "l10n/texts/planning_texts.h"
#include "vadavuv_logger/log_manager.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"

#include <QStringList>

#include <algorithm>

namespace vadavuv::planning {

namespace {

// The template's tags as saved: its chips' ids and those of the typed names (made now), of which
// only tags that exist, so the record's ids and the tag rows agree.
std::vector<QString> storedTagIds(db::Database& database, const TemplateTagsEditor& tags,
                                  const std::function<QString()>& newTagId) {
  // Typed names that resolve to a tag already among the chips add nothing: chips a, b and names
  // resolving to b, c give a, b, c.
  std::vector<QString> ids = tags.tagIds();
  if (!tags.pendingTagNames().empty()) {
    QStringList names;
    for (const auto& n : tags.pendingTagNames()) names << n;
    getLogger().debug(QStringLiteral("Pending tag names: ") + names.join(QStringLiteral(", ")));
    const QStringList resolved = tags::getOrCreateAbstractTagIdsByName(database, names, newTagId);
    getLogger().debug(QStringLiteral("Resolved tag ids: ") + resolved.join(QStringLiteral(", ")));
    for (const auto& id : resolved)
      if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
  }
  // Read after the typed names are resolved, so that tags made a moment ago count as existing; an
  // earlier read would drop them again below.
  const auto known = tags::getAbstractTags(database);
  std::erase_if(ids, [&](const QString& id) {
    const bool exists = std::any_of(known.begin(), known.end(), [&](const tags::AbstractTag& t) { return t.id == id; });
    if (!exists) getLogger().warning(QStringLiteral("Abstract tag with ID ") + id + QStringLiteral(" does not exist, skipping"));
    return !exists;
  });
  return ids;
}

}  // namespace

// Empty while the export is off, planning is absent or the app directory is not known yet; callers
// must expect that. The path is worked out from the unsaved form, so it follows the title and
// other inputs as they stand.
QString ComplexTemplateEditor::exportFilePath() const {
  if (!planning_ || !planning_->settings().garminExportEnabled) return {};
  const QString dir = services_.appDirectory ? services_.appDirectory() : QString();
  if (dir.isEmpty()) return {};
  TrainingSessionTemplate t = currentTemplate(false);
  // Named as the exporter names this template's file when it is saved now.
  const PlannedTrainingSession session(QStringLiteral("temp-") + t.id, t.id, now(), now());
  return PlanningSettings::getGarminExportPath(dir) + QLatin1Char('/') + GarminFitWorkoutExporter::fileName(session, &t);
}

// Hides the whole section when the export is off. With the export on but no directory yet, a
// loading text takes the place of the path, so this has to run again once the directory is there.
void ComplexTemplateEditor::refreshExportPath() {
  const bool on = planning_ && planning_->settings().garminExportEnabled;
  properties_->exportSection()->setVisible(on);
  if (!on) return;
  const QString dir = services_.appDirectory ? services_.appDirectory() : QString();
  properties_->exportSection()->setPathText(dir.isEmpty() ? l10n::uiText(l10n::PlanningText::templateLoadingDirectory) : exportFilePath());
}

// Starts from the template being edited, so whatever the form has no input for is carried over; a
// new template starts from a default record. The assistant's variant keeps the texts as typed and
// the save trims them. A description of two spaces therefore reaches the assistant unchanged but
// is saved as no description.
TrainingSessionTemplate ComplexTemplateEditor::currentTemplate(bool forAssistant) const {
  TrainingSessionTemplate t = editing_.value_or(TrainingSessionTemplate());
  const QDateTime at = now();
  if (!editing_) {
    // A new template gets its id from the clock on each call, so two calls may give different ids.
    // A caller that needs one id throughout has to keep the returned record, as saveTemplate does.
    t.id = (forAssistant ? QStringLiteral("temp_") : QStringLiteral("template_")) + QString::number(at.toMSecsSinceEpoch());
    t.createdDate = at;
  } else if (forAssistant && !t.modifiedDate) {
    t.modifiedDate = at;
  }
  t.title = forAssistant ? properties_->title() : properties_->title().trimmed();
  const QString description = forAssistant ? properties_->description() : properties_->description().trimmed();
  t.description = description.isEmpty() ? std::nullopt : std::optional<QString>(description);
  t.workoutType = properties_->workoutType();
  t.structure = phases();
  // The chips' ids alone: names typed but not yet made into tags are missing here, which is why
  // saveTemplate replaces this list.
  t.tagIds = properties_->tags()->tagIds();
  return t;
}

QString ComplexTemplateEditor::currentTemplateJson() const { return templateJsonForAssistant(currentTemplate(true)); }

// Cards are flushed first, so that a change they still hold is delivered before the proposal
// replaces the phases, not after it. The export path comes last because it is computed from the
// fields just filled.
void ComplexTemplateEditor::applyProposal(const TrainingSessionTemplate& proposal) {
  structure_->flushCards();
  properties_->fill(proposal);
  getLogger().debug(QStringLiteral("Template updated from AI: ") + proposal.title);
  structure_->setPhases(proposal.structure);
  properties_->tags()->setTagIds(proposal.tagIds);
  refreshExportPath();
}

void ComplexTemplateEditor::notify(const QString& title, const QString& message, bool error) {
  ui::showVadavuvSnackbar(this, title, message, error ? ui::SnackbarType::error : ui::SnackbarType::success);
}

bool ComplexTemplateEditor::saveTemplate() {
  // Refuses a second save while one is running, and a title that already shows an error. Nothing
  // has been changed at this point, so the early returns need no cleanup.
  if (saving_ || !properties_->titleError().isEmpty()) return false;
  if (!properties_->requireTitle()) return false;
  if (!planning_) return false;
  // Every change still waiting in a card is part of what is saved.
  structure_->flushCards();
  saving_ = true;
  refreshSaveControl();
  // The calls below may end with this editor destroyed. The guard turns null then, and the notices
  // and the state reset are skipped.
  QPointer<ComplexTemplateEditor> self(this);
  bool saved = false;
  try {
    // Without a database the chips' ids are taken unchecked and typed names are not resolved.
    const std::vector<QString> valid =
        services_.database ? storedTagIds(*services_.database, *properties_->tags(), services_.newTagId) : properties_->tags()->tagIds();
    TrainingSessionTemplate record = currentTemplate(false);
    record.tagIds = valid;
    // A new template keeps modifiedDate unset; an edited one is stamped at the moment of saving.
    if (editing_) record.modifiedDate = now();
    const bool ok = editing_ ? planning_->updateTemplate(record) : planning_->saveTemplate(record);
    if (ok && !record.id.isEmpty() && services_.database) {
      // Has its own try: when the tag rows fail, the record is already stored, so the failure is
      // logged and the save still counts as successful.
      try {
        QStringList ids;
        for (const auto& id : valid) ids << id;
        getLogger().debug(QStringLiteral("Saving template tags for template: ") + record.id + QStringLiteral(", tagIds: ") +
                          ids.join(QStringLiteral(", ")));
        // Exactly the saved ids, none included: a removed tag's row goes too.
        tags::setTemplateTags(*services_.database, record.id, ids);
        getLogger().debug(QStringLiteral("Template tags saved successfully for %1 valid tags").arg(ids.size()));
      } catch (const std::exception& e) {
        getLogger().error(QStringLiteral("Error saving template tags: ") + QString::fromUtf8(e.what()));
      }
    }
    if (self) {
      if (ok) {
        saved = true;
        notify(l10n::uiText(l10n::PlanningText::templateSuccess),
               editing_ ? l10n::uiText(l10n::PlanningText::templateUpdated) : l10n::uiText(l10n::PlanningText::templateCreated),
               false);
        // Cleared before onClose_, since the callback may destroy the editor; for the same reason
        // the method returns right after it without touching a member.
        saving_ = false;
        if (onClose_) onClose_();
        return true;
      }
      notify(l10n::uiText(l10n::PlanningText::templateError), editing_ ? l10n::uiText(l10n::PlanningText::templateUpdateFailed) : l10n::uiText(l10n::PlanningText::templateCreateFailed),
             true);
    }
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error saving template: ") + QString::fromUtf8(e.what()));
    if (self) notify(l10n::uiText(l10n::PlanningText::templateErrorSaving), l10n::uiText(l10n::PlanningText::templateErrorPrefix).arg(QString::fromUtf8(e.what())), true);
  }
  // Reached when the save failed or threw: the flag is cleared before the control is refreshed, so
  // the user can try again.
  if (self) {
    saving_ = false;
    refreshSaveControl();
  }
  return saved;
}

}  // namespace vadavuv::planning
