#include <gtest/gtest.h>

#include "features/planning/repositories/file_planning_repositories.h"
#include "features/planning/screens/template_sidebar.h"
#include "features/planning/screens/week_calendar_view.h"
#include "features/planning/state/planning_state.h"
#include "features/planning/usecases/planning_use_cases.h"
#include "features/tags/template_tags.h"
#include "support/event_driving.h"
#include "support/training_storage_fixture.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"
#include "vadavuv_ui_library/tags/tag_chip_squared.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTemporaryDir>

#include <algorithm>

namespace vadavuv::planning {
namespace {

// The sidebar over real planning files and the real database.
class PlanningSidebarStoreTest : public fixtures::TrainingStorageTest {
 protected:
  void SetUp() override {
    fixtures::TrainingStorageTest::SetUp();
    templates = std::make_shared<FileTrainingSessionTemplateRepository>(folder.path());
    templates->saveTemplate(TrainingSessionTemplate(QStringLiteral("tpl"), QStringLiteral("Tempo"), WorkoutType::run,
                                                    QDateTime::currentDateTime()));
    PlanningStateServices s;
    s.templates = templates;
    s.plannedSessions = std::make_shared<FilePlannedTrainingSessionRepository>(folder.path());
    s.updateTemplate = std::make_shared<UpdateTrainingSessionTemplateUseCase>(templates);
    s.deleteTemplate = std::make_shared<DeleteTrainingSessionTemplateUseCase>(templates);
    state = std::make_unique<PlanningState>(std::move(s));
  }
  void TearDown() override {
    ui::VadavuvDialog::setOpenHookForTesting(nullptr);
    fixtures::TrainingStorageTest::TearDown();
  }
  QTemporaryDir folder;
  std::shared_ptr<FileTrainingSessionTemplateRepository> templates;
  std::unique_ptr<PlanningState> state;
};

TEST_F(PlanningSidebarStoreTest, ATagIsAddedOnceWhateverItsCaseAndTheTemplateFileNamesIt) {
  PlanningScreenContext ctx;
  ctx.planning = state.get();
  ctx.database = db_.get();
  TemplateSidebar sidebar(ctx, {});
  ASSERT_EQ(sidebar.items().size(), 1u);
  sidebar.items().front()->addTag(QStringLiteral("Threshold"));
  ASSERT_EQ(templates->getTemplates().front().tagIds.size(), 1u);
  // The list was rebuilt by the change; the new card shows the tag.
  ASSERT_EQ(sidebar.items().size(), 1u);
  EXPECT_EQ(sidebar.items().front()->tagNames(), QStringList{QStringLiteral("Threshold")});
  sidebar.items().front()->addTag(QStringLiteral("threshold"));
  EXPECT_EQ(templates->getTemplates().front().tagIds.size(), 1u);
  EXPECT_EQ(tags::getTemplateTagsWithAbstractTag(*db_, QStringLiteral("tpl")).size(), 1u);
}

// A block in a slot of 60 px shows its template's first two tags under the title and "+1" for
// the third; in a 40-px slot there is no room and it shows none.
TEST_F(PlanningSidebarStoreTest, ABlockShowsTwoTagsAndTheCountOfTheRestInTallSlots) {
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
    EXPECT_EQ(more->text(), "+1");
    EXPECT_LE(row->geometry().bottom(), block.height()) << "the tag row is cut off at the block's foot";
  }
}

TEST_F(PlanningSidebarStoreTest, DeleteAsksFirstAndCancelKeepsTheTemplate) {
  const TrainingSessionTemplate t = templates->getTemplates().front();
  struct Case {
    const char* label;
    QString press;
    std::size_t left;
  };
  const std::vector<Case> cases{{"cancel", QStringLiteral("Cancel"), 1}, {"delete", QStringLiteral("Delete"), 0}};
  for (const auto& c : cases) {
    ui::VadavuvDialog::setOpenHookForTesting([&](QDialog* d) {
      auto* kit = qobject_cast<ui::VadavuvDialog*>(d);
      if (!kit) return d->reject();
      const auto buttons = kit->actionButtons();
      for (int i = 0; i < buttons.size(); ++i)
        if (buttons[i]->text() == c.press) return kit->chooseAction(i);
      d->reject();
    });
    confirmTemplateDelete(nullptr, *state, t);
    EXPECT_EQ(templates->getTemplates().size(), c.left) << c.label;
  }
}

// Sixty templates: the list builds the cards in its view only, a search shows and hides the kept
// cards, and a changed template replaces its own card alone.
TEST_F(PlanningSidebarStoreTest, CardsAreBuiltInViewKeptAcrossSearchesAndReplacedOnlyWhenChanged) {
  for (int i = 1; i < 60; ++i)
    templates->saveTemplate(TrainingSessionTemplate(QStringLiteral("tpl-%1").arg(i), QStringLiteral("Interval %1").arg(i),
                                                    i % 2 ? WorkoutType::bike : WorkoutType::swim, QDateTime::currentDateTime()));
  PlanningScreenContext ctx;
  ctx.planning = state.get();
  ctx.database = db_.get();
  TemplateSidebar sidebar(ctx, {});
  sidebar.resize(300, 700);
  sidebar.show();
  test::processPendingEvents();
  test::processPendingEvents();
  const int built = sidebar.builtCards();
  EXPECT_GT(built, 0);
  EXPECT_LT(built, 20) << "cards far below the view were built";

  struct Search {
    const char* query;
    std::size_t shown;
  };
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
  for (const auto* card : after) replaced += std::find(before.begin(), before.end(), card) == before.end() ? 1 : 0;
  EXPECT_EQ(replaced, 1);
  EXPECT_EQ(after.back()->templateRecord().description, changed.description) << "an update moves the template to the end";
}

}  // namespace
}  // namespace vadavuv::planning
