#include "features/planning/screens/template_editor/complex_template_editor.h"

#include "common_components/input/tag_input_field/tag_input_field.h"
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
#include "features/tags/template_tags.h"
#include "l10n/texts/planning_texts.h"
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

namespace {

constexpr const char* kPhaseMime = "application/x-vadavuv-phase-index";
constexpr int kNarrowWidth = 850;

QLabel* editorHeading(const QString& text, QWidget* parent, int size = 16) {
  auto* label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  QFont f = label->font();
  f.setPixelSize(size);
  f.setWeight(QFont::DemiBold);
  label->setFont(f);
  return label;
}

QLabel* fieldCaption(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  QFont f = label->font();
  f.setPixelSize(12);
  label->setFont(f);
  return label;
}

// A handle that drags its phase to another place of the list.
class PhaseGrip : public QWidget {
 public:
  PhaseGrip(int index, QWidget* parent) : QWidget(parent), index_(index) {
    setFixedWidth(20);
    setCursor(Qt::OpenHandCursor);
    setToolTip(l10n::uiText(l10n::PlanningText::templateDragToReorder));
    setAccessibleName(l10n::uiText(l10n::PlanningText::templateDragToReorder));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 16, 0, 0);
    auto* icon = new ui::VadavuvIconButton(ui::LucideIcon::gripVertical, 16, true, this);
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(icon);
    column->addStretch(1);
  }

 protected:
  void mousePressEvent(QMouseEvent* e) override { start_ = e->position().toPoint(); }
  void mouseMoveEvent(QMouseEvent* e) override {
    if (!(e->buttons() & Qt::LeftButton)) return;
    if ((e->position().toPoint() - start_).manhattanLength() < QApplication::startDragDistance()) return;
    auto* drag = new QDrag(this);
    auto* mime = new QMimeData;
    mime->setData(kPhaseMime, QByteArray::number(index_));
    drag->setMimeData(mime);
    drag->exec(Qt::MoveAction);
  }

 private:
  int index_;
  QPoint start_;
};

// The phase cards; a dropped grip moves its phase to the place under the pointer.
class PhaseListWidget : public QWidget {
 public:
  explicit PhaseListWidget(std::function<void(int, int)> onMove, QWidget* parent)
      : QWidget(parent), onMove_(std::move(onMove)) {
    setAcceptDrops(true);
  }

 protected:
  void dragEnterEvent(QDragEnterEvent* e) override {
    if (e->mimeData()->hasFormat(kPhaseMime)) e->acceptProposedAction();
  }
  void dragMoveEvent(QDragMoveEvent* e) override {
    if (e->mimeData()->hasFormat(kPhaseMime)) e->acceptProposedAction();
  }
  void dropEvent(QDropEvent* e) override {
    bool ok = false;
    const int from = e->mimeData()->data(kPhaseMime).toInt(&ok);
    if (!ok) return;
    const int y = e->position().toPoint().y();
    int to = 0;
    for (QWidget* row : findChildren<QWidget*>(QStringLiteral("phaseRow"), Qt::FindDirectChildrenOnly)) {
      if (!row->isVisible()) continue;
      if (y > row->geometry().center().y()) ++to;
    }
    e->acceptProposedAction();
    // The old index below the new one: the new place counts the phase itself.
    if (onMove_) QMetaObject::invokeMethod(this, [this, from, to] { onMove_(from, to); }, Qt::QueuedConnection);
  }

 private:
  std::function<void(int, int)> onMove_;
};

// A box that runs its action on a click.
class ClickableBox : public QWidget {
 public:
  ClickableBox(std::function<void()> onClick, QWidget* parent) : QWidget(parent), onClick_(std::move(onClick)) {}

 protected:
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && onClick_) onClick_();
  }

 private:
  std::function<void()> onClick_;
};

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
  if (editing_) {
    for (const auto& step : editing_->structure) nodes_.push_back({nextId_++, 0, step});
    tagIds_ = editing_->tagIds;
  }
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
  buildHeader(frame);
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
  buildStructure();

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
  refreshCards();
  refreshTags();
  refreshExportPath();
  refreshSaveControl();
  relayout();
}

