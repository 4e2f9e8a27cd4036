/*
 * Shows one phase as a card and sends its parent a freshly built step when something changes.
 * Sections report changes to updatePhase: choices go out at once, while typing waits for a delay
 * and is held as long as a watched field has the focus. Sub-phases are cards of the same kind
 * inside a SubPhaseList, so a change deep in the tree climbs level by level through the onUpdate
 * callbacks. Flushing runs from the fields and inner cards outwards, so each level sees the newest
 * values before it sends.
 */
#include "features/planning/screens/template_editor/phase_editor/phase_editor.h"

#include "features/planning/screens/template_editor/phase_editor/phase_card_fields.h"
#include "features/planning/screens/template_editor/phase_editor/phase_card_header.h"
#include "features/planning/screens/template_editor/phase_editor/phase_duration_section.h"
#include "features/planning/screens/template_editor/phase_editor/phase_repeat_section.h"
#include "features/planning/screens/template_editor/phase_editor/phase_target_section.h"
#include "features/planning/screens/template_editor/phase_editor/phase_values.h"
#include "l10n/texts/planning_texts.h"
#include "vadavuv_logger/log_manager.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/card/vadavuv_card.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace vadavuv::planning {

namespace {

// Comes on top of the 300 ms field delay. If the focus leaves within those 300 ms, the parent
// hears of the change about 800 ms after the last keystroke.
constexpr int kUpdateDelayMs = 500;

// The tree lines left of a sub-phase card.
class TreeLineStrip : public QWidget {
 public:
  TreeLineStrip(int depth, bool isLast, QWidget* parent) : QWidget(parent), depth_(depth), isLast_(isLast) {
    // 24 px for each level: a card at depth 2 has a strip of 48 px.
    setFixedWidth(depth * 24);
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setPen(QPen(palette().color(QPalette::Mid), 1));
    // Computed from the current height at each paint, so the lines reach down the card however
    // tall it grows.
    for (const QLineF& line : treeLines(depth_, isLast_, height())) p.drawLine(line);
  }

 private:
  int depth_;
  bool isLast_;
};

}  // namespace

