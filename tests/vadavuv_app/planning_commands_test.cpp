#include <gtest/gtest.h>

#include "data/vadavuv_database.h"
#include "dependency_injection/service_registry.h"
#include "features/planning/repositories/planning_repositories.h"
#include "features/planning/screens/manual_session_linking_dialog.h"
#include "features/tags/template_tags.h"
#include "features/training/data/save_session.h"
#include "features/training/screens/components/linked_planned_session_widget.h"
#include "features/training/screens/components/session_title_and_tags.h"
#include "features/training/screens/details_view/session_tag_store.h"
#include "navigation/commands/global_command_service.h"
#include "support/training_session_fixtures.h"
#include "support/training_storage_fixture.h"
#include "utils/uuid.h"
#include "vadavuv_app/planning_wiring.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"

#include <QApplication>
#include <QDir>
#include <QTimer>

namespace vadavuv {
namespace {

// The palette's planning commands over the registered repositories, files in a temporary
// settings folder and the real database.
class PlanningCommandsTest : public fixtures::TrainingStorageTest {
 protected:
  void SetUp() override {
    fixtures::TrainingStorageTest::SetUp();
    registry.put<db::VadavuvDatabase>(db_);
    ui::components::registerGlobalCommandService(registry, {});
    app::registerPlanningServices(registry, dir_.filePath(QStringLiteral("settings")));
    app::registerPlanningCommands(registry, [this] { return dir_.filePath(QStringLiteral("app")); });
    templates = registry.find<planning::AbstractTrainingSessionTemplateRepository>();
    planned = registry.find<planning::AbstractPlannedTrainingSessionRepository>();
    planning::TrainingSessionTemplate t(QStringLiteral("tpl"), QStringLiteral("Brick builder"), planning::WorkoutType::xTrain,
                                        QDateTime::currentDateTime());
    planning::WorkoutStep step;
    step.name = QStringLiteral("Ride");
    step.length = {planning::LengthUnit::second, 3600};
    t.structure = {step};
    templates->saveTemplate(t);
  }
  void TearDown() override {
    ui::VadavuvDialog::setOpenHookForTesting(nullptr);
    fixtures::TrainingStorageTest::TearDown();
  }
  ui::components::Command command(const QString& name) {
    for (auto& c : registry.find<ui::components::GlobalCommandService>()->getGlobalCommands(nullptr))
      if (c.name == name) return c;
    ADD_FAILURE() << "no command " << name.toStdString();
    return {};
  }
  // The kit's pickers choose their first row.
  static void pickFirstRow() {
    ui::VadavuvDialog::setOpenHookForTesting([](QDialog* d) {
      if (auto* kit = qobject_cast<ui::VadavuvDialog*>(d)) kit->pick(0);
    });
  }

  ServiceRegistry registry;
  std::shared_ptr<planning::AbstractTrainingSessionTemplateRepository> templates;
  std::shared_ptr<planning::AbstractPlannedTrainingSessionRepository> planned;
};

TEST_F(PlanningCommandsTest, ExportWritesTheChosenTemplateIntoTheFitFolderOfTheAppFolder) {
  pickFirstRow();
  command(QStringLiteral("Export Workout as FIT File…")).action();
  const QDir folder(dir_.filePath(QStringLiteral("app/GarminPlannedWorkoutFitFiles")));
  const auto files = folder.entryList({QStringLiteral("*_Brick_builder_workout.fit")}, QDir::Files);
  EXPECT_EQ(files.size(), 1);
}

TEST_F(PlanningCommandsTest, LinkingARecentPlannedSessionShowsOnThePerformedSessionsPage) {
  auto session = fixtures::multiSportSession();
  session.device->id.reset();
  for (auto& d : *session.sessionDevices) d.device.id.reset();
  const QDateTime yesterday(QDate::currentDate().addDays(-1), QTime(9, 0));
  const qint64 length = session.endTime.toQDateTime().toSecsSinceEpoch() - session.startTime.toQDateTime().toSecsSinceEpoch();
  session.startTime = DateTime::fromQDateTime(yesterday.toUTC());
  session.endTime = DateTime::fromQDateTime(yesterday.addSecs(length).toUTC());
  training::saveTrainingSession(*db_, services())(session, training::SaveTrainingSessionOptions{true, false});
  tags::createAndAddTemplateTag(*db_, QStringLiteral("tpl"), QStringLiteral("Brick"), QStringLiteral("0xFF3B82F6"));
  planned->savePlannedSession(planning::PlannedTrainingSession(QStringLiteral("p"), QStringLiteral("tpl"),
                                                               QDateTime(yesterday.date(), QTime(7, 0)),
                                                               QDateTime::currentDateTime()));
  pickFirstRow();
  // The linking dialog runs its own loop: link the first candidate once it is up.
  std::function<void()> linkWhenShown;
  linkWhenShown = [&linkWhenShown] {
    auto* dialog = qobject_cast<planning::ManualSessionLinkingDialog*>(QApplication::activeModalWidget());
    if (!dialog) return QTimer::singleShot(0, linkWhenShown);
    dialog->tapCandidate(0);
    dialog->linkSessions();
  };
  QTimer::singleShot(0, linkWhenShown);
  command(QStringLiteral("Link Planned Session…")).action();

  auto links = registry.find<planning::AbstractSessionLinkRepository>();
  EXPECT_EQ(links->getLinkedPlannedSession(session.id), QStringLiteral("p"));
  training::LinkedPlannedSessionWidget card(session.id, {links, planned, templates}, [] {}, [](auto) {});
  EXPECT_TRUE(card.isShowingCard());
  training::SessionTitleAndTags titleAndTags(session, std::make_shared<training::DatabaseSessionTagStore>(*db_),
                                             std::make_shared<Uuid>());
  ASSERT_EQ(titleAndTags.shownTags().size(), 1u);
}

}  // namespace
}  // namespace vadavuv
