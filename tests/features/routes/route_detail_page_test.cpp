/*
 * Drives the route page the way a user would and checks what it shows and what it leaves in the
 * database. Each test stores its rows through the fixture, builds a page on them, then clicks
 * widgets found by object name or calls the page's own methods, and reads the outcome from labels,
 * properties and queries. The section name dialog opens only when pending events are processed, so
 * its answer has to be installed as a hook beforehand. The export tests swap in their own Garmin
 * callables and pump the event loop until the page shows that the run has ended.
 */
#include "features/routes/screens/components/route_widgets.h"
#include "features/routes/screens/route_detail_page.h"
#include "features/routes/screens/section_detail_page.h"
#include "features/training/screens/components/map/route_elevation_graph.h"
#include "features/training/screens/components/map/route_map_widget.h"
#include "route_page_fixture.h"
#include "support/event_driving.h"
#include "support/toast_reading.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"
#include "vadavuv_ui_library/input/vadavuv_text_field.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"

#include <QCoreApplication>
#include <QLabel>
#include <QAbstractButton>

#include <gtest/gtest.h>

namespace vadavuv::routes {
namespace {

using namespace testing;
using Step = SectionCreationStep;

// The step of a section's creation as the page shows it: the banner's line while a point is to be
// tapped; neither banner nor + while the name is asked; the + (or its spinner) when none runs.
Step shownStep(const QWidget* page) {
  auto* banner = page->findChild<QWidget*>(QStringLiteral("creationBanner"));
  auto* text = page->findChild<QLabel*>(QStringLiteral("creationBannerText"));
  // isHidden() reads the widget's own state. isVisible() would be false for every child of a page
  // that is not shown, and several tests never show it.
  if (banner && text && !banner->isHidden()) {
    // Any other banner text counts as pickingStart, so a test that cares about the wording has to
    // compare the text as well.
    return text->text() == QStringLiteral("Now tap the end of your section") ? Step::pickingEnd : Step::pickingStart;
  }
  auto* add = page->findChild<QWidget*>(QStringLiteral("addSectionButton"));
  auto* busy = page->findChild<QWidget*>(QStringLiteral("addSectionBusy"));
  // The spinner counts as idle too, since it only stands in for the + button. Naming is what
  // remains when neither of them nor the banner shows.
  return (add && !add->isHidden()) || (busy && !busy->isHidden()) ? Step::idle : Step::naming;
}

// Whether the export runs, as the page shows it: its spinner in place of the button.
bool showsExporting(const QWidget* page) {
  // A finished export builds the content anew; the old content goes first.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  auto* busy = page->findChild<QWidget*>(QStringLiteral("garminExportBusy"));
  auto* button = page->findChild<QWidget*>(QStringLiteral("garminExportButton"));
  // Also false when either widget is missing, so a wait for the end of an export has to be
  // preceded by a check that it began.
  return busy && !busy->isHidden() && button && button->isHidden();
}

// Adds page building, a scripted name dialog and access to the header figures to the shared route
// fixture.
class RouteDetailPageTest : public RoutePageTest {
 protected:
  void TearDown() override {
    // The hook is static and would outlive the test. Left in place, it would answer dialogs of
    // later tests and could write through a `prefill` pointer whose variable is gone.
    ui::VadavuvDialog::setOpenHookForTesting(nullptr);
    RoutePageTest::TearDown();
  }

  std::unique_ptr<RouteDetailPage> page(const SavedRoute& route, RoutePageServices s) {
    auto p = std::make_unique<RouteDetailPage>(route, std::move(s));
    p->resize(900, 1200);
    return p;
  }
  std::unique_ptr<RouteDetailPage> page(const SavedRoute& route) { return page(route, services()); }

  // The name dialog answers with `name` through "Save" (none: "Cancel").
  static void answerNameDialog(std::optional<QString> name, QString* prefill = nullptr) {
    // `prefill` is kept as a raw pointer and written only when the dialog opens, so the caller's
    // string must live until the events have been processed.
    ui::VadavuvDialog::setOpenHookForTesting([name, prefill](QDialog* d) {
      auto* dialog = qobject_cast<ui::VadavuvDialog*>(d);
      auto* field = d->findChild<ui::VadavuvTextField*>(QStringLiteral("sectionNameField"));
      if (!dialog || !field) {
        ADD_FAILURE() << "not the section name dialog";
        // ADD_FAILURE does not leave the function. The dialog is rejected as well, so it is still
        // answered when it is not the expected one.
        return d->reject();
      }
      // Read before setText() below replaces the suggested name.
      if (prefill) *prefill = field->text();
      if (!name) return dialog->chooseAction(0);
      field->setText(*name);
      dialog->chooseAction(1);
    });
  }

