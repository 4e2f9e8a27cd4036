#pragma once

#include "features/planning/model/training_session_template.h"
#include "features/planning/screens/template_editor/template_assistant_pane.h"
#include "features/planning/screens/template_editor/template_properties_form.h"
#include "features/planning/screens/template_editor/template_structure.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vadavuv::assistant {
class AgentChatSessionStore;
}
namespace vadavuv::athlete {
class AthleteSettingsNotifier;
}
namespace vadavuv::db {
class Database;
}

namespace vadavuv::planning {

class PhaseEditor;
class PlanningState;
class TemplateEditorBar;
class TemplateEditorColumns;
class TemplateEditorUpdates;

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
  void applyProposal(const TrainingSessionTemplate& proposal);
  // Pushed as a phone page, whose app bar has the title: the header does not repeat it.
  void showUnderAppBar();

  bool isEditing() const { return editing_.has_value(); }
  bool isSaving() const { return saving_; }
  // The phases as the editor holds them (waiting card changes not yet applied).
  std::vector<WorkoutStep> phases() const;
  std::vector<PhaseEditor*> phaseEditors() const;
  // The export file the template will be written to (empty with FIT export off).
  QString exportFilePath() const;
  QString currentTemplateJson() const;

  TemplatePropertiesForm* properties() const { return properties_; }
  TemplateStructure* structure() const { return structure_; }
  TemplateAssistantPane* assistant() const { return assistant_; }

 private:
  void refreshExportPath();
  void openExportFolder();
  void refreshSaveControl();
  TrainingSessionTemplate currentTemplate(bool forAssistant) const;
  QDateTime now() const;
  void notify(const QString& title, const QString& message, bool error);

  TemplateEditorServices services_;
  // The page's state; gone when the page is, before a pushed editor.
  QPointer<PlanningState> planning_;
  std::optional<TrainingSessionTemplate> editing_;
  std::function<void()> onClose_;
  bool saving_ = false;

  TemplateEditorBar* bar_ = nullptr;
  TemplatePropertiesForm* properties_ = nullptr;
  TemplateStructure* structure_ = nullptr;
  TemplateAssistantPane* assistant_ = nullptr;
  TemplateEditorColumns* columns_ = nullptr;
};

}  // namespace vadavuv::planning
