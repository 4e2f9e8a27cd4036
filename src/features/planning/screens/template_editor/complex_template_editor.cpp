#include "features/planning/screens/template_editor/complex_template_editor.h"

#include "features/assistant/screens/agent_chat_app.h"
#include "features/planning/export/garmin_fit_workout_exporter.h"
#include "features/planning/model/planning_settings.h"
#include "features/planning/screens/template_editor/template_editor_assistant.h"
#include "features/planning/screens/template_editor/template_editor_bar.h"
#include "features/planning/screens/template_editor/template_editor_headings.h"
#include "features/planning/screens/template_editor/template_export_section.h"
#include "features/planning/screens/template_editor/template_structure.h"
#include "features/planning/screens/template_editor/template_tags_editor.h"
#include "features/planning/screens/template_preview/training_template_graph_widget.h"
#include "features/planning/state/planning_state.h"
#include "features/planning/state/template_editor_updates.h"
#include "l10n/texts/planning_texts.h"
#include "platform/process_runner.h"
#include "utils/uuid.h"
#include "vadavuv_logger/log_manager.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/dropdown/vadavuv_dropdown_button.h"
#include "vadavuv_ui_library/input/vadavuv_text_field.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QTimer>
#include <QVariantAnimation>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace vadavuv::planning {

namespace {

constexpr int kNarrowWidth = 850;

}  // namespace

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

ComplexTemplateEditor::ComplexTemplateEditor(TemplateEditorServices services, std::optional<TrainingSessionTemplate> editing,
                                             std::function<void()> onClose, QWidget* parent)
    : QWidget(parent),
      services_(std::move(services)),
      planning_(services_.planning),
      editing_(std::move(editing)),
      onClose_(std::move(onClose)) {
  setObjectName(QStringLiteral("templateEditor"));
  if (!services_.now) services_.now = [] { return QDateTime::currentDateTime(); };
  if (!services_.newTagId) services_.newTagId = [] { return Uuid().v4(); };
  if (!services_.openFolder)
    services_.openFolder = [](const QString& folder) { return platform::openPath(*platform::processRunner(), folder); };
  titleTimer_ = new QTimer(this);
  titleTimer_->setSingleShot(true);
  titleTimer_->setInterval(300);
  connect(titleTimer_, &QTimer::timeout, this, [this] {
    titleError_ = title_->text().trimmed().isEmpty() ? l10n::uiText(l10n::PlanningText::templateEnterName) : QString();
    title_->setErrorText(titleError_);
    refreshSaveControl();
  });
  animation_ = new QVariantAnimation(this);
  animation_->setDuration(300);
  animation_->setStartValue(0.0);
  animation_->setEndValue(1.0);
  connect(animation_, &QVariantAnimation::valueChanged, this, [this] { relayout(); });
  connect(animation_, &QVariantAnimation::finished, this, [this] {
    if (animation_->direction() == QAbstractAnimation::Backward) {
      assistantShown_ = false;
      if (panel_) {
        panel_->hide();
        panel_->deleteLater();
        panel_ = nullptr;
      }
      refreshSaveControl();
    }
    relayout();
  });

  auto* frame = new QVBoxLayout(this);
  frame->setContentsMargins(0, 0, 0, 0);
  frame->setSpacing(0);
  bar_ = new TemplateEditorBar(editing_.has_value(), services_.chats != nullptr, this);
  connect(bar_, &TemplateEditorBar::backPressed, this, [this] {
    if (onClose_) onClose_();
  });
  connect(bar_, &TemplateEditorBar::savePressed, this, [this] { saveTemplate(); });
  connect(bar_, &TemplateEditorBar::assistantOpenPressed, this, &ComplexTemplateEditor::showAssistant);
  connect(bar_, &TemplateEditorBar::assistantCollapsePressed, this, &ComplexTemplateEditor::hideAssistant);
  frame->addWidget(bar_);
  auto* line = new QWidget(this);
  line->setFixedHeight(1);
  line->setStyleSheet(QStringLiteral("background-color: palette(mid);"));
  frame->addWidget(line);
  body_ = new QBoxLayout(QBoxLayout::LeftToRight);
  body_->setSpacing(0);
  frame->addLayout(body_, 1);

  const auto scroll = [this](QScrollArea*& area, QVBoxLayout*& column) {
    area = new QScrollArea(this);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget(area);
    column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(16);
    column->addStretch(1);
    area->setWidget(content);
  };
  scroll(leftScroll_, leftColumn_);
  leftScroll_->setObjectName(QStringLiteral("templatePropertiesColumn"));
  scroll(middleScroll_, middleColumn_);
  middleScroll_->setObjectName(QStringLiteral("templateStructureColumn"));
  divider_ = new QWidget(this);
  divider_->setFixedWidth(1);
  divider_->setStyleSheet(QStringLiteral("background-color: palette(mid);"));
  panelDivider_ = new QWidget(this);
  panelDivider_->setFixedWidth(1);
  panelDivider_->setStyleSheet(QStringLiteral("background-color: palette(mid);"));
  body_->addWidget(leftScroll_);
  body_->addWidget(divider_);
  body_->addWidget(middleScroll_);
  body_->addWidget(panelDivider_);

  buildProperties();
  structure_ = new TemplateStructure(editing_ ? editing_->structure : std::vector<WorkoutStep>{}, services_.athlete, this);

  if (editing_) {
    title_->setText(editing_->title);
    description_->setText(editing_->description.value_or(QString()));
    workoutType_->setCurrentIndex(static_cast<int>(editing_->workoutType));
  }
  // Attached after the first fill: opening a template does not validate.
  connect(title_, &ui::VadavuvDenseTextField::textChanged, this, [this] {
    validateTitle();
    refreshExportPath();
  });
  if (services_.updates)
    connect(services_.updates, &TemplateEditorUpdates::proposed, this, &ComplexTemplateEditor::applyProposal);
  if (planning_) connect(planning_, &PlanningState::changed, this, [this] { refreshExportPath(); });
  // Made after the cards: the tag input comes after them in the keyboard's order.
  tags_->refresh();
  refreshExportPath();
  refreshSaveControl();
  relayout();
}