ComplexTemplateEditor::~ComplexTemplateEditor() {
  // The cards go first: their focus and timer signals must not reach a half-destroyed editor.
  for (auto& card : cards_)
    if (card.row) delete card.row.data();
  cards_.clear();
}

QDateTime ComplexTemplateEditor::now() const { return services_.now(); }

bool ComplexTemplateEditor::narrow() const {
  const QWidget* w = window();
  return (w && w != this ? w->width() : width()) < kNarrowWidth;
}

void ComplexTemplateEditor::showUnderAppBar() { heading_->hide(); }

void ComplexTemplateEditor::buildHeader(QVBoxLayout* column) {
  auto* header = new QWidget(this);
  header->setObjectName(QStringLiteral("templateEditorHeader"));
  auto* row = new QHBoxLayout(header);
  row->setContentsMargins(8, 8, 16, 8);
  row->setSpacing(8);
  auto* back = new ui::VadavuvIconButton(ui::LucideIcon::arrowLeft, 18, true, header);
  back->setObjectName(QStringLiteral("templateEditorBack"));
  back->setTooltipText(l10n::uiText(l10n::PlanningText::templateBackToPlanning));
  back->setAccessibleName(l10n::uiText(l10n::PlanningText::templateBackToPlanning));
  back->setOnPressed([this] {
    if (onClose_) onClose_();
  });
  row->addWidget(back);
  heading_ = editorHeading(editing_ ? l10n::uiText(l10n::PlanningText::templateEditTitle) : l10n::uiText(l10n::PlanningText::templateCreateTitle), header, 18);
  row->addWidget(heading_);
  row->addStretch(1);
  assistantControl_ = new QWidget(header);
  auto* assistantRow = new QHBoxLayout(assistantControl_);
  assistantRow->setContentsMargins(0, 0, 0, 0);
  row->addWidget(assistantControl_);
  saveHolder_ = new QWidget(header);
  auto* saveRow = new QHBoxLayout(saveHolder_);
  saveRow->setContentsMargins(0, 0, 0, 0);
  save_ = new ui::VadavuvButton(editing_ ? l10n::uiText(l10n::PlanningText::templateUpdate) : l10n::uiText(l10n::PlanningText::templateSave), saveHolder_);
  save_->setObjectName(QStringLiteral("templateEditorSave"));
  save_->setOnPressed([this] { saveTemplate(); });
  saveRow->addWidget(save_);
  auto* spinner = new QLabel(l10n::uiText(l10n::PlanningText::templateSaving), saveHolder_);
  spinner->setObjectName(QStringLiteral("templateEditorSaving"));
  spinner->hide();
  saveRow->addWidget(spinner);
  row->addWidget(saveHolder_);
  column->addWidget(header);
}

