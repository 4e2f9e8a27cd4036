// Sidebar › Planning (the pages sheet on a phone): a stored template is put on today (its sport
// icon shown while scheduling), seen in the month and week calendars and in the planned-sessions
// file, moved to another hour, hovered (the block grows, its card shows the sport), linked through
// its block's menu with this morning's run (shown in the week as its session card), and deleted
// from the same menu.
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QListWidget>
#include <QTest>

#include "dependency_injection/service_registry.h"
#include "features/planning/calendar/calendar_state.h"
#include "features/planning/repositories/file_planning_repositories.h"
#include "features/planning/screens/month_calendar_view.h"
#include "features/planning/screens/planning_mobile_layout.h"
#include "features/planning/screens/planning_page.h"
#include "features/planning/screens/template_sidebar.h"
#include "features/planning/screens/week_calendar_view.h"
#include "features/planning/state/planning_state.h"
#include "navigation/mobile/speed_dial_fab.h"
#include "vadavuv_ui_library/vadavuv_icon/sport_type_icon.h"
#include "support/journey_driver.h"
#include "training_file_steps.h"
#include "data/table/sql_value.h"
#include "data/vadavuv_database.h"
#include "features/planning/repositories/planning_repositories.h"
#include "utils/json.h"

namespace vadavuv::test {
namespace {

using planning::AbstractPlannedTrainingSessionRepository;
using planning::AbstractTrainingSessionTemplateRepository;

class PlanningJourney : public ::testing::TestWithParam<QSize> {
 protected:
  void storeTemplate(JourneyDriver& app) {
    planning::TrainingSessionTemplate t(QStringLiteral("tpl-tempo"), QStringLiteral("Tempo Run"), planning::WorkoutType::run,
                                        QDateTime::currentDateTime());
    t.description = QStringLiteral("Two blocks at threshold");
    t.totalTimePlanned = 1.0;
    app.registry().find<AbstractTrainingSessionTemplateRepository>()->saveTemplate(t);
  }
  // The planned-sessions file as the next start reads it: id -> scheduled time.
  std::map<QString, QDateTime> plannedFile(JourneyDriver& app) {
    auto repository = std::dynamic_pointer_cast<planning::FilePlannedTrainingSessionRepository>(
        app.registry().find<AbstractPlannedTrainingSessionRepository>());
    std::map<QString, QDateTime> out;
    if (!repository) return out;
    planning::FilePlannedTrainingSessionRepository fresh(QFileInfo(repository->filePath()).absolutePath());
    for (const auto& s : fresh.getPlannedSessions()) out[s.id] = s.scheduledDate.toLocalTime();
    return out;
  }
  planning::PlanningPage* goToPlanning(JourneyDriver& app) {
    if (app.isPhone()) {
      EXPECT_TRUE(app.goByPagesSheet("Planning"));
    } else {
      EXPECT_TRUE(app.goBySidebar({"Planning"}));
    }
    auto* page = app.first<planning::PlanningPage>();
    if (page) app.waitFor([&] { return page->calendarState()->loadedRange(planning::CalendarViewMode::month).has_value(); });
    return page;
  }
};

TEST_P(PlanningJourney, ATemplateIsScheduledSeenMovedLinkedAndDeleted) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  storeTemplate(app);
  // This morning's run, imported as the user does, to link the plan with.
  const QDateTime morning(QDate::currentDate(), QTime(7, 0));
  ASSERT_TRUE(importTrainingFile(app, writeRunFit(app.home(), morning.toMSecsSinceEpoch(), "morning_run.fit")));
  QString runId;
  ASSERT_TRUE(app.waitFor([&] {
    auto rows = app.database()->select(QStringLiteral("SELECT id FROM training_sessions"));
    if (rows.empty()) return false;
    runId = db::sqlValueToString(rows[0].value(u"id"));
    return true;
  }));
  // The import's notice has had its time.
  app.fireTimers();
  app.settle();
  auto* page = goToPlanning(app);
  ASSERT_TRUE(page) << "Planning shows no planning page";
  EXPECT_EQ(page->isPhoneLayout(), app.isPhone());
  const QDate today = page->calendarState()->currentDate().date();
  const QString monthTitle = planning::CalendarState::monthName(today.month()) + QLatin1Char(' ') + QString::number(today.year());
  EXPECT_TRUE(app.find(monthTitle)) << "the calendar does not show the current month";

