#include "features/planning/screens/template_editor/complex_template_editor.h"

#include "features/assistant/screens/agent_chat_app.h"
#include "features/planning/export/garmin_fit_workout_exporter.h"
#include "features/planning/model/planning_settings.h"
#include "features/planning/screens/template_editor/template_editor_assistant.h"
#include "features/planning/screens/template_editor/template_export_section.h"
#include "features/planning/screens/template_editor/template_structure.h"
#include "features/planning/screens/template_editor/template_tags_editor.h"
#include "features/planning/screens/template_preview/training_template_graph_widget.h"
#include "features/planning/state/planning_state.h"
#include "features/planning/state/template_editor_updates.h"
#include "features/tags/data/abstract_tag.h"
#include "features/tags/template_tags.h"
#include "l10n/texts/planning_texts.h"
#include "platform/process_runner.h"
#include "utils/uuid.h"
#include "vadavuv_logger/log_manager.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/dropdown/vadavuv_dropdown_button.h"
#include "vadavuv_ui_library/input/vadavuv_text_field.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"
#include "vadavuv_ui_library/vadavuv_icon/vadavuv_icon_svg.h"

#include <QApplication>
#include <QDir>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTimer>
#include <QVariantAnimation>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace vadavuv::planning {

QString ComplexTemplateEditor::exportFilePath() const {
  if (!planning_ || !planning_->settings().garminExportEnabled) return {};
  const QString dir = services_.appDirectory ? services_.appDirectory() : QString();
  if (dir.isEmpty()) return {};
  TrainingSessionTemplate t = currentTemplate(false);
  // Named as the exporter names this template's file when it is saved now.
  const PlannedTrainingSession session(QStringLiteral("temp-") + t.id, t.id, now(), now());
  return PlanningSettings::getGarminExportPath(dir) + QLatin1Char('/') + GarminFitWorkoutExporter::fileName(session, &t);
}

void ComplexTemplateEditor::refreshExportPath() {
  const bool on = planning_ && planning_->settings().garminExportEnabled;
  exportSection_->setVisible(on);
  if (!on) return;
  const QString dir = services_.appDirectory ? services_.appDirectory() : QString();
  exportSection_->setPathText(dir.isEmpty() ? l10n::uiText(l10n::PlanningText::templateLoadingDirectory) : exportFilePath());
}

TrainingSessionTemplate ComplexTemplateEditor::currentTemplate(bool forAssistant) const {
  TrainingSessionTemplate t = editing_.value_or(TrainingSessionTemplate());
  const QDateTime at = now();
  if (!editing_) {
    t.id = (forAssistant ? QStringLiteral("temp_") : QStringLiteral("template_")) + QString::number(at.toMSecsSinceEpoch());
    t.createdDate = at;
  } else if (forAssistant && !t.modifiedDate) {
    t.modifiedDate = at;
  }
  t.title = forAssistant ? title_->text() : title_->text().trimmed();
  const QString description = forAssistant ? description_->text() : description_->text().trimmed();
  t.description = description.isEmpty() ? std::nullopt : std::optional<QString>(description);
  const int type = workoutType_->currentIndex();
  t.workoutType = type >= 0 ? static_cast<WorkoutType>(type) : WorkoutType::run;
  t.structure = phases();
  t.tagIds = tags_->tagIds();
  return t;
}

QString ComplexTemplateEditor::currentTemplateJson() const { return templateJsonForAssistant(currentTemplate(true)); }

void ComplexTemplateEditor::applyProposal(const TrainingSessionTemplate& proposal) {
  structure_->flushCards();
  title_->setText(proposal.title);
  validateTitle();
  description_->setText(proposal.description.value_or(QString()));
  workoutType_->setCurrentIndex(static_cast<int>(proposal.workoutType));
  getLogger().debug(QStringLiteral("Template updated from AI: ") + proposal.title);
  structure_->setPhases(proposal.structure);
  tags_->setTagIds(proposal.tagIds);
  refreshExportPath();
}

void ComplexTemplateEditor::notify(const QString& title, const QString& message, bool error) {
  ui::showVadavuvSnackbar(this, title, message, error ? ui::SnackbarType::error : ui::SnackbarType::success);
}

bool ComplexTemplateEditor::saveTemplate() {
  if (saving_ || !titleError_.isEmpty()) return false;
  if (title_->text().trimmed().isEmpty()) {
    titleTimer_->stop();
    titleError_ = l10n::uiText(l10n::PlanningText::templateEnterName);
    title_->setErrorText(titleError_);
    refreshSaveControl();
    return false;
  }
  if (!planning_) return false;
  // Every change still waiting in a card is part of what is saved.
  structure_->flushCards();
  saving_ = true;
  refreshSaveControl();
  QPointer<ComplexTemplateEditor> self(this);
  bool saved = false;
  try {
    std::vector<QString> merged = tags_->tagIds();
    if (services_.database && !tags_->pendingTagNames().empty()) {
      QStringList names;
      for (const auto& n : tags_->pendingTagNames()) names << n;
      getLogger().debug(QStringLiteral("Pending tag names: ") + names.join(QStringLiteral(", ")));
      const QStringList resolved = tags::getOrCreateAbstractTagIdsByName(*services_.database, names, services_.newTagId);
      getLogger().debug(QStringLiteral("Resolved tag ids: ") + resolved.join(QStringLiteral(", ")));
      for (const auto& id : resolved)
        if (std::find(merged.begin(), merged.end(), id) == merged.end()) merged.push_back(id);
    }
    // Only tags that exist are saved, so the record's ids and the tag rows agree.
    std::vector<QString> valid = merged;
    if (services_.database) {
      const auto known = tags::getAbstractTags(*services_.database);
      std::erase_if(valid, [&](const QString& id) {
        const bool exists = std::any_of(known.begin(), known.end(), [&](const tags::AbstractTag& t) { return t.id == id; });
        if (!exists) getLogger().warning(QStringLiteral("Abstract tag with ID ") + id + QStringLiteral(" does not exist, skipping"));
        return !exists;
      });
    }
    TrainingSessionTemplate record = currentTemplate(false);
    record.tagIds = valid;
    if (editing_) record.modifiedDate = now();
    const bool ok = editing_ ? planning_->updateTemplate(record) : planning_->saveTemplate(record);
    if (ok && !record.id.isEmpty() && services_.database) {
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
  if (self) {
    saving_ = false;
    refreshSaveControl();
  }
  return saved;
}

}  // namespace vadavuv::planning