// The shared fields and the update delay are made in the initializer list because the header and
// sections ask for them while they are built. phase_ is moved into first, and intensityClass_ then
// reads it, so this relies on phase_ being declared before intensityClass_.
PhaseEditor::PhaseEditor(WorkoutStep phase, int depth, bool isLast, athlete::AthleteSettingsNotifier* athlete,
                         Callbacks callbacks, QWidget* parent)
    : QWidget(parent),
      phase_(std::move(phase)),
      depth_(depth),
      isLast_(isLast),
      athlete_(athlete),
      callbacks_(std::move(callbacks)),
      intensityClass_(phase_.intensityClass),
      fields_(new PhaseCardFields(this)),
      updateDelay_(new DebouncedAction(kUpdateDelayMs, this)) {
  setObjectName(QStringLiteral("phaseEditor"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 8);
  row->setSpacing(0);
  if (depth_ > 0) {
    strip_ = new TreeLineStrip(depth_, isLast_, this);
    row->addWidget(strip_);
  }
  auto* card = new ui::VadavuvCard(nullptr, this);
  card->setObjectName(QStringLiteral("phaseCard"));
  card->setPadding(0);
  auto* body = new QWidget(card);
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  card->setChild(body);
  row->addWidget(card, 1);
  header_ = new PhaseCardHeader(phase_.name, intensityClass_, depth_, fields_, card);
  connect(header_, &PhaseCardHeader::nameChanged, this, [this] { updatePhase(false); });
  connect(header_, &PhaseCardHeader::detailsTogglePressed, this, [this] {
    detailsExpanded_ = !detailsExpanded_;
    // The details are hidden, not destroyed, so typed values and waiting reports survive a
    // collapse.
    details_->setVisible(detailsExpanded_);
    header_->showDetailsExpanded(detailsExpanded_);
  });
  connect(header_, &PhaseCardHeader::deletePressed, this, [this] {
    if (callbacks_.onDelete) callbacks_.onDelete();
  });
  connect(header_, &PhaseCardHeader::addSubPhasePressed, this, [this] {
    if (callbacks_.onAddSubPhase) callbacks_.onAddSubPhase();
  });
  column->addWidget(header_);
  details_ = new QWidget(body);
  details_->setObjectName(QStringLiteral("phaseDetails"));
  column->addWidget(details_);
  buildDetails();
  connect(fields_, &PhaseCardFields::focusMoved, this, [this] { updateEditingState(); });
  // Besides the watched fields' own signal, focus changes anywhere in the application are
  // followed, so that leaving the card for another widget also ends the editing state.
  connect(qApp, &QApplication::focusChanged, this, [this] { updateEditingState(); });
}

PhaseEditor::~PhaseEditor() {
  // The children go after this: their signals must not reach what is already gone.
  disconnect(qApp, nullptr, this, nullptr);
  disconnectChildrenFrom(this);
}

// A phase without sub-phases ends early and leaves repeat_ and subPhases_ null. Other methods test
// these pointers, and adoptPhase uses subPhases_ to tell which of the two layouts this card has.
void PhaseEditor::buildDetails() {
  auto* column = new QVBoxLayout(details_);
  column->setContentsMargins(16, 16, 16, 16);
  column->setSpacing(4);
  column->addWidget(phaseCaption(l10n::uiText(l10n::PlanningText::phaseType), details_));
  column->addWidget(phaseSelect<IntensityClass>(
      {IntensityClass::warmUp, IntensityClass::active, IntensityClass::rest, IntensityClass::coolDown}, intensityClass_,
      intensityClassLabel, 200, QStringLiteral("intensity_class_"),
      [this](const IntensityClass& v) { chooseIntensityClass(v); }, details_));
  column->addSpacing(20);
  duration_ = new PhaseDurationSection(phase_.length, fields_, athlete_, details_);
  connect(duration_, &PhaseDurationSection::changed, this, &PhaseEditor::updatePhase);
  column->addWidget(duration_);
  column->addSpacing(20);
  target_ = new PhaseTargetSection(phase_.intensityTarget, fields_, athlete_, details_);
  connect(target_, &PhaseTargetSection::changed, this, &PhaseEditor::updatePhase);
  column->addWidget(target_);
  // Repeat condition and sub-phases, for a phase with sub-phases.
  if (!phase_.steps || phase_.steps->empty()) return;
  column->addSpacing(20);
  repeat_ = new PhaseRepeatSection(phase_.repeatCondition, fields_, details_);
  connect(repeat_, &PhaseRepeatSection::changed, this, &PhaseEditor::updatePhase);
  column->addWidget(repeat_);
  column->addSpacing(20);
  subPhases_ = new SubPhaseList(*phase_.steps, depth_, athlete_, details_);
  // Sub-phase changes take the delayed path even when the inner card sent them at once, so several
  // in a row reach the parent as one update. Each further level adds its own 500 ms.
  connect(subPhases_, &SubPhaseList::changed, this, [this] { updatePhase(false); });
  connect(subPhases_, &SubPhaseList::removed, this, &PhaseEditor::sendWithoutRemovedSubPhase);
  column->addWidget(subPhases_);
}

ui::VadavuvDenseTextField* PhaseEditor::nameField() const { return header_->nameField(); }

void PhaseEditor::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The tree lines depend on the height, so a resized card needs them drawn again.
  if (strip_) strip_->update();
}

void PhaseEditor::chooseIntensityClass(IntensityClass v) {
  intensityClass_ = v;
  header_->setIntensityClass(v);
  updatePhase(true);
}

// Starts from a default step and copies part by part. A field of WorkoutStep that is not set here
// is lost with the next update, so a new one has to be added here, from its input or from phase_.
WorkoutStep PhaseEditor::rebuiltStep() const {
  WorkoutStep step;
  step.intensityClass = intensityClass_;
  step.name = header_->name();
  step.length = duration_->length();
  step.type = phase_.type;
  // If the target cannot be built, the error is logged and the step goes out with its default
  // intensity target; the other inputs are still delivered.
  try {
    step.intensityTarget = target_->target();
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error building intensity target: "), QString::fromUtf8(e.what()));
  }
  step.cadenceTarget = phase_.cadenceTarget;
  // Kept though the card has no control for it.
  step.openDuration = phase_.openDuration;
  // An absent list stays absent and an empty one stays empty; the sub-phase cards are asked just
  // when they exist.
  if (phase_.steps) step.steps = subPhases_ ? subPhases_->steps() : *phase_.steps;
  if (repeat_) step.repeatCondition = repeat_->condition();
  return step;
}