  if (!app.isPhone()) {
    // The sidebar lists the stored template; dropped on today it opens the scheduling dialog.
    ASSERT_TRUE(app.waitForWidget("Tempo Run", page->sidebar()));
    auto* month = app.first<planning::MonthCalendarView>();
    ASSERT_TRUE(month);
    auto* cell = month->cellFor(today);
    ASSERT_TRUE(cell);
    ASSERT_TRUE(app.withModal(
        [&] { cell->dropPayload({planning::PlanningDragPayload::Kind::templateId, QStringLiteral("tpl-tempo")}); },
        [&](QWidget* dialog) {
          EXPECT_TRUE(app.find("Tempo Run", dialog)) << "the dropped template is not the one shown";
          auto* sport = dialog->findChild<QLabel*>(QStringLiteral("assignmentSportIcon"));
          EXPECT_TRUE(sport && app.isShown(sport) && !sport->pixmap().isNull()) << "the template shows no sport icon";
          EXPECT_TRUE(app.click("Schedule", dialog));
        }));
  } else {
    // The speed dial's schedule item opens the schedule sheet at the calendar's date and time.
    auto* fab = app.first<navigation::SpeedDialFab>();
    ASSERT_TRUE(fab);
    ASSERT_TRUE(app.clickAt(fab, fab->mainButtonCentre().toPoint()));
    app.settle();
    ASSERT_TRUE(app.withModal(
        [&] {
          ASSERT_TRUE(app.clickAt(fab, fab->itemCentre(1).toPoint()));
          app.fireTimers(fab);
        },
        [&](QWidget* dialog) {
          auto* sheet = qobject_cast<planning::ScheduleSessionSheet*>(dialog);
          ASSERT_TRUE(sheet);
          ASSERT_EQ(sheet->templateList()->count(), 1);
          EXPECT_FALSE(sheet->templateList()->item(0)->icon().isNull()) << "the row shows no sport icon";
          EXPECT_EQ(sheet->templateList()->item(0)->data(planning::kSportGlyphRole).toInt(),
                    planning::kitSportGlyph(planning::WorkoutType::run));
          EXPECT_TRUE(app.clickItem(sheet->templateList(), QStringLiteral("Tempo Run\nRUN")));
          EXPECT_TRUE(app.type(app.find("Hours", dialog), "9"));
          EXPECT_TRUE(app.type(app.find("Minutes", dialog), "0"));
          EXPECT_TRUE(app.click("Schedule", dialog));
        }));
  }
  // One planned session at 09:00 today, in the file and in the month cell.
  ASSERT_TRUE(app.waitFor([&] { return plannedFile(app).size() == 1; }));
  const QString id = plannedFile(app).begin()->first;
  EXPECT_EQ(plannedFile(app).begin()->second, QDateTime(today, QTime(9, 0)));
  auto* month = app.first<planning::MonthCalendarView>();
  ASSERT_TRUE(month);
  ASSERT_TRUE(app.waitFor([&] {
    auto* cell = month->cellFor(today);
    // Beside this morning's run.
    return cell && std::count_if(cell->strips().begin(), cell->strips().end(),
                                 [](const auto& strip) { return strip.label == "Tempo Run"; }) == 1;
  }));

  // Week: the block stands in the 09:00 slot; dropped on 11:00 it moves there.
  // The month fades out before the week fades in.
  ASSERT_TRUE(app.click(app.find("modeWeek")));
  app.settle();
  auto* week = app.first<planning::WeekCalendarView>();
  ASSERT_TRUE(week) << "Week shows no week view";
  ASSERT_TRUE(app.waitFor([&] {
    auto* column = week->columnFor(today);
    return column && column->slotAt(QTime(9, 0)) && column->slotAt(QTime(9, 0))->plannedBlocks().size() == 1;
  }));
  week->columnFor(today)->slotAt(QTime(11, 0))->dropPayload({planning::PlanningDragPayload::Kind::plannedSessionId, id});
  ASSERT_TRUE(app.waitFor([&] { return plannedFile(app)[id] == QDateTime(today, QTime(11, 0)); }));
  ASSERT_TRUE(app.waitFor([&] { return week->columnFor(today)->slotAt(QTime(11, 0))->plannedBlocks().size() == 1; }));

