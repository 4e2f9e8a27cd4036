// Planning › Week: a planned ride's menu opens "Link Training Session", which lists the ride the
// user rode this morning at 10:00 by the clock on the wall (the tests run in Helsinki, where the
// stored instant is 08:00 UTC), never at its UTC hour.
#include <gtest/gtest.h>

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "features/planning/calendar/calendar_state.h"
#include "features/planning/repositories/planning_repositories.h"
#include "features/planning/screens/planning_page.h"
#include "features/planning/screens/week_calendar_view.h"
#include "journeys/planning_steps.h"
#include "journeys/training_file_steps.h"
#include "support/journey_driver.h"

namespace vadavuv::test::link_session_times {
namespace {

// Sets up a day with one stored ride and one plan, then reads the clock times that the link dialog
// shows. The ride goes in through a training file, while the plan is written straight to the
// repository, where it points to its template by id. The right-click on the plan's block starts a
// chain of two modals, and the label texts copied out of the second are compared after both have
// closed.
class LinkSessionTimesJourney : public ::testing::TestWithParam<QSize> {};

TEST_P(LinkSessionTimesJourney, TheDialogListsTheRideAtItsLocalClock) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  const QDate today = QDate::currentDate();
  const QDateTime rideStart(today, QTime(10, 0));
  // At an offset of zero both clocks would read 10:00 and a dialog showing UTC would pass
  // unnoticed, so the test stops here in such a zone.
  ASSERT_NE(rideStart.toUTC().time(), rideStart.time()) << "the tests run in a zone away from UTC";
  ASSERT_TRUE(importTrainingFile(app, writeSportFit(app.home(), rideStart.toMSecsSinceEpoch(), "ride.fit", 2, 15000)));
  ASSERT_FALSE(storedSessionId(app).isEmpty()) << "the import stored no ride";
  app.fireTimers();
  app.settle();

  // A ride planned for 12:00 today, as an earlier visit to Planning left it.
  storeTemplate(app, QStringLiteral("tpl-ride"), QStringLiteral("Long Ride"), planning::WorkoutType::bike);
  app.objects().plannedSessionRepository()->savePlannedSession(
      planning::PlannedTrainingSession(QStringLiteral("planned-ride"), QStringLiteral("tpl-ride"), QDateTime(today, QTime(12, 0)),
                                       QDateTime::currentDateTime()));

  auto* page = goToPlanning(app);
  ASSERT_TRUE(page) << "Planning shows no planning page";
  ASSERT_TRUE(app.click(app.find("modeWeek")));
  app.settle();
  auto* week = app.first<planning::WeekCalendarView>();
  ASSERT_TRUE(week) << "Week shows no week view";
  planning::HoverableSessionWidget* block = nullptr;
  // The column, the slot and the block are looked up afresh on each try, and block is set only
  // once the 12:00 slot holds one.
  ASSERT_TRUE(app.waitFor([&] {
    auto* column = weekColumn(week, today);
    auto* slot = column ? weekSlot(column, QTime(12, 0)) : nullptr;
    if (!slot || plannedBlocksIn(slot).empty()) return false;
    block = plannedBlocksIn(slot).front();
    return true;
  })) << "the week shows no block for the planned ride";
  // Brings the block's top edge 8 px below the top of the visible part: a block at y 600 scrolls
  // the timeline to 592. The bar clamps values outside its range.
  if (auto* timeline = week->findChild<QScrollArea*>(QStringLiteral("weekTimeline"))) {
    timeline->verticalScrollBar()->setValue(block->mapTo(timeline->widget(), QPoint(0, 0)).y() - 8);
  }
  app.settle();

  QStringList startTimes;
  QString title;
  // The handlers run in order, the first on the menu and the second on the dialog its entry opens.
  // Cancel closes the dialog without choosing a ride.
  ASSERT_TRUE(app.withModals(
      [&] { QTest::mouseClick(block, Qt::RightButton, {}, QPoint(6, block->height() / 2)); },
      {[&](QWidget*) { EXPECT_TRUE(app.click("Link Session")); },
       [&](QWidget* dialog) {
         if (auto* heading = dialog->findChild<QLabel*>(QStringLiteral("linkDialogTitle"))) title = heading->text();
         for (auto* label : dialog->findChildren<QLabel*>(QStringLiteral("sessionStartTime"))) startTimes << label->text();
         EXPECT_TRUE(app.click("Cancel", dialog));
       }}));
  EXPECT_EQ(title, "Link Training Session");
  // Compares the whole list, so a missing ride or a second listed start fails as well as a wrong
  // hour.
  EXPECT_EQ(startTimes, QStringList{rideStart.toString(QStringLiteral("HH:mm"))}) << "the ride is not listed at 10:00";
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, LinkSessionTimesJourney,
                         ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()),
                         JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test::link_session_times
