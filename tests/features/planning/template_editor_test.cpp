/*
 * Tests the template editor on two levels: a single phase card, which gathers edits and hands on
 * whole phases through onUpdate, and the complete editor, which joins the cards with title, tags,
 * preview and saving to real files and the database. Typed text waits in its card until focus
 * leaves, a choice is made or flushPending() is called, so the tests move focus, fire timers and
 * run events by hand to pin when a change goes out. A save takes what still waits in the cards,
 * while closing the editor drops it. The preview graph has a test of its own at the end.
 */
#include <gtest/gtest.h>

#include "features/planning/model/planning_settings.h"
#include "features/planning/repositories/file_planning_repositories.h"
#include "features/planning/repositories/planning_settings_repository.h"
#include "features/planning/screens/template_editor/complex_template_editor.h"
#include "features/planning/screens/template_editor/phase_editor/phase_duration_section.h"
#include "features/planning/screens/template_editor/phase_editor/phase_editor.h"
#include "features/planning/screens/template_editor/phase_editor/phase_repeat_section.h"
#include "features/planning/screens/template_editor/phase_editor/phase_target_section.h"
#include "features/planning/screens/template_editor/template_tags_editor.h"
#include "features/planning/screens/template_editor/phase_editor/phase_values.h"
#include "features/planning/screens/template_preview/template_preview_data.h"
#include "features/planning/screens/template_preview/training_template_graph_widget.h"
#include "features/planning/state/planning_state.h"
#include "features/planning/state/template_editor_updates.h"
#include "features/planning/usecases/planning_use_cases.h"
#include "features/athlete_settings/providers/athlete_settings_notifier.h"
#include "features/tags/data/abstract_tag.h"
#include "features/tags/template_tags.h"
#include "common_components/input/tag_input_field/tag_input_field.h"
#include "support/chart_lines.h"
#include "support/event_driving.h"
#include "support/training_storage_fixture.h"
#include "vadavuv_ui_library/charts/chart_view.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/dropdown/vadavuv_dropdown_button.h"
#include "vadavuv_ui_library/input/vadavuv_text_field.h"
#include "vadavuv_ui_library/input/vadavuv_time_field.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QTimer>
#include <QPointer>
#include <QDropEvent>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

namespace vadavuv::planning {
namespace {

// Types into a kit field as a user does: focus, then keys.
void typeInto(ui::OutlinedTextFieldBase* field, const QString& text) {
  // Keys have to go to the inner widget that accepts the focus, as the kit field around it is only
  // the frame.
  QWidget* target = field->editor()->focusTarget();
  target->setFocus(Qt::MouseFocusReason);
  // Ctrl+A and Delete clear the old text, so what is typed replaces it instead of being added to
  // it.
  QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(target, Qt::Key_Delete);
  QTest::keyClicks(target, text);
}

// Makes a simple step timed in seconds, five minutes unless told otherwise. It has no target,
// sub-phases or repeat condition of its own.
WorkoutStep plain(const QString& name, double seconds = 300) {
  WorkoutStep s;
  s.name = name;
  s.length = {LengthUnit::second, seconds};
  return s;
}

// One card in a shown window, recording what it hands on.
// A phase card's sub-phase cards as built, in order, found by their names.
std::vector<PhaseEditor*> subPhaseCards(const PhaseEditor& card) {
  // A sub-phase's name holds its parent's depth and its place, such as subphase_0_1 for the second
  // one in a top card. The loop asks for the next place until none is found. The depth keeps cards
  // nested further down, which findChild also searches, from being taken for direct ones.
  std::vector<PhaseEditor*> cards;
  while (auto* sub = card.findChild<PhaseEditor*>(
             QStringLiteral("subphase_%1_%2").arg(card.depth()).arg(static_cast<int>(cards.size()))))
    cards.push_back(sub);
  return cards;
}

// Whether the card shows its sub-phases (its list unfolded).
bool subPhasesShown(const PhaseEditor& card) {
  auto* box = card.findChild<QWidget*>(QStringLiteral("subPhaseList"));
  // isHidden() tells whether the list itself is folded; isVisible() would also be false just
  // because the window is not shown.
  return box && !box->isHidden();
}

// A press on the card's sub-phase toggle.
void toggleSubPhases(PhaseEditor& card) {
  auto* toggle = card.findChild<ui::VadavuvIconButton*>(QStringLiteral("subPhasesToggle"));
  // A failed ASSERT returns from this helper only, so the calling test goes on; callers look at
  // the sub-phase cards afterwards.
  ASSERT_TRUE(toggle);
  toggle->click();
}

// Holds one top-level card and records the phases it sends. The size of `sent` tells how many
// updates went out, and its last entry is what the editor would keep.
class PhaseEditorTest : public ::testing::Test {
 protected:
  PhaseEditor* open(const WorkoutStep& phase) {
    // Replacing the window destroys the former one with its card, so a test may call open()
    // repeatedly. A pointer to the earlier card is then stale.
    window = std::make_unique<QWidget>();
    window->resize(900, 900);
    PhaseEditor::Callbacks cb;
    cb.onUpdate = [this](const WorkoutStep& s) { sent.push_back(s); };
    editor = new PhaseEditor(phase, 0, true, nullptr, cb, window.get());
    editor->resize(880, 880);
    window->show();
    // Qt gives keyboard focus to widgets of the active window. Without this call the focus-out
    // that sends a typed change might not come.
    QApplication::setActiveWindow(window.get());
    test::processPendingEvents();
    return editor;
  }
  // Takes the focus away from the window, from the card and then from whichever widget still has
  // it. The events are run afterwards so that the card can react to the loss.
  void leaveFields() {
    window->setFocus();
    editor->clearFocus();
    if (QWidget* f = QApplication::focusWidget()) f->clearFocus();
    test::processPendingEvents();
  }
  std::unique_ptr<QWidget> window;
  PhaseEditor* editor = nullptr;
  std::vector<WorkoutStep> sent;
};

TEST_F(PhaseEditorTest, TypingWaitsWhileInTheFieldAndGoesOutWhenFocusLeaves) {
  open(plain("Warm"));
  typeInto(editor->nameField(), "Easy");
  // Timers are fired by hand so the test need not wait. The second round covers a timer that the
  // first may have started, as the name's own delay comes before the card takes the text over.
  test::fireTimers(editor);
  test::fireTimers(editor);
  EXPECT_TRUE(sent.empty()) << "a change went out while the field still had focus";
  // The typed text is held, not lost: it is still marked as waiting and goes out below.
  EXPECT_TRUE(editor->hasPendingUpdate());
  leaveFields();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent.back().name, "Easy");
  EXPECT_FALSE(editor->hasPendingUpdate());
}

TEST_F(PhaseEditorTest, AFlushSendsWhatWasTypedAMomentAgo) {
  open(plain("Warm"));
  typeInto(editor->nameField(), "Tempo");
  // The name's own delay has not run yet: Save still takes it.
  EXPECT_TRUE(editor->flushPending());
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent.back().name, "Tempo");
  // The return value tells whether something was waiting, so a second flush with nothing new
  // answers false.
  EXPECT_FALSE(editor->flushPending());
}

