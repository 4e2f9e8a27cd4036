// Planning's calendar header and a session's new time: ‹ and › move by a month (a week in the
// week view), the title and Today return to the period of today, Month and Week switch the view
// (the shown mode's button does nothing); a planned block's "Edit Time" moves the session to
// another hour of its day in the planned-sessions file, and Cancel leaves it where it was.
#include <gtest/gtest.h>

#include <QLabel>
#include <QSpinBox>
#include <QTest>
#include <QVariantAnimation>

#include "l10n/texts/common_texts.h"
#include "features/planning/calendar/calendar_state.h"
#include "features/planning/repositories/planning_repositories.h"
#include "features/planning/screens/month_calendar_view.h"
#include "features/planning/screens/planning_page.h"
#include "features/planning/screens/week_calendar_view.h"
#include "journeys/planning_steps.h"
#include "support/journey_driver.h"
#include "vadavuv_ui_library/input/vadavuv_time_field.h"

namespace vadavuv::test {
namespace {

using planning::CalendarState;

QString monthTitle(const QDate& day) { return CalendarState::monthName(day.month()) + QLatin1Char(' ') + QString::number(day.year()); }

// "March 3-9, 2025", "March 31 - April 6, 2025" across two months, or
// "December 29, 2025 - January 4, 2026" across the year's end.
QString weekTitle(const QDate& day) {
  const QDate monday = day.addDays(1 - day.dayOfWeek());
  const QDate sunday = monday.addDays(6);
  if (monday.year() != sunday.year())
    return QStringLiteral("%1 %2, %3 - %4 %5, %6")
        .arg(CalendarState::monthName(monday.month()))
        .arg(monday.day())
        .arg(monday.year())
        .arg(CalendarState::monthName(sunday.month()))
        .arg(sunday.day())
        .arg(sunday.year());
  if (monday.month() == sunday.month())
    return QStringLiteral("%1 %2-%3, %4").arg(CalendarState::monthName(monday.month())).arg(monday.day()).arg(sunday.day()).arg(monday.year());
  return QStringLiteral("%1 %2 - %3 %4, %5")
      .arg(CalendarState::monthName(monday.month()))
      .arg(monday.day())
      .arg(CalendarState::monthName(sunday.month()))
      .arg(sunday.day())
      .arg(monday.year());
}

class PlanningCalendarJourney : public ::testing::TestWithParam<QSize> {};

TEST_P(PlanningCalendarJourney, TheHeaderMovesThroughMonthsAndWeeksAndEditTimeMovesASession) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  storeTemplate(app, "tpl-tempo", "Tempo Run", planning::WorkoutType::run);
  const QDate today = QDate::currentDate();
  const QDateTime created = QDateTime::currentDateTime().addDays(-1);
  app.objects().plannedSessionRepository()->savePlannedSession(
      planning::PlannedTrainingSession("plan-1", "tpl-tempo", QDateTime(today, QTime(9, 0)), created));
  auto* page = goToPlanning(app);
  ASSERT_TRUE(page) << "Planning shows no planning page";
  auto* title = app.find<QLabel>("calendarTitle");
  ASSERT_TRUE(title) << "the calendar shows no title";
  auto* fade = page->findChild<QVariantAnimation*>(QStringLiteral("viewFade"));
  ASSERT_TRUE(fade);
  ASSERT_EQ(title->text(), monthTitle(today));

  // Month by month: each press shows its month's title and grid; back on this month, today's
  // cell shows the planned session.
  struct Step {
    const char* press;
    int months;
  };
  for (const Step& step : {Step{"Previous", -1}, Step{"Previous", -2}, Step{"calendarTitle", 0}, Step{"Next", 1},
                           Step{"calendarToday", 0}}) {
    SCOPED_TRACE(std::string(step.press) + " to " + std::to_string(step.months));
    ASSERT_TRUE(app.click(step.press));
    const QDate shown = today.addMonths(step.months);
    ASSERT_TRUE(app.waitFor([&] { return title->text() == monthTitle(shown); })) << title->text().toStdString();
    app.settle();
    auto* month = app.first<planning::MonthCalendarView>();
    ASSERT_TRUE(month);
    ASSERT_TRUE(app.waitFor([&] { return monthCell(month, QDate(shown.year(), shown.month(), 1)) != nullptr; }));
    if (step.months == 0) {
      ASSERT_TRUE(app.waitFor([&] {
        auto* cell = monthCell(month, today);
        return monthStripTexts(cell) == QStringList{"Tempo Run"};
      })) << "today's cell does not show the planned session";
    } else {
      EXPECT_EQ(monthCell(month, today), nullptr) << "another month's grid holds today";
    }
  }
  // The button of the mode shown neither fades nor switches.
  ASSERT_TRUE(app.click("modeMonth"));
  EXPECT_NE(fade->state(), QAbstractAnimation::Running) << "Month in the month view fades the view";
  EXPECT_EQ(page->findChild<planning::CalendarState*>()->viewMode(), planning::CalendarViewMode::month);