  // Reads the value from a dynamic property, by position among the figures. An index past the end
  // gives a null string, so a missing figure fails the comparison instead of reading out of range.
  static QString figure(const QWidget* page, int index) {
    const auto figures = page->findChildren<QWidget*>(QStringLiteral("routeFigure"));
    return index < figures.size() ? figures[index]->property("figureValue").toString() : QString();
  }
};

TEST_F(RouteDetailPageTest, HeaderFiguresMapAndProfileOfAStoredRoute) {
  SavedRoute route = storeProfiledRoute("r", 11);
  // Only the copy handed to the page changes, not the stored row. A gain of zero is expected as a
  // dash in figure 2, not as "0 m".
  route.elevationGain = 0;
  insertRouteSessionMatch(db, {"r", "s1", 0.93, vadavuv::testing::sampleInstant()});
  auto p = page(route);
  EXPECT_EQ(figure(p.get(), 0), QStringLiteral("Running"));
  // Eleven points have ten gaps between them, which at 10 m each make 100 m.
  EXPECT_EQ(figure(p.get(), 1), QStringLiteral("100 m"));
  EXPECT_EQ(figure(p.get(), 2), QStringLiteral("—"));
  EXPECT_EQ(figure(p.get(), 3), QStringLiteral("1"));
  EXPECT_NE(p->routeMap(), nullptr);
  EXPECT_NE(p->findChild<training::RouteElevationGraph*>(), nullptr);
  EXPECT_EQ(texts<QLabel>(p.get(), "noSectionsText").size(), 1);
  EXPECT_EQ(texts<QLabel>(p.get(), "matchSimilarity"), QStringList{QStringLiteral("93%")});
  EXPECT_FALSE(p->findChild<ui::VadavuvIconButton*>(QStringLiteral("addSectionButton"))->isHidden());
  // Garmin is not connected: no export button.
  EXPECT_EQ(p->findChild<ui::VadavuvIconButton*>(QStringLiteral("garminExportButton")), nullptr);
}

TEST_F(RouteDetailPageTest, ARouteWithoutPointsListsItsSectionsButOffersNoCreation) {
  SavedRoute route;
  route.id = "bare";
  route.name = "Bare";
  route.sportType = "running";
  route.routeHash = "none";
  route.createdAt = route.updatedAt = vadavuv::testing::sampleInstant();
  insertSavedRoute(db, route);
  // The section's indices 0 to 3 point at nothing here, as no points were saved for the route. Its
  // row must be listed all the same.
  storeSection("bare", "a", 0, 3, 0);
  auto p = page(route);
  EXPECT_EQ(p->routeMap(), nullptr);
  EXPECT_EQ(p->findChild<training::RouteElevationGraph*>(), nullptr);
  // The + button is built but hidden, so it can be dereferenced here. The Garmin button of a page
  // without a connection is not built at all.
  EXPECT_TRUE(p->findChild<ui::VadavuvIconButton*>(QStringLiteral("addSectionButton"))->isHidden());
  EXPECT_EQ(texts<QLabel>(p.get(), "sectionName"), QStringList{QStringLiteral("Section a")});
}

TEST_F(RouteDetailPageTest, PointsWithoutDistanceGiveNoProfile) {
  // storeRoute() saves positions only and leaves the optional values of each point empty. That is
  // enough for a map but not for a profile.
  const SavedRoute route = storeRoute("r", "running", line(kHelsinki, 10, 5));
  auto p = page(route);
  EXPECT_NE(p->routeMap(), nullptr);
  EXPECT_EQ(p->findChild<training::RouteElevationGraph*>(), nullptr);
}

TEST_F(RouteDetailPageTest, SectionCreationSteps) {
  const SavedRoute route = storeProfiledRoute("r", 20);
  auto p = page(route);
  ASSERT_NE(p->routeMap(), nullptr);
  p->startCreation();
  EXPECT_EQ(shownStep(p.get()), Step::pickingStart);
  EXPECT_EQ(texts<QLabel>(p.get(), "creationBannerText"),
            QStringList{QStringLiteral("Tap the start of your section on the map")});
  EXPECT_TRUE(p->findChild<ui::VadavuvIconButton*>(QStringLiteral("addSectionButton"))->isHidden());
  // A tap is given as an index into the route's points, not as a coordinate.
  p->onMapTap(12);
  EXPECT_EQ(shownStep(p.get()), Step::pickingEnd);
  EXPECT_EQ(texts<QLabel>(p.get(), "creationBannerText"), QStringList{QStringLiteral("Now tap the end of your section")});
  p->onMapTap(12);  // the same point again: still waiting for the end
  EXPECT_EQ(shownStep(p.get()), Step::pickingEnd);
  EXPECT_EQ(p->pickedStart(), 12);

  QString prefill;
  // Must be installed before the tap that completes the pair, because that tap leads to the
  // dialog.
  answerNameDialog(QStringLiteral("  Hill  "), &prefill);
  p->onMapTap(4);  // before the start along the route
  // The naming step can be seen only between the tap and the next event processing, as the dialog
  // is answered at once when it opens.
  EXPECT_EQ(shownStep(p.get()), Step::naming);
  // The picks are put in route order: tapped as 12 and then 4, they become start 4 and end 12.
  EXPECT_EQ(p->pickedStart(), 4);
  EXPECT_EQ(p->pickedEnd(), 12);
  vadavuv::test::processPendingEvents();  // the dialog opens after the tap

  // With no section stored yet, the suggested name carries the number 1.
  EXPECT_EQ(prefill, QStringLiteral("Section 1"));
  EXPECT_EQ(shownStep(p.get()), Step::idle);
  EXPECT_FALSE(p->pickedStart());
  const auto stored = getSectionsForRoute(db, "r");
  ASSERT_EQ(stored.size(), 1u);
  // The typed "  Hill  " is stored without its surrounding spaces.
  EXPECT_EQ(stored[0].name, QStringLiteral("Hill"));
  EXPECT_EQ(stored[0].startIndex, 4);
  EXPECT_EQ(stored[0].endIndex, 12);
  EXPECT_EQ(texts<QLabel>(p.get(), "sectionName"), QStringList{QStringLiteral("Hill")});
}

TEST_F(RouteDetailPageTest, CancelledOrBlankNamesStoreNothing) {
  const SavedRoute route = storeProfiledRoute("r", 20);
  auto p = page(route);
  // The empty optional presses "Cancel". The three spaces go through "Save" but hold no name once
  // trimmed, so both must end the same way. One page serves both rounds, which also shows that
  // creation can start again after each.
  for (const std::optional<QString>& answer : {std::optional<QString>(), std::optional<QString>(QStringLiteral("   "))}) {
    answerNameDialog(answer);
    p->startCreation();
    p->onMapTap(1);
    p->onMapTap(5);
    vadavuv::test::processPendingEvents();
    EXPECT_EQ(shownStep(p.get()), Step::idle);
  }
  // The banner's "Cancel" while picking.
  p->startCreation();
  // A start is picked first, so that cancelling has something to forget.
  p->onMapTap(3);
  p->findChild<QAbstractButton*>(QStringLiteral("creationCancelButton"))->click();
  EXPECT_EQ(shownStep(p.get()), Step::idle);
  EXPECT_FALSE(p->pickedStart());
  // Covers all three attempts above, since none of them may leave a row.
  EXPECT_TRUE(getSectionsForRoute(db, "r").empty());
}

TEST_F(RouteDetailPageTest, SectionsShowTheirStatisticsAndTheMatchedSessionsTheirTimes) {
  const SavedRoute route = storeProfiledRoute("r", 20);
  storeSection("r", "a", 0, 5, 0);
  storeSection("r", "b", 5, 10, 1);
  // The times are in seconds: 245 is 4:05 and 300 is 5:00. Their mean of 272.5 rounds up to 273,
  // shown as 4:33.
  storeEffort("a", "s1", 245, 1);
  storeEffort("a", "s2", 300, 2);
  // The offset is in milliseconds, so this match is one second newer than the next and is listed
  // first.
  insertRouteSessionMatch(db, {"r", "s1", 1.0, vadavuv::testing::sampleInstant(1000)});
  // A match without a similarity shows a dash, not 0%.
  insertRouteSessionMatch(db, {"r", "s2", std::nullopt, vadavuv::testing::sampleInstant()});
  auto p = page(route);
  EXPECT_EQ(texts<QLabel>(p.get(), "sectionSummary"),
            (QStringList{QStringLiteral("50 m · Best: 4:05 · Avg: 4:33 · 2 runs"), QStringLiteral("50 m")}));
  // Newest match first; section b has no effort of either session.
  EXPECT_EQ(texts<QLabel>(p.get(), "matchSimilarity"), (QStringList{QStringLiteral("100%"), QStringLiteral("—")}));
  // The times run match by match, and within a match section by section: s1 in a and b, then s2 in
  // a and b.
  EXPECT_EQ(texts<QLabel>(p.get(), "sectionEffortTime"),
            (QStringList{QStringLiteral("4:05"), QStringLiteral("—"), QStringLiteral("5:00"), QStringLiteral("—")}));
  // Each row's dot has its section's colour, by position.
  const auto tiles = p->findChildren<QWidget*>(QStringLiteral("sectionTile"));
  ASSERT_EQ(tiles.size(), 2);
  EXPECT_EQ(tiles[1]->findChild<ColorDot*>()->color(), sectionColor(1));
}

TEST_F(RouteDetailPageTest, DeletingASectionWithEffortsRemovesBoth) {
  const SavedRoute route = storeProfiledRoute("r", 20);
  const RouteSection a = storeSection("r", "a", 0, 5, 0);
  storeEffort("a", "s1", 245, 1);
  auto p = page(route);
  p->findChild<QAbstractButton*>(QStringLiteral("deleteSectionButton"))->click();
  // No events are processed between the click and this check, so the deletion has to be complete
  // when click() returns.
  EXPECT_TRUE(p->sections().empty());
  EXPECT_TRUE(getSectionsForRoute(db, "r").empty());
  // Efforts are looked up by section id, so rows left behind would still be found here after the
  // section itself is gone.
  EXPECT_TRUE(getEffortsForSection(db, "a").empty());
  EXPECT_EQ(texts<QLabel>(p.get(), "noSectionsText").size(), 1);
}

TEST_F(RouteDetailPageTest, ASectionOpensOverThePageAndBackReturns) {
  const SavedRoute route = storeProfiledRoute("r", 20);
  storeSection("r", "a", 0, 5, 0);
  storeSection("r", "b", 5, 10, 1);
  auto p = page(route);
  p->openSectionDetail(p->sections()[1], sectionColor(1));
  auto* section = p->findChild<SectionDetailPage*>();
  ASSERT_NE(section, nullptr);
  // isVisibleTo() asks whether the section would be seen if the page were shown, which works
  // although this test never shows the page.
  EXPECT_TRUE(section->isVisibleTo(p.get()));
  EXPECT_EQ(texts<QLabel>(section, "sectionRouteName"), QStringList{route.name});
  section->findChild<QAbstractButton*>(QStringLiteral("sectionBackButton"))->click();
  // The section page is gone only after pending events have run, so the lookup below has to wait
  // for them.
  vadavuv::test::processPendingEvents();
  EXPECT_EQ(p->findChild<SectionDetailPage*>(), nullptr);
}

// One outcome of an export together with the toast it must produce.
struct ExportCase {
  const char* name;
  // A callable rather than a stored result, so that a case can throw instead of returning.
  std::function<GarminCourseExportResult()> answer;
  const char* title;
  const char* message;
};

class RouteDetailExportTest : public RouteDetailPageTest, public ::testing::WithParamInterface<ExportCase> {};

TEST_P(RouteDetailExportTest, TheExportResultIsReported) {
  SavedRoute route = storeProfiledRoute("r", 5);
  RoutePageServices s = services();
  // Without a connection the page builds no export button, and there would be nothing to click.
  s.isGarminConnected = [] { return true; };
  int calls = 0;
  // Runs on the worker and captures the test's locals by reference. `calls` is therefore read only
  // after the pump below has seen the run end.
  s.exportToGarmin = [&](const std::vector<RoutePoint>& points, const SavedRoute& r) {
    ++calls;
    EXPECT_EQ(points.size(), 5u);
    EXPECT_EQ(r.id, QStringLiteral("r"));
    return GetParam().answer();
  };
  QWidget host;
  ui::VadavuvToaster::install(&host);
  auto p = page(route, s);
  // The toaster sits on the host and the toast is read from there, so the page has to be inside it
  // before the export starts.
  p->setParent(&host);
  auto* button = p->findChild<ui::VadavuvIconButton*>(QStringLiteral("garminExportButton"));
  ASSERT_NE(button, nullptr);
  button->click();
  // The spinner must already be up when click() returns, before any pumping. Otherwise the wait
  // below would pass at once.
  EXPECT_TRUE(showsExporting(p.get()));
  p->exportToGarmin();  // a second press while one runs does nothing
  // The export runs on a worker; its end gives the button back.
  ASSERT_TRUE(test::pumpUntil([&] { return !showsExporting(p.get()); }));
  EXPECT_EQ(calls, 1);
  const auto toast = test::shownToast(&host);
  ASSERT_TRUE(toast);
  EXPECT_EQ(toast->title, QString::fromUtf8(GetParam().title));
  EXPECT_EQ(toast->message, QString::fromUtf8(GetParam().message));
  // Leaves the unique_ptr as sole owner. While the page has a parent, the host would delete it too
  // if it went first.
  p->setParent(nullptr);
}

// A result flagged true but without a course id still counts as a failure and gets the general
// text. A message from a refusal is shown as it is, while the text of an exception ("socket") is
// not passed on to the user. The last argument names each test after its case, so names must be
// unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Results, RouteDetailExportTest,
    ::testing::Values(
        ExportCase{"Created", [] { return GarminCourseExportResult::succeeded("c-1"); }, "Exported to Garmin",
                   "Route \"Route r\" synced to Garmin Connect"},
        ExportCase{"Refused", [] { return GarminCourseExportResult::failure("Not connected"); }, "Export Failed",
                   "Not connected"},
        ExportCase{"NoCourseId", [] { return GarminCourseExportResult{true, std::nullopt, std::nullopt}; },
                   "Export Failed", "Failed to export route to Garmin"},
        ExportCase{"Threw", []() -> GarminCourseExportResult { throw std::runtime_error("socket"); }, "Export Failed",
                   "An error occurred while exporting to Garmin"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RouteDetailPageTest, TheExportTooltipFollowsTheCourseIdTheRouteCameWith) {
  // An empty course id counts as none, just like a missing one. Only a real id turns the tooltip
  // to "Update".
  const std::pair<std::optional<QString>, const char*> cases[] = {
      {std::nullopt, "Export to Garmin"}, {QString(), "Export to Garmin"}, {QStringLiteral("c-9"), "Update on Garmin"}};
  for (const auto& [courseId, tooltip] : cases) {
    SavedRoute route = storeProfiledRoute("r", 5);
    // Set before the page is built, because the page takes its own route at construction. Each
    // case therefore needs a new page.
    route.garminCourseId = courseId;
    RoutePageServices s = services();
    s.isGarminConnected = [] { return true; };
    s.exportToGarmin = [](const auto&, const auto&) { return GarminCourseExportResult::succeeded("c"); };
    auto p = page(route, s);
    p->show();
    auto* button = p->findChild<ui::VadavuvIconButton*>(QStringLiteral("garminExportButton"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->toolTip(), QString::fromLatin1(tooltip));
  }
}

// A second press on the same open page updates the course the first one made, as the stored
// route now names it; it does not send Garmin a second copy.
TEST_F(RouteDetailPageTest, ASecondExportFromTheOpenPageUpdatesTheCourseTheFirstMade) {
  SavedRoute route = storeProfiledRoute("r", 5);
  RoutePageServices s = services();
  s.isGarminConnected = [] { return true; };
  // Keeps the course id the route carried at each call, which tells a first export from an update.
  std::vector<std::optional<QString>> sentWith;
  s.exportToGarmin = [&](const std::vector<RoutePoint>&, const SavedRoute& r) {
    sentWith.push_back(r.garminCourseId);
    return GarminCourseExportResult::succeeded(QStringLiteral("c-1"));
  };
  QWidget host;
  ui::VadavuvToaster::install(&host);
  auto p = page(route, s);
  p->setParent(&host);
  p->show();
  for (int press = 0; press < 2; ++press) {
    // Looked up again on each pass: a finished export rebuilds the content, so the pointer from
    // the first pass would dangle.
    auto* button = p->findChild<ui::VadavuvIconButton*>(QStringLiteral("garminExportButton"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->accessibleName(), press == 0 ? QStringLiteral("Export to Garmin") : QStringLiteral("Update on Garmin"));
    button->click();
    ASSERT_TRUE(test::pumpUntil([&] { return !showsExporting(p.get()); }));  // the content drawn before goes too
  }
  ASSERT_EQ(sentWith.size(), 2u);
  EXPECT_EQ(sentWith[0], std::nullopt);
  EXPECT_EQ(sentWith[1], std::optional<QString>(QStringLiteral("c-1")));
  // The open page's own route must hold the new id as well, since the second press takes its route
  // from there.
  EXPECT_EQ(p->route().garminCourseId, std::optional<QString>(QStringLiteral("c-1")));
  p->setParent(nullptr);
}

}  // namespace
}  // namespace vadavuv::routes