TEST_F(PhaseEditorTest, ASelectSendsAtOnceWithTheNameTypedBeforeIt) {
  open(plain("Warm"));
  typeInto(editor->nameField(), "Hills");
  // An update carries the whole phase, so a choice has to pick up the name still waiting in its
  // field. If it did not, the phase would go out with the old name "Warm".
  editor->chooseIntensityClass(IntensityClass::rest);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent.back().name, "Hills");
  EXPECT_EQ(sent.back().intensityClass, IntensityClass::rest);
  // The held change went with it: nothing follows later, out of order.
  leaveFields();
  test::fireTimers(editor);
  EXPECT_EQ(sent.size(), 1u);
}

TEST_F(PhaseEditorTest, RebuildsKeepWhatTheCardHasNoControlFor) {
  struct Case {
    const char* label;
    IntensityTarget target;
  };
  // The card has no bounds to fill for these two kinds. A phase rebuilt from the visible controls
  // alone would lose the target, and the open duration with it.
  for (const auto& c : std::vector<Case>{{"rpe", {IntensityUnit::rpe, 7, {}, {}}},
                                         {"per cent of threshold", {IntensityUnit::percentOfThresholdHr, 85, {}, {}}}}) {
    // The rounds share one fixture, so what the former card sent has to be cleared before updates
    // are counted again.
    sent.clear();
    WorkoutStep phase = plain("Steady");
    phase.openDuration = true;
    phase.intensityTarget = c.target;
    open(phase);
    typeInto(editor->nameField(), "Steady 2");
    editor->flushPending();
    ASSERT_EQ(sent.size(), 1u) << c.label;
    EXPECT_EQ(sent.back().openDuration, true) << c.label;
    ASSERT_TRUE(sent.back().intensityTarget) << c.label;
    EXPECT_EQ(sent.back().intensityTarget->unit, c.target.unit) << c.label;
    EXPECT_EQ(sent.back().intensityTarget->value, c.target.value) << c.label;
    // Another kind picked: the kept target goes.
    editor->target()->chooseTargetType(IntensityUnit::none);
    // Looks at the newest update, the one the choice of "none" has just sent.
    EXPECT_FALSE(sent.back().intensityTarget) << c.label;
  }
}

TEST_F(PhaseEditorTest, AnotherTargetKindEmptiesTheBoundsAndWaitsForOne) {
  WorkoutStep phase = plain("Tempo");
  phase.intensityTarget = IntensityTarget{IntensityUnit::heartRate, 150, 140.0, 160.0};
  open(phase);
  // The field's name contains the target kind, so a bound is looked up afresh at each use instead
  // of being kept across the change of kind.
  const auto bound = [this](const char* name) {
    return editor->target()->findChild<ui::VadavuvDenseTextField*>(QString::fromLatin1(name));
  };
  ASSERT_TRUE(bound("heart_rate_target_min"));
  // Bounds are shown with one decimal, so 140 reads "140.0".
  EXPECT_EQ(bound("heart_rate_target_min")->text(), "140.0");
  editor->target()->chooseTargetType(IntensityUnit::power);
  // A power target without bounds says nothing yet. Sending at this point would replace the
  // heart-rate target with an empty one.
  EXPECT_TRUE(sent.empty()) << "a kind without bounds rebuilt the phase";
  ASSERT_TRUE(bound("power_target_min") && bound("power_target_max"));
  EXPECT_TRUE(bound("power_target_min")->text().isEmpty());
  EXPECT_TRUE(bound("power_target_max")->text().isEmpty());
  typeInto(bound("power_target_max"), "250");
  editor->flushPending();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent.back().intensityTarget->unit, IntensityUnit::power);
  // With only the upper bound typed, that number becomes the target's value as well, while the
  // lower bound stays unset.
  EXPECT_EQ(sent.back().intensityTarget->value, 250.0);
  EXPECT_FALSE(sent.back().intensityTarget->minValue);
}