void ComplexTemplateEditor::refreshSaveControl() {
  save_->setEnabledInput(titleError_.isEmpty());
  save_->setVisible(!saving_);
  if (auto* spinner = saveHolder_->findChild<QLabel*>(QStringLiteral("templateEditorSaving"))) spinner->setVisible(saving_);
  // The assistant control: the outlined "vadavuv.ai" while the panel is hidden, a collapse icon
  // while it is shown.
  auto* row = assistantControl_->layout();
  while (QLayoutItem* item = row->takeAt(0)) {
    if (item->widget()) item->widget()->deleteLater();
    delete item;
  }
  if (!services_.chats) return;
  if (!assistantShown_) {
    auto* open = new ui::VadavuvOutlinedIconButton(ui::LucideIcon::sparkles, QStringLiteral("vadavuv.ai"), assistantControl_);
    open->setObjectName(QStringLiteral("templateEditorAssistant"));
    const bool dark = palette().color(QPalette::Window).lightness() < 128;
    open->setBorderColor(dark ? QColor::fromRgba(0xFFFECACA) : QColor::fromRgba(0xFFC2185B));
    open->setOnPressed([this] { showAssistant(); });
    row->addWidget(open);
  } else {
    auto* close = new ui::VadavuvIconButton(ui::LucideIcon::panelLeftClose, 18, true, assistantControl_);
    close->setObjectName(QStringLiteral("templateEditorAssistantCollapse"));
    close->setTooltipText(l10n::uiText(l10n::PlanningText::templateCollapseToSide));
    close->setAccessibleName(l10n::uiText(l10n::PlanningText::templateCollapseToSide));
    close->setOnPressed([this] { hideAssistant(); });
    row->addWidget(close);
  }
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
  tags_ = new QWidget(properties_);
  tags_->setObjectName(QStringLiteral("templateTags"));
  new ui::FlowLayout(tags_, 6, 6);
  column->addWidget(tags_);
  exportSection_ = new QWidget(properties_);
  exportSection_->setObjectName(QStringLiteral("templateExportSection"));
  auto* exportColumn = new QVBoxLayout(exportSection_);
  exportColumn->setContentsMargins(0, 8, 0, 0);
  exportColumn->addWidget(editorHeading(l10n::uiText(l10n::PlanningText::templateExport), exportSection_, 14));
  auto* box = new ClickableBox([this] {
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
  }, exportSection_);
  box->setObjectName(QStringLiteral("templateExportPath"));
  box->setCursor(Qt::PointingHandCursor);
  box->setToolTip(l10n::uiText(l10n::PlanningText::templateOpenExportFolder));
  box->setAccessibleName(l10n::uiText(l10n::PlanningText::templateFitExportPath));
  auto* boxColumn = new QVBoxLayout(box);
  boxColumn->setContentsMargins(8, 8, 8, 8);
  boxColumn->addWidget(fieldCaption(l10n::uiText(l10n::PlanningText::templateFitExportPath), box));
  exportPath_ = new QLabel(box);
  exportPath_->setTextFormat(Qt::PlainText);
  exportPath_->setObjectName(QStringLiteral("templateExportPathText"));
  exportPath_->setWordWrap(true);
  exportPath_->setAttribute(Qt::WA_TransparentForMouseEvents);
  QFont mono(QStringLiteral("monospace"));
  mono.setStyleHint(QFont::Monospace);
  mono.setUnderline(true);
  mono.setPixelSize(12);
  exportPath_->setFont(mono);
  boxColumn->addWidget(exportPath_);
  exportColumn->addWidget(box);
  column->addWidget(exportSection_);
}