ComplexTemplateEditor::~ComplexTemplateEditor() {
  // The cards go first: their focus and timer signals must not reach a half-destroyed editor.
  delete structure_;
}

QDateTime ComplexTemplateEditor::now() const { return services_.now(); }

bool ComplexTemplateEditor::narrow() const {
  const QWidget* w = window();
  return (w && w != this ? w->width() : width()) < kNarrowWidth;
}

void ComplexTemplateEditor::showUnderAppBar() { bar_->hideTitle(); }

void ComplexTemplateEditor::refreshSaveControl() {
  bar_->setState(titleError_.isEmpty(), saving_, assistantShown_);
}

void ComplexTemplateEditor::buildProperties() {
  properties_ = new QWidget(this);
  properties_->setObjectName(QStringLiteral("templateProperties"));
  auto* column = new QVBoxLayout(properties_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);
  column->addWidget(editorHeading(l10n::uiText(l10n::PlanningText::templateProperties), properties_));
  column->addSpacing(8);
  column->addWidget(fieldCaption(l10n::uiText(l10n::PlanningText::templateName), properties_));
  ui::TextFieldOptions titleOptions;
  titleOptions.label = l10n::uiText(l10n::PlanningText::templateName);
  title_ = new ui::VadavuvDenseTextField(titleOptions, properties_);
  title_->setObjectName(QStringLiteral("template_create_name_field"));
  title_->setAccessibleName(l10n::uiText(l10n::PlanningText::templateName));
  column->addWidget(title_);
  column->addSpacing(8);
  column->addWidget(fieldCaption(l10n::uiText(l10n::PlanningText::templateDescriptionOptional), properties_));
  ui::TextFieldOptions descriptionOptions;
  descriptionOptions.label = l10n::uiText(l10n::PlanningText::templateDescription);
  descriptionOptions.maxLines = 3;
  description_ = new ui::VadavuvTextField(descriptionOptions, properties_);
  description_->setObjectName(QStringLiteral("template_create_description_field"));
  description_->setAccessibleName(l10n::uiText(l10n::PlanningText::templateDescriptionOptional));
  column->addWidget(description_);
  column->addSpacing(8);
  column->addWidget(fieldCaption(l10n::uiText(l10n::PlanningText::templateWorkoutType), properties_));
  const std::vector<WorkoutType> types = {WorkoutType::swim,     WorkoutType::bike,  WorkoutType::run,
                                          WorkoutType::xTrain,   WorkoutType::mtb,   WorkoutType::strength,
                                          WorkoutType::xcSki,    WorkoutType::rowing, WorkoutType::walk,
                                          WorkoutType::other};
  workoutType_ = ui::makeVadavuvDropdownButton<WorkoutType>(
      types, WorkoutType::run, [this](const WorkoutType&) {}, l10n::uiText(l10n::PlanningText::templateSelectWorkoutType),
      workoutTypeDisplayName, {}, {}, properties_);
  workoutType_->setOnChanged([this](int index) {
    if (index >= 0) workoutType_->setCurrentIndex(index);
  });
  workoutType_->setObjectName(QStringLiteral("workout_type_select"));
  column->addWidget(workoutType_);
  column->addSpacing(8);
  column->addWidget(fieldCaption(l10n::uiText(l10n::PlanningText::templateTags), properties_));
  tags_ = new TemplateTagsEditor(services_.database, editing_ ? editing_->tagIds : std::vector<QString>{}, properties_);
  column->addWidget(tags_);
  exportSection_ = new TemplateExportSection(properties_);
  connect(exportSection_, &TemplateExportSection::pathPressed, this, &ComplexTemplateEditor::openExportFolder);
  column->addWidget(exportSection_);
}