TEST_F(PhaseEditorTest, TheRepeatKindChangesItsCaptionAtOnceAndKeepsTheTypedNumber) {
  // A repeat condition needs something to repeat, so the plain step is first given a sub-phase.
  WorkoutStep phase = withAddedSubPhase(plain("Block"));
  phase.repeatCondition = RepeatCondition::stepCount(4);
  open(phase);
  editor->repeat()->chooseRepeatType(RepeatConditionType::distance);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent.back().repeatCondition->type, RepeatConditionType::distance);
  // The field still shows 4. It is now read as kilometres, as the caption says, while the phase
  // stores metres: 4 km give 4000.
  EXPECT_EQ(sent.back().repeatCondition->value, 4000.0);
  QStringList labels;
  // The labels are gathered after the choice and without running any events, so the caption must
  // already have changed.
  for (auto* l : editor->findChild<QWidget*>("repeatConditionBox")->findChildren<QLabel*>()) labels << l->text();
  EXPECT_TRUE(labels.contains("Distance"));
  EXPECT_TRUE(labels.contains("km"));
}

TEST_F(PhaseEditorTest, NegativeNumbersAreRefusedUnderTheField) {
  WorkoutStep phase = plain("Repeat");
  phase.length = {LengthUnit::meter, 400};
  open(phase);
  ASSERT_TRUE(editor->duration()->valueField());
  typeInto(editor->duration()->valueField(), "-3");
  EXPECT_EQ(editor->duration()->valueField()->errorText(), QStringLiteral("Must be 0 or more"));
  editor->flushPending();
  ASSERT_EQ(sent.size(), 1u);
  // The refused text does not hold the update back. The length goes out as 0, neither -3 nor the
  // 400 m from before.
  EXPECT_EQ(sent.back().length.value, 0.0);
  typeInto(editor->duration()->valueField(), "800");
  // A valid number clears the message as it is typed, before any flush.
  EXPECT_TRUE(editor->duration()->valueField()->errorText().isEmpty());
}

TEST_F(PhaseEditorTest, SubPhasesAreKeyedByPlaceAndTheirChangesMergeWithTheParents) {
  WorkoutStep phase = plain("Intervals");
  phase.type = StepType::repetition;
  phase.steps = std::vector<WorkoutStep>{plain("Work", 60), plain("Rest", 60), plain("Float", 60)};
  phase.repeatCondition = RepeatCondition::stepCount(4);
  open(phase);
  // The cards of the sub-phases are looked up after the list has been unfolded.
  toggleSubPhases(*editor);
  const auto subs = subPhaseCards(*editor);
  ASSERT_EQ(subs.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(subs[i]->objectName(), QStringLiteral("subphase_0_%1").arg(i));
    EXPECT_EQ(subs[i]->depth(), 1);
    // Only the third card may count as the last one in its list.
    EXPECT_EQ(subs[i]->isLast(), i == 2);
  }
  // A sub-phase's change and the parent's own, both waiting: one step carries both.
  typeInto(subs[1]->nameField(), "Jog");
  // Typing here moves the focus out of the sub-phase, so its change reaches the parent just as the
  // parent gets an edit of its own. The two must end up in one update.
  typeInto(editor->nameField(), "Hill Intervals");
  editor->flushPending();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent.back().name, "Hill Intervals");
  // If the parent had sent its older copy of the steps, the name at this place would be "Rest"
  // again.
  EXPECT_EQ(sent.back().steps->at(1).name, "Jog");
  // The number of repeats was not touched and has to come through the rebuild as it was.
  EXPECT_EQ(sent.back().repeatCondition->value, 4.0);
}

TEST_F(PhaseEditorTest, FoldedSubPhasesAppearByTheToggleNestedAsTheyAreAndSendNothing) {
  // The second sub-phase is itself a repetition, which gives three levels: the block at depth 0,
  // "Pairs" at 1, and "Fast" and "Easy" at 2.
  WorkoutStep inner = plain("Pairs");
  inner.type = StepType::repetition;
  inner.steps = std::vector<WorkoutStep>{plain("Fast", 30), plain("Easy", 30)};
  inner.repeatCondition = RepeatCondition::stepCount(2);
  WorkoutStep phase = plain("Block");
  phase.type = StepType::repetition;
  phase.steps = std::vector<WorkoutStep>{plain("Work", 300), inner};
  phase.repeatCondition = RepeatCondition::stepCount(3);
  open(phase);
  auto* box = editor->findChild<QWidget*>(QStringLiteral("subPhaseList"));
  ASSERT_TRUE(box);
  EXPECT_FALSE(box->isVisible());
  auto* toggle = editor->findChild<QWidget*>(QStringLiteral("subPhasesToggle"));
  ASSERT_TRUE(toggle);
  // A real mouse press is used here, so the toggle must be laid out and reachable, not just answer
  // a call to click().
  QTest::mouseClick(toggle, Qt::LeftButton, {}, toggle->rect().center());
  test::processPendingEvents();
  EXPECT_TRUE(subPhasesShown(*editor));
  const auto subs = subPhaseCards(*editor);
  ASSERT_EQ(subs.size(), 2u);
  const QStringList names = {QStringLiteral("Work"), QStringLiteral("Pairs")};
  for (int i = 0; i < 2; ++i) {
    EXPECT_TRUE(subs[i]->isVisible()) << i;
    EXPECT_EQ(subs[i]->nameField()->text(), names[i]);
  }
  // One level down, folded again until its own toggle.
  auto* nested = subs[1];
  auto* nestedToggle = nested->findChild<QWidget*>(QStringLiteral("subPhasesToggle"));
  ASSERT_TRUE(nestedToggle);
  QTest::mouseClick(nestedToggle, Qt::LeftButton, {}, nestedToggle->rect().center());
  test::processPendingEvents();
  // The search starts from the nested card, whose depth is 1, so it looks for subphase_1_0 and
  // subphase_1_1.
  const auto nestedSubs = subPhaseCards(*nested);
  ASSERT_EQ(nestedSubs.size(), 2u);
  EXPECT_TRUE(nestedSubs[1]->isVisible());
  EXPECT_EQ(nestedSubs[1]->nameField()->text(), "Easy");
  EXPECT_EQ(nestedSubs[1]->depth(), 2);
  // Unfolding is not an edit. If building the cards marked the phase as changed, merely looking at
  // a template would alter it.
  EXPECT_FALSE(editor->hasPendingUpdate());
  test::fireTimers(editor);
  EXPECT_TRUE(sent.empty()) << "showing the sub-phases changed the phase";
}

