#include "route_fixture.h"
#include "features/routes/use_cases/my_routes_controller.h"
#include "features/routes/use_cases/save_route.h"
#include "support/signal_count.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

namespace vadavuv::routes {
namespace {

using namespace testing;
using vadavuv::testing::SignalCount;

class MyRoutesControllerTest : public RouteStoreTest {
 protected:
  // With the analytical store closed, only points read before can show.
  void closeTheStore() { service_->close(); }
};

// The list follows the store: a route saved from a session (the details page's "Save as My
// Route") is listed and selected without a restart.
TEST_F(MyRoutesControllerTest, ARouteSavedLaterIsListedWithoutARestart) {
  MyRoutesController controller(db, service_);
  controller.onInit();
  ASSERT_TRUE(controller.routes().empty());
  const SavedRoute saved =
      saveRouteFromSession(db, service_.get(), "Harbour loop", makeTrack("s1", "running", line(kHelsinki, 10, 20)), uuid);
  QCoreApplication::processEvents();
  ASSERT_EQ(controller.routes().size(), 1u) << "My Routes still says there are none";
  EXPECT_EQ(controller.routes()[0].name, "Harbour loop");
  EXPECT_EQ(controller.selectedRouteId(), saved.id);
}

TEST_F(MyRoutesControllerTest, NoRoutesGiveAnEmptyListAndNoSelection) {
  MyRoutesController controller(db, service_);
  EXPECT_TRUE(controller.isLoading());
  SignalCount loading(&controller, &MyRoutesController::isLoadingChanged);
  controller.onInit();
  EXPECT_FALSE(controller.isLoading());
  EXPECT_EQ(loading.count(), 1);  // already true: only the end is announced
  EXPECT_TRUE(controller.routes().empty());
  EXPECT_FALSE(controller.selectedRouteId());
  EXPECT_TRUE(controller.selectedRoutePoints().empty());
  EXPECT_TRUE(controller.errorMessage().isEmpty());
}

TEST_F(MyRoutesControllerTest, LoadSelectsTheNewestRouteAndCountsMatches) {
  const auto a = line(kHelsinki, 10, 5), b = line(kHelsinki, 10, 3, 90);
  storeRoute("old", "running", a, 0);
  storeRoute("new", "running", b, 60);
  const QDateTime t = vadavuv::testing::sampleInstant();
  insertRouteSessionMatch(db, {"old", "s1", 1.0, t});
  insertRouteSessionMatch(db, {"old", "s2", 0.8, t});

  MyRoutesController controller(db, service_);
  controller.loadRoutes();
  ASSERT_EQ(controller.routes().size(), 2u);
  EXPECT_EQ(controller.routes()[0].id, "new");
  EXPECT_EQ(controller.matchCounts().value("old"), 2);
  EXPECT_EQ(controller.matchCounts().value("new"), 0);
  EXPECT_EQ(controller.selectedRouteId(), "new");
  EXPECT_EQ(controller.selectedRoutePoints(), b);

  controller.selectRoute("new");  // already shown: nothing read
  controller.selectRoute("old");
  closeTheStore();
  controller.selectRoute("new");  // from the cache
  EXPECT_EQ(controller.selectedRoutePoints(), b);
  controller.selectRoute("old");
  EXPECT_EQ(controller.selectedRoutePoints(), a);
  controller.loadRoutes();  // a reload keeps the cache
  EXPECT_TRUE(controller.errorMessage().isEmpty()) << controller.errorMessage().toStdString();
  EXPECT_EQ(controller.selectedRoutePoints(), a);
  EXPECT_FALSE(controller.isLoadingPoints());
}

TEST_F(MyRoutesControllerTest, RouteWithoutPointsIsCachedEmpty) {
  storeRoute("bare", "running", {}, 0);
  storeRoute("other", "running", line(kHelsinki, 10, 3), 60);
  MyRoutesController controller(db, service_);
  controller.loadRoutes();
  controller.selectRoute("bare");
  EXPECT_TRUE(controller.selectedRoutePoints().empty());
  closeTheStore();
  SignalCount assigned(&controller, &MyRoutesController::selectedRoutePointsChanged);
  EXPECT_NO_THROW(controller.selectRoute("bare"));  // empty points: assigned again, not read again
  EXPECT_EQ(assigned.count(), 1);
}

TEST_F(MyRoutesControllerTest, MissingStoreEndsInTheErrorState) {
  storeRoute("r1", "running", line(kHelsinki, 10, 3));
  storeRoute("r2", "running", line(kHelsinki, 10, 3), 60);
  // None opened, or one closed since.
  for (const bool opened : {false, true}) {
    if (opened) closeTheStore();
    MyRoutesController controller(db, opened ? service_ : nullptr);
    controller.loadRoutes();
    EXPECT_FALSE(controller.isLoading()) << opened;
    EXPECT_FALSE(controller.errorMessage().isEmpty()) << opened;
    EXPECT_EQ(controller.routes().size(), 2u) << opened;  // what was read before the failure stays
    // A tap passes the failure on; the id stays selected.
    EXPECT_THROW(controller.selectRoute("r1"), std::exception) << opened;
    EXPECT_EQ(controller.selectedRouteId(), "r1") << opened;
    EXPECT_FALSE(controller.isLoadingPoints()) << opened;
  }
}

}  // namespace
}  // namespace vadavuv::routes
