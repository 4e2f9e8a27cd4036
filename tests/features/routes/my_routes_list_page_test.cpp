/*
 * Drives the page that lists the saved routes over a real controller and store, and checks what a
 * user would see. Routes are stored first; page() then loads the controller and builds the page on
 * it, and the tests find tiles, labels and buttons by object name or route id. Clicks and taps go
 * through the widgets, and their effect is read from the page, the controller or what the fixture
 * recorded as opened.
 */
#include "features/routes/screens/my_routes_list_page.h"
#include "features/routes/screens/route_detail_page.h"
#include "features/training/screens/components/map/route_map_widget.h"
#include "route_page_fixture.h"
#include "features/routes/use_cases/my_routes_controller.h"
#include "support/event_driving.h"
#include "vadavuv_ui_library/button/button_base.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace vadavuv::routes {
namespace {

using namespace testing;

class MyRoutesListPageTest : public RoutePageTest {
 protected:
  // The controller is loaded before the page is built, so the page starts with its final state,
  // and routes stored after this call are not part of that load. The callback captures the
  // fixture, so the page must not outlive it.
  std::unique_ptr<MyRoutesListPage> page() {
    controller = std::make_shared<MyRoutesController>(db, service_);
    controller->onInit();
    auto p = std::make_unique<MyRoutesListPage>(controller, services(), [this] { ++goToSessions; });
    p->resize(900, 700);
    return p;
  }

  // Gives null if no tile carries the id. After a change of selection the tests look the tile up
  // again instead of keeping the old pointer, since the list may have made new ones.
  static RouteListTile* tile(QWidget* page, const QString& routeId) {
    for (auto* t : page->findChildren<RouteListTile*>())
      if (t->property("routeId").toString() == routeId) return t;
    return nullptr;
  }

