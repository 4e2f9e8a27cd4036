/*
 * Keeps the ordered phases in nodes_ and mirrors them as cards under a preview graph. An edit in a
 * card comes back through a callback to applyPhaseUpdate(), which stores the step and raises its
 * revision. Adding, moving or deleting first flushes what is waiting in the cards, then changes
 * nodes_, then calls refreshCards(), which compares ids and revisions to decide which cards
 * survive. The preview is redrawn from the same id and revision pairs. Ids, not indexes, tie cards
 * and queued callbacks to phases, because indexes shift while a call waits.
 */
#include "features/planning/screens/template_editor/template_structure.h"

#include "features/planning/screens/template_editor/phase_editor/phase_editor.h"
#include "features/planning/screens/template_editor/phase_editor/phase_values.h"
#include "features/planning/screens/template_editor/template_editor_headings.h"
#include "features/planning/screens/template_preview/training_template_graph_widget.h"
#include "l10n/texts/planning_texts.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/vadavuv_icon/vadavuv_icon_svg.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QMimeData>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace vadavuv::planning {

namespace {

// The list below accepts a drag by this format, so other dragged content is ignored.
constexpr const char* kPhaseMime = "application/x-vadavuv-phase-index";

// A handle that drags its phase to another place of the list.
class PhaseGrip : public QWidget {
 public:
  // The index is fixed for the grip's life; refreshCards() builds a new row when the phase's place
  // changes.
  PhaseGrip(int index, QWidget* parent) : QWidget(parent), index_(index) {
    setFixedWidth(20);
    setCursor(Qt::OpenHandCursor);
    setToolTip(l10n::uiText(l10n::PlanningText::templateDragToReorder));
    setAccessibleName(l10n::uiText(l10n::PlanningText::templateDragToReorder));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 16, 0, 0);
    auto* icon = new ui::VadavuvIconButton(ui::LucideIcon::gripVertical, 16, true, this);
    // The icon lets the mouse through; otherwise the button would take the press and the grip
    // could not start a drag.
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(icon);
    column->addStretch(1);
  }

 protected:
  void mousePressEvent(QMouseEvent* e) override { start_ = e->position().toPoint(); }
  void mouseMoveEvent(QMouseEvent* e) override {
    if (!(e->buttons() & Qt::LeftButton)) return;
    // Small movements during a press are not yet a drag; the distance is measured from the press
    // position kept in start_.
    if ((e->position().toPoint() - start_).manhattanLength() < QApplication::startDragDistance()) return;
    auto* drag = new QDrag(this);
    auto* mime = new QMimeData;
    // The index travels as decimal text and dropEvent() parses it back. The drag owns the mime
    // data, and exec() returns once the drag has ended.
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
  // Without accepting the enter event, Qt would send this widget neither the moves nor the drop.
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
    // Counts the rows whose centre lies above the pointer, which gives the gap to drop into, from
    // 0 to the number of rows. With three rows of 100 pixels, y = 180 is past the centres near 50
    // and 150, so to is 2. Rows that refreshCards() has hidden are still children until their
    // deferred deletion, so they are skipped.
    for (QWidget* row : findChildren<QWidget*>(QStringLiteral("phaseRow"), Qt::FindDirectChildrenOnly)) {
      if (!row->isVisible()) continue;
      if (y > row->geometry().center().y()) ++to;
    }
    // The move is queued because it rebuilds rows, which should not happen inside the drop
    // handler.
    e->acceptProposedAction();
    // The old index below the new one: the new place counts the phase itself.
    if (onMove_) QMetaObject::invokeMethod(this, [this, from, to] { onMove_(from, to); }, Qt::QueuedConnection);
  }

 private:
  std::function<void(int, int)> onMove_;
};

}  // namespace