void ComplexTemplateEditor::openExportFolder() {
  const QString folder = QFileInfo(exportFilePath()).absolutePath();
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

void ComplexTemplateEditor::relayout() {
  const double v = animation_->currentValue().isValid() ? animation_->currentValue().toDouble() : 0.0;
  const bool phone = narrow();
  body_->setDirection(phone ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
  // The structure joins the properties' column with the panel shown, and on a narrow window.
  const bool oneColumn = assistantShown_ || phone;
  QVBoxLayout* target = oneColumn ? leftColumn_ : middleColumn_;
  if (properties_->parentWidget() != leftColumn_->parentWidget()) leftColumn_->insertWidget(0, properties_);
  if (structure_->parentWidget() != target->parentWidget()) target->insertWidget(target->count() - 1, structure_);
  if (leftColumn_->indexOf(properties_) != 0) leftColumn_->insertWidget(0, properties_);
  middleScroll_->setVisible(!oneColumn);
  divider_->setVisible(!oneColumn && !phone);
  const bool panel = assistantShown_ && v > 0.0 && panel_;
  panelDivider_->setVisible(panel && !phone);
  if (panel_) panel_->setVisible(panel);
  const int left = oneColumn ? static_cast<int>(std::lround(30 + 25 * v)) : 30;
  body_->setStretchFactor(leftScroll_, phone ? 1 : left);
  body_->setStretchFactor(middleScroll_, 70);
  if (panel_) {
    body_->setStretchFactor(panel_, phone ? 0 : std::clamp(static_cast<int>(std::lround(45 * v)), 1, 45));
    if (phone) panel_->setFixedHeight(460);
    else panel_->setMinimumHeight(0), panel_->setMaximumHeight(QWIDGETSIZE_MAX);
    auto* effect = panel_->graphicsEffect();
    Q_UNUSED(effect);
  }
}

void ComplexTemplateEditor::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  relayout();
}

void ComplexTemplateEditor::showAssistant() {
  if (!services_.chats || assistantShown_) return;
  assistantShown_ = true;
  assistant::AgentChatAppOptions options;
  options.chatInstanceKey = kTemplateEditorChatKey;
  options.widgetMode = QStringLiteral("embed");
  options.context = Json{{"modules", Json::array({"training", "scheduling"})}};
  options.showAppBar = false;
  options.showSuggestionChips = true;
  options.hintText = kTemplateEditorChatHint;
  QPointer<ComplexTemplateEditor> self(this);
  options.messageDecorator = [self](const QString& message) {
    return aiTemplateEditMessageDecorator(message, self ? self->currentTemplateJson() : QStringLiteral("{}"));
  };
  auto* chat = new assistant::AgentChatApp(services_.chats, std::move(options), this);
  chat->setObjectName(QStringLiteral("templateEditorChat"));
  panel_ = chat;
  body_->addWidget(panel_);
  animation_->setDirection(QAbstractAnimation::Forward);
  animation_->start();
  refreshSaveControl();
  relayout();
}

void ComplexTemplateEditor::hideAssistant() {
  if (!assistantShown_) return;
  animation_->setDirection(QAbstractAnimation::Backward);
  animation_->start();
}

void ComplexTemplateEditor::validateTitle() {
  if (filling_) return;
  titleTimer_->start();
}

std::vector<WorkoutStep> ComplexTemplateEditor::phases() const { return structure_->phases(); }
std::vector<PhaseEditor*> ComplexTemplateEditor::phaseEditors() const { return structure_->phaseEditors(); }
TrainingTemplateGraphWidget* ComplexTemplateEditor::preview() const { return structure_->preview(); }
void ComplexTemplateEditor::addPhase() { structure_->addPhase(); }
void ComplexTemplateEditor::reorderPhases(int oldIndex, int newIndex) { structure_->reorderPhases(oldIndex, newIndex); }
void ComplexTemplateEditor::deletePhase(int index) { structure_->deletePhase(index); }
void ComplexTemplateEditor::addSubPhase(int index) { structure_->addSubPhase(index); }
const std::vector<QString>& ComplexTemplateEditor::tagIds() const { return tags_->tagIds(); }
const std::vector<QString>& ComplexTemplateEditor::pendingTagNames() const { return tags_->pendingTagNames(); }
void ComplexTemplateEditor::addTagInline(const QString& name) { tags_->addTagInline(name); }
void ComplexTemplateEditor::removeTagById(const QString& abstractTagId) { tags_->removeTagById(abstractTagId); }

}  // namespace vadavuv::planning
