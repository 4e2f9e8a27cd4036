#pragma once

#include "features/routes/data/route_tables.h"
#include "features/routes/data/session_track.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vadavuv::db {
class Database;
}
namespace vadavuv::duck {
class DuckDBService;
}

namespace vadavuv::routes {

// State of the routes list: the saved routes (newest first), their match counts, the selected
// route and its coordinates for the preview map. Each observable has its own change signal.
class MyRoutesController : public QObject {
  Q_OBJECT

 public:
  // `store`: the analytical store (null when it did not open); a point read while it is closed
  // fails.
  MyRoutesController(db::Database& database, std::shared_ptr<duck::DuckDBService> store, QObject* parent = nullptr);
  ~MyRoutesController() override;

  const std::vector<routes::SavedRoute>& routes() const { return routes_; }
  const QHash<QString, int>& matchCounts() const { return matchCounts_; }
  bool isLoading() const { return isLoading_; }
  const QString& errorMessage() const { return errorMessage_; }
  const std::optional<QString>& selectedRouteId() const { return selectedRouteId_; }
  const std::vector<Coordinate>& selectedRoutePoints() const { return selectedRoutePoints_; }
  bool isLoadingPoints() const { return isLoadingPoints_; }

  // Starts the first load.
  void onInit();
  // Routes, counts and the newest route's points; a failure ends in errorMessage.
  void loadRoutes();
  // Selects a route and shows its points (read once per route and kept); a failed read is raised
  // to the caller and leaves the previous points.
  void selectRoute(const QString& routeId);

 Q_SIGNALS:
  void routesChanged();
  void matchCountsChanged();
  void isLoadingChanged();
  void errorMessageChanged();
  void selectedRouteIdChanged();
  void selectedRoutePointsChanged();
  void isLoadingPointsChanged();

 private:
  void setLoading(bool loading);
  void setLoadingPoints(bool loading);
  void setError(const QString& message);
  void setSelectedRouteId(std::optional<QString> id);
  void setSelectedRoutePoints(std::vector<Coordinate> points);

  db::Database& database_;
  std::shared_ptr<duck::DuckDBService> store_;
  std::vector<routes::SavedRoute> routes_;
  QHash<QString, int> matchCounts_;
  bool isLoading_ = true;
  QString errorMessage_;
  std::optional<QString> selectedRouteId_;
  std::vector<Coordinate> selectedRoutePoints_;
  bool isLoadingPoints_ = false;
  QHash<QString, std::vector<Coordinate>> pointsCache_;
};

}  // namespace vadavuv::routes