// The order matters at the end: refreshCards() uses the phase column, the empty state and the
// preview, so it runs after they are all built.
TemplateStructure::TemplateStructure(std::vector<WorkoutStep> phases, athlete::AthleteSettingsNotifier* athlete,
                                     QWidget* parent)
    : QWidget(parent), athlete_(athlete) {
  setObjectName(QStringLiteral("templateStructure"));
  // Ids come from a counter that does not go back, so a late callback from a removed phase cannot
  // hit a newer one.
  for (auto& step : phases) nodes_.push_back({nextId_++, 0, std::move(step)});
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);
  previewSection_ = new QWidget(this);
  auto* previewColumn = new QVBoxLayout(previewSection_);
  previewColumn->setContentsMargins(0, 0, 0, 0);
  previewColumn->addWidget(editorHeading(l10n::uiText(l10n::PlanningText::templatePreview), previewSection_));
  // Empty until the cards are made: refreshPreview() draws it once, with them.
  preview_ = new TrainingTemplateGraphWidget({}, 300, athlete_, previewSection_);
  previewColumn->addWidget(preview_);
  column->addWidget(previewSection_);
  auto* row = new QHBoxLayout();
  row->addWidget(editorHeading(l10n::uiText(l10n::PlanningText::templateSessionStructure), this));
  row->addStretch(1);
  auto* add = new ui::VadavuvOutlinedButton(l10n::uiText(l10n::PlanningText::templateAddPhase), this);
  add->setObjectName(QStringLiteral("templateAddPhase"));
  add->setOnPressed([this] { addPhase(); });
  row->addWidget(add);
  column->addLayout(row);
  phaseList_ = new PhaseListWidget([this](int from, int to) { reorderPhases(from, to); }, this);
  phaseList_->setObjectName(QStringLiteral("templatePhaseList"));
  phaseColumn_ = new QVBoxLayout(phaseList_);
  phaseColumn_->setContentsMargins(0, 0, 0, 0);
  phaseColumn_->setSpacing(0);
  column->addWidget(phaseList_);
  emptyState_ = new QWidget(this);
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
  refreshCards();
}

// QWidget deletes its children after this class's members are gone, so the rows are deleted here,
// while nodes_ and cards_ still exist.
TemplateStructure::~TemplateStructure() {
  // The cards go first: their focus and timer signals must not reach a half-destroyed list.
  for (auto& card : cards_)
    if (card.row) delete card.row.data();
  cards_.clear();
}

// The new ids match no existing card, so the old cards go. Changes still waiting in them are
// dropped, because their ids are no longer in nodes_.
void TemplateStructure::setPhases(const std::vector<WorkoutStep>& phases) {
  nodes_.clear();
  for (const auto& step : phases) nodes_.push_back({nextId_++, 0, step});
  refreshCards();
}

std::vector<WorkoutStep> TemplateStructure::phases() const {
  std::vector<WorkoutStep> out;
  out.reserve(nodes_.size());
  for (const auto& n : nodes_) out.push_back(n.step);
  return out;
}

// Returns -1 when the phase is gone; queued callbacks rely on this to do nothing.
int TemplateStructure::indexOf(int id) const {
  for (int i = 0; i < static_cast<int>(nodes_.size()); ++i)
    if (nodes_[static_cast<std::size_t>(i)].id == id) return i;
  return -1;
}

// Follows the order of nodes_ and leaves out phases whose editor does not exist.
std::vector<PhaseEditor*> TemplateStructure::phaseEditors() const {
  std::vector<PhaseEditor*> out;
  for (const auto& n : nodes_)
    for (const auto& c : cards_)
      if (c.id == n.id && c.editor) out.push_back(c.editor);
  return out;
}