  // The pointer on the block grows it; resting there opens its card with the sport's icon; a
  // press outside the card closes it.
  auto* block = week->columnFor(today)->slotAt(QTime(11, 0))->plannedBlocks().front();
  app.settle();
  // The timeline scrolled to put the block at its top: on a phone the speed dial stands over
  // the bottom of the view.
  if (auto* timeline = week->findChild<QScrollArea*>(QStringLiteral("weekTimeline"))) {
    const QPoint inTimeline = block->mapTo(timeline->widget(), QPoint(0, 0));
    timeline->verticalScrollBar()->setValue(inTimeline.y() - 8);
  }
  app.settle();
  ASSERT_TRUE(app.moveMouseTo(block, QPoint(6, block->height() / 2)));
  app.settle();
  EXPECT_DOUBLE_EQ(block->hoverScale(), planning::HoverableSessionWidget::kHoverScale);
  app.fireTimers(block);
  ASSERT_TRUE(block->openCard()) << "resting on the block opens no card";
  auto* sport = block->openCard()->findChild<ui::SportTypeIcon*>();
  ASSERT_TRUE(sport) << "the card shows no sport icon";
  EXPECT_EQ(sport->sport(), ui::WorkoutType::run);
  EXPECT_TRUE(app.isShown(sport));
  QTest::mouseClick(block->openCard(), Qt::LeftButton, {}, QPoint(2, 2));
  app.settle();
  EXPECT_FALSE(block->openCard()) << "a press outside the card leaves it open";

  // The week shows the performed run as its session card.
  EXPECT_TRUE(app.waitFor([&] { return week->findChild<QWidget*>(QStringLiteral("performedBlock_") + runId) != nullptr; }))
      << "the week shows no card for this morning's run";

  // The block's menu links the run to the plan.
  ASSERT_TRUE(app.withModals(
      [&] {
        app.settle();
        QTest::mouseClick(block, Qt::RightButton, {}, block->rect().center());
      },
      {[&](QWidget*) { EXPECT_TRUE(app.click("Link Session")); },
       [&](QWidget* dialog) {
         ASSERT_TRUE(app.click("candidateRow0", dialog)) << "the link dialog offers no run of the day";
         ASSERT_TRUE(app.click("linkSessionsButton", dialog));
       }}));
  auto links = app.registry().find<planning::AbstractSessionLinkRepository>();
  ASSERT_TRUE(app.waitFor([&] { return links->getLinkedTrainingSession(id) == std::optional<QString>(runId); }))
      << "the plan is not linked with the run";
  block = nullptr;
  ASSERT_TRUE(app.waitFor([&] {
    auto blocks = week->columnFor(today)->slotAt(QTime(11, 0))->plannedBlocks();
    if (blocks.empty()) return false;
    block = blocks.front();
    return true;
  }));

  // The block's menu deletes it after the confirmation.
  ASSERT_TRUE(app.withModals(
      [&] {
        app.settle();
        QTest::mouseClick(block, Qt::RightButton, {}, block->rect().center());
      },
      {[&](QWidget*) { EXPECT_TRUE(app.click("Delete")); },
       [&](QWidget* dialog) { EXPECT_TRUE(app.click("Delete", dialog)); }}));
  ASSERT_TRUE(app.waitFor([&] { return plannedFile(app).empty(); }));
  ASSERT_TRUE(app.waitFor([&] { return week->columnFor(today)->slotAt(QTime(11, 0))->plannedBlocks().empty(); }));
}

INSTANTIATE_TEST_SUITE_P(Forms, PlanningJourney, ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()),
                         JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
