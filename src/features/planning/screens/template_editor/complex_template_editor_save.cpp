#include "features/planning/screens/template_editor/complex_template_editor.h"

#include "features/assistant/screens/agent_chat_app.h"
#include "features/planning/export/garmin_fit_workout_exporter.h"
#include "features/planning/model/planning_settings.h"
#include "features/planning/screens/template_editor/phase_editor/phase_editor.h"
#include "features/planning/screens/template_editor/phase_editor/phase_values.h"
#include "features/planning/screens/template_editor/template_editor_assistant.h"
#include "features/planning/screens/template_preview/training_template_graph_widget.h"
#include "features/planning/state/planning_state.h"
#include "features/planning/state/template_editor_updates.h"
#include "features/tags/data/abstract_tag.h"
#include "features/tags/data/tag_entity.h"
#include "features/tags/model/tag_model.h"
#include "features/tags/template_tags.h"
#include "common_components/input/tag_input_field/tag_input_field.h"
#include "platform/process_runner.h"
#include "utils/uuid.h"
#include "vadavuv_logger/log_manager.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/dropdown/vadavuv_dropdown_button.h"
#include "vadavuv_ui_library/input/vadavuv_text_field.h"
#include "vadavuv_ui_library/layout/flow_layout.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"
#include "vadavuv_ui_library/tags/tag_chip_squared.h"
#include "vadavuv_ui_library/vadavuv_icon/vadavuv_icon_svg.h"
#include "l10n/app_texts.h"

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

void ComplexTemplateEditor::refreshTags() {
  auto* flow = tags_->layout();
  while (QLayoutItem* item = flow->takeAt(0)) {
    if (item->widget()) item->widget()->deleteLater();
    delete item;
  }
  std::vector<tags::AbstractTag> known;
  if (services_.database) {
    try {
      known = tags::getAbstractTags(*services_.database);
    } catch (const std::exception& e) {
      getLogger().warning(QStringLiteral("Could not read the tags"), QString::fromUtf8(e.what()));
    }
  }
  QStringList shownNames;
  for (const QString& id : tagIds_) {
    auto it = std::find_if(known.begin(), known.end(), [&](const tags::AbstractTag& t) { return t.id == id; });
    if (it == known.end()) continue;
    const QString name = it->customName && !it->customName->isEmpty() ? *it->customName : it->tagTypeCode;
    shownNames << name.toLower();
    flow->addWidget(new ui::TagChipSquared(it->color, name, 0.9, [this, id] {
      QMetaObject::invokeMethod(this, [this, id] { removeTagById(id); }, Qt::QueuedConnection);
    }, tags_));
  }
  for (const QString& name : pendingTagNames_) {
    if (shownNames.contains(name.toLower())) continue;
    flow->addWidget(new ui::TagChipSquared(QStringLiteral("#808080"), name, 0.9, [this, name] {
      QMetaObject::invokeMethod(this, [this, name] {
        std::erase_if(pendingTagNames_, [&](const QString& n) { return n == name; });
        refreshTags();
      }, Qt::QueuedConnection);
    }, tags_));
  }
  auto* input = new ui::components::TagInputField([this](const QString& name) {
    QMetaObject::invokeMethod(this, [this, name] { addTagInline(name); }, Qt::QueuedConnection);
  }, 140, {}, tags_);
  input->setObjectName(QStringLiteral("template_create_tag_input"));
  input->setSuggestionSource([database = services_.database](const QString& text) {
    std::vector<ui::components::TagSuggestion> out;
    if (!database) return out;
    try {
      for (const auto& type : tags::tagTypesMatching(tags::getAbstractTags(*database), text))
        out.push_back({type.customName.value_or(QString()), type.tagTypeCode,
                       tags::parseTagColor(type.color).value_or(QColor(0xFF9E9E9E))});
    } catch (const std::exception& e) {
      getLogger().warning(QStringLiteral("Tag types not read: ") + QString::fromUtf8(e.what()));
    }
    return out;
  });
  flow->addWidget(input);
}

