// A run along a track saved as a route from its page; on the route's page a section is marked
// with two taps on the map and named. A second run along the same track is timed on the section
// when it is imported, and the section's page, opened from the route page's section row, reads
// that effort's pace as a pace: 2.8 m/s is 1,000 m in 357 s, "5:57 /km". The section's page stands
// alone under its own bar, whose back arrow returns to the route page.
#include <gtest/gtest.h>

#include <QDate>
#include <QLabel>

#include "data/table/sql_value.h"
#include "data/vadavuv_database.h"
#include "features/routes/screens/components/route_texts.h"
#include "features/routes/screens/route_detail_page.h"
#include "features/routes/screens/section_detail_page.h"
#include "l10n/texts/route_texts.h"
#include "features/training/screens/components/map/route_map_widget.h"
#include "features/training/screens/details_view/training_session_details.h"
#include "navigation/window/vadavuv_window_manager_controller.h"
#include "support/journey_driver.h"
#include "route_steps.h"
#include "training_file_steps.h"
#include "vadavuv_ui_library/vadavuv_widgets/session_map/map_view.h"

namespace vadavuv::test {
// Named: the journeys build as one unit, where file-local helpers of the same name meet.
namespace section_pace_journey {

qint64 countOf(JourneyDriver& app, const QString& table) {
  const auto rows = app.database()->select(QStringLiteral("SELECT COUNT(*) AS n FROM ") + table);
  return rows.empty() ? -1 : db::sqlValueToString(rows[0].value(u"n")).toLongLong();
}

// The route page shown, once one is and its points have loaded; null when none comes.
routes::RouteDetailPage* shownRoutePage(JourneyDriver& app) {
  routes::RouteDetailPage* page = nullptr;
  app.waitFor([&] {
    page = nullptr;
    for (auto* p : app.window()->findChildren<routes::RouteDetailPage*>())
      if (JourneyDriver::isShown(p) && !p->routePoints().empty() && p->routeMap()) page = p;
    return page != nullptr;
  });
  return page;
}

// A details page shown whose "View My Route" is offered; null when none comes.
training::TrainingSessionDetails* detailsWithRoute(JourneyDriver& app) {
  training::TrainingSessionDetails* details = nullptr;
  app.waitFor([&] {
    details = nullptr;
    for (auto* d : app.window()->findChildren<training::TrainingSessionDetails*>()) {
      QWidget* view = app.find("viewMyRouteButton", d);
      if (JourneyDriver::isShown(d) && view && JourneyDriver::isShown(view)) details = d;
    }
    return details != nullptr;
  });
  return details;
}

// A tap on the route's map where the route's point `index` is drawn.
::testing::AssertionResult tapRoutePoint(JourneyDriver& app, routes::RouteDetailPage* page, int index) {
  ui::MapView* map = page->routeMap()->mapView();
  const auto& p = page->routePoints()[std::size_t(index)];
  const QPointF at = map->toScreen({p.latitude, p.longitude});
  if (!map->rect().contains(at.toPoint()))
    return ::testing::AssertionFailure() << "route point " << index << " is drawn outside the map";
  return app.clickAt(map, at.toPoint());
}

class SectionPaceJourney : public ::testing::TestWithParam<QSize> {};

TEST_P(SectionPaceJourney, ASecondRunOnAMarkedSectionReadsItsPaceAsTimeOverDistance) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  const QDate secondDay = QDate::currentDate().addDays(-1);
  const QString first = QDate::currentDate().addDays(-8).toString(Qt::ISODate) + QStringLiteral("T08:00:00Z");
  const QString second = secondDay.toString(Qt::ISODate) + QStringLiteral("T08:00:00Z");

  // The first run, saved as a route from its page, which then leads to the route's page.
  ASSERT_TRUE(importTrainingFile(app, writeTrackRunFit(app.home(), "pace_one.fit", first.toLatin1().constData())));
  auto* details = viewImportedSession(app);
  ASSERT_TRUE(details) << "the first run's page did not open";
  ASSERT_TRUE(saveSessionAsRoute(app, details, QStringLiteral("Shore path")));
  ASSERT_TRUE(app.waitFor([&] { return countOf(app, "saved_routes") == 1; })) << "no route was stored";
  details = detailsWithRoute(app);
  ASSERT_TRUE(details) << "the saved route is not offered on the run's page";
  ASSERT_TRUE(app.click("viewMyRouteButton", details));
  auto* page = shownRoutePage(app);
  ASSERT_TRUE(page) << "\"View My Route\" opened no route page";
  app.settle();