TEST_F(PhaseEditorTest, DeletingTheOnlySubPhaseSendsAPlainStepAtOnce) {
  WorkoutStep phase = withAddedSubPhase(plain("Block"));
  open(phase);
  toggleSubPhases(*editor);
  ASSERT_EQ(subPhaseCards(*editor).size(), 1u);
  // Searched within the sub-phase's card, so that it is the sub-phase's own button and not the one
  // of the block around it.
  auto* remove = subPhaseCards(*editor).front()->findChild<QWidget*>(QStringLiteral("deletePhase"));
  ASSERT_TRUE(remove);
  QTest::mouseClick(remove, Qt::LeftButton, {}, remove->rect().center());
  test::processPendingEvents();
  // Neither a flush nor a timer is used: a deletion does not wait as typed text does.
  ASSERT_EQ(sent.size(), 1u);
  // With nothing left to repeat, the phase turns back into a step. The list and the repeat
  // condition are unset, not kept as an empty list with a count.
  EXPECT_EQ(sent.back().type, StepType::step);
  EXPECT_FALSE(sent.back().steps);
  EXPECT_FALSE(sent.back().repeatCondition);
}

// The editor over real planning files and the real database.
class TemplateEditorTest : public fixtures::TrainingStorageTest {
 protected:
  // Publishes a proposal while a save is under way, as the assistant may.
  class PublishingRepository : public FileTrainingSessionTemplateRepository {
   public:
    using FileTrainingSessionTemplateRepository::FileTrainingSessionTemplateRepository;
    // Left empty in most tests, which is why it is checked before it is called.
    std::function<void()> duringSave;
    void saveTemplate(const TrainingSessionTemplate& t) override {
      // Runs before the base class writes, so a change of the screen made here falls between
      // handing the record over and storing it.
      if (duringSave) duringSave();
      FileTrainingSessionTemplateRepository::saveTemplate(t);
    }
  };

  void SetUp() override {
    fixtures::TrainingStorageTest::SetUp();
    templates = std::make_shared<PublishingRepository>(folder.path());
    settings = std::make_shared<PlanningSettingsRepository>(folder.path());
    // The editor saves, updates and reads settings, so those are the services given. There is no
    // use case for deletion and no Garmin service.
    PlanningStateServices s;
    s.templates = templates;
    s.plannedSessions = std::make_shared<FilePlannedTrainingSessionRepository>(folder.path());
    s.saveTemplate = std::make_shared<SaveTrainingSessionTemplateUseCase>(templates);
    s.updateTemplate = std::make_shared<UpdateTrainingSessionTemplateUseCase>(templates);
    s.settings = settings;
    s.appDirectory = [this] { return folder.path(); };
    state = std::make_unique<PlanningState>(std::move(s));
  }
  void TearDown() override {
    // The editor holds plain pointers to the database and the state, so it has to go before the
    // base fixture takes its storage down.
    editor.reset();
    fixtures::TrainingStorageTest::TearDown();
  }
  // Opens the editor on a new template, or on the one given. A second call replaces the editor of
  // the first, which the tests use to reopen a template.
  ComplexTemplateEditor* open(std::optional<TrainingSessionTemplate> t = std::nullopt) {
    TemplateEditorServices s;
    s.planning = state.get();
    s.appDirectory = [this] { return folder.path(); };
    s.database = db_.get();
    s.updates = &updates;
    // A fixed clock makes the id of a new template and the date in the export's file name
    // predictable.
    s.now = [] { return QDateTime(QDate(2025, 3, 14), QTime(7, 30)); };
    // Notes the folder instead of opening a window of the desktop's file manager.
    s.openFolder = [this](const QString& f) {
      opened << f;
      return true;
    };
    editor = std::make_unique<ComplexTemplateEditor>(std::move(s), std::move(t), [this] { ++closed; });
    editor->resize(1600, 1000);
    editor->show();
    test::processPendingEvents();
    return editor.get();
  }
  ui::VadavuvDenseTextField* title() { return editor->findChild<ui::VadavuvDenseTextField*>("template_create_name_field"); }
  // Reads through a new repository each time, so the answer is what the file holds and not what
  // the editor or the state believes.
  std::vector<TrainingSessionTemplate> stored() { return FileTrainingSessionTemplateRepository(folder.path()).getTemplates(); }
  // Lists the ids of the tags the database ties to a template. The file keeps its own list in
  // tagIds, and the tests compare the two.
  QStringList rowsOf(const QString& id) {
    QStringList out;
    for (const auto& r : tags::getTemplateTagsWithAbstractTag(*db_, id)) out << r.abstractTag.id;
    return out;
  }
  // Returns the id of the stored tag type with this name. If there is none yet, it is created with
  // the id "tag-" followed by the name.
  QString existingTag(const QString& name) {
    return tags::getOrCreateAbstractTagIdsByName(*db_, {name}, [name] { return QStringLiteral("tag-") + name; }).front();
  }

