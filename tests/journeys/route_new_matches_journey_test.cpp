// A route's page, or the My Routes list, left open while the next run along its track is
// imported: the page lists the new run under "Matched sessions" and the list counts it, neither
// being reopened.
#include <gtest/gtest.h>

#include <QDate>
#include <QLabel>
#include <QPointer>

#include "data/table/sql_value.h"
#include "data/vadavuv_database.h"
#include "features/routes/screens/route_detail_page.h"
#include "support/journey_driver.h"
#include "route_steps.h"
#include "training_file_steps.h"

namespace vadavuv::test {
namespace {

// Counts the matches of all routes together, which is enough because each test saves a single
// route. A query without a row gives -1, a value that none of the waits below accepts.
qint64 matchCount(JourneyDriver& app) {
  const auto rows = app.database()->select(QStringLiteral("SELECT COUNT(*) AS n FROM route_session_matches"));
  return rows.empty() ? -1 : db::sqlValueToString(rows[0].value(u"n")).toLongLong();
}

// The rows the page's "Matched sessions" table shows.
int shownMatchRows(QWidget* page) {
  int rows = 0;
  // The search takes in the whole subtree, so rows that exist but are hidden have to be skipped.
  for (QWidget* row : page->findChildren<QWidget*>(QStringLiteral("matchRow")))
    if (JourneyDriver::isShown(row)) ++rows;
  return rows;
}

// The heading over the table, as the user reads it.
QString matchesHeading(QWidget* page) {
  // Found by its start because the number in brackets changes with the matches; empty when no such
  // label is shown.
  for (auto* label : page->findChildren<QLabel*>())
    if (JourneyDriver::isShown(label) && label->text().startsWith(QStringLiteral("MATCHED SESSIONS"))) return label->text();
  return QString();
}

// The parameter is the window size, so each test runs once in the desktop form and once in the
// phone form.
class RouteNewMatchesJourney : public ::testing::TestWithParam<QSize> {};

TEST_P(RouteNewMatchesJourney, TheOpenRoutePageListsARunMatchedMeanwhile) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  // Both days are counted back from today, eight and one, so the two runs fall on different dates
  // and neither lies in the future.
  const QString first = QDate::currentDate().addDays(-8).toString(Qt::ISODate) + QStringLiteral("T08:00:00Z");
  const QString second = QDate::currentDate().addDays(-1).toString(Qt::ISODate) + QStringLiteral("T08:00:00Z");

  ASSERT_TRUE(importTrainingFile(app, writeTrackRunFit(app.home(), "loop_one.fit", first.toLatin1().constData())));
  auto* details = viewImportedSession(app);
  ASSERT_TRUE(details) << "the first run's page did not open";
  ASSERT_TRUE(saveSessionAsRoute(app, details, QStringLiteral("Harbour loop")));
  // Saving the route already matches the run it was made from. The count therefore starts at 1,
  // and only the second import can bring it to 2.
  ASSERT_TRUE(app.waitFor([&] { return matchCount(app) == 1; })) << "the first run is not the route's";
  ASSERT_TRUE(app.waitFor([&] { return app.find("viewMyRouteButton", details) != nullptr; }));
  app.settle();
  ASSERT_TRUE(app.click("viewMyRouteButton", details));
  routes::RouteDetailPage* page = nullptr;
  ASSERT_TRUE(app.waitFor([&] {
    for (auto* p : app.window()->findChildren<routes::RouteDetailPage*>())
      if (JourneyDriver::isShown(p)) page = p;
    return page != nullptr;
  })) << "\"View My Route\" opened no route page";
  app.settle();
  // The starting state, one row and "(1)", is checked so that the two rows seen later must have
  // come while the page was open.
  ASSERT_EQ(shownMatchRows(page), 1);
  EXPECT_EQ(matchesHeading(page), QStringLiteral("MATCHED SESSIONS (1)"));
  ASSERT_TRUE(importNoticeGone(app));

