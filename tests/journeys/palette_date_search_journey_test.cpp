// The palette's search by date: a night's day typed with its year ("16.12.2026") lists that night
// alone and opens its details; an activity day typed as day and month only ("08.12") lists that
// day and opens its activity.
#include <gtest/gtest.h>

#include <QApplication>

#include "data/vadavuv_database.h"
#include "features/activity/activity_test_rows.h"
#include "features/activity/screens/details/activity_details_with_query.h"
#include "features/sleep/screens/details/sleep_details_view.h"
#include "features/sleep/sleep_store_fixture.h"
#include "features/sleep/sync/sleep_write_back.h"
#include "navigation/commands/command_dialog.h"
#include "navigation/commands/command_row.h"
#include "support/journey_driver.h"

namespace vadavuv::test {
namespace {

// Stores two nights and one activity day straight into the running app's database, then types a
// date into the palette for each of two cases and follows the single matching row to its details.
// One driver serves both cases, so the second search starts from whatever the first left open. The
// journey runs once at the desktop size and once at the phone size.
class PaletteDateSearchJourney : public ::testing::TestWithParam<QSize> {};

// The first shown widget of type T in any window.
template <class T>
T* shownAnywhere() {
  // findChildren returns descendants only, so a T that is itself a window is found through a shown
  // parent, not as `top`.
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (!JourneyDriver::isShown(top)) continue;
    for (T* w : top->findChildren<T*>())
      if (JourneyDriver::isShown(w)) return w;
  }
  return nullptr;
}

TEST_P(PaletteDateSearchJourney, ANightAndAnActivityDayAreFoundByTheirDateAndOpened) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  // The days count back from today, so the activity day can fall in last year: on 5 January it is
  // 16 December, typed without a year as "16.12".
  const QDate night = QDate::currentDate().addDays(-12);
  const QDate otherNight = QDate::currentDate().addDays(-40);
  const QDate activityDay = QDate::currentDate().addDays(-20);
  for (const QDate& morning : {night, otherNight}) {
    // A night goes by its morning: bed at 23:00 the day before plus 28800 seconds ends at 07:00
    // that morning, unless the clocks change in between.
    const QDateTime bed(morning.addDays(-1), QTime(23, 0));
    sleep::savePolarEntity(*app.database(), sleep::testing::polarNight(morning.toString(Qt::ISODate), bed, bed.addSecs(8 * 3600)),
                           false);
  }
  activity::testing::store(*app.database(), activity::testing::ouraDay(activityDay.startOfDay(), QStringLiteral("oura-day")));
  app.settle();

  // The palette's rows for `typed` once its search has run, by name.
  const auto search = [&](const QString& typed) {
    // ASSERT_TRUE cannot be used in a lambda that returns a value, so failures are only recorded
    // here and the caller asserts on the returned pointer.
    EXPECT_TRUE(app.openPaletteAndSearch(typed));
    auto* palette = app.shownPalette();
    EXPECT_TRUE(palette);
    return palette;
  };
  const auto rowsNamed = [&](ui::components::CommandDialog* palette, const QString& name) {
    std::vector<ui::components::CommandRow*> out;
    for (auto* row : palette->rows())
      if (JourneyDriver::isShown(row) && row->name() == name) out.push_back(row);
    return out;
  };

  struct Case {
    QString typed;
    QString row;
  };
  // The two formats differ in padding too: 5 March 2026 would be typed "5.3.2026" for a night but
  // "05.03" for an activity.
  for (const Case& c : {Case{night.toString(QStringLiteral("d.M.yyyy")), "Sleep Session"},
                        Case{activityDay.toString(QStringLiteral("dd.MM")), "Activity"}}) {
    SCOPED_TRACE(c.typed.toStdString());
    auto* palette = search(c.typed);
    ASSERT_TRUE(palette);
    ASSERT_TRUE(app.waitFor([&] { return !rowsNamed(palette, c.row).empty(); })) << "the search lists no " << c.row.toStdString();
    const auto rows = rowsNamed(palette, c.row);
    // The other night, 40 days back, would make this two if the search ignored the date.
    ASSERT_EQ(rows.size(), 1u) << "the search lists more than the day's";
    ASSERT_TRUE(app.click(rows.front()));
    if (c.row == "Sleep Session") {
      sleep::SleepDetails* details = nullptr;
      ASSERT_TRUE(app.waitFor([&] { return (details = shownAnywhere<sleep::SleepDetails>()) != nullptr; }))
          << "the night's row opened no details";
      EXPECT_TRUE(details->sleep().id.startsWith(night.toString(Qt::ISODate))) << details->sleep().id.toStdString();
    } else {
      activity::ActivityDetailsWithQuery* details = nullptr;
      ASSERT_TRUE(app.waitFor([&] { return (details = shownAnywhere<activity::ActivityDetailsWithQuery>()) != nullptr; }))
          << "the day's row opened no activity";
      EXPECT_EQ(details->day(), activityDay);
    }
    EXPECT_FALSE(app.shownPalette()) << "the palette stays open";
  }
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, PaletteDateSearchJourney,
                         ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()), JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
