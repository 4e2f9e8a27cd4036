// Sidebar › Planning (the pages sheet on a phone): a stored template is put on today (its sport
// icon shown while scheduling), seen in the month and week calendars and in the planned-sessions
// file, moved to another hour, hovered (the block grows, its card shows the sport), linked through
// its block's menu with this morning's run (shown in the week as its session card), and deleted
// from the same menu.
#include <gtest/gtest.h>

#include <QMainWindow>
#include <QFile>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QListWidget>
#include <QTest>
#include <QVariantAnimation>

#include "features/planning/calendar/calendar_state.h"
#include "features/planning/repositories/file_planning_repositories.h"
#include "features/planning/screens/month_calendar_view.h"
#include "features/planning/screens/planning_mobile_layout.h"
#include "features/planning/state/planning_page_hover_state.h"
#include "features/planning/screens/planning_page.h"
#include "features/planning/screens/planning_settings_dialog.h"
#include "features/planning/repositories/planning_settings_repository.h"
#include "vadavuv_ui_library/dialog/dialog_panel.h"
#include "vadavuv_ui_library/form/ios_settings_list_tile.h"
#include "features/planning/screens/template_sidebar.h"
#include "features/planning/screens/week_calendar_view.h"
#include "features/planning/state/planning_state.h"
#include "navigation/ios/ios_tab_bar.h"
#include "navigation/mobile/speed_dial_fab.h"
#include "vadavuv_ui_library/vadavuv_icon/sport_type_icon.h"
#include "support/journey_driver.h"
#include "journeys/planning_steps.h"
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
    app.objects().templateRepository()->saveTemplate(t);
  }
  // The planned-sessions file as the next start reads it: id -> scheduled time.
  std::map<QString, QDateTime> plannedFile(JourneyDriver& app) {
    auto repository = std::dynamic_pointer_cast<planning::FilePlannedTrainingSessionRepository>(
        app.objects().plannedSessionRepository());
    std::map<QString, QDateTime> out;
    if (!repository) return out;
    planning::FilePlannedTrainingSessionRepository fresh(QFileInfo(repository->filePath()).absolutePath());
    for (const auto& s : fresh.getPlannedSessions()) out[s.id] = s.scheduledDate.toLocalTime();
    return out;
  }
  // The sidebar's card of the template named `title`, the one a user grabs.
  planning::TemplateListItem* templateCard(JourneyDriver& app, planning::PlanningPage* page, const QString& title) {
    for (QWidget* w = app.find(title, page->sidebar()); w; w = w->parentWidget()) {
      if (auto* card = qobject_cast<planning::TemplateListItem*>(w)) return card;
    }
    return nullptr;
  }
  planning::PlanningPage* goToPlanning(JourneyDriver& app) {
    if (app.isPhone()) {
      EXPECT_TRUE(app.goByPagesSheet("Planning"));
    } else {
      EXPECT_TRUE(app.goBySidebar({"Planning"}));
    }
    auto* page = app.first<planning::PlanningPage>();
    if (page) app.waitFor([&] { return page->findChild<planning::CalendarState*>()->loadedRange(planning::CalendarViewMode::month).has_value(); });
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
  const QString runId = storedSessionId(app);
  ASSERT_FALSE(runId.isEmpty()) << "the import stored no session";
  // The import's notice has had its time.
  app.fireTimers();
  app.settle();
  auto* page = goToPlanning(app);
  ASSERT_TRUE(page) << "Planning shows no planning page";
  EXPECT_EQ(page->isPhoneLayout(), app.isPhone());
  EXPECT_EQ(app.objects().planningHoverState().get(), page->findChild<planning::PlanningPageHoverState*>())
      << "the page's hover state is not the registered one";
  const QDate today = page->findChild<planning::CalendarState*>()->currentDate().date();
  const QString monthTitle = planning::CalendarState::monthName(today.month()) + QLatin1Char(' ') + QString::number(today.year());
  EXPECT_TRUE(app.find(monthTitle)) << "the calendar does not show the current month";

  if (!app.isPhone()) {
    // The sidebar lists the stored template; dropped on today it opens the scheduling dialog.
    ASSERT_TRUE(app.waitForWidget("Tempo Run", page->sidebar()));
    auto* month = app.first<planning::MonthCalendarView>();
    ASSERT_TRUE(month);
    auto* cell = monthCell(month, today);
    ASSERT_TRUE(cell);
    auto* card = templateCard(app, page, "Tempo Run");
    ASSERT_TRUE(card) << "the template's name stands in no template card";
    ASSERT_TRUE(app.withModal(
        [&] { ASSERT_TRUE(app.drag(card, cell)); },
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
    // On its first show the "+" stands above the tab bar, clear of its tabs.
    if (auto* tabs = app.first<navigation::IOSTabBar>(app.window())) {
      const QRect plus(fab->mapTo(app.window(), (fab->mainButtonCentre() - QPointF(28, 28)).toPoint()), QSize(56, 56));
      EXPECT_FALSE(plus.intersects(QRect(tabs->mapTo(app.window(), QPoint(0, 0)), tabs->size())))
          << "the \"+\" overlaps the tab bar";
    }
    ASSERT_TRUE(app.clickAt(fab, fab->mainButtonCentre().toPoint()));
    app.settle();
    ASSERT_TRUE(app.clickAt(fab, fab->itemCentre(1).toPoint()));
    app.fireTimers(fab);
    auto* sheet = app.first<planning::ScheduleSessionSheet>();
    ASSERT_TRUE(sheet) << "the speed dial's schedule item opens no schedule sheet";
    ASSERT_EQ(sheet->templateList()->count(), 1);
    EXPECT_FALSE(sheet->templateList()->item(0)->icon().isNull()) << "the row shows no sport icon";
    EXPECT_EQ(sheet->templateList()->item(0)->data(planning::kSportGlyphRole).toInt(),
              planning::kitSportGlyph(planning::WorkoutType::run));
    EXPECT_TRUE(app.clickItem(sheet->templateList(), QStringLiteral("Tempo Run\nRUN")));
    pickTime(app, sheet, "09", "00");
    EXPECT_TRUE(app.click("Schedule", sheet));
  }
  // One planned session at 09:00 today, in the file and in the month cell.
  ASSERT_TRUE(app.waitFor([&] { return plannedFile(app).size() == 1; }));
  const QString id = plannedFile(app).begin()->first;
  EXPECT_EQ(plannedFile(app).begin()->second, QDateTime(today, QTime(9, 0)));
  auto* month = app.first<planning::MonthCalendarView>();
  ASSERT_TRUE(month);
  ASSERT_TRUE(app.waitFor([&] {
    auto* cell = monthCell(month, today);
    // Beside this morning's run.
    return monthStripTexts(cell).count(QStringLiteral("Tempo Run")) == 1;
  }));

  // Next shows the following month; Today brings this one back.
  ASSERT_TRUE(app.click("Next"));
  ASSERT_TRUE(app.waitFor([&] { return page->findChild<planning::CalendarState*>()->currentDate().date().month() != today.month(); }));
  EXPECT_FALSE(app.find(monthTitle));
  ASSERT_TRUE(app.click("Today"));
  ASSERT_TRUE(app.waitFor([&] { return app.find(monthTitle) != nullptr; })) << "Today does not return to this month";
  app.settle();
  month = app.first<planning::MonthCalendarView>();
  ASSERT_TRUE(month);
  ASSERT_TRUE(app.waitFor([&] { return !monthStripTexts(monthCell(month, today)).isEmpty(); }));

  // The day's dialog: its block dragged from 09:00 to 10:00 moves there.
  ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click(monthCell(month, today))); },
                            [&](QWidget* dialog) {
                              auto* day = qobject_cast<planning::DayDetailDialog*>(dialog);
                              ASSERT_TRUE(day) << "a press on the day opens no day dialog";
                              auto* column = qobject_cast<planning::WeekDayColumn*>(day->dayColumn());
                              ASSERT_TRUE(column);
                              ASSERT_EQ(plannedBlocksIn(weekSlot(column, QTime(9, 0))).size(), 1u);
                              EXPECT_TRUE(app.drag(plannedBlocksIn(weekSlot(column, QTime(9, 0))).front(),
                                                   weekSlot(column, QTime(10, 0))));
                              EXPECT_TRUE(app.waitFor([&] { return plannedFile(app)[id] == QDateTime(today, QTime(10, 0)); }));
                              EXPECT_TRUE(app.press(Qt::Key_Escape));
                            }));

  // Week: the block stands in the 10:00 slot; dragged onto 11:00 it moves there.
  // The month fades out before the week fades in.
  ASSERT_TRUE(app.click(app.find("modeWeek")));
  app.settle();
  auto* week = app.first<planning::WeekCalendarView>();
  ASSERT_TRUE(week) << "Week shows no week view";
  ASSERT_TRUE(app.waitFor([&] {
    auto* column = weekColumn(week, today);
    return column && weekSlot(column, QTime(10, 0)) && plannedBlocksIn(weekSlot(column, QTime(10, 0))).size() == 1;
  }));
  // The timeline scrolled to put `widget` at its top: on a phone the speed dial stands over the
  // bottom of the view, above the afternoons of the week's last days.
  auto scrollToTop = [&](QWidget* widget) {
    if (auto* timeline = week->findChild<QScrollArea*>(QStringLiteral("weekTimeline"))) {
      timeline->verticalScrollBar()->setValue(widget->mapTo(timeline->widget(), QPoint(0, 0)).y() - 8);
    }
    app.settle();
  };
  scrollToTop(weekSlot(weekColumn(week, today), QTime(10, 0)));
  ASSERT_TRUE(app.drag(plannedBlocksIn(weekSlot(weekColumn(week, today), QTime(10, 0))).front(),
                       weekSlot(weekColumn(week, today), QTime(11, 0))));
  ASSERT_TRUE(app.waitFor([&] { return plannedFile(app)[id] == QDateTime(today, QTime(11, 0)); }));
  ASSERT_TRUE(app.waitFor([&] { return plannedBlocksIn(weekSlot(weekColumn(week, today), QTime(11, 0))).size() == 1; }));

  // The pointer on the block grows it; resting there opens its card with the sport's icon; a
  // press outside the card closes it.
  auto* block = plannedBlocksIn(weekSlot(weekColumn(week, today), QTime(11, 0))).front();
  app.settle();
  scrollToTop(block);
  ASSERT_TRUE(app.moveMouseTo(block, QPoint(6, block->height() / 2)));
  app.settle();
  ASSERT_TRUE(block->findChild<QVariantAnimation*>(QStringLiteral("hoverScale")));
  EXPECT_DOUBLE_EQ(block->findChild<QVariantAnimation*>(QStringLiteral("hoverScale"))->currentValue().toDouble(),
                   planning::HoverableSessionWidget::kHoverScale);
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

  // Resting again opens a card; the pointer going on past the block, not onto the card, closes it.
  auto restOnBlock = [&] {
    EXPECT_TRUE(app.moveMouseTo(block, QPoint(6, block->height() / 2)));
    app.fireTimers(block);
    return block->openCard();
  };
  ASSERT_TRUE(restOnBlock());
  {
    auto* card = block->openCard();
    auto* below = weekSlot(weekColumn(week, today), QTime(13, 0));
    ASSERT_TRUE(app.moveMouseTo(card, card->mapFromGlobal(below->mapToGlobal(below->rect().center()))));
    app.fireTimers(card);
    app.settle();
    EXPECT_FALSE(block->openCard()) << "the card stays open after the pointer has gone elsewhere";
  }

  // The block's menu links the run to the plan; its card, open at the right-click, is no hindrance.
  ASSERT_TRUE(restOnBlock());
  ASSERT_TRUE(app.withModals(
      [&] {
        app.settle();
        auto* card = block->openCard();
        QTest::mouseClick(card, Qt::RightButton, {}, card->mapFromGlobal(block->mapToGlobal(block->rect().center())));
      },
      {[&](QWidget*) { EXPECT_TRUE(app.click("Link Session")); },
       [&](QWidget* dialog) {
         ASSERT_TRUE(app.click("candidateRow0", dialog)) << "the link dialog offers no run of the day";
         ASSERT_TRUE(app.click("linkSessionsButton", dialog));
       }}));
  auto links = app.objects().sessionLinkRepository();
  ASSERT_TRUE(app.waitFor([&] { return links->getLinkedTrainingSession(id) == std::optional<QString>(runId); }))
      << "the plan is not linked with the run";
  block = nullptr;
  ASSERT_TRUE(app.waitFor([&] {
    auto blocks = plannedBlocksIn(weekSlot(weekColumn(week, today), QTime(11, 0)));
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
  ASSERT_TRUE(app.waitFor([&] { return plannedBlocksIn(weekSlot(weekColumn(week, today), QTime(11, 0))).empty(); }));

  // The sidebar's template dragged onto the week's 15:00 slot schedules it there.
  if (!app.isPhone()) {
    auto* card = templateCard(app, page, "Tempo Run");
    ASSERT_TRUE(card);
    ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.drag(card, weekSlot(weekColumn(week, today), QTime(15, 0)))); },
                              [&](QWidget* dialog) { EXPECT_TRUE(app.click("Schedule", dialog)); }));
    ASSERT_TRUE(app.waitFor([&] { return plannedFile(app).size() == 1; }));
    EXPECT_EQ(plannedFile(app).begin()->second, QDateTime(today, QTime(15, 0)));
  }
}

