/*
 * Checks the template list, the block of a planned session and the delete dialog against real
 * planning files in a temporary folder and the fixture's database. A test stores templates through
 * the repository, builds a widget from a PlanningScreenContext, drives it by direct calls and then
 * reads back both the widgets and what was stored. The state, its use cases and the tests share
 * one template repository object, so a change made through a card can be read at once from
 * `templates`. The context holds plain pointers, so the state and the database must outlive the
 * widgets; the tests keep their widgets on the stack, where they go first.
 */
#include <gtest/gtest.h>

#include "features/planning/repositories/file_planning_repositories.h"
#include "features/planning/screens/template_sidebar.h"
#include "features/planning/screens/week_calendar_view.h"
#include "features/planning/state/planning_state.h"
#include "features/planning/usecases/planning_use_cases.h"
#include "features/tags/template_tags.h"
#include "support/event_driving.h"
#include "support/rendered_text.h"
#include "support/training_storage_fixture.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"
#include "vadavuv_ui_library/tags/tag_chip_squared.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

#include <algorithm>

namespace vadavuv::planning {
namespace {

// The sidebar over real planning files and the real database.
class PlanningSidebarStoreTest : public fixtures::TrainingStorageTest {
 protected:
  void SetUp() override {
    // The base set-up goes first. The one template "tpl" is stored before the state is built, so a
    // test starts from a list of exactly one.
    fixtures::TrainingStorageTest::SetUp();
    templates = std::make_shared<FileTrainingSessionTemplateRepository>(folder.path());
    templates->saveTemplate(TrainingSessionTemplate(QStringLiteral("tpl"), QStringLiteral("Tempo"), WorkoutType::run,
                                                    QDateTime::currentDateTime()));
    // Only the services these tests reach are filled in. There is no use case for saving a
    // template, so tests add templates through the repository itself.
    PlanningStateServices s;
    s.templates = templates;
    s.plannedSessions = std::make_shared<FilePlannedTrainingSessionRepository>(folder.path());
    s.updateTemplate = std::make_shared<UpdateTrainingSessionTemplateUseCase>(templates);
    s.deleteTemplate = std::make_shared<DeleteTrainingSessionTemplateUseCase>(templates);
    state = std::make_unique<PlanningState>(std::move(s));
  }
  void TearDown() override {
    // The hook is set through a static function and would outlive the test. The one set by the
    // delete test captures locals by reference, so it must be gone before another test opens a
    // dialog.
    ui::VadavuvDialog::setOpenHookForTesting(nullptr);
    fixtures::TrainingStorageTest::TearDown();
  }
  // What the page hands the sidebar: the given planning state (the fixture's by default) and the
  // database.
  PlanningScreenContext contextOf(PlanningState* planning = nullptr) {
    PlanningScreenContext ctx;
    // A test passes its own state when it needs one built at another moment or with other
    // services, as the unreadable-file test does.
    ctx.planning = planning ? planning : state.get();
    ctx.database = db_.get();
    return ctx;
  }
  // Declared before the repository and the state, so it is destroyed after them and the folder is
  // still there while they go.
  QTemporaryDir folder;
  std::shared_ptr<FileTrainingSessionTemplateRepository> templates;
  std::unique_ptr<PlanningState> state;
};

// A tag is kept in two places: its id in the template's tagIds in the file, and a row in the
// database that ties it to "tpl". The same name is added in two spellings and both places are
// counted, so a duplicate in either one shows.
TEST_F(PlanningSidebarStoreTest, ATagIsAddedOnceWhateverItsCaseAndTheTemplateFileNamesIt) {
  const PlanningScreenContext ctx = contextOf();
  TemplateSidebar sidebar(ctx, {});
  ASSERT_EQ(sidebar.items().size(), 1u);
  sidebar.items().front()->addTag(QStringLiteral("Threshold"));
  ASSERT_EQ(templates->getTemplates().front().tagIds.size(), 1u);
  // The list was rebuilt by the change; the new card shows the tag.
  ASSERT_EQ(sidebar.items().size(), 1u);
  EXPECT_EQ(sidebar.items().front()->tagNames(), QStringList{QStringLiteral("Threshold")});
  // The card is asked for again instead of being kept from the first call, because the rebuild may
  // have destroyed that one.
  sidebar.items().front()->addTag(QStringLiteral("threshold"));
  EXPECT_EQ(templates->getTemplates().front().tagIds.size(), 1u);
  EXPECT_EQ(tags::getTemplateTagsWithAbstractTag(*db_, QStringLiteral("tpl")).size(), 1u);
}

// A templates file that cannot be read leaves the list empty, and the list says why instead of
// inviting a first template the file could not keep.
TEST_F(PlanningSidebarStoreTest, AnUnreadableTemplatesFileIsSaidNotShownAsNoTemplates) {
  {
    // Truncate drops the template stored by SetUp. The inner block matters too: QFile writes out
    // its buffer and closes when it is destroyed, so the broken text is on disk before the state
    // below reads it.
    QFile file(templates->filePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("[{broken");
  }
  PlanningStateServices s;
  s.templates = templates;
  // A second state is built after the file was broken, so nothing the fixture's state may have
  // read earlier can hide the failure.
  PlanningState unreadable(std::move(s));
  const PlanningScreenContext ctx = contextOf(&unreadable);
  TemplateSidebar sidebar(ctx, {});
  EXPECT_TRUE(sidebar.items().empty());
  auto* empty = sidebar.findChild<QWidget*>(QStringLiteral("planningEmptyState"));
  ASSERT_TRUE(empty);
  QStringList texts;
  for (auto* label : empty->findChildren<QLabel*>()) texts << label->text();
  // contains() compares whole label texts, so a heading has to match exactly and a longer sentence
  // with the same words does not count.
  EXPECT_TRUE(texts.contains(QStringLiteral("Templates Could Not Be Read"))) << texts.join('|').toStdString();
  EXPECT_FALSE(texts.contains(QStringLiteral("No Templates"))) << texts.join('|').toStdString();
  EXPECT_FALSE(texts.contains(QStringLiteral("Create your first template to get started")));
  auto* reason = empty->findChild<QLabel*>(QStringLiteral("planningEmptyStateText"));
  ASSERT_TRUE(reason);
  // Only the start is compared: the file's name must be there, while the detail after the colon is
  // left open.
  EXPECT_TRUE(reason->text().startsWith(QStringLiteral("training_session_templates.json could not be read: ")))
      << reason->text().toStdString();
  for (auto* button : empty->findChildren<QAbstractButton*>()) EXPECT_NE(button->text(), QStringLiteral("Create Template"));
}

// A template's title is shown as the characters it holds: one that looks like markup is not read
// as a script element that hides it.
TEST_F(PlanningSidebarStoreTest, ATemplateTitleThatLooksLikeMarkupIsShownAsItsCharacters) {
  // A QLabel left on its automatic format guesses from the string whether it is rich text, and a
  // title like this one can be taken for markup.
  const QString title = QStringLiteral("<script>alert(1)</script>YYY");
  templates->saveTemplate(TrainingSessionTemplate(QStringLiteral("markup"), title, WorkoutType::run, QDateTime::currentDateTime()));
  const PlanningScreenContext ctx = contextOf();
  TemplateSidebar sidebar(ctx, {});
  // Cards are built as they come into view, so the sidebar needs a size and has to be shown before
  // its labels can be searched.
  sidebar.resize(360, 800);
  sidebar.show();
  ASSERT_EQ(sidebar.items().size(), 2u);
  QApplication::processEvents();
  QLabel* shown = nullptr;
  for (auto* item : sidebar.items()) {
    for (auto* label : item->findChildren<QLabel*>())
      if (label->text() == title) shown = label;
  }
  ASSERT_TRUE(shown) << "no label shows the title";
  // text() returns the string that was set however the label draws it, so finding the label is not
  // enough; the helper looks at the drawing.
  EXPECT_TRUE(test::drawsItsTextAsPlainText(*shown));
}

// A block in a slot of 60 px shows its template's first two tags under the title and "+1" for
// the third; in a 40-px slot there is no room and it shows none.
TEST_F(PlanningSidebarStoreTest, ABlockShowsTwoTagsAndTheCountOfTheRestInTallSlots) {
  // The three tag ids are added to this copy only, which goes straight to the block and is not
  // saved to the file. The tags themselves are in the database that the context points to.
  TrainingSessionTemplate t = templates->getTemplates().front();
  for (const char* name : {"Threshold", "Hills", "Long"})
    t.tagIds.push_back(tags::createAndAddTemplateTag(*db_, t.id, QString::fromLatin1(name), tags::getDefaultTagColor()));
  PlanningScreenContext ctx;
  ctx.planning = state.get();
  ctx.database = db_.get();
  const PlannedTrainingSession s(QStringLiteral("p"), t.id, QDateTime(QDate(2025, 3, 12), QTime(9, 0)), QDateTime());
  for (const double height : {60.0, 40.0}) {
    TimeSlotInfo slot;
    slot.slotHeight = height;
    HoverableSessionWidget block(s, t, false, 12, slot, ctx);
    block.resize(140, static_cast<int>(height));
    auto* row = block.findChild<QWidget*>(QStringLiteral("plannedBlockTags"));
    // A slot of exactly 60 px must show the tags, since only lower ones take this branch. There
    // the row must not exist at all, not merely be hidden.
    if (height < 60) {
      EXPECT_FALSE(row) << "a 40-px slot shows tags";
      continue;
    }
    ASSERT_TRUE(row);
    QStringList labels;
    for (auto* chip : row->findChildren<ui::TagChipSquared*>()) labels << chip->label();
    EXPECT_EQ(labels, (QStringList{QStringLiteral("Threshold"), QStringLiteral("Hills")}));
    auto* more = row->findChild<QLabel*>(QStringLiteral("plannedBlockMoreTags"));
    ASSERT_TRUE(more);
    // Three tags less the two shown leave 1.
    EXPECT_EQ(more->text(), "+1");
    // QRect's bottom() is top plus height minus one, so a row that ends exactly at the foot of a
    // 60-px block gives 59 and passes.
    EXPECT_LE(row->geometry().bottom(), block.height()) << "the tag row is cut off at the block's foot";
  }
}

// No person answers the dialog: the hook receives it as it opens and chooses the button whose text
// the case names. The file is then counted to see whether the answer was obeyed.
TEST_F(PlanningSidebarStoreTest, DeleteAsksFirstAndCancelKeepsTheTemplate) {
  const TrainingSessionTemplate t = templates->getTemplates().front();
  struct Case {
    const char* label;
    QString press;
    std::size_t left;
  };
  // Both rounds share the one stored template, so the order matters: cancel has to leave 1 before
  // delete takes it to 0.
  const std::vector<Case> cases{{"cancel", QStringLiteral("Cancel"), 1}, {"delete", QStringLiteral("Delete"), 0}};
  for (const auto& c : cases) {
    ui::VadavuvDialog::setOpenHookForTesting([&](QDialog* d) {
      auto* kit = qobject_cast<ui::VadavuvDialog*>(d);
      if (!kit) return d->reject();
      const auto buttons = kit->actionButtons();
      for (int i = 0; i < buttons.size(); ++i)
        if (buttons[i]->text() == c.press) return kit->chooseAction(i);
      // Rejecting when the wanted button is missing keeps the test from waiting in a modal dialog.
      // In the delete round that shows as a count of 1 instead of 0.
      d->reject();
    });
    confirmTemplateDelete(nullptr, *state, t);
    EXPECT_EQ(templates->getTemplates().size(), c.left) << c.label;
  }
}

// Sixty templates: the list builds the cards in its view only, a search shows and hides the kept
// cards, and a changed template replaces its own card alone.
TEST_F(PlanningSidebarStoreTest, CardsAreBuiltInViewKeptAcrossSearchesAndReplacedOnlyWhenChanged) {
  // These 59 join the fixture's "tpl" to make sixty. Odd numbers are bike and even ones swim: 2 to
  // 58 gives 29 swims, 1 to 59 gives 30 bikes, and "tpl" is the one run.
  for (int i = 1; i < 60; ++i)
    templates->saveTemplate(TrainingSessionTemplate(QStringLiteral("tpl-%1").arg(i), QStringLiteral("Interval %1").arg(i),
                                                    i % 2 ? WorkoutType::bike : WorkoutType::swim, QDateTime::currentDateTime()));
  const PlanningScreenContext ctx = contextOf();
  TemplateSidebar sidebar(ctx, {});
  sidebar.resize(300, 700);
  sidebar.show();
  test::processPendingEvents();
  // A second round handles events that were posted while the first one ran, so the count is taken
  // after the list has settled.
  test::processPendingEvents();
  const int built = sidebar.builtCards();
  EXPECT_GT(built, 0);
  EXPECT_LT(built, 20) << "cards far below the view were built";

  struct Search {
    const char* query;
    std::size_t shown;
  };
  // "swim" finds the 29 even templates by their type. "interval 5" finds Interval 5 and Interval
  // 50 to 59, which makes 11. The empty query comes last because it brings back the sixty cards
  // the next step compares.
  for (const Search& c : {Search{"swim", 29}, Search{"interval 5", 11}, Search{"nothing like it", 0}, Search{"", 60}}) {
    sidebar.setSearchText(QString::fromLatin1(c.query));
    test::processPendingEvents();
    EXPECT_EQ(sidebar.items().size(), c.shown) << c.query;
  }
  const auto before = sidebar.items();
  ASSERT_EQ(before.size(), 60u);
  TrainingSessionTemplate changed = before[3]->templateRecord();
  changed.description = QStringLiteral("Now with a description");
  ASSERT_TRUE(state->updateTemplate(changed));
  test::processPendingEvents();
  const auto after = sidebar.items();
  ASSERT_EQ(after.size(), 60u);
  int replaced = 0;
  // Cards are compared by address: one that was not in the earlier list counts as replaced, so 59
  // kept cards and one new card give 1.
  for (const auto* card : after) replaced += std::find(before.begin(), before.end(), card) == before.end() ? 1 : 0;
  EXPECT_EQ(replaced, 1);
  EXPECT_EQ(after.back()->templateRecord().description, changed.description) << "an update moves the template to the end";
}

}  // namespace
}  // namespace vadavuv::planning
