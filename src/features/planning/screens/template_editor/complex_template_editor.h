#pragma once

#include "features/planning/model/training_session_template.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QBoxLayout;
class QScrollArea;
class QTimer;
class QVariantAnimation;
class QVBoxLayout;

namespace vadavuv::assistant {
class AgentChatSessionStore;
}
namespace vadavuv::athlete {
class AthleteSettingsNotifier;
}
namespace vadavuv::db {
class Database;
}
namespace vadavuv::ui {
class VadavuvDenseTextField;
class VadavuvDropdownButton;
class VadavuvTextField;
}

namespace vadavuv::planning {

class PhaseEditor;
class PlanningState;
class TemplateEditorBar;
class TemplateEditorUpdates;
class TemplateExportSection;
class TemplateStructure;
class TemplateTagsEditor;
class TrainingTemplateGraphWidget;

// What the template editor works with.
struct TemplateEditorServices {
  PlanningState* planning = nullptr;
  std::function<QString()> appDirectory;
  db::Database* database = nullptr;  // none: no tags
  athlete::AthleteSettingsNotifier* athlete = nullptr;
  std::shared_ptr<assistant::AgentChatSessionStore> chats;  // none: no assistant panel
  TemplateEditorUpdates* updates = nullptr;
  // The clock of new ids, dates and the export file's name (tests fix it).
  std::function<QDateTime()> now;
  // Ids of tag types made by name.
  std::function<QString()> newTagId;
  // Opens a folder in the file manager; false when it could not.
  std::function<bool(const QString& folder)> openFolder;
};

// The screen on which a template is created or edited: its properties and tags, its structure
// (the phase cards and a preview of the planned intensity) and an assistant panel. Nothing is
// stored before Save.
class ComplexTemplateEditor : public QWidget {
  Q_OBJECT

 public:
  ComplexTemplateEditor(TemplateEditorServices services, std::optional<TrainingSessionTemplate> editing,
                        std::function<void()> onClose, QWidget* parent = nullptr);
  ~ComplexTemplateEditor() override;

  // Save or Update; true when the template was stored.
  bool saveTemplate();
  void addPhase();
  void reorderPhases(int oldIndex, int newIndex);
  void deletePhase(int index);
  void addSubPhase(int index);
  void addTagInline(const QString& name);
  void removeTagById(const QString& abstractTagId);
  void applyProposal(const TrainingSessionTemplate& proposal);
  void showAssistant();
  void hideAssistant();
  // Pushed as a phone page, whose app bar has the title: the header does not repeat it.
  void showUnderAppBar();

  bool isEditing() const { return editing_.has_value(); }
  // The phases as the editor holds them (waiting card changes not yet applied).
  std::vector<WorkoutStep> phases() const;
  const std::vector<QString>& tagIds() const;
  const std::vector<QString>& pendingTagNames() const;
  QString titleError() const { return titleError_; }
  bool isAssistantShown() const { return assistantShown_; }
  bool isSaving() const { return saving_; }
  // The export file the template will be written to (empty with FIT export off).
  QString exportFilePath() const;
  QString currentTemplateJson() const;
  std::vector<PhaseEditor*> phaseEditors() const;
  TrainingTemplateGraphWidget* preview() const;
  QTimer* titleTimer() const { return titleTimer_; }
  QVariantAnimation* panelAnimation() const { return animation_; }
  QWidget* assistantPanel() const { return panel_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void buildProperties();
  void refreshExportPath();
  void openExportFolder();
  void refreshSaveControl();
  void relayout();
  void validateTitle();
  TrainingSessionTemplate currentTemplate(bool forAssistant) const;
  QDateTime now() const;
  bool narrow() const;
  void notify(const QString& title, const QString& message, bool error);

  TemplateEditorServices services_;
  // The page's state; gone when the page is, before a pushed editor.
  QPointer<PlanningState> planning_;
  std::optional<TrainingSessionTemplate> editing_;
  std::function<void()> onClose_;
  QString titleError_;
  bool saving_ = false;
  bool assistantShown_ = false;
  bool filling_ = false;

  QTimer* titleTimer_ = nullptr;
  QVariantAnimation* animation_ = nullptr;
  QBoxLayout* body_ = nullptr;
  QScrollArea* leftScroll_ = nullptr;
  QVBoxLayout* leftColumn_ = nullptr;
  QScrollArea* middleScroll_ = nullptr;
  QVBoxLayout* middleColumn_ = nullptr;
  QWidget* divider_ = nullptr;
  QWidget* panelDivider_ = nullptr;
  QWidget* properties_ = nullptr;
  TemplateStructure* structure_ = nullptr;
  TemplateTagsEditor* tags_ = nullptr;
  TemplateExportSection* exportSection_ = nullptr;
  QWidget* panel_ = nullptr;
  TemplateEditorBar* bar_ = nullptr;
  ui::VadavuvDenseTextField* title_ = nullptr;
  ui::VadavuvTextField* description_ = nullptr;
  ui::VadavuvDropdownButton* workoutType_ = nullptr;
};

// "Cross Training", "Cross Country Skiing"; other sports by their name with a capital.
QString workoutTypeDisplayName(WorkoutType type);

}  // namespace vadavuv::planning