// Two runs that started in the same hour stand side by side in the week's slot, both seen.
TEST_P(PlanningJourney, TwoRunsOfOneHourStandSideBySideInTheWeek) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  const QDate today = QDate::currentDate();
  for (const auto& [minute, name] : {std::pair{0, "early_run.fit"}, std::pair{30, "second_run.fit"}})
    ASSERT_TRUE(importTrainingFile(
        app, writeRunFit(app.home(), QDateTime(today, QTime(7, minute)).toMSecsSinceEpoch(), name)));
  QStringList ids;
  ASSERT_TRUE(app.waitFor([&] {
    ids.clear();
    for (const auto& row : app.database()->select(QStringLiteral("SELECT id FROM training_sessions")))
      ids << db::sqlValueToString(row.value(u"id"));
    return ids.size() == 2;
  }));
  app.fireTimers();
  app.settle();
  auto* page = goToPlanning(app);
  ASSERT_TRUE(page);
  ASSERT_TRUE(app.click(app.find("modeWeek")));
  app.settle();
  auto* week = app.first<planning::WeekCalendarView>();
  ASSERT_TRUE(week);
  std::vector<QWidget*> blocks;
  ASSERT_TRUE(app.waitFor([&] {
    blocks.clear();
    for (const QString& id : ids)
      if (auto* b = week->findChild<QWidget*>(QStringLiteral("performedBlock_") + id)) blocks.push_back(b);
    return blocks.size() == 2;
  })) << "the week shows " << blocks.size() << " of the two runs";
  for (QWidget* b : blocks) EXPECT_TRUE(JourneyDriver::isShown(b) && b->width() > 0);
  const QRect first(blocks[0]->mapTo(week, QPoint(0, 0)), blocks[0]->size());
  const QRect second(blocks[1]->mapTo(week, QPoint(0, 0)), blocks[1]->size());
  EXPECT_FALSE(first.intersects(second)) << "the runs lie over each other";
}

