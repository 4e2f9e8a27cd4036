/*
 * Drives Planning through the window as a user would, and reads back what the app stored or shows.
 * The action helpers use gtest assertions, and a failed ASSERT leaves just the helper it stands
 * in, so the calling test runs on unless it checks for itself. The file readers open the stored
 * data through a second repository, apart from the one the app holds. The widget finders return
 * null, or an empty list, when given null, so they can be nested and polled inside a wait.
 */
#include "journeys/planning_steps.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QFileInfo>
#include <QListWidget>
#include <QTableView>

#include "features/planning/calendar/calendar_state.h"
#include "features/planning/repositories/file_planning_repositories.h"
#include "features/planning/screens/planning_mobile_layout.h"
#include "features/planning/screens/month_calendar_view.h"
#include "features/planning/screens/planning_page.h"
#include "features/planning/screens/week_calendar_view.h"
#include "vadavuv_ui_library/input/vadavuv_picker_field.h"
#include "navigation/mobile/speed_dial_fab.h"
#include "support/journey_driver.h"

namespace vadavuv::test {

// Returns null when no planning page is found, which callers have to check. The navigation is
// checked with EXPECT because ASSERT needs a function returning void.
planning::PlanningPage* goToPlanning(JourneyDriver& app) {
  const ::testing::AssertionResult went = app.isPhone() ? app.goByPagesSheet("Planning") : app.goBySidebar({"Planning"});
  EXPECT_TRUE(went);
  auto* page = app.first<planning::PlanningPage>();
  // The page can exist before its month is loaded, so this waits for the loaded range. The page is
  // returned even if the wait runs out.
  if (page) app.waitFor([&] { return page->findChild<planning::CalendarState*>()->loadedRange(planning::CalendarViewMode::month).has_value(); });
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
  // The dial has to be opened and settled first, since its items are pressed by position. Item 0
  // is the new template, item 1 the scheduling sheet.
  ASSERT_TRUE(app.clickAt(fab, fab->itemCentre(0).toPoint()));
  app.fireTimers(fab);
}

// Hour and minute are matched as row texts, so they need the picker's own form, such as "14" and
// "00".
void pickTime(JourneyDriver& app, planning::ScheduleSessionSheet* sheet, const QString& hour, const QString& minute) {
  ASSERT_TRUE(sheet);
  ASSERT_TRUE(app.click(sheet->timeField()));
  QWidget* popup = QApplication::activePopupWidget();
  ASSERT_TRUE(popup && popup->objectName() == QStringLiteral("timePickerPopup")) << "the time field opens no time picker";
  auto* hours = popup->findChild<QListWidget*>(QStringLiteral("timePickerHours"));
  auto* minutes = popup->findChild<QListWidget*>(QStringLiteral("timePickerMinutes"));
  ASSERT_TRUE(hours && minutes);
  ASSERT_TRUE(app.clickItem(hours, hour));
  ASSERT_TRUE(app.clickItem(minutes, minute));
  ASSERT_TRUE(app.click("Done", popup));
  EXPECT_FALSE(QApplication::activePopupWidget()) << "the time picker stays open after Done";
}

void pickDay(JourneyDriver& app, planning::ScheduleSessionSheet* sheet, int day) {
  ASSERT_TRUE(sheet);
  // The calendar grid also shows days of the neighbouring months, so a low or high number can
  // stand there twice. Numbers from 14 to 21 occur once, which makes the first match below the
  // right day.
  ASSERT_TRUE(day >= 14 && day <= 21);
  ASSERT_TRUE(app.click(sheet->dateField()));
  QWidget* popup = QApplication::activePopupWidget();
  ASSERT_TRUE(popup && popup->objectName() == QStringLiteral("datePickerPopup")) << "the date field opens no calendar";
  auto* view = popup->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
  ASSERT_TRUE(view && view->model());
  for (int r = 0; r < view->model()->rowCount(); ++r) {
    for (int c = 0; c < view->model()->columnCount(); ++c) {
      const QModelIndex index = view->model()->index(r, c);
      if (index.data().toString() != QString::number(day)) continue;
      // visualRect is in viewport coordinates, so the press goes to the viewport and not to the
      // table view.
      ASSERT_TRUE(app.clickAt(view->viewport(), view->visualRect(index).center()));
      EXPECT_FALSE(QApplication::activePopupWidget()) << "the calendar stays open after a day's press";
      return;
    }
  }
  FAIL() << "the calendar shows no day " << day;
}

// Saves straight to the app's repository, without the editor. An empty description leaves the
// template's default in place.
planning::TrainingSessionTemplate storeTemplate(JourneyDriver& app, const QString& id, const QString& title,
                                                planning::WorkoutType type, const QString& description) {
  planning::TrainingSessionTemplate t(id, title, type, QDateTime::currentDateTime());
  if (!description.isEmpty()) t.description = description;
  t.totalTimePlanned = 1.0;
  app.objects().templateRepository()->saveTemplate(t);
  return t;
}

// Keyed by id, so sessions sharing an id count once. The map is also empty when the app's
// repository is not the file one.
std::map<QString, planning::PlannedTrainingSession> plannedFile(JourneyDriver& app) {
  std::map<QString, planning::PlannedTrainingSession> out;
  auto repository = std::dynamic_pointer_cast<planning::FilePlannedTrainingSessionRepository>(
      app.objects().plannedSessionRepository());
  if (!repository) return out;
  // The constructor takes the folder, hence the file name is cut from the path.
  planning::FilePlannedTrainingSessionRepository fresh(QFileInfo(repository->filePath()).absolutePath());
  for (const auto& s : fresh.getPlannedSessions()) out.emplace(s.id, s);
  return out;
}

std::vector<planning::TrainingSessionTemplate> templatesFile(JourneyDriver& app) {
  auto repository = std::dynamic_pointer_cast<planning::FileTrainingSessionTemplateRepository>(
      app.objects().templateRepository());
  if (!repository) return {};
  planning::FileTrainingSessionTemplateRepository fresh(QFileInfo(repository->filePath()).absolutePath());
  return fresh.getTemplates();
}

planning::WeekDayColumn* weekColumn(const QWidget* week, const QDate& day) {
  if (!week) return nullptr;
  return week->findChild<planning::WeekDayColumn*>(QStringLiteral("weekDayColumn_") + day.toString(Qt::ISODate));
}

planning::WeekSlot* weekSlot(const planning::WeekDayColumn* column, const QTime& time) {
  if (!column) return nullptr;
  // A column of 48 slots holds half hours, one of 24 whole hours.
  const auto slots = column->findChildren<planning::WeekSlot*>(Qt::FindDirectChildrenOnly);
  const int minutes = slots.size() == 48 ? 30 : 60;
  // Integer division rounds down to the slot's start: 14:45 is 885 minutes, giving 870 (14:30)
  // with half hours and 840 (14:00) with whole hours.
  const int start = (time.hour() * 60 + time.minute()) / minutes * minutes;
  const QDateTime slotTime(column->date(), QTime(start / 60, start % 60));
  return column->findChild<planning::WeekSlot*>(QStringLiteral("weekSlot_") + slotTime.toString(QStringLiteral("yyyy-MM-ddTHH:mm")),
                                                Qt::FindDirectChildrenOnly);
}

std::vector<planning::HoverableSessionWidget*> plannedBlocksIn(const planning::WeekSlot* slot) {
  std::vector<planning::HoverableSessionWidget*> blocks;
  if (!slot) return blocks;
  for (auto* block : slot->findChildren<planning::HoverableSessionWidget*>(Qt::FindDirectChildrenOnly)) blocks.push_back(block);
  return blocks;
}

planning::MonthDayWidget* monthCell(const QWidget* month, const QDate& day) {
  if (!month) return nullptr;
  // A grid made anew hides the cells it replaced until they are deleted.
  for (auto* cell : month->findChildren<planning::MonthDayWidget*>(QStringLiteral("monthDay_") + day.toString(Qt::ISODate)))
    if (!cell->isHidden()) return cell;
  return nullptr;
}

QStringList monthStripTexts(const planning::MonthDayWidget* cell) {
  QStringList texts;
  if (!cell) return texts;
  constexpr int step = planning::MonthDayWidget::kStripHeight + planning::MonthDayWidget::kStripGap;
  // Probes the middle of each strip from the top down, moving by one strip and its gap. The first
  // empty text ends the loop.
  for (int y = planning::MonthDayWidget::kStripTop + planning::MonthDayWidget::kStripHeight / 2;; y += step) {
    const QString text = cell->stripTextAt(y);
    if (text.isEmpty()) break;
    texts << text;
  }
  return texts;
}

}  // namespace vadavuv::test