// Takes over a step without touching the inputs, so it suits a step that this card produced. False
// means the card does not fit the step and has to be built anew. After one of three sub-phases is
// removed, the step has 2 and phase_ still 3, so the step is refused.
bool PhaseEditor::adoptPhase(const WorkoutStep& step) {
  const bool listed = step.steps && !step.steps->empty();
  if (listed != (subPhases_ != nullptr) || step.type != phase_.type) return false;
  // The card's own step carries its sub-phases as listed; a deletion changes their count.
  if (listed && (!phase_.steps || step.steps->size() != phase_.steps->size())) return false;
  phase_ = step;
  return true;
}

void PhaseEditor::updatePhase(bool immediate) {
  if (immediate) {
    // What was typed a moment ago is part of this step, not lost with the card.
    fields_->flush();
    if (subPhases_) subPhases_->flushPending();
    // Cleared after the flushes, not before: the flushed reports come back through
    // updatePhase(false), which sets pending_ and may start the delay again. The step sent next
    // covers them all.
    pending_ = false;
    updateDelay_->stop();
    if (callbacks_.onUpdate) callbacks_.onUpdate(rebuiltStep());
    return;
  }
  pending_ = true;
  scheduleParentUpdate();
}

void PhaseEditor::scheduleParentUpdate() {
  updateDelay_->stop();
  // While a field has the focus no timer is started; the change stays in pending_ until
  // updateEditingState sees the focus leave.
  if (!editing_) updateDelay_->start([this] { sendUpdateToParent(); });
}

void PhaseEditor::sendUpdateToParent() {
  if (!pending_) return;
  // Reset before the callback runs, so a flush or focus change caused by it finds nothing left and
  // does not send the same change twice.
  pending_ = false;
  updateDelay_->stop();
  // Built now: the newest fields and sub-phases, never an older snapshot.
  if (callbacks_.onUpdate) callbacks_.onUpdate(rebuiltStep());
}

void PhaseEditor::updateEditingState() {
  const bool was = editing_;
  editing_ = fields_->anyHasEditorFocus();
  // Sends just on the change from editing to not editing. A report that arrives after the focus
  // has left goes through the normal delay instead.
  if (was && !editing_ && pending_) sendUpdateToParent();
}

// A change can wait at three levels: in this card, in a field's delay, or in an inner card at any
// depth.
bool PhaseEditor::hasPendingUpdate() const {
  return pending_ || fields_->isWaiting() || (subPhases_ && subPhases_->hasPendingUpdate());
}

// Flushed fields and inner cards report back through updatePhase(false) and set pending_, so it is
// tested after both. The result tells whether this card sent a step to its parent.
bool PhaseEditor::flushPending() {
  fields_->flush();
  if (subPhases_) subPhases_->flushPending();
  if (!pending_) return false;
  sendUpdateToParent();
  return true;
}

// The list has already dropped the step when this runs. Going from two sub-phases to one leaves a
// repetition; going from one to none makes a plain step without a list or repeat condition.
void PhaseEditor::sendWithoutRemovedSubPhase() {
  WorkoutStep step = rebuiltStep();
  if (subPhases_->steps().empty()) {
    step.type = StepType::step;
    step.steps.reset();
    step.repeatCondition.reset();
  } else {
    step.type = StepType::repetition;
  }
  // Removing a step flushes the remaining cards first, which marks this card as pending; the step
  // sent here already contains their changes, so the delayed update is dropped.
  pending_ = false;
  updateDelay_->stop();
  if (callbacks_.onUpdate) callbacks_.onUpdate(step);
}

// ---- SubPhaseList ----

