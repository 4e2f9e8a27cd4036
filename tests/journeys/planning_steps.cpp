#include "journeys/planning_steps.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include "dependency_injection/service_registry.h"
#include "features/planning/calendar/calendar_state.h"
#include "features/planning/repositories/file_planning_repositories.h"
#include "features/planning/screens/planning_page.h"
#include "navigation/mobile/speed_dial_fab.h"
#include "support/journey_driver.h"

namespace vadavuv::test {

planning::PlanningPage* goToPlanning(JourneyDriver& app) {
  const ::testing::AssertionResult went = app.isPhone() ? app.goByPagesSheet("Planning") : app.goBySidebar({"Planning"});
  EXPECT_TRUE(went);
  auto* page = app.first<planning::PlanningPage>();
  if (page) app.waitFor([&] { return page->calendarState()->loadedRange(planning::CalendarViewMode::month).has_value(); });
  return page;
}

void openNewTemplate(JourneyDriver& app) {
  if (!app.isPhone()) {
    ASSERT_TRUE(app.click("New Template"));
    return;
  }
  auto* fab = app.first<navigation::SpeedDialFab>();
  ASSERT_TRUE(fab);
  ASSERT_TRUE(app.clickAt(fab, fab->mainButtonCentre().toPoint()));
  app.settle();
  ASSERT_TRUE(app.clickAt(fab, fab->itemCentre(0).toPoint()));
  app.fireTimers(fab);
}

planning::TrainingSessionTemplate storeTemplate(JourneyDriver& app, const QString& id, const QString& title,
                                                planning::WorkoutType type, const QString& description) {
  planning::TrainingSessionTemplate t(id, title, type, QDateTime::currentDateTime());
  if (!description.isEmpty()) t.description = description;
  t.totalTimePlanned = 1.0;
  app.registry().find<planning::AbstractTrainingSessionTemplateRepository>()->saveTemplate(t);
  return t;
}

std::map<QString, planning::PlannedTrainingSession> plannedFile(JourneyDriver& app) {
  std::map<QString, planning::PlannedTrainingSession> out;
  auto repository = std::dynamic_pointer_cast<planning::FilePlannedTrainingSessionRepository>(
      app.registry().find<planning::AbstractPlannedTrainingSessionRepository>());
  if (!repository) return out;
  planning::FilePlannedTrainingSessionRepository fresh(QFileInfo(repository->filePath()).absolutePath());
  for (const auto& s : fresh.getPlannedSessions()) out.emplace(s.id, s);
  return out;
}

std::vector<planning::TrainingSessionTemplate> templatesFile(JourneyDriver& app) {
  auto repository = std::dynamic_pointer_cast<planning::FileTrainingSessionTemplateRepository>(
      app.registry().find<planning::AbstractTrainingSessionTemplateRepository>());
  if (!repository) return {};
  planning::FileTrainingSessionTemplateRepository fresh(QFileInfo(repository->filePath()).absolutePath());
  return fresh.getTemplates();
}

}  // namespace vadavuv::test
