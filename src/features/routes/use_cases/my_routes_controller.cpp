/*
 * Keeps the routes list and the preview selection in step with the database and tells the view
 * through change signals. A load publishes the routes, then their match counts, then settles the
 * selection, whose coordinates come from the analytical store through a cache by route id. State
 * changes after construction go through setters or explicit emits, so the view need not poll.
 */
#include "features/routes/use_cases/my_routes_controller.h"

#include "data/duckdb/duckdb_service.h"
#include "data/table/database.h"
#include "features/routes/data/route_storage.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

namespace vadavuv::routes {

MyRoutesController::MyRoutesController(db::Database& database, std::shared_ptr<duck::DuckDBService> store, QObject* parent)
    : QObject(parent), database_(database), store_(std::move(store)) {
  // The list follows the store: a route saved from a session's page (or deleted, or matched)
  // shows without a restart.
  database_.watch({routes::SavedRoute::table().name, routes::RouteSessionMatch::table().name}, this,
                  [this] { loadRoutes(); });
}

MyRoutesController::~MyRoutesController() = default;

void MyRoutesController::onInit() { loadRoutes(); }

// Everything up to the selection runs in one try block. Since selectRoute raises its failures, a
// point read that fails during a load also ends in errorMessage, with the routes and counts
// already published and still usable.
void MyRoutesController::loadRoutes() {
  setLoading(true);
  setError(QString());
  try {
    routes_ = getAllSavedRoutes(database_);
    Q_EMIT routesChanged();
    // Counted into a local hash, with one query per route: if one of them fails, the previous
    // counts stay in place. A route without matches gets an entry of 0.
    QHash<QString, int> counts;
    for (const auto& r : routes_) counts.insert(r.id, static_cast<int>(getMatchesForRoute(database_, r.id).size()));
    matchCounts_ = std::move(counts);
    Q_EMIT matchCountsChanged();
    // A reload (the store changed) keeps the route the user chose while it is still there.
    const bool keepsChoice =
        selectedRouteId_ && std::any_of(routes_.begin(), routes_.end(),
                                        [this](const routes::SavedRoute& r) { return r.id == *selectedRouteId_; });
    if (keepsChoice) {
      selectRoute(*selectedRouteId_);
    } else if (!routes_.empty()) {
      selectRoute(routes_.front().id);
    } else {
      // With no routes left, the selection and its points are cleared so that the preview does not
      // go on showing a deleted route.
      setSelectedRouteId(std::nullopt);
      setSelectedRoutePoints({});
    }
  } catch (const std::exception& e) {
    setError(QString::fromUtf8(e.what()));
  }
  setLoading(false);
}

void MyRoutesController::selectRoute(const QString& routeId) {
  if (selectedRouteId_ == routeId && !selectedRoutePoints_.empty()) return;
  setSelectedRouteId(routeId);
  // A cached route returns before the loading flag is touched, so going back to it causes no
  // loading signals and needs no open store.
  if (auto cached = pointsCache_.constFind(routeId); cached != pointsCache_.cend()) {
    setSelectedRoutePoints(*cached);
    return;
  }
  setLoadingPoints(true);
  try {
    if (!duck::isInitialized(store_.get()))
      throw std::runtime_error("The analytical database is not available, so route points cannot be read");
    std::vector<Coordinate> points = routePointsToLatLng(getRoutePoints(store_.get(), routeId));
    pointsCache_.insert(routeId, points);
    setSelectedRoutePoints(std::move(points));
  } catch (...) {
    // The flag has to be reset before the exception leaves, or the view would stay in its loading
    // state. Nothing is cached on this path.
    setLoadingPoints(false);
    throw;
  }
  setLoadingPoints(false);
}

void MyRoutesController::setLoading(bool loading) {
  // isLoading_ starts out true, so the first load signals only the change to false at its end.
  if (isLoading_ == loading) return;
  isLoading_ = loading;
  Q_EMIT isLoadingChanged();
}

void MyRoutesController::setLoadingPoints(bool loading) {
  if (isLoadingPoints_ == loading) return;
  isLoadingPoints_ = loading;
  Q_EMIT isLoadingPointsChanged();
}

void MyRoutesController::setError(const QString& message) {
  if (errorMessage_ == message) return;
  errorMessage_ = message;
  Q_EMIT errorMessageChanged();
}

void MyRoutesController::setSelectedRouteId(std::optional<QString> id) {
  if (selectedRouteId_ == id) return;
  selectedRouteId_ = std::move(id);
  Q_EMIT selectedRouteIdChanged();
}

void MyRoutesController::setSelectedRoutePoints(std::vector<Coordinate> points) {
  // Emits without comparing, unlike the other setters: equal coordinates are signalled again.
  selectedRoutePoints_ = std::move(points);
  Q_EMIT selectedRoutePointsChanged();
}

}  // namespace vadavuv::routes

#include "moc_my_routes_controller.cpp"