  // Sends a press and a release directly to the widget, each handled before sendEvent returns. On
  // release the button that changed is the left one, but no button is held any more, which is why
  // the two arguments differ.
  static void tap(QWidget* w) {
    const QPoint pos(20, 10);
    QMouseEvent press(QEvent::MouseButtonPress, pos, w->mapToGlobal(pos), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, pos, w->mapToGlobal(pos), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(w, &release);
  }

  // The assertion returns from this helper only. The test itself goes on, with the failure
  // recorded.
  static void press(ui::ButtonBase* button) {
    ASSERT_NE(button, nullptr);
    button->click();
  }

  std::shared_ptr<MyRoutesController> controller;
  int goToSessions = 0;
};

TEST_F(MyRoutesListPageTest, WithoutRoutesTheEmptyStateLeadsToTheSessions) {
  auto p = page();
  ASSERT_NE(p->findChild<QWidget*>(QStringLiteral("routesEmpty")), nullptr);
  EXPECT_TRUE(texts<QLabel>(p.get(), QString()).contains(QStringLiteral("No saved routes yet")));
  press(p->findChild<ui::ButtonBase*>(QStringLiteral("goToSessionsButton")));
  EXPECT_EQ(goToSessions, 1);
}

TEST_F(MyRoutesListPageTest, RowsShowTheirSummaryAndRunsAndTheNewestIsPreviewed) {
  // storeRoute saves the route with its points; the changed copy is then written over the row to
  // set the figures shown. 999.6 rounds to 1000 m and stays in metres, and a gain of 0 is left out
  // of the line.
  SavedRoute old = storeRoute("old", "running", line(kHelsinki, 10, 5), 0);
  old.totalDistance = 999.6;
  old.elevationGain = 0;
  insertSavedRoute(db, old);
  // The later time makes this the newest route, which is selected at the start. It has no total
  // distance, so a dash takes that place.
  SavedRoute fresh = storeRoute("new", "cycling", line(kHelsinki, 10, 4, 90), 60);
  fresh.elevationGain = 245;
  insertSavedRoute(db, fresh);
  insertRouteSessionMatch(db, {"old", "s1", 1.0, vadavuv::testing::sampleInstant()});

  auto p = page();
  RouteListTile* newest = tile(p.get(), "new");
  RouteListTile* older = tile(p.get(), "old");
  ASSERT_TRUE(newest && older);
  EXPECT_TRUE(newest->isSelected());
  EXPECT_FALSE(older->isSelected());
  EXPECT_EQ(texts<QLabel>(newest, "routeSummary"), QStringList{QStringLiteral("Cycling · — · ↑245 m")});
  EXPECT_EQ(texts<QLabel>(older, "routeSummary"), QStringList{QStringLiteral("Running · 1000 m")});
  EXPECT_EQ(texts<QLabel>(older, "routeRuns"), QStringList{QStringLiteral("1 run")});
  // Without a matched session there is no label at all, rather than one that says 0 runs.
  EXPECT_TRUE(texts<QLabel>(newest, "routeRuns").isEmpty());
  EXPECT_NE(p->findChild<training::RouteMapWidget*>(QStringLiteral("routePreviewMap")), nullptr);

  // Tapping the other row selects it and previews its points.
  tap(older);
  // Work queued by the tap is run before the page is looked at.
  vadavuv::test::processPendingEvents();
  EXPECT_EQ(controller->selectedRouteId(), QStringLiteral("old"));
  // Five points belong to the old route; the new one has four.
  EXPECT_EQ(controller->selectedRoutePoints().size(), 5u);
  ASSERT_NE(tile(p.get(), "old"), nullptr);
  EXPECT_TRUE(tile(p.get(), "old")->isSelected());
}

TEST_F(MyRoutesListPageTest, ARouteWithoutPointsStaysSelectedWithTheHint) {
  // The row is written without storeRoute, so no points are stored for it. As the only route it is
  // still selected, and the hint takes the place of the map.
  SavedRoute bare;
  bare.id = "bare";
  bare.name = "Bare";
  bare.sportType = "running";
  bare.routeHash = "none";
  bare.createdAt = bare.updatedAt = vadavuv::testing::sampleInstant();
  insertSavedRoute(db, bare);
  auto p = page();
  ASSERT_NE(tile(p.get(), "bare"), nullptr);
  EXPECT_TRUE(tile(p.get(), "bare")->isSelected());
  EXPECT_EQ(texts<QLabel>(p.get(), "routePreviewHint"), QStringList{QStringLiteral("Select a route to preview")});
  EXPECT_EQ(p->findChild<training::RouteMapWidget*>(), nullptr);
}

TEST_F(MyRoutesListPageTest, AFailedLoadOffersRetryWhichLoadsAgain) {
  storeRoute("r", "running", line(kHelsinki, 10, 3));
  // Closed before the page is made, so that the first load fails.
  service_->close();
  auto p = page();
  ASSERT_NE(p->findChild<QWidget*>(QStringLiteral("routesError")), nullptr);
  EXPECT_TRUE(texts<QLabel>(p.get(), QString()).contains(QStringLiteral("Failed to load routes")));
  // Retry can only succeed once the store is open again, so this has to come before the press.
  service_->initialize();  // opened again
  press(p->findChild<ui::ButtonBase*>(QStringLiteral("routesRetryButton")));
  vadavuv::test::processPendingEvents();
  EXPECT_EQ(p->findChild<QWidget*>(QStringLiteral("routesError")), nullptr);
  EXPECT_NE(tile(p.get(), "r"), nullptr);
}

TEST_F(MyRoutesListPageTest, OpenShowsTheRoutePageTitledWithTheRouteName) {
  storeRoute("r", "running", line(kHelsinki, 10, 3));
  auto p = page();
  // The button opens the selected route, which is the only one here.
  press(p->findChild<ui::ButtonBase*>(QStringLiteral("routeOpenButton")));
  EXPECT_EQ(openedTitle, QStringLiteral("Route r"));
  // The cast gives null if a page of another type was opened.
  auto* detail = dynamic_cast<RouteDetailPage*>(opened.get());
  ASSERT_NE(detail, nullptr);
  EXPECT_EQ(detail->route().id, QStringLiteral("r"));
}

}  // namespace
}  // namespace vadavuv::routes