  QTemporaryDir folder;
  std::shared_ptr<PublishingRepository> templates;
  std::shared_ptr<PlanningSettingsRepository> settings;
  std::unique_ptr<PlanningState> state;
  TemplateEditorUpdates updates;
  // Declared after the objects it points to, so it is destroyed before them even without TearDown.
  std::unique_ptr<ComplexTemplateEditor> editor;
  int closed = 0;
  QStringList opened;
};

TEST_F(TemplateEditorTest, TheTitleIsCheckedBeforeAnythingIsSaved) {
  open();
  // Saving with an untouched title must show the message as well as refuse; the user may never
  // have typed in the field.
  EXPECT_FALSE(editor->saveTemplate());
  EXPECT_EQ(editor->properties()->titleError(), "Please enter a template name");
  EXPECT_TRUE(stored().empty());
  typeInto(title(), "Tempo");
  // The title is checked after a short delay. Its timer is found by name and fired, so the test
  // does not have to wait for it.
  test::fireTimers(editor->properties()->findChild<QTimer*>(QStringLiteral("templateTitleDelay")));
  EXPECT_TRUE(editor->properties()->titleError().isEmpty());
  // A single space counts as no name, so the title is judged without its surrounding blanks.
  typeInto(title(), " ");
  test::fireTimers(editor->properties()->findChild<QTimer*>(QStringLiteral("templateTitleDelay")));
  EXPECT_EQ(editor->properties()->titleError(), "Please enter a template name");
  EXPECT_FALSE(editor->saveTemplate());
  EXPECT_TRUE(stored().empty());
}

TEST_F(TemplateEditorTest, PhasesAreAddedNamedAndReordered) {
  open();
  for (int i = 0; i < 3; ++i) editor->structure()->addPhase();
  // The target place is counted before the phase is taken out: with three phases, 3 means behind
  // the last one. "New Phase 1" therefore ends at index 2.
  editor->structure()->reorderPhases(0, 3);
  QStringList names;
  for (const auto& p : editor->phases()) names << p.name;
  EXPECT_EQ(names, (QStringList{"New Phase 2", "New Phase 3", "New Phase 1"}));
  // The first call turns the plain phase into a repetition with one sub-phase, and the second adds
  // another, numbered by its place.
  editor->structure()->addSubPhase(2);
  editor->structure()->addSubPhase(2);
  // phases() answers a copy: the element is read from one kept here.
  const std::vector<WorkoutStep> after = editor->phases();
  const WorkoutStep& block = after[2];
  EXPECT_EQ(block.type, StepType::repetition);
  EXPECT_EQ(block.steps->back().name, "Sub Phase 2");
  // Nothing has set a count here, so 3 is what a new repetition starts with.
  EXPECT_EQ(block.repeatCondition->value, 3.0);
}