  // The section: the + button, a tap at its start and one at its end, then its name.
  ASSERT_TRUE(app.click("addSectionButton", page));
  app.settle();
  ASSERT_TRUE(app.find(l10n::uiText(l10n::RouteText::routeTapStart), page)) << "the banner asks for no start";
  const int count = int(page->routePoints().size());
  ASSERT_GE(count, 10);
  ASSERT_TRUE(tapRoutePoint(app, page, count / 4));
  app.settle();
  ASSERT_TRUE(app.find(l10n::uiText(l10n::RouteText::routeTapEnd), page)) << "the start tap was not taken";
  ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(tapRoutePoint(app, page, count * 3 / 4)); },
                            [&](QWidget* dialog) {
                              EXPECT_TRUE(app.find(l10n::uiText(l10n::RouteText::routeNameSectionMessage), dialog))
                                  << "the naming dialog does not say what the name is for";
                              ASSERT_TRUE(app.type("sectionNameField", "Long straight", dialog));
                              ASSERT_TRUE(app.click("Save", dialog));
                            }));
  ASSERT_TRUE(app.waitFor([&] { return countOf(app, "route_sections") == 1; })) << "no section was stored";
  ASSERT_TRUE(app.waitFor([&] { return app.find("Long straight", page) != nullptr; })) << "the page lists no section";
  ASSERT_TRUE(importNoticeGone(app));
  leaveDetailPages(app);

  // The second run along the track: matched to the route and timed on the section by its import.
  ASSERT_TRUE(importTrainingFile(app, writeTrackRunFit(app.home(), "pace_two.fit", second.toLatin1().constData())));
  ASSERT_TRUE(app.waitFor([&] { return countOf(app, "route_session_matches") == 2; }))
      << "the second run was not matched to the route";
  QWidget* view = app.waitForWidget("View Session");
  ASSERT_TRUE(view);
  ASSERT_TRUE(app.click(view));
  details = detailsWithRoute(app);
  ASSERT_TRUE(details) << "the second run's page does not offer its route";
  app.settle();
  ASSERT_TRUE(app.click("viewMyRouteButton", details));
  page = shownRoutePage(app);
  ASSERT_TRUE(page) << "\"View My Route\" opened no route page";
  app.settle();

  // The section's row opens its page; the second run's effort reads its pace.
  QWidget* row = nullptr;
  ASSERT_TRUE(app.waitFor([&] { return (row = app.find("sectionTile", page)) != nullptr; })) << "no section row";
  ASSERT_TRUE(app.click(row));
  QWidget* sectionPage = nullptr;
  ASSERT_TRUE(app.waitFor([&] {
    sectionPage = app.first<routes::SectionDetailPage>();
    return sectionPage && JourneyDriver::isShown(sectionPage) && app.find("effortRow", sectionPage);
  })) << "the section row opened no page with efforts";
  app.settle();
  // Its own bar is the only one: on a phone the route's pushed page and its back arrow are
  // under it, not above it.
  for (auto* pushedBack : app.window()->findChildren<QWidget*>(QStringLiteral("pushedPageBackButton")))
    EXPECT_FALSE(JourneyDriver::isShown(pushedBack)) << "a second back arrow stands above the section's page";
  const QString day = routes::effortDateText(secondDay.startOfDay().addSecs(9 * 3600));
  QString pace;
  for (auto* effort : sectionPage->findChildren<QWidget*>(QStringLiteral("effortRow"))) {
    auto* date = effort->findChild<QLabel*>(QStringLiteral("effortDate"));
    auto* shown = effort->findChild<QLabel*>(QStringLiteral("effortPace"));
    if (date && shown && date->text() == day) pace = shown->text();
  }
  EXPECT_EQ(pace, QStringLiteral("5:57 /km")) << "the second run's effort on " << day.toStdString();

  // Its back arrow returns to the route page.
  ASSERT_TRUE(app.click("sectionBackButton", sectionPage));
  EXPECT_TRUE(app.waitFor([&] {
    QWidget* tile = app.find("sectionTile", page);
    return tile && JourneyDriver::isShown(tile) && !app.first<routes::SectionDetailPage>();
  })) << "the section's back arrow did not return to the route page";
}

INSTANTIATE_TEST_SUITE_P(Forms, SectionPaceJourney, ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()),
                         JourneyDriver::formName);

}  // namespace section_pace_journey
}  // namespace vadavuv::test
