/*
 * Walks one session through a chain of early exits: an open store, an identifier generator, no
 * earlier match row, a route that fits. Only after the last of these are rows written, the match
 * first and then the section efforts, which need the matched route's id. What comes back tells
 * whether this call stored a match, not whether its section efforts succeeded.
 */
#include "features/routes/use_cases/match_saved_session.h"

#include "data/duckdb/duckdb_service.h"
#include "features/routes/data/route_storage.h"
#include "features/routes/matching/route_matcher.h"
#include "features/routes/matching/section_efforts.h"
#include "vadavuv_logger/log_manager.h"

#include <QDateTime>

#include <exception>

namespace vadavuv::routes {

std::optional<QString> matchSavedSessionToRoutes(db::Database& database, duck::DuckDBService* store, const SessionTrack& track,
                               const Uuid* uuid) {
  Logger& log = getLogger();
  if (!duck::isInitialized(store)) {
    log.debug(QStringLiteral("DuckDB not initialized, skipping route matching"));
    return std::nullopt;
  }
  if (!uuid) {
    log.debug(QStringLiteral("Uuid not registered, skipping route matching"));
    return std::nullopt;
  }
  // Set once the match is stored: a failure timing its sections still leaves it matched.
  std::optional<QString> matched;
  try {
    // Makes a repeated call harmless: a session that already has a match row is neither matched
    // nor timed again, and the caller gets no route id for it.
    if (auto existing = getMatchForSession(database, track.id)) {
      log.debug(QStringLiteral("Session %1 already matched to route %2").arg(track.id, existing->routeId));
      return std::nullopt;
    }
    const auto match = matchSessionToRoutes(database, store, track);
    if (!match) return std::nullopt;
    insertRouteSessionMatch(database, {match->routeId, track.id, match->similarity, QDateTime::currentDateTime()});
    matched = match->routeId;
    log.info(QStringLiteral("Matched session %1 to route \"%2\" (%3)")
                 .arg(track.id, match->routeName, QString::number(match->similarity, 'f', 2)));
    computeSectionEffortsForMatch(database, match->routeId, track, *uuid);
  } catch (const std::exception& e) {
    // The return value is left as it was when the exception came: empty if matching or the insert
    // failed, the route's id if only the section efforts did.
    log.error(QStringLiteral("Failed to match session %1 to routes").arg(track.id), QString::fromUtf8(e.what()));
  }
  return matched;
}

}  // namespace vadavuv::routes