  // Week by week: Week shows this week with the session at 09:00, ‹ the week before, the title
  // this week again.
  ASSERT_TRUE(app.click("modeWeek"));
  app.settle();
  ASSERT_TRUE(app.waitFor([&] { return title->text() == weekTitle(today); })) << title->text().toStdString();
  auto* week = app.first<planning::WeekCalendarView>();
  ASSERT_TRUE(week) << "Week shows no week view";
  const auto blocksAt = [&](int hour) {
    auto* column = weekColumn(week, today);
    auto* slot = column ? weekSlot(column, QTime(hour, 0)) : nullptr;
    return slot ? plannedBlocksIn(slot) : std::vector<planning::HoverableSessionWidget*>{};
  };
  ASSERT_TRUE(app.waitFor([&] { return blocksAt(9).size() == 1; })) << "the week shows no session at 09:00";
  ASSERT_TRUE(app.click("Previous"));
  ASSERT_TRUE(app.waitFor([&] { return title->text() == weekTitle(today.addDays(-7)); })) << title->text().toStdString();
  EXPECT_TRUE(app.waitFor([&] { return weekColumn(week, today.addDays(-7)) != nullptr; }));
  EXPECT_EQ(weekColumn(week, today), nullptr);
  ASSERT_TRUE(app.click("calendarTitle"));
  ASSERT_TRUE(app.waitFor([&] { return title->text() == weekTitle(today); })) << title->text().toStdString();
  ASSERT_TRUE(app.waitFor([&] { return blocksAt(9).size() == 1; }));

  // The block's "Edit Time": the dialog shows its template fixed; Cancel keeps 09:00, 14:30 and
  // Schedule move it there, and nothing else of it changes.
  const auto editTime = [&](const std::function<void(QWidget* dialog)>& inDialog) {
    auto* block = blocksAt(9).empty() ? blocksAt(14).front() : blocksAt(9).front();
    ASSERT_TRUE(app.withModals(
        [&] {
          app.settle();
          QTest::mouseClick(block, Qt::RightButton, {}, block->rect().center());
        },
        {[&](QWidget*) { EXPECT_TRUE(app.click("Edit Time")); }, inDialog}));
  };
  editTime([&](QWidget* dialog) {
    EXPECT_TRUE(app.find("Tempo Run", dialog)) << "the dialog does not show the session's template";
    EXPECT_FALSE(app.find("assignmentTemplateList", dialog)) << "the template can be changed in edit mode";
    auto* time = app.find<ui::VadavuvTimeField>("assignmentTime", dialog);
    ASSERT_TRUE(time);
    auto* hours = time->findChild<QSpinBox*>(l10n::uiText(l10n::CommonText::timeFieldHours));
    ASSERT_TRUE(hours);
    EXPECT_EQ(hours->value(), 9);
    EXPECT_TRUE(app.type(hours, "15"));
    EXPECT_TRUE(app.click("Cancel", dialog));
  });
  app.settle();
  EXPECT_EQ(plannedFile(app).at("plan-1").scheduledDate.toLocalTime(), QDateTime(today, QTime(9, 0))) << "Cancel saved";
  editTime([&](QWidget* dialog) {
    auto* time = app.find<ui::VadavuvTimeField>("assignmentTime", dialog);
    ASSERT_TRUE(time);
    auto* hours = time->findChild<QSpinBox*>(l10n::uiText(l10n::CommonText::timeFieldHours));
    auto* minutes = time->findChild<QSpinBox*>(l10n::uiText(l10n::CommonText::timeFieldMinutes));
    ASSERT_TRUE(hours && minutes);
    EXPECT_TRUE(app.type(hours, "14"));
    EXPECT_TRUE(app.type(minutes, "30"));
    EXPECT_TRUE(app.click("Schedule", dialog));
  });
  ASSERT_TRUE(app.waitFor([&] { return plannedFile(app).at("plan-1").scheduledDate.toLocalTime() == QDateTime(today, QTime(14, 30)); }))
      << "the file holds " << plannedFile(app).at("plan-1").scheduledDate.toLocalTime().toString(Qt::ISODate).toStdString();
  const auto moved = plannedFile(app).at("plan-1");
  EXPECT_EQ(plannedFile(app).size(), 1u) << "Edit Time added a session";
  EXPECT_EQ(moved.templateId, "tpl-tempo");
  EXPECT_EQ(moved.createdDate.toSecsSinceEpoch(), created.toSecsSinceEpoch());
  EXPECT_TRUE(moved.modifiedDate.has_value());
  ASSERT_TRUE(app.waitFor([&] { return blocksAt(14).size() == 1 && blocksAt(9).empty(); })) << "the week does not show the new time";

  // Month: back to the grid, with the session still on today.
  ASSERT_TRUE(app.click("modeMonth"));
  app.settle();
  ASSERT_TRUE(app.waitFor([&] { return title->text() == monthTitle(today); })) << title->text().toStdString();
  auto* month = app.first<planning::MonthCalendarView>();
  ASSERT_TRUE(month) << "Month shows no month view";
  ASSERT_TRUE(app.waitFor([&] { return monthStripTexts(monthCell(month, today)).size() == 1; }));
}

INSTANTIATE_TEST_SUITE_P(Forms, PlanningCalendarJourney, ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()),
                         JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
