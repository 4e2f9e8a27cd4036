// A run with a GPS track imported as a user imports it, saved from its page's "Save as My Route"
// under a name; the page then names the route. A second run along the same track is matched to it
// when it is imported: its page shows the route and "View My Route" opens the route's page. The
// sessions explorer's "My Routes" tab lists the route with its two runs, and its "Open" button
// opens the same page.
#include <gtest/gtest.h>

#include <QDate>
#include <QLabel>

#include "data/table/sql_value.h"
#include "data/vadavuv_database.h"
#include "features/routes/screens/route_detail_page.h"
#include "features/training/screens/details_view/training_session_details.h"
#include "navigation/window/vadavuv_window_manager_controller.h"
#include "navigation/window/window_title_bar.h"
#include "support/journey_driver.h"
#include "route_steps.h"
#include "training_file_steps.h"

#include "features/training/screens/components/route_badge.h"
#include "vadavuv_ui_library/vadavuv_icon/lucide_icon.h"
#include "vadavuv_ui_library/vadavuv_icon/vadavuv_icon.h"

namespace vadavuv::test {
namespace {

qint64 countOf(JourneyDriver& app, const QString& table) {
  const auto rows = app.database()->select(QStringLiteral("SELECT COUNT(*) AS n FROM ") + table);
  return rows.empty() ? -1 : db::sqlValueToString(rows[0].value(u"n")).toLongLong();
}

// The text of the page's route badge; empty while it shows none.
QString badgeText(JourneyDriver& app, QWidget* page) {
  auto* badge = qobject_cast<training::RouteBadge*>(app.find("matchedRouteBadge", page));
  if (!badge || !JourneyDriver::isShown(badge)) return QString();
  // The badge is the green box with the route icon, not a bare line of text.
  auto* icon = badge->findChild<ui::VadavuvIcon*>(QStringLiteral("matchedRouteIcon"));
  EXPECT_TRUE(icon && icon->icon() == ui::LucideIcon::route && icon->effectiveColor() == training::RouteBadge::kColor);
  return badge->text();
}

// A route page shown, once one is; null when none comes.
routes::RouteDetailPage* waitForRoutePage(JourneyDriver& app) {
  routes::RouteDetailPage* page = nullptr;
  app.waitFor([&] {
    for (auto* p : app.window()->findChildren<routes::RouteDetailPage*>())
      if (JourneyDriver::isShown(p)) page = p;
    return page != nullptr;
  });
  return page;
}

class SavedRouteJourney : public ::testing::TestWithParam<QSize> {};

TEST_P(SavedRouteJourney, ARunSavedAsARouteNamesItAndTheNextRunOnTheTrackIsMatched) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  const QString first = QDate::currentDate().addDays(-8).toString(Qt::ISODate) + QStringLiteral("T08:00:00Z");
  const QString second = QDate::currentDate().addDays(-1).toString(Qt::ISODate) + QStringLiteral("T08:00:00Z");

  ASSERT_TRUE(importTrainingFile(app, writeTrackRunFit(app.home(), "loop_one.fit", first.toLatin1().constData())));
  auto* details = viewImportedSession(app);
  ASSERT_TRUE(details) << "the first run's page did not open";
  EXPECT_TRUE(badgeText(app, details).isEmpty()) << "a route is named before any is saved";
  ASSERT_TRUE(saveSessionAsRoute(app, details, QStringLiteral("Harbour loop")));
  ASSERT_TRUE(app.waitFor([&] { return countOf(app, "saved_routes") == 1; })) << "no route was stored";
  EXPECT_EQ(countOf(app, "route_session_matches"), 1);
  EXPECT_TRUE(app.waitFor([&] { return badgeText(app, details) == QStringLiteral("My Route: Harbour loop"); }))
      << "the page shows \"" << badgeText(app, details).toStdString() << "\"";
  EXPECT_FALSE(app.find("saveAsRouteButton", details)) << "the page still offers to save the route";
  ASSERT_TRUE(importNoticeGone(app));
  leaveDetailPages(app);

  // The second run along the same track is the route's by its import alone.
  ASSERT_TRUE(importTrainingFile(app, writeTrackRunFit(app.home(), "loop_two.fit", second.toLatin1().constData())));
  ASSERT_TRUE(app.waitFor([&] { return countOf(app, "route_session_matches") == 2; }))
      << "the second run was not matched to the route";
  details = nullptr;
  QWidget* view = app.waitForWidget("View Session");
  ASSERT_TRUE(view);
  ASSERT_TRUE(app.click(view));
  ASSERT_TRUE(app.waitFor([&] {
    for (auto* d : app.window()->findChildren<training::TrainingSessionDetails*>())
      if (JourneyDriver::isShown(d) && badgeText(app, d) == QStringLiteral("My Route: Harbour loop")) details = d;
    return details != nullptr;
  })) << "the second run's page does not name the route";
  app.settle();
  ASSERT_TRUE(app.click("viewMyRouteButton", details));
  auto* routePage = waitForRoutePage(app);
  ASSERT_TRUE(routePage) << "\"View My Route\" opened no route page";
  // Its title: the detail window's on a desktop, the pushed page's bar on a phone.
  EXPECT_TRUE(app.waitFor([&] {
    if (app.isPhone()) return app.find("Harbour loop") != nullptr;
    for (auto* bar : app.window()->findChildren<ui::components::WindowTitleBar*>())
      if (JourneyDriver::isShown(bar) && bar->title() == QStringLiteral("Harbour loop")) return true;
    return false;
  })) << "the route page is not titled with the route's name";
  ASSERT_TRUE(importNoticeGone(app));
  leaveDetailPages(app);

  // Sessions › My Routes: the route with its two runs, opened from its row.
  if (app.isPhone()) {
    ASSERT_TRUE(app.goByPagesSheet("Sessions"));
  } else {
    ASSERT_TRUE(app.goBySidebar({"Explore", "Sessions"}));
  }
  app.settle();
  ASSERT_TRUE(app.click("My Routes"));
  app.settle();
  QWidget* runs = nullptr;
  ASSERT_TRUE(app.waitFor([&] { return (runs = app.find("routeRuns")) != nullptr; })) << "My Routes lists no route";
  EXPECT_EQ(qobject_cast<QLabel*>(runs)->text(), QStringLiteral("2 runs"));
  EXPECT_TRUE(app.find("Harbour loop"));
  ASSERT_TRUE(app.click("routeOpenButton"));
  EXPECT_TRUE(waitForRoutePage(app)) << "the row's Open button opened no route page";
}

INSTANTIATE_TEST_SUITE_P(Forms, SavedRouteJourney, ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()),
                         JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