void ComplexTemplateEditor::addTagInline(const QString& typed) {
  const QString name = typed.trimmed();
  if (name.isEmpty()) return;
  // Shown tags of that name (the template's own, or waiting ones) take no second chip.
  if (services_.database) {
    try {
      for (const auto& t : tags::getAbstractTags(*services_.database)) {
        if (std::find(tagIds_.begin(), tagIds_.end(), t.id) == tagIds_.end()) continue;
        const QString shown = t.customName && !t.customName->isEmpty() ? *t.customName : t.tagTypeCode;
        if (shown.toLower() == name.toLower()) return;
      }
    } catch (const std::exception&) {
    }
  }
  for (const QString& p : pendingTagNames_)
    if (p.toLower() == name.toLower()) return;
  pendingTagNames_.push_back(name);
  refreshTags();
}

void ComplexTemplateEditor::removeTagById(const QString& abstractTagId) {
  std::erase(tagIds_, abstractTagId);
  refreshTags();
}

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
  exportPath_->setText(dir.isEmpty() ? l10n::uiText(l10n::Text::templateLoadingDirectory) : exportFilePath());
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
  t.tagIds = tagIds_;
  return t;
}

QString ComplexTemplateEditor::currentTemplateJson() const { return templateJsonForAssistant(currentTemplate(true)); }

void ComplexTemplateEditor::applyProposal(const TrainingSessionTemplate& proposal) {
  flushCards();
  title_->setText(proposal.title);
  validateTitle();
  description_->setText(proposal.description.value_or(QString()));
  workoutType_->setCurrentIndex(static_cast<int>(proposal.workoutType));
  // Every phase is new: its card too.
  nodes_.clear();
  for (const auto& step : proposal.structure) nodes_.push_back({nextId_++, 0, step});
  tagIds_ = proposal.tagIds;
  getLogger().debug(QStringLiteral("Template updated from AI: ") + proposal.title);
  refreshCards();
  refreshTags();
  refreshExportPath();
}

void ComplexTemplateEditor::notify(const QString& title, const QString& message, bool error) {
  ui::showVadavuvSnackbar(this, title, message, error ? ui::SnackbarType::error : ui::SnackbarType::success);
}

bool ComplexTemplateEditor::saveTemplate() {
  if (saving_ || !titleError_.isEmpty()) return false;
  if (title_->text().trimmed().isEmpty()) {
    titleTimer_->stop();
    titleError_ = l10n::uiText(l10n::Text::templateEnterName);
    title_->setErrorText(titleError_);
    refreshSaveControl();
    return false;
  }
  if (!planning_) return false;
  // Every change still waiting in a card is part of what is saved.
  flushCards();
  saving_ = true;
  refreshSaveControl();
  QPointer<ComplexTemplateEditor> self(this);
  bool saved = false;
  try {
    std::vector<QString> merged = tagIds_;
    if (services_.database && !pendingTagNames_.empty()) {
      QStringList names;
      for (const auto& n : pendingTagNames_) names << n;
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
        notify(l10n::uiText(l10n::Text::templateSuccess),
               editing_ ? l10n::uiText(l10n::Text::templateUpdated) : l10n::uiText(l10n::Text::templateCreated),
               false);
        saving_ = false;
        if (onClose_) onClose_();
        return true;
      }
      notify(l10n::uiText(l10n::Text::templateError), editing_ ? l10n::uiText(l10n::Text::templateUpdateFailed) : l10n::uiText(l10n::Text::templateCreateFailed),
             true);
    }
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error saving template: ") + QString::fromUtf8(e.what()));
    if (self) notify(l10n::uiText(l10n::Text::templateErrorSaving), l10n::uiText(l10n::Text::templateErrorPrefix).arg(QString::fromUtf8(e.what())), true);
  }
  if (self) {
    saving_ = false;
    refreshSaveControl();
  }
  return saved;
}

}  // namespace vadavuv::planning