SubPhaseList::SubPhaseList(std::vector<WorkoutStep> steps, int depth, athlete::AthleteSettingsNotifier* athlete,
                           QWidget* parent)
    : QWidget(parent), steps_(std::move(steps)), depth_(depth), athlete_(athlete) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);
  auto* row = new QHBoxLayout();
  toggle_ = new ui::VadavuvIconButton(ui::LucideIcon::chevronRight, 16, true, this);
  toggle_->setObjectName(QStringLiteral("subPhasesToggle"));
  toggle_->setTooltipText(l10n::uiText(l10n::PlanningText::phaseExpandSubPhases));
  toggle_->setOnPressed([this] { toggle(); });
  row->addWidget(toggle_);
  row->addSpacing(8);
  row->addWidget(phaseCaption(l10n::uiText(l10n::PlanningText::phaseSubPhases), this, true));
  row->addStretch(1);
  column->addLayout(row);
  box_ = new QWidget(this);
  box_->setObjectName(QStringLiteral("subPhaseList"));
  auto* list = new QVBoxLayout(box_);
  list->setContentsMargins(8, 12, 8, 8);
  list->setSpacing(0);
  box_->setVisible(expanded_);
  column->addWidget(box_);
}

SubPhaseList::~SubPhaseList() { disconnectChildrenFrom(this); }

// The cards are made when the list is first opened, and one time only. This keeps a deep tree
// cheap, since inner cards do not exist until their list is expanded. Before that steps_ holds the
// steps as given, so the parent can build its step without any cards.
void SubPhaseList::buildEditors() {
  if (built_) return;
  built_ = true;
  auto* list = static_cast<QVBoxLayout*>(box_->layout());
  for (int i = 0; i < static_cast<int>(steps_.size()); ++i) {
    PhaseEditor::Callbacks cb;
    // Each card is tied to its position in steps_. The positions stay right as long as steps are
    // replaced; a removal shifts them.
    cb.onUpdate = [this, i](const WorkoutStep& step) { replace(i, step); };
    cb.onDelete = [this, i] {
      // After the press has returned: the card goes.
      QMetaObject::invokeMethod(this, [this, i] { remove(i); }, Qt::QueuedConnection);
    };
    cb.onAddSubPhase = [] {};
    auto* editor = new PhaseEditor(steps_[static_cast<std::size_t>(i)], depth_ + 1,
                                   i == static_cast<int>(steps_.size()) - 1, athlete_, std::move(cb), box_);
    // With depth 0, the second card is named subphase_0_1: the depth is that of the list's owner,
    // and the position counts from 0.
    editor->setObjectName(QStringLiteral("subphase_%1_%2").arg(depth_).arg(i));
    list->addWidget(editor);
    editors_.push_back(editor);
  }
}

void SubPhaseList::toggle() {
  expanded_ = !expanded_;
  // Built before the box is shown, so it opens with its cards in place.
  if (expanded_) buildEditors();
  box_->setVisible(expanded_);
  toggle_->setIcon(expanded_ ? ui::LucideIcon::chevronDown : ui::LucideIcon::chevronRight);
  toggle_->setTooltipText(expanded_ ? l10n::uiText(l10n::PlanningText::phaseCollapseSubPhases)
                                    : l10n::uiText(l10n::PlanningText::phaseExpandSubPhases));
}

void SubPhaseList::flushPending() {
  // The result is not needed: what a card sends arrives through its onUpdate in replace(), which
  // informs the owner.
  for (PhaseEditor* sub : editors_) sub->flushPending();
}

bool SubPhaseList::hasPendingUpdate() const {
  for (auto* sub : editors_)
    if (sub->hasPendingUpdate()) return true;
  return false;
}

// Stores the card's new step and tells the owner, which then builds its own step from the whole
// list. An index past the end is ignored, as it can come from a card whose step list has since
// become shorter.
void SubPhaseList::replace(int index, const WorkoutStep& step) {
  if (index < 0 || index >= static_cast<int>(steps_.size())) return;
  steps_[static_cast<std::size_t>(index)] = step;
  Q_EMIT changed();
}

void SubPhaseList::remove(int index) {
  if (index < 0 || index >= static_cast<int>(steps_.size())) return;
  // The other cards deliver their typed changes while their positions still match steps_. The
  // removed card is left out, since its changes go with it.
  for (int i = 0; i < static_cast<int>(editors_.size()); ++i)
    if (i != index) editors_[static_cast<std::size_t>(i)]->flushPending();
  // [A, B, C] without index 1 becomes [A, C], while editors_ keeps three cards with their old
  // positions. The list therefore depends on its owner being rebuilt after this signal; adoptPhase
  // refuses the changed count for that purpose.
  steps_.erase(steps_.begin() + index);
  Q_EMIT removed();
}

}  // namespace vadavuv::planning

#include "moc_phase_editor.cpp"