// On a phone a session scheduled from the speed dial for the evening, out of the timeline's view,
// is brought into it.
TEST_P(PlanningJourney, APhoneWeekShowsTheSessionJustScheduled) {
  if (GetParam().width() >= 850) GTEST_SKIP() << "the desktop schedules by dropping onto a slot in view";
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  storeTemplate(app);
  auto* page = goToPlanning(app);
  ASSERT_TRUE(page);
  ASSERT_TRUE(app.click(app.find("modeWeek")));
  app.settle();
  auto* week = app.first<planning::WeekCalendarView>();
  ASSERT_TRUE(week);
  const QDate day = page->findChild<planning::CalendarState*>()->currentDate().date();
  auto* fab = app.first<navigation::SpeedDialFab>();
  ASSERT_TRUE(fab);
  ASSERT_TRUE(app.clickAt(fab, fab->mainButtonCentre().toPoint()));
  app.settle();
  ASSERT_TRUE(app.clickAt(fab, fab->itemCentre(1).toPoint()));
  app.fireTimers(fab);
  auto* sheet = app.first<planning::ScheduleSessionSheet>();
  ASSERT_TRUE(sheet);
  EXPECT_TRUE(app.clickItem(sheet->templateList(), QStringLiteral("Tempo Run\nRUN")));
  pickTime(app, sheet, "21", "00");
  EXPECT_TRUE(app.click("Schedule", sheet));
  planning::HoverableSessionWidget* block = nullptr;
  ASSERT_TRUE(app.waitFor([&] {
    auto* column = weekColumn(week, day);
    auto blocks = column ? plannedBlocksIn(weekSlot(column, QTime(21, 0))) : std::vector<planning::HoverableSessionWidget*>{};
    block = blocks.empty() ? nullptr : blocks.front();
    return block != nullptr;
  }));
  app.settle();
  auto* timeline = week->findChild<QScrollArea*>(QStringLiteral("weekTimeline"));
  ASSERT_TRUE(timeline);
  const QRect inView(block->mapTo(timeline->viewport(), QPoint(0, 0)), block->size());
  EXPECT_TRUE(timeline->viewport()->rect().contains(inView)) << "the 21:00 session lies out of view at y " << inView.y();
}

