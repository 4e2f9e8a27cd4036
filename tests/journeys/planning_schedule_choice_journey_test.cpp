// Scheduling from an empty week hour (the desktop dialog) or the speed dial (the phone sheet)
// waits for the user's template: the list taking the keys as it opens, or by Tab, chooses none,
// "Schedule" stays off and stores nothing, and the row the user presses is the one scheduled.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QPointer>

#include "features/planning/calendar/calendar_state.h"
#include "features/planning/screens/planning_mobile_layout.h"
#include "features/planning/screens/planning_page.h"
#include "features/planning/screens/week_calendar_view.h"
#include "journeys/planning_steps.h"
#include "navigation/mobile/speed_dial_fab.h"
#include "support/journey_driver.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"

namespace vadavuv::test {
namespace {

class PlanningScheduleChoiceJourney : public ::testing::TestWithParam<QSize> {};

TEST_P(PlanningScheduleChoiceJourney, TheTemplateScheduledIsTheRowPressed) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  storeTemplate(app, "tpl-tempo", "Tempo Run", planning::WorkoutType::run);
  storeTemplate(app, "tpl-ride", "Endurance Ride", planning::WorkoutType::bike);
  auto* page = goToPlanning(app);
  ASSERT_TRUE(page);
  const QDate today = page->findChild<planning::CalendarState*>()->currentDate().date();

  // The list has the keys, and a Tab more, before the user chooses anything.
  const auto expectNothingChosen = [&](QListWidget* list, QWidget* schedule) {
    ASSERT_TRUE(list && schedule);
    if (!list->hasFocus()) list->setFocus(Qt::TabFocusReason);
    app.settle();
    EXPECT_TRUE(list->selectedItems().isEmpty()) << "a template is chosen before the user chose one";
    // The phone's check button stays focusable and greys out instead of being disabled.
    auto* icon = qobject_cast<ui::VadavuvIconButton*>(schedule);
    EXPECT_FALSE(icon ? icon->enabledInput() : schedule->isEnabled()) << "\"Schedule\" is on before a template is chosen";
    (void)app.click(schedule);
    EXPECT_TRUE(plannedFile(app).empty()) << "a session was scheduled without a chosen template";
  };

  if (!app.isPhone()) {
    ASSERT_TRUE(app.click(app.find("modeWeek")));
    app.settle();
    auto* week = app.first<planning::WeekCalendarView>();
    ASSERT_TRUE(week);
    ASSERT_TRUE(app.waitFor([&] { return weekColumn(week, today) && weekSlot(weekColumn(week, today), QTime(14, 0)); }));
    ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click(weekSlot(weekColumn(week, today), QTime(14, 0)))); },
                              [&](QWidget* dialog) {
                                auto* list = dialog->findChild<QListWidget*>(QStringLiteral("assignmentTemplateList"));
                                expectNothingChosen(list, dialog->findChild<QWidget*>(QStringLiteral("assignmentSchedule")));
                                EXPECT_TRUE(dialog->isVisible()) << "Schedule without a template closes the dialog";
                                ASSERT_TRUE(app.clickItem(list, QStringLiteral("Endurance Ride\nBIKE")));
                                EXPECT_TRUE(app.click("Schedule", dialog));
                              }));
  } else {
    auto* fab = app.first<navigation::SpeedDialFab>();
    ASSERT_TRUE(fab);
    ASSERT_TRUE(app.clickAt(fab, fab->mainButtonCentre().toPoint()));
    app.settle();
    ASSERT_TRUE(app.clickAt(fab, fab->itemCentre(1).toPoint()));
    app.fireTimers(fab);
    QPointer<planning::ScheduleSessionSheet> sheet = app.first<planning::ScheduleSessionSheet>();
    ASSERT_TRUE(sheet);
    expectNothingChosen(sheet->templateList(), app.find("Schedule", sheet));
    ASSERT_TRUE(sheet && sheet->isVisible()) << "Schedule without a template closes the sheet";
    ASSERT_TRUE(app.clickItem(sheet->templateList(), QStringLiteral("Endurance Ride\nBIKE")));
    pickTime(app, sheet, "14", "00");
    ASSERT_TRUE(app.click("Schedule", sheet));
  }
  ASSERT_TRUE(app.waitFor([&] { return plannedFile(app).size() == 1; }));
  const auto stored = plannedFile(app).begin()->second;
  EXPECT_EQ(stored.templateId, "tpl-ride");
  EXPECT_EQ(stored.scheduledDate.toLocalTime().time(), QTime(14, 0));
}

INSTANTIATE_TEST_SUITE_P(Forms, PlanningScheduleChoiceJourney, ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()),
                         JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
