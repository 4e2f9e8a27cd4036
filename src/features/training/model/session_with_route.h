#pragma once

#include "data/table/sql_value.h"
#include "features/training/model/sample_series.h"
#include "features/tags/model/tag_model.h"
#include "utils/date_time.h"
#include "utils/json.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace vadavuv::db {
class Database;
}
namespace vadavuv::duck {
class DuckDBService;
}

// Sessions of a date range with their routes, tags and route hashes for the all-sessions map.
namespace vadavuv::training {

// A route in ordered parts; each part's key is the id of the lap the map draws for it.
using RouteParts = std::vector<std::pair<QString, std::vector<Position>>>;

struct TrainingSessionWithRoute {
  QString id;
  QString type;
  QString integration;
  DateTime startTime;  // UTC instants as stored
  DateTime endTime;
  std::optional<double> totalDistance;
  std::optional<qint64> durationSeconds;
  RouteParts routePoints;
  std::vector<tags::TagModel> tags;
  QString routeHash;
  Json extraData = Json::object();  // further columns the filters need, by SQL column name

  // First position of the first non-empty part.
  std::optional<Position> startPosition() const;
  Json toMap() const;
  QString toJson() const;
  // The flat map the filter step reads.
  Json toFilterableMap() const;
  QStringList tagNames() const;
};

// One filter condition of the map: a metric such as "training.type" or "garmin.training.distance"
// and its values.
struct RouteMapFilter {
  QString metric;
  std::vector<Json> values;
};

// The metric query engine's filter step over flat maps; returns the maps that pass, in order.
using FilterMapsFn = std::function<std::vector<Json>(const std::vector<Json>&, const std::vector<RouteMapFilter>&)>;

// A stand-in for the metric query engine's filter step: integration filters first, then every
// filter with a metric and a value must match by equality with one of its values, the key looked
// up exactly or by dotted suffix ("tags" falls back to the row's "tags" list, matched by any value).
std::vector<Json> applyFiltersToMapsBasic(const std::vector<Json>& rows, const std::vector<RouteMapFilter>& filters);

// Where route points come from (the analytical store's latitude and longitude samples).
class RoutePointSource {
 public:
  virtual ~RoutePointSource() = default;
  // For each session id that has a route entry: its parts. A session without an entry is left out.
  virtual std::vector<std::pair<QString, RouteParts>> routePoints(const QStringList& sessionIds) = 0;
};

// Reads the position series of the registered analytical store: one part per session, keyed by
// the session id; a session without positions gets no entry.
class AnalyticalStoreRoutePoints : public RoutePointSource {
 public:
  // `service` may be null (no points then).
  explicit AnalyticalStoreRoutePoints(std::shared_ptr<duck::DuckDBService> service) : service_(std::move(service)) {}
  std::vector<std::pair<QString, RouteParts>> routePoints(const QStringList& sessionIds) override;

 private:
  std::shared_ptr<duck::DuckDBService> service_;
};

// The relational statement and its bound values for a range read (exposed for tests).
// Filters pick columns by exact variable name (the metric's last dotted part); every type and
// integration filter with a value adds its own condition, its value bound.
struct SessionRouteQuery {
  QString sql;
  db::SqlArgs args;
  std::vector<QString> extraColumns;      // beyond the seven base columns, in select order
  std::vector<QString> extraColumnTypes;  // value type names
};
SessionRouteQuery buildSessionRouteQuery(const DateTime& start, const DateTime& end,
                                         const std::vector<RouteMapFilter>& filters, std::optional<qint64> limit);

// Never fails: errors are logged and give a shorter or empty list. Newest first.
std::vector<TrainingSessionWithRoute> getSessionsWithRoutesForMap(db::Database& database, const DateTime& start,
                                                                  const DateTime& end,
                                                                  const std::vector<RouteMapFilter>& filters,
                                                                  std::optional<qint64> limit, RoutePointSource& points,
                                                                  const FilterMapsFn& filterStep = applyFiltersToMapsBasic);

// Sessions of the range with route points and hashes, without tags. Throws on database errors.
std::vector<TrainingSessionWithRoute> querySessionsWithRoutes(db::Database& database, const DateTime& start,
                                                              const DateTime& end,
                                                              const std::vector<RouteMapFilter>& filters,
                                                              std::optional<qint64> limit, RoutePointSource& points);

// Copies of the sessions with their tags attached, same order. Throws on database errors.
std::vector<TrainingSessionWithRoute> fetchTagsForRouteSessions(db::Database& database,
                                                                const std::vector<TrainingSessionWithRoute>& sessions);

}  // namespace vadavuv::training