// The planning page's settings: the Intervals.icu switch pressed and saved reaches the settings
// file; on a phone the settings are a sheet inside the window with its grab handle and Save.
TEST_P(PlanningJourney, ASettingsSwitchIsPressedAndSaved) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  auto* page = goToPlanning(app);
  ASSERT_TRUE(page);
  auto repository = app.objects().planningSettingsRepository();
  ASSERT_TRUE(repository);
  ASSERT_FALSE(repository->loadPlanningSettings().intervalsPlannedSessionSyncEnabled);
  const auto pressAndSave = [&](QWidget* form) {
    auto* toggle = app.find<ui::IosSwitch>("Sync planned sessions to Intervals.icu", form);
    ASSERT_TRUE(toggle) << "the setting is not the kit's switch";
    EXPECT_TRUE(app.click(toggle));
    EXPECT_TRUE(toggle->isChecked());
    EXPECT_TRUE(app.click("planningSettingsSave", form));
  };
  if (app.isPhone()) {
    ASSERT_TRUE(app.click("Settings", page));
    auto* sheet = app.first<planning::PlanningSettingsSheet>();
    ASSERT_TRUE(sheet) << "the phone's Settings opened no settings sheet";
    EXPECT_FALSE(sheet->isWindow()) << "the sheet is a window of its own";
    EXPECT_LE(sheet->panel()->width(), app.window()->width()) << "the sheet is wider than the window";
    EXPECT_TRUE(JourneyDriver::isShown(sheet->findChild<QWidget*>(QStringLiteral("sheetGrabHandle")))) << "the sheet has no grab handle";
    auto* save = app.find("planningSettingsSave", sheet);
    ASSERT_TRUE(save);
    EXPECT_LT(save->mapTo(sheet->panel(), QPoint(0, 0)).y(), sheet->panel()->height() / 4) << "Save is not in the header";
    pressAndSave(sheet);
    EXPECT_TRUE(app.waitFor([&] { return !app.first<planning::PlanningSettingsSheet>(); })) << "the sheet stays after Save";
  } else {
    ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click("Settings", page)); }, pressAndSave));
  }
  ASSERT_TRUE(app.waitFor([&] { return repository->loadPlanningSettings().intervalsPlannedSessionSyncEnabled; }));
}

INSTANTIATE_TEST_SUITE_P(Forms, PlanningJourney, ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()),
                         JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