// Works in two passes: the first sets aside the cards whose id and revision still match, the
// second walks nodes_ in order and reuses such a card or builds a new row. Visibility and preview
// follow from the result.
void TemplateStructure::refreshCards() {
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
      // While flushing_ is set, an update from the card just stores the step and raises the
      // revision; it does not queue another refresh from within this one.
      flushing_ = true;
      card.editor->flushPending();
      flushing_ = false;
    }
    if (card.row) {
      // Hidden at once but deleted later, since a call from this row may still be running.
      card.row->hide();
      card.row->deleteLater();
    }
  }
  // Emptying the column deletes the layout items, not the rows; the kept rows remain children of
  // phaseList_ and are added again below.
  cards_.clear();
  while (QLayoutItem* item = phaseColumn_->takeAt(0)) delete item;
  for (int i = 0; i < static_cast<int>(nodes_.size()); ++i) {
    const PhaseNode& node = nodes_[static_cast<std::size_t>(i)];
    const bool last = i == static_cast<int>(nodes_.size()) - 1;
    auto found = std::find_if(kept.begin(), kept.end(), [&](const Card& c) { return c.id == node.id; });
    // The card's place decides its tree lines and its grip's index: rebuilt when they change.
    if (found != kept.end() && found->editor->isLast() == last &&
        found->row->property("phaseIndex").toInt() == i) {
      // Adding a fourth phase to three keeps the first two cards and rebuilds the third, which is
      // no longer last. Deleting the first of three rebuilds both others, as their indexes change.
      phaseColumn_->addWidget(found->row);
      cards_.push_back(*found);
      kept.erase(found);
      continue;
    }
    if (found != kept.end()) {
      // The phase is unchanged but its place is not, so what is typed is stored before the card is
      // replaced.
      if (found->editor->hasPendingUpdate()) {
        flushing_ = true;
        found->editor->flushPending();
        flushing_ = false;
      }
      found->row->hide();
      found->row->deleteLater();
      kept.erase(found);
    }
    // Used after the flush above, so the new editor starts from the step and revision just stored.
    const PhaseNode& current = nodes_[static_cast<std::size_t>(i)];
    auto* row = new QWidget(phaseList_);
    row->setObjectName(QStringLiteral("phaseRow"));
    row->setProperty("phaseIndex", i);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(4);
    h->addWidget(new PhaseGrip(i, row));
    PhaseEditor::Callbacks cb;
    // The callbacks hold the id, and look up the index when they run.
    const int id = current.id;
    cb.onUpdate = [this, id](const WorkoutStep& step) { applyPhaseUpdate(id, step); };
    // Deleting and adding a sub-phase replace this very editor, so both wait until its own call
    // has returned.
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
    auto* editor = new PhaseEditor(current.step, 0, last, athlete_, std::move(cb), row);
    editor->setObjectName(QStringLiteral("phase_%1").arg(current.id));
    h->addWidget(editor, 1);
    phaseColumn_->addWidget(row);
    // Remembers the revision the editor was built from; the next refresh keeps the card while the
    // two are equal.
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

// A move changes the order of the pairs and an edit raises a revision, so either causes a redraw.
// previewed_ starts unset, so the first call draws even without phases.
void TemplateStructure::refreshPreview() {
  previewSection_->setVisible(!nodes_.empty());
  // Drawn once per change of the phases, however many views of it ask.
  std::vector<std::pair<int, int>> now;
  for (const auto& n : nodes_) now.emplace_back(n.id, n.revision);
  if (previewed_ == now) return;
  previewed_ = std::move(now);
  preview_->setSteps(phases());
}

// Stores the step, then takes one of three ways: during a flush it stops there, a card that can
// adopt the step stays, and otherwise a refresh is queued. An update for a phase that is gone is
// ignored.
void TemplateStructure::applyPhaseUpdate(int id, const WorkoutStep& step) {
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
    // Catching up with the node keeps the next refreshCards() from replacing this card.
    card.revision = node.revision;
    refreshPreview();
    return;
  }
  // The card that sent it is still on the stack: it is replaced once the event loop is back.
  QPointer<TemplateStructure> self(this);
  QMetaObject::invokeMethod(this, [self] {
    if (self) self->refreshCards();
  }, Qt::QueuedConnection);
  // The graph follows at once; the queued refresh then finds the same pairs and does not draw
  // again.
  refreshPreview();
}

// Stores the waiting changes without touching the cards or the preview. A flushed card is left
// behind its node's revision, so the next refreshCards() makes it anew.
void TemplateStructure::flushCards() {
  flushing_ = true;
  for (auto& card : cards_)
    if (card.editor) card.editor->flushPending();
  flushing_ = false;
}

void TemplateStructure::addPhase() {
  // Flushed first, so that text still waiting in a card is not lost when the cards are refreshed.
  flushCards();
  WorkoutStep step;
  step.name = l10n::uiText(l10n::PlanningText::templateNewPhaseNumbered).arg(nodes_.size() + 1);
  step.intensityClass = IntensityClass::active;
  step.length = {LengthUnit::second, 300.0};
  step.type = StepType::step;
  nodes_.push_back({nextId_++, 0, step});
  refreshCards();
}

// newIndex is a gap counted with the phase still in its old place. Moving index 0 of A B C D to
// gap 2 lowers it to 1 and gives B A C D. Gap 4 from index 1 becomes 3, the end of the shortened
// list.
void TemplateStructure::reorderPhases(int oldIndex, int newIndex) {
  const int n = static_cast<int>(nodes_.size());
  if (oldIndex < 0 || oldIndex >= n) return;
  flushCards();
  if (oldIndex < newIndex) --newIndex;
  newIndex = std::clamp(newIndex, 0, n - 1);
  // The copy carries id and revision along, so the phase keeps its identity.
  PhaseNode node = nodes_[static_cast<std::size_t>(oldIndex)];
  nodes_.erase(nodes_.begin() + oldIndex);
  nodes_.insert(nodes_.begin() + newIndex, node);
  refreshCards();
}

// An index out of range is ignored. Flushing does not change the number of nodes, so the checked
// index still holds.
void TemplateStructure::deletePhase(int index) {
  if (index < 0 || index >= static_cast<int>(nodes_.size())) return;
  flushCards();
  nodes_.erase(nodes_.begin() + index);
  refreshCards();
}

void TemplateStructure::addSubPhase(int index) {
  if (index < 0 || index >= static_cast<int>(nodes_.size())) return;
  flushCards();
  auto& node = nodes_[static_cast<std::size_t>(index)];
  node.step = withAddedSubPhase(node.step);
  // The raised revision makes refreshCards() rebuild the card with its new sub-phase.
  ++node.revision;
  refreshCards();
}

}  // namespace vadavuv::planning

#include "moc_template_structure.cpp"
