/*
 * Builds the bundle of services a route page needs from the base fixture's database, store and id
 * source, and writes routes, sections and efforts straight into them for a page to read. Rows
 * refer to one another by id, so a test stores the route first, then its sections, then their
 * efforts. A screen that a page asks to open lands in this fixture instead of a window, where the
 * test can look at it and its title.
 */
#pragma once

// The route screens over a real relational database and analytical store.
#include "features/routes/screens/components/route_page_services.h"
#include "features/routes/route_fixture.h"

#include <QLabel>
#include <QWidget>

#include <memory>

namespace vadavuv::routes::testing {

class RoutePageTest : public RouteStoreTest {
 protected:
  RoutePageServices services() {
    RoutePageServices s;
    // The empty deleter makes this pointer non-owning: dropping the last copy leaves db alone, so
    // whatever holds it must be gone before db is.
    s.database = std::shared_ptr<db::Database>(&db, [](db::Database*) {});
    s.store = service_;
    s.uuid = std::shared_ptr<const Uuid>(&uuid, [](const Uuid*) {});
    s.openInDetail = [this](QWidget* screen, const QString& title) {
      // Takes ownership of the screen; opening a second one deletes the first.
      opened.reset(screen);
      openedTitle = title;
    };
    return s;
  }

  // A stored route whose points carry elevation and distance from the start (10 m apart).
  SavedRoute storeProfiledRoute(const QString& id, int count) {
    SavedRoute r = storeRoute(id, QStringLiteral("running"), line(kHelsinki, 10, count));
    std::vector<RoutePoint> points;
    const auto coords = line(kHelsinki, 10, count);
    for (int i = 0; i < count; ++i)
      points.push_back({i, coords[i].latitude, coords[i].longitude, 10.0 + i, 10.0 * i});
    saveRoutePoints(service_.get(), id, points);
    // A route of n points has n - 1 gaps: 20 points make 190 m.
    r.totalDistance = 10.0 * (count - 1);
    // Writes the same id again, now with its distance.
    insertSavedRoute(db, r);
    return r;
  }

  RouteSection storeSection(const QString& routeId, const QString& id, int start, int end, int sortOrder) {
    RouteSection s;
    s.id = id;
    s.routeId = routeId;
    s.name = "Section " + id;
    s.startIndex = start;
    s.endIndex = end;
    // Assumes points 10 m apart, as storeProfiledRoute lays them: indices 0 to 5 give 50 m.
    s.distance = 10.0 * (end - start);
    s.sortOrder = sortOrder;
    s.createdAt = vadavuv::testing::sampleInstant();
    insertRouteSection(db, s);
    return s;
  }

  SectionEffort storeEffort(const QString& sectionId, const QString& sessionId, std::optional<qint64> seconds,
                                std::optional<qint64> rank = std::nullopt, std::optional<qint64> hr = std::nullopt) {
    SectionEffort e;
    // Built from the pair, so storing the same section and session again yields the same id.
    e.id = sectionId + "-" + sessionId;
    e.sectionId = sectionId;
    e.sessionId = sessionId;
    e.startTime = vadavuv::testing::sampleInstant();
    e.durationSeconds = seconds;
    e.prRank = rank;
    // An empty rank compares unequal to 1, so an unranked effort is no personal best.
    e.isPersonalBest = rank == 1;
    e.hrAverage = hr;
    e.createdAt = vadavuv::testing::sampleInstant();
    insertSectionEffort(db, e);
    return e;
  }

  template <class W>
  static QStringList texts(const QWidget* root, const QString& objectName) {
    QStringList out;
    for (auto* w : root->findChildren<W*>(objectName)) out << w->text();
    return out;
  }

  std::unique_ptr<QWidget> opened;
  QString openedTitle;
};

}  // namespace vadavuv::routes::testing