void ComplexTemplateEditor::buildStructure() {
  structure_ = new QWidget(this);
  structure_->setObjectName(QStringLiteral("templateStructure"));
  auto* column = new QVBoxLayout(structure_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);
  previewSection_ = new QWidget(structure_);
  auto* previewColumn = new QVBoxLayout(previewSection_);
  previewColumn->setContentsMargins(0, 0, 0, 0);
  previewColumn->addWidget(editorHeading(l10n::uiText(l10n::PlanningText::templatePreview), previewSection_));
  // Empty until the cards are made: refreshPreview() draws it once, with them.
  preview_ = new TrainingTemplateGraphWidget({}, 300, services_.athlete, previewSection_);
  previewColumn->addWidget(preview_);
  column->addWidget(previewSection_);
  auto* row = new QHBoxLayout();
  row->addWidget(editorHeading(l10n::uiText(l10n::PlanningText::templateSessionStructure), structure_));
  row->addStretch(1);
  auto* add = new ui::VadavuvOutlinedButton(l10n::uiText(l10n::PlanningText::templateAddPhase), structure_);
  add->setObjectName(QStringLiteral("templateAddPhase"));
  add->setOnPressed([this] { addPhase(); });
  row->addWidget(add);
  column->addLayout(row);
  phaseList_ = new PhaseListWidget([this](int from, int to) { reorderPhases(from, to); }, structure_);
  phaseList_->setObjectName(QStringLiteral("templatePhaseList"));
  phaseColumn_ = new QVBoxLayout(phaseList_);
  phaseColumn_->setContentsMargins(0, 0, 0, 0);
  phaseColumn_->setSpacing(0);
  column->addWidget(phaseList_);
  emptyState_ = new QWidget(structure_);
  emptyState_->setObjectName(QStringLiteral("templateNoPhases"));
  auto* empty = new QVBoxLayout(emptyState_);
  empty->setContentsMargins(0, 24, 0, 24);
  empty->setSpacing(8);
  auto* art = new ui::VadavuvIconSvg(ui::VadavuvSvgVariant::bike, emptyState_);
  art->setFixedSize(96, 96);
  empty->addWidget(art, 0, Qt::AlignHCenter);
  auto* none = editorHeading(l10n::uiText(l10n::PlanningText::templateNoPhases), emptyState_);
  none->setAlignment(Qt::AlignCenter);
  empty->addWidget(none);
  auto* hint = new QLabel(l10n::uiText(l10n::PlanningText::templateAddPhasesHint), emptyState_);
  hint->setAlignment(Qt::AlignCenter);
  empty->addWidget(hint);
  auto* first = new ui::VadavuvButton(l10n::uiText(l10n::PlanningText::templateAddFirstPhase), emptyState_);
  first->setOnPressed([this] { addPhase(); });
  empty->addWidget(first, 0, Qt::AlignHCenter);
  column->addWidget(emptyState_);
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

std::vector<WorkoutStep> ComplexTemplateEditor::phases() const {
  std::vector<WorkoutStep> out;
  out.reserve(nodes_.size());
  for (const auto& n : nodes_) out.push_back(n.step);
  return out;
}

int ComplexTemplateEditor::indexOf(int id) const {
  for (int i = 0; i < static_cast<int>(nodes_.size()); ++i)
    if (nodes_[static_cast<std::size_t>(i)].id == id) return i;
  return -1;
}

std::vector<PhaseEditor*> ComplexTemplateEditor::phaseEditors() const {
  std::vector<PhaseEditor*> out;
  for (const auto& n : nodes_)
    for (const auto& c : cards_)
      if (c.id == n.id && c.editor) out.push_back(c.editor);
  return out;
}

void ComplexTemplateEditor::refreshCards() {
  // A card whose phase changed is made anew; the others stay, with what is typed in them.
  std::vector<Card> kept;
  for (auto& card : cards_) {
    const int i = indexOf(card.id);
    if (i >= 0 && nodes_[static_cast<std::size_t>(i)].revision == card.revision && card.editor) {
      kept.push_back(card);
      continue;
    }
    // A card going away hands its waiting change on first.
    if (i >= 0 && card.editor && card.editor->hasPendingUpdate()) {
      flushing_ = true;
      card.editor->flushPending();
      flushing_ = false;
    }
    if (card.row) {
      card.row->hide();
      card.row->deleteLater();
    }
  }
  cards_.clear();
  while (QLayoutItem* item = phaseColumn_->takeAt(0)) delete item;
  for (int i = 0; i < static_cast<int>(nodes_.size()); ++i) {
    const PhaseNode& node = nodes_[static_cast<std::size_t>(i)];
    const bool last = i == static_cast<int>(nodes_.size()) - 1;
    auto found = std::find_if(kept.begin(), kept.end(), [&](const Card& c) { return c.id == node.id; });
    // The card's place decides its tree lines and its grip's index: rebuilt when they change.
    if (found != kept.end() && found->editor->isLast() == last &&
        found->row->property("phaseIndex").toInt() == i) {
      phaseColumn_->addWidget(found->row);
      cards_.push_back(*found);
      kept.erase(found);
      continue;
    }
    if (found != kept.end()) {
      if (found->editor->hasPendingUpdate()) {
        flushing_ = true;
        found->editor->flushPending();
        flushing_ = false;
      }
      found->row->hide();
      found->row->deleteLater();
      kept.erase(found);
    }
    const PhaseNode& current = nodes_[static_cast<std::size_t>(i)];
    auto* row = new QWidget(phaseList_);
    row->setObjectName(QStringLiteral("phaseRow"));
    row->setProperty("phaseIndex", i);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(4);
    h->addWidget(new PhaseGrip(i, row));
    PhaseEditor::Callbacks cb;
    const int id = current.id;
    cb.onUpdate = [this, id](const WorkoutStep& step) { applyPhaseUpdate(id, step); };
    cb.onDelete = [this, id] {
      QMetaObject::invokeMethod(this, [this, id] {
        if (const int at = indexOf(id); at >= 0) deletePhase(at);
      }, Qt::QueuedConnection);
    };
    cb.onAddSubPhase = [this, id] {
      QMetaObject::invokeMethod(this, [this, id] {
        if (const int at = indexOf(id); at >= 0) addSubPhase(at);
      }, Qt::QueuedConnection);
    };
    auto* editor = new PhaseEditor(current.step, 0, last, services_.athlete, std::move(cb), row);
    editor->setObjectName(QStringLiteral("phase_%1").arg(current.id));
    h->addWidget(editor, 1);
    phaseColumn_->addWidget(row);
    cards_.push_back({current.id, current.revision, editor, row});
  }
  for (auto& card : kept) {
    if (card.row) {
      card.row->hide();
      card.row->deleteLater();
    }
  }
  emptyState_->setVisible(nodes_.empty());
  phaseList_->setVisible(!nodes_.empty());
  refreshPreview();
}

void ComplexTemplateEditor::refreshPreview() {
  previewSection_->setVisible(!nodes_.empty());
  // Drawn once per change of the phases, however many views of it ask.
  std::vector<std::pair<int, int>> now;
  for (const auto& n : nodes_) now.emplace_back(n.id, n.revision);
  if (previewed_ == now) return;
  previewed_ = std::move(now);
  preview_->setSteps(phases());
}

void ComplexTemplateEditor::applyPhaseUpdate(int id, const WorkoutStep& step) {
  const int i = indexOf(id);
  if (i < 0) return;
  auto& node = nodes_[static_cast<std::size_t>(i)];
  node.step = step;
  ++node.revision;
  if (flushing_) return;
  // The card already shows what it sent: it keeps its widgets, so the drop-down pressed while
  // the name's focus-out sent this stays open, and the column keeps its place. Only a change of
  // the card's sub-phase list makes it anew.
  for (auto& card : cards_) {
    if (card.id != id || !card.editor || !card.editor->adoptPhase(step)) continue;
    card.revision = node.revision;
    refreshPreview();
    return;
  }
  // The card that sent it is still on the stack: it is replaced once the event loop is back.
  QPointer<ComplexTemplateEditor> self(this);
  QMetaObject::invokeMethod(this, [self] {
    if (self) self->refreshCards();
  }, Qt::QueuedConnection);
  refreshPreview();
}

void ComplexTemplateEditor::flushCards() {
  flushing_ = true;
  for (auto& card : cards_)
    if (card.editor) card.editor->flushPending();
  flushing_ = false;
}

void ComplexTemplateEditor::addPhase() {
  flushCards();
  WorkoutStep step;
  step.name = l10n::uiText(l10n::PlanningText::templateNewPhaseNumbered).arg(nodes_.size() + 1);
  step.intensityClass = IntensityClass::active;
  step.length = {LengthUnit::second, 300.0};
  step.type = StepType::step;
  nodes_.push_back({nextId_++, 0, step});
  refreshCards();
}

void ComplexTemplateEditor::reorderPhases(int oldIndex, int newIndex) {
  const int n = static_cast<int>(nodes_.size());
  if (oldIndex < 0 || oldIndex >= n) return;
  flushCards();
  if (oldIndex < newIndex) --newIndex;
  newIndex = std::clamp(newIndex, 0, n - 1);
  PhaseNode node = nodes_[static_cast<std::size_t>(oldIndex)];
  nodes_.erase(nodes_.begin() + oldIndex);
  nodes_.insert(nodes_.begin() + newIndex, node);
  refreshCards();
}

void ComplexTemplateEditor::deletePhase(int index) {
  if (index < 0 || index >= static_cast<int>(nodes_.size())) return;
  flushCards();
  nodes_.erase(nodes_.begin() + index);
  refreshCards();
}

void ComplexTemplateEditor::addSubPhase(int index) {
  if (index < 0 || index >= static_cast<int>(nodes_.size())) return;
  flushCards();
  auto& node = nodes_[static_cast<std::size_t>(index)];
  node.step = withAddedSubPhase(node.step);
  ++node.revision;
  refreshCards();
}

}  // namespace vadavuv::planning
