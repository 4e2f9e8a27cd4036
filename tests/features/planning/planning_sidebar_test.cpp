#include <gtest/gtest.h>

#include "features/planning/repositories/file_planning_repositories.h"
#include "features/planning/screens/template_sidebar.h"
#include "features/planning/state/planning_state.h"
#include "features/planning/usecases/planning_use_cases.h"
#include "features/tags/template_tags.h"
#include "support/event_driving.h"
#include "support/training_storage_fixture.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"

#include <QAbstractButton>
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
