/*
 * Assembles the template editing screen from a bar, a properties form, a structure editor and an
 * assistant pane, and connects them. The parts do not call each other: their signals come to the
 * editor, which passes the combined state back to the bar and keeps the export path current.
 * Proposals from the updates object arrive the same way and go to applyProposal. The constructor
 * fills in missing services first, since later code calls them without checking.
 */
#include "features/planning/screens/template_editor/complex_template_editor.h"

#include "features/planning/screens/template_editor/template_editor_assistant.h"
#include "features/planning/screens/template_editor/template_editor_bar.h"
#include "features/planning/screens/template_editor/template_editor_columns.h"
#include "features/planning/screens/template_editor/template_export_section.h"
#include "features/planning/screens/template_editor/template_tags_editor.h"
#include "features/planning/state/planning_state.h"
#include "features/planning/state/template_editor_updates.h"
#include "l10n/texts/planning_texts.h"
#include "platform/process_runner.h"
#include "utils/uuid.h"
#include "vadavuv_logger/log_manager.h"

#include <QDir>
#include <QFileInfo>
#include <QVBoxLayout>

namespace vadavuv::planning {

// planning_ is read from services_, not from the parameter, which has been moved from by then.
// This relies on services_ being declared before planning_ in the class.
ComplexTemplateEditor::ComplexTemplateEditor(TemplateEditorServices services, std::optional<TrainingSessionTemplate> editing,
                                             std::function<void()> onClose, QWidget* parent)
    : QWidget(parent),
      services_(std::move(services)),
      planning_(services_.planning),
      editing_(std::move(editing)),
      onClose_(std::move(onClose)) {
  setObjectName(QStringLiteral("templateEditor"));
  // An empty std::function throws when called, so defaults stand in for the clock, the id maker
  // and the folder opener. Those given by the caller are kept.
  if (!services_.now) services_.now = [] { return QDateTime::currentDateTime(); };
  if (!services_.newTagId) services_.newTagId = [] { return Uuid().v4(); };
  if (!services_.openFolder)
    services_.openFolder = [](const QString& folder) { return platform::openPath(*platform::processRunner(), folder); };

  auto* frame = new QVBoxLayout(this);
  frame->setContentsMargins(0, 0, 0, 0);
  frame->setSpacing(0);
  bar_ = new TemplateEditorBar(editing_.has_value(), services_.chats != nullptr, this);
  frame->addWidget(bar_);
  auto* line = new QWidget(this);
  line->setFixedHeight(1);
  line->setStyleSheet(QStringLiteral("background-color: palette(mid);"));
  frame->addWidget(line);

  columns_ = new TemplateEditorColumns(this);
  frame->addWidget(columns_, 1);
  properties_ = new TemplatePropertiesForm(services_.database, editing_, this);
  structure_ = new TemplateStructure(editing_ ? editing_->structure : std::vector<WorkoutStep>{}, services_.athlete, this);
  // The callback lives in the assistant pane, so it holds a guarded pointer and sends "{}" once
  // the editor is gone. The template is read when a message is decorated, so each message carries
  // the state of that moment.
  QPointer<ComplexTemplateEditor> self(this);
  assistant_ = new TemplateAssistantPane(
      services_.chats,
      [self](const QString& message) {
        return aiTemplateEditMessageDecorator(message, self ? self->currentTemplateJson() : QStringLiteral("{}"));
      },
      this);
  columns_->setParts(properties_, structure_, assistant_);

  connect(bar_, &TemplateEditorBar::backPressed, this, [this] {
    if (onClose_) onClose_();
  });
  connect(bar_, &TemplateEditorBar::savePressed, this, [this] { saveTemplate(); });
  connect(bar_, &TemplateEditorBar::assistantOpenPressed, assistant_, &TemplateAssistantPane::open);
  connect(bar_, &TemplateEditorBar::assistantCollapsePressed, assistant_, &TemplateAssistantPane::collapse);
  connect(assistant_, &TemplateAssistantPane::shownChanged, this, &ComplexTemplateEditor::refreshSaveControl);
  connect(assistant_, &TemplateAssistantPane::moved, columns_, &TemplateEditorColumns::relayout);
  connect(properties_, &TemplatePropertiesForm::titleEdited, this, &ComplexTemplateEditor::refreshExportPath);
  connect(properties_, &TemplatePropertiesForm::titleErrorChanged, this, &ComplexTemplateEditor::refreshSaveControl);
  connect(properties_->exportSection(), &TemplateExportSection::pathPressed, this, &ComplexTemplateEditor::openExportFolder);
  // Both updates and planning may be null; the editor then works without proposals or without
  // following planning changes.
  if (services_.updates)
    connect(services_.updates, &TemplateEditorUpdates::proposed, this, &ComplexTemplateEditor::applyProposal);
  if (planning_) connect(planning_, &PlanningState::changed, this, [this] { refreshExportPath(); });
  // Made after the cards: the tag input comes after them in the keyboard's order.
  properties_->tags()->refresh();
  // The connections above report later changes, so the starting path and button state are set once
  // by hand.
  refreshExportPath();
  refreshSaveControl();
}

// Deleting a child early is allowed in Qt: it removes itself from its parent, so the base
// destructor does not delete it again.
ComplexTemplateEditor::~ComplexTemplateEditor() {
  // The cards go first: their focus and timer signals must not reach a half-destroyed editor.
  delete structure_;
}

QDateTime ComplexTemplateEditor::now() const { return services_.now(); }

void ComplexTemplateEditor::showUnderAppBar() { bar_->hideTitle(); }

// Passes the title check, the saving flag and the pane's visibility together, read afresh, so it
// does not matter which signal triggered the call.
void ComplexTemplateEditor::refreshSaveControl() {
  bar_->setState(properties_->titleError().isEmpty(), saving_, assistant_->isShown());
}

void ComplexTemplateEditor::openExportFolder() {
  const QString folder = QFileInfo(exportFilePath()).absolutePath();
  // Stays false when a step throws, so an exception and a plain failure end in the same message
  // below. The chain stops at the first failure: a folder that could not be made is not opened.
  bool ok = false;
  try {
    // The folder is made by the first export; opened before that, it is made now.
    ok = !folder.isEmpty() && QDir().mkpath(folder) && services_.openFolder(folder);
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error opening file location"), QString::fromUtf8(e.what()));
  }
  if (!ok) {
    getLogger().error(QStringLiteral("Error opening file location"));
    notify(l10n::uiText(l10n::PlanningText::templateError), l10n::uiText(l10n::PlanningText::templateCouldNotOpenLocation), true);
  }
}

// Both read from structure_, so the editor holds no second copy of the phases that could drift
// apart from the cards.
std::vector<WorkoutStep> ComplexTemplateEditor::phases() const { return structure_->phases(); }
std::vector<PhaseEditor*> ComplexTemplateEditor::phaseEditors() const { return structure_->phaseEditors(); }

}  // namespace vadavuv::planning

#include "moc_complex_template_editor.cpp"