TEST_F(TemplateEditorTest, APhaseDroppedBelowTheOthersMovesThere) {
  open();
  for (int i = 0; i < 3; ++i) editor->structure()->addPhase();
  test::processPendingEvents();
  auto* list = editor->findChild<QWidget*>("templatePhaseList");
  ASSERT_TRUE(list);
  QMimeData mime;
  // The dragged phase travels as its index written out as text, here the first one.
  mime.setData("application/x-vadavuv-phase-index", "0");
  // Lays the rows out now, since their geometry is used to work out where to drop.
  list->layout()->activate();
  QList<QWidget*> rows;
  for (auto* row : list->findChildren<QWidget*>("phaseRow", Qt::FindDirectChildrenOnly))
    if (row->isVisible()) rows << row;
  ASSERT_EQ(rows.size(), 3);
  int bottom = 0;
  for (auto* row : rows) bottom = std::max(bottom, row->geometry().bottom());
  // The point is inside the lowest row, two pixels above its bottom edge, so the phase should land
  // behind that row.
  const QPoint below(list->width() / 2, bottom - 2);
  QDropEvent drop(below, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
  // Straight to the list: outside a running drag the application holds drop events back.
  static_cast<QObject*>(list)->event(&drop);
  test::processPendingEvents();
  QStringList names;
  for (const auto& p : editor->phases()) names << p.name;
  EXPECT_EQ(names, (QStringList{"New Phase 2", "New Phase 3", "New Phase 1"}));
}

TEST_F(TemplateEditorTest, ANewTemplatesTagsAreNamedOnceAndLinkedAtSave) {
  // Stored before the editor opens, so "threshold" typed below is the name of a type that already
  // exists in another case.
  const QString existing = existingTag(QStringLiteral("Threshold"));
  open();
  typeInto(title(), "Tempo");
  editor->properties()->tags()->addTagInline(QStringLiteral("Hills"));
  editor->properties()->tags()->addTagInline(QStringLiteral("hills"));
  editor->properties()->tags()->addTagInline(QStringLiteral("threshold"));
  // "hills" is dropped as a repeat of "Hills", and the first spelling stays. "threshold" is kept
  // as typed, because the names are matched to stored types only at the save.
  EXPECT_EQ(editor->properties()->tags()->pendingTagNames(), (std::vector<QString>{"Hills", "threshold"}));
  ASSERT_TRUE(editor->saveTemplate());
  EXPECT_EQ(closed, 1);
  ASSERT_EQ(stored().size(), 1u);
  const auto t = stored().front();
  // The id is "template_" and the milliseconds of the fixed clock.
  EXPECT_EQ(t.id, QStringLiteral("template_") + QString::number(QDateTime(QDate(2025, 3, 14), QTime(7, 30)).toMSecsSinceEpoch()));
  ASSERT_EQ(t.tagIds.size(), 2u);
  EXPECT_EQ(t.tagIds[1], existing) << "an existing tag's name links it instead of making a second one";
  // The rows in the database must name the same tags in the same order as the file.
  EXPECT_EQ(rowsOf(t.id), (QStringList{t.tagIds[0], t.tagIds[1]}));
}

// The field offers the stored tag types, read from the editor's own database as the user types.
TEST_F(TemplateEditorTest, TheTagFieldOffersTheStoredTagTypesAndTakesOneChosen) {
  existingTag(QStringLiteral("Threshold"));
  existingTag(QStringLiteral("Hills"));
  open();
  auto* field = editor->findChild<ui::components::TagInputField*>("template_create_tag_input");
  ASSERT_TRUE(field);
  field->expand();
  // The letters match without regard to case, so "Threshold" is offered and "Hills" is not.
  QTest::keyClicks(field->textField(), "THR");
  QStringList offered;
  for (const auto& s : field->suggestions()) offered << s.displayName();
  EXPECT_EQ(offered, QStringList{"Threshold"});
  existingTag(QStringLiteral("Threshold run"));
  // Taking off the R and typing it again brings the field back to "THR" and makes it search once
  // more. A list read only when the editor opened would lack the type stored just before.
  QTest::keyClick(field->textField(), Qt::Key_Backspace);
  QTest::keyClicks(field->textField(), "R");
  offered.clear();
  for (const auto& s : field->suggestions()) offered << s.displayName();
  EXPECT_EQ(offered, (QStringList{"Threshold", "Threshold run"})) << "a type stored meanwhile is not offered";
  field->selectSuggestion(QStringLiteral("Threshold"));
  // The chosen tag reaches the editor by way of the field's timers and queued events, so both are
  // run before the pending names are read.
  test::fireTimers(field);
  test::processPendingEvents();
  EXPECT_EQ(editor->properties()->tags()->pendingTagNames(), std::vector<QString>{"Threshold"});
}

TEST_F(TemplateEditorTest, AnEditedTemplatesTagChangesWaitForSaveAndSaveWritesExactlyThem) {
  TrainingSessionTemplate t(QStringLiteral("tpl"), QStringLiteral("Long Run"), WorkoutType::run, QDateTime::currentDateTime());
  t.garminWorkoutId = QStringLiteral("4711");
  const QString tag = existingTag(QStringLiteral("Endurance"));
  t.tagIds = {tag};
  // Calls the base class's version by name, which stores the template without going through the
  // duringSave hook.
  templates->FileTrainingSessionTemplateRepository::saveTemplate(t);
  // The rows are written to match the file, so that a later difference can only come from the
  // editor.
  tags::setTemplateTags(*db_, t.id, {tag});
  // Back: nothing changes in the file or the rows.
  open(t);
  editor->properties()->tags()->removeTagById(tag);
  editor->properties()->tags()->addTagInline(QStringLiteral("Hills"));
  // Removing and adding in the open editor changes only what it is going to save; the database
  // still has the old row.
  EXPECT_EQ(rowsOf(t.id), QStringList{tag});
  // Destroying the editor without a save is what going back amounts to.
  editor.reset();
  EXPECT_EQ(stored().front().tagIds, std::vector<QString>{tag});
  EXPECT_EQ(rowsOf(t.id), QStringList{tag});
  // Update without tags: the rows go with them.
  open(t);
  editor->properties()->tags()->removeTagById(tag);
  ASSERT_TRUE(editor->saveTemplate());
  EXPECT_TRUE(stored().front().tagIds.empty());
  EXPECT_TRUE(rowsOf(t.id).isEmpty());
  // The editor has to carry this id over from the template it opened. Without it the template
  // would no longer be tied to the workout already sent to Garmin.
  EXPECT_EQ(stored().front().garminWorkoutId, QStringLiteral("4711")) << "the Garmin workout id was dropped";
}

TEST_F(TemplateEditorTest, SaveTakesTheChangeStillWaitingInACard) {
  open();
  typeInto(title(), "Tempo");
  editor->structure()->addPhase();
  test::processPendingEvents();
  ASSERT_EQ(editor->phaseEditors().size(), 1u);
  typeInto(editor->phaseEditors().front()->nameField(), "Main Set");
  // The name has neither lost focus nor had its timer fired, so the save itself has to collect it
  // from the card. Otherwise "New Phase 1" would be stored.
  ASSERT_TRUE(editor->saveTemplate());
  ASSERT_EQ(stored().size(), 1u);
  EXPECT_EQ(stored().front().structure.front().name, "Main Set");
}

// The card that sent a change keeps its widgets (a drop-down pressed as the name's focus-out sent
// the name stays open under the press); a change of its sub-phase list makes it anew.
TEST_F(TemplateEditorTest, ACardsOwnChangesKeepTheCardAndASubPhaseDeletionMakesItAnew) {
  open();
  editor->structure()->addPhase();
  editor->structure()->addPhase();
  editor->structure()->addSubPhase(1);
  test::processPendingEvents();
  ASSERT_EQ(editor->phaseEditors().size(), 2u);
  // These become null if their cards are destroyed, which is how the test tells a card that was
  // kept from one made anew.
  QPointer<PhaseEditor> plain = editor->phaseEditors().front();
  QPointer<PhaseEditor> block = editor->phaseEditors().back();
  typeInto(plain->nameField(), "Warm-up");
  // Sends the name alone, so the choice on the next line is a second change from the same card.
  ASSERT_TRUE(plain->flushPending());
  plain->chooseIntensityClass(IntensityClass::warmUp);
  toggleSubPhases(*block);
  ASSERT_FALSE(subPhaseCards(*block).empty());
  typeInto(subPhaseCards(*block).front()->nameField(), "Hill");
  ASSERT_TRUE(block->flushPending());
  test::processPendingEvents();
  EXPECT_TRUE(plain) << "the card was made anew after its own change";
  EXPECT_TRUE(block) << "the block was made anew after its sub-phase's change";
  ASSERT_TRUE(block && plain);
  EXPECT_TRUE(subPhasesShown(*block)) << "the block's sub-phases shut";
  EXPECT_EQ(editor->phases().front().name, "Warm-up");
  EXPECT_EQ(editor->phases().front().intensityClass, IntensityClass::warmUp);
  ASSERT_TRUE(editor->phases().back().steps.has_value());
  EXPECT_EQ(editor->phases().back().steps->front().name, "Hill");
  // Later changes still build on what the card sent.
  plain->chooseIntensityClass(IntensityClass::rest);
  test::processPendingEvents();
  // A card that still worked from the phase it was built with would send "New Phase 1" back here
  // together with the new intensity.
  EXPECT_EQ(editor->phases().front().name, "Warm-up");
  EXPECT_EQ(editor->phases().front().intensityClass, IntensityClass::rest);

  // Deleting the block's only sub-phase changes its list: the card is made anew as a plain step.
  QWidget* remove = subPhaseCards(*block).front()->findChild<QWidget*>("deletePhase");
  ASSERT_TRUE(remove);
  QTest::mouseClick(remove, Qt::LeftButton, {}, remove->rect().center());
  test::processPendingEvents();
  // A second round lets a rebuild or deletion that was queued during the first one finish before
  // the pointers are checked.
  test::processPendingEvents();
  EXPECT_FALSE(block) << "the card kept a sub-phase list that is gone";
  // Either an unset list or an empty one will do here; the card's own test is stricter about it.
  EXPECT_FALSE(editor->phases().back().steps && !editor->phases().back().steps->empty());
  ASSERT_EQ(editor->phaseEditors().size(), 2u);
  // The new card shows a plain step, so it must have been built without the controls for
  // repeating.
  EXPECT_EQ(editor->phaseEditors().back()->findChild<QWidget*>("repeatConditionBox"), nullptr);
}

TEST_F(TemplateEditorTest, ClosingWithChangesWaitingInTheCardsStoresNothing) {
  open();
  typeInto(title(), "Tempo");
  editor->structure()->addPhase();
  editor->structure()->addPhase();
  editor->structure()->addSubPhase(1);
  test::processPendingEvents();
  auto cards = editor->phaseEditors();
  ASSERT_EQ(cards.size(), 2u);
  toggleSubPhases(*cards.back());
  typeInto(cards.front()->nameField(), "Waiting");
  ASSERT_FALSE(subPhaseCards(*cards.back()).empty());
  typeInto(subPhaseCards(*cards.back()).front()->nameField(), "Also waiting");
  EXPECT_TRUE(cards.front()->hasPendingUpdate());
  // Destroying the editor also takes the focus from the field being typed in, which at other times
  // sends a change. Neither card may store anything on the way out.
  editor.reset();
  test::processPendingEvents();
  EXPECT_TRUE(stored().empty());
}

TEST_F(TemplateEditorTest, AProposalFillsTheFieldsAndStoresNothing) {
  open();
  // Title and workout type both differ from those of a new template, so each shows whether the
  // proposal was taken over.
  TrainingSessionTemplate proposal(QStringLiteral("x"), QStringLiteral("5K Run"), WorkoutType::bike, QDateTime::currentDateTime());
  proposal.structure = {plain("Warm-up", 600), plain("Main", 1200)};
  updates.publish(proposal);
  test::processPendingEvents();
  EXPECT_EQ(title()->text(), "5K Run");
  EXPECT_EQ(editor->findChild<ui::VadavuvDropdownButton*>("workout_type_select")->shownText(), "Bike");
  EXPECT_EQ(editor->phases().size(), 2u);
  ASSERT_FALSE(test::drawnLinePoints(*editor->structure()->preview()->chart(), 0).empty());
  // The last point of the line lies at the end of the plan in minutes: 600 and 1200 seconds make
  // 1800, which is 30.
  EXPECT_EQ(test::drawnLinePoints(*editor->structure()->preview()->chart(), 0).back().first, 30.0);
  // A proposal only fills the screen. The user still has to save it, and the editor stays open for
  // that.
  EXPECT_TRUE(stored().empty());
  EXPECT_EQ(closed, 0);
}

TEST_F(TemplateEditorTest, AProposalDuringASaveChangesTheScreenNotTheRecord) {
  open();
  typeInto(title(), "Tempo");
  TrainingSessionTemplate proposal(QStringLiteral("x"), QStringLiteral("Proposed"), WorkoutType::swim, QDateTime::currentDateTime());
  // Runs inside the call to saveTemplate() below, at the moment the repository is asked to write.
  templates->duringSave = [&] { updates.publish(proposal); };
  ASSERT_TRUE(editor->saveTemplate());
  ASSERT_EQ(stored().size(), 1u);
  EXPECT_EQ(stored().front().title, "Tempo");
  // The new template was a run and the proposal is a swim. Together with the title this shows that
  // the record was complete before the write began and was not mixed with the proposal.
  EXPECT_EQ(stored().front().workoutType, WorkoutType::run);
  EXPECT_EQ(title()->text(), "Proposed");
}

TEST_F(TemplateEditorTest, TheExportPathIsTheFileTheExporterWrites) {
  open();
  EXPECT_TRUE(editor->exportFilePath().isEmpty()) << "an export path without FIT export";
  EXPECT_FALSE(editor->findChild<QWidget*>("templateExportSection")->isVisible());
  PlanningSettings on;
  on.garminExportEnabled = true;
  settings->savePlanningSettings(on);
  // The settings were written past the state, straight to their file, so it has to be told to read
  // them again.
  state->reloadSettings();
  test::processPendingEvents();
  typeInto(title(), "Tempo/Hills!");
  const QString folder = PlanningSettings::getGarminExportPath(this->folder.path());
  // Date and time come from the fixed clock. The slash and the exclamation mark are dropped from
  // the title, so "Tempo/Hills!" becomes TempoHills and cannot add a folder level to the path.
  EXPECT_EQ(editor->exportFilePath(), folder + QStringLiteral("/2025-03-14_0730_TempoHills_workout.fit"));
  EXPECT_TRUE(editor->findChild<QWidget*>("templateExportSection")->isVisible());
  auto* box = editor->findChild<QWidget*>("templateExportPath");
  QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
  EXPECT_EQ(opened, QStringList{folder});
  // No export has run in this test, so the click has to make the folder before it is opened.
  EXPECT_TRUE(QDir(folder).exists());
}

TEST_F(TemplateEditorTest, TheAssistantSeesTheEditorsStateAsAFreshTemplate) {
  open();
  const Json j = Json::parse(editor->currentTemplateJson().toStdString());
  // The prefix differs from the "template_" a saved template gets, so the two can be told apart.
  EXPECT_TRUE(QString::fromStdString(j.at("id").get<std::string>()).startsWith(QStringLiteral("temp_")));
  // An editor without input still gives complete fields: the structure is empty and the title is
  // an empty string.
  EXPECT_TRUE(j.at("structure").empty());
  EXPECT_EQ(j.at("title"), "");
}

TEST(TrainingTemplateGraphWidgetTest, ChartDataIsBuiltPerChangeNotPerPaintAndTheTooltipReadsIt) {
  // Three steps of ten minutes: "Warm" without a target up to minute 10, "Run" with a pace up to
  // 20 and "Bike" with power up to 30.
  std::vector<WorkoutStep> steps{plain("Warm", 600), plain("Run", 600), plain("Bike", 600)};
  steps[1].intensityTarget = IntensityTarget{IntensityUnit::pace, 300, 290.0, 310.0};
  steps[2].intensityTarget = IntensityTarget{IntensityUnit::power, 250, {}, {}};
  TrainingTemplateGraphWidget graph(steps, 300, nullptr);
  graph.resize(900, 420);
  graph.show();
  test::processPendingEvents();
  // The unit choice offers the units the steps target, power first.
  auto* units = graph.findChild<ui::VadavuvDropdownButton*>(QStringLiteral("previewUnitSelect"));
  ASSERT_TRUE(units && units->select());
  QStringList offered;
  for (int i = 0; i < units->select()->count(); ++i) offered << units->select()->itemText(i);
  EXPECT_EQ(offered, (QStringList{previewUnitDisplayName("pace", nullptr), previewUnitDisplayName("power", nullptr)}));
  // The list names pace before power, yet power is the unit selected at the start.
  EXPECT_EQ(units->shownText(), previewUnitDisplayName("power", nullptr));
  // Taken after the first display, so that only builds caused by the drawing below would raise it.
  const int builds = graph.dataBuilds();
  for (int i = 0; i < 3; ++i) {
    graph.chart()->replotNow();
    graph.repaint();
  }
  EXPECT_EQ(graph.dataBuilds(), builds) << "drawing again computed the chart data again";
  graph.selectUnit(QStringLiteral("pace"));
  // Another unit needs other values, so exactly one more build is expected.
  EXPECT_EQ(graph.dataBuilds(), builds + 1);
  // Faster paces higher: the pace axis is inverted.
  graph.chart()->replotNow();
  // Pixels count downwards, so the smaller one is higher up. 4.9 minutes, or 4:54, is the faster
  // pace and must lie above 5.1, or 5:06.
  EXPECT_LT(graph.chart()->valueToPixel(ui::kPrimaryValueAxis, 4.9), graph.chart()->valueToPixel(ui::kPrimaryValueAxis, 5.1));
  // Minute 15 is the middle of "Run", whose pace of 300 seconds is shown as 5:00.
  graph.chart()->showTrackballAt(15.0);
  const QString tip = graph.chart()->trackballTooltipText();
  EXPECT_TRUE(tip.contains("Time: 15:00")) << tip.toStdString();
  EXPECT_TRUE(tip.contains("Step: Run")) << tip.toStdString();
  EXPECT_TRUE(tip.contains("5:00")) << tip.toStdString();
}

}  // namespace
}  // namespace vadavuv::planning