  // The route page stays where it is; the next run comes in through the import.
  QPointer<routes::RouteDetailPage> open(page);
  ASSERT_TRUE(importTrainingFile(app, writeTrackRunFit(app.home(), "loop_two.fit", second.toLatin1().constData())));
  ASSERT_TRUE(app.waitFor([&] { return matchCount(app) == 2; })) << "the second run was not matched to the route";
  // The guarded pointer turns null if the page is destroyed during the import, so from here on the
  // page is read through it and not through the raw pointer.
  ASSERT_TRUE(open) << "the route page closed";
  // The stored match may be there before the page has redrawn, hence a second wait. The pointer is
  // tested on every try because the page could go away in between.
  EXPECT_TRUE(app.waitFor([&] { return open && shownMatchRows(open) == 2; }))
      << "the open route page lists " << (open ? shownMatchRows(open) : -1) << " matched sessions";
  // Read once without a wait of its own: the heading has to be up to date by the time the second
  // row shows.
  EXPECT_EQ(matchesHeading(open), QStringLiteral("MATCHED SESSIONS (2)"));
  EXPECT_EQ(open->matches().size(), 2u);
}

TEST_P(RouteNewMatchesJourney, TheOpenRoutesListCountsARunMatchedMeanwhile) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  const QString first = QDate::currentDate().addDays(-8).toString(Qt::ISODate) + QStringLiteral("T08:00:00Z");
  const QString second = QDate::currentDate().addDays(-1).toString(Qt::ISODate) + QStringLiteral("T08:00:00Z");

  ASSERT_TRUE(importTrainingFile(app, writeTrackRunFit(app.home(), "loop_one.fit", first.toLatin1().constData())));
  auto* details = viewImportedSession(app);
  ASSERT_TRUE(details) << "the first run's page did not open";
  ASSERT_TRUE(saveSessionAsRoute(app, details, QStringLiteral("Harbour loop")));
  ASSERT_TRUE(app.waitFor([&] { return matchCount(app) == 1; })) << "the first run is not the route's";
  ASSERT_TRUE(importNoticeGone(app));
  // The run's page has to be left first, since the way to the list goes through the shell's own
  // navigation.
  leaveDetailPages(app);

  if (app.isPhone()) {
    ASSERT_TRUE(app.goByPagesSheet("Sessions"));
  } else {
    ASSERT_TRUE(app.goBySidebar({"Explore", "Sessions"}));
  }
  app.settle();
  ASSERT_TRUE(app.click("My Routes"));
  // Looks the label up again on every call, so a list that rebuilds its rows is still read
  // correctly. A missing or hidden label gives an empty text, which matches neither "1 run" nor "2
  // runs".
  const auto runsShown = [&] {
    auto* runs = qobject_cast<QLabel*>(app.find("routeRuns"));
    return runs && JourneyDriver::isShown(runs) ? runs->text() : QString();
  };
  ASSERT_TRUE(app.waitFor([&] { return runsShown() == QStringLiteral("1 run"); }))
      << "My Routes shows \"" << runsShown().toStdString() << "\"";

  // The list stays open; the next run comes in through the import.
  ASSERT_TRUE(importTrainingFile(app, writeTrackRunFit(app.home(), "loop_two.fit", second.toLatin1().constData())));
  // Waiting for the stored match first tells a run that was never matched from a list that did not
  // refresh.
  ASSERT_TRUE(app.waitFor([&] { return matchCount(app) == 2; })) << "the second run was not matched to the route";
  EXPECT_TRUE(app.waitFor([&] { return runsShown() == QStringLiteral("2 runs"); }))
      << "the open list shows \"" << runsShown().toStdString() << "\"";
}

// The name generator labels each test with its form instead of an index.
INSTANTIATE_TEST_SUITE_P(Forms, RouteNewMatchesJourney, ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()),
                         JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
