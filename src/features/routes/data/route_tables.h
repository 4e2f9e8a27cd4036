/*
 * Declares the four relational tables behind saved routes as column lists, from which macros
 * produce a row type and a companion type for writes. Sections reference a saved route, efforts
 * reference a section, and matches pair a route with a session. That sets the order of work:
 * parents are stored before their children and removed after them. Session ids are plain text
 * columns without a reference, so the schema does not tie efforts or matches to an existing
 * session row.
 */
#pragma once

#include "data/table/table_macros.h"

namespace vadavuv::routes {

// An entry gives the C++ field, the SQL column, the column type, whether null is allowed, a
// default and an extra constraint; an empty string means there is none. In the lists below,
// sort_order has the default 0 and route_id carries a REFERENCES clause. The list is passed to
// both the row and the companion macro, so a column added here reaches both. The backslash has to
// be the last character on its line, and a line comment inside the list would swallow the entries
// after it.
#define VADAVUV_SAVED_ROUTES_COLUMNS(C) \
  C(id, "id", ::vadavuv::db::Text, NotNull, "", "") \
  C(name, "name", ::vadavuv::db::Text, NotNull, "", "") \
  C(sportType, "sport_type", ::vadavuv::db::Text, NotNull, "", "") \
  C(sourceSessionId, "source_session_id", ::vadavuv::db::Text, Nullable, "", "") \
  C(routeHash, "route_hash", ::vadavuv::db::Text, NotNull, "", "") \
  C(totalDistance, "total_distance", ::vadavuv::db::Real, Nullable, "", "") \
  C(elevationGain, "elevation_gain", ::vadavuv::db::Real, Nullable, "", "") \
  C(elevationLoss, "elevation_loss", ::vadavuv::db::Real, Nullable, "", "") \
  C(startLat, "start_lat", ::vadavuv::db::Real, Nullable, "", "") \
  C(startLon, "start_lon", ::vadavuv::db::Real, Nullable, "", "") \
  C(endLat, "end_lat", ::vadavuv::db::Real, Nullable, "", "") \
  C(endLon, "end_lon", ::vadavuv::db::Real, Nullable, "", "") \
  C(garminCourseId, "garmin_course_id", ::vadavuv::db::Text, Nullable, "", "") \
  C(createdAt, "created_at", ::vadavuv::db::DateTime, NotNull, "", "") \
  C(updatedAt, "updated_at", ::vadavuv::db::DateTime, NotNull, "", "")

// The row macro with the EX ending takes an extra member declaration, here copyWith, whose body is
// in the source file next to table(). The commas of its parameter list sit inside parentheses, so
// the preprocessor passes the declaration as one argument. The companion generated from the same
// list is what insertSavedRoute fills through fromRow before the upsert.
VADAVUV_DB_ROW_EX(SavedRoute, VADAVUV_SAVED_ROUTES_COLUMNS,
  /* A present garminCourseId replaces the course id (an empty value clears it); absent keeps it. */ SavedRoute copyWith(const ::vadavuv::db::Value<QString>& garminCourseId, const QDateTime& updatedAt) const;)
VADAVUV_DB_COMPANION(SavedRoutesCompanion, SavedRoute, VADAVUV_SAVED_ROUTES_COLUMNS)

#define VADAVUV_ROUTE_SECTIONS_COLUMNS(C) \
  C(id, "id", ::vadavuv::db::Text, NotNull, "", "") \
  C(routeId, "route_id", ::vadavuv::db::Text, NotNull, "", "REFERENCES saved_routes (id)") \
  C(name, "name", ::vadavuv::db::Text, NotNull, "", "") \
  C(startIndex, "start_index", ::vadavuv::db::Integer, NotNull, "", "") \
  C(endIndex, "end_index", ::vadavuv::db::Integer, NotNull, "", "") \
  C(startLat, "start_lat", ::vadavuv::db::Real, NotNull, "", "") \
  C(startLon, "start_lon", ::vadavuv::db::Real, NotNull, "", "") \
  C(endLat, "end_lat", ::vadavuv::db::Real, NotNull, "", "") \
  C(endLon, "end_lon", ::vadavuv::db::Real, NotNull, "", "") \
  C(distance, "distance", ::vadavuv::db::Real, Nullable, "", "") \
  C(elevationGain, "elevation_gain", ::vadavuv::db::Real, Nullable, "", "") \
  C(sortOrder, "sort_order", ::vadavuv::db::Integer, NotNull, "0", "") \
  C(createdAt, "created_at", ::vadavuv::db::DateTime, NotNull, "", "")

VADAVUV_DB_ROW(RouteSection, VADAVUV_ROUTE_SECTIONS_COLUMNS)
VADAVUV_DB_COMPANION(RouteSectionsCompanion, RouteSection, VADAVUV_ROUTE_SECTIONS_COLUMNS)

#define VADAVUV_SECTION_EFFORTS_COLUMNS(C) \
  C(id, "id", ::vadavuv::db::Text, NotNull, "", "") \
  C(sectionId, "section_id", ::vadavuv::db::Text, NotNull, "", "REFERENCES route_sections (id)") \
  C(sessionId, "session_id", ::vadavuv::db::Text, NotNull, "", "") \
  C(startTime, "start_time", ::vadavuv::db::DateTime, Nullable, "", "") \
  C(endTime, "end_time", ::vadavuv::db::DateTime, Nullable, "", "") \
  C(durationSeconds, "duration_seconds", ::vadavuv::db::Integer, Nullable, "", "") \
  C(paceAverage, "pace_average", ::vadavuv::db::Real, Nullable, "", "") \
  C(speedAverage, "speed_average", ::vadavuv::db::Real, Nullable, "", "") \
  C(hrAverage, "hr_average", ::vadavuv::db::Integer, Nullable, "", "") \
  C(hrMax, "hr_max", ::vadavuv::db::Integer, Nullable, "", "") \
  C(powerAverage, "power_average", ::vadavuv::db::Real, Nullable, "", "") \
  C(cadenceAverage, "cadence_average", ::vadavuv::db::Real, Nullable, "", "") \
  C(isPersonalBest, "is_personal_best", ::vadavuv::db::Bool, NotNull, "0", "") \
  C(prRank, "pr_rank", ::vadavuv::db::Integer, Nullable, "", "") \
  C(createdAt, "created_at", ::vadavuv::db::DateTime, NotNull, "", "")

VADAVUV_DB_ROW_EX(SectionEffort, VADAVUV_SECTION_EFFORTS_COLUMNS,
  /* A present prRank replaces the rank (null clears it); absent keeps it. */ SectionEffort copyWith(bool isPersonalBest, const ::vadavuv::db::Value<qint64>& prRank = {}) const;)
VADAVUV_DB_COMPANION(SectionEffortsCompanion, SectionEffort, VADAVUV_SECTION_EFFORTS_COLUMNS)

#define VADAVUV_ROUTE_SESSION_MATCHES_COLUMNS(C) \
  C(routeId, "route_id", ::vadavuv::db::Text, NotNull, "", "REFERENCES saved_routes (id)") \
  C(sessionId, "session_id", ::vadavuv::db::Text, NotNull, "", "") \
  C(similarityScore, "similarity_score", ::vadavuv::db::Real, Nullable, "", "") \
  C(matchedAt, "matched_at", ::vadavuv::db::DateTime, NotNull, "", "")

VADAVUV_DB_ROW(RouteSessionMatch, VADAVUV_ROUTE_SESSION_MATCHES_COLUMNS)
VADAVUV_DB_COMPANION(RouteSessionMatchesCompanion, RouteSessionMatch, VADAVUV_ROUTE_SESSION_MATCHES_COLUMNS)


}  // namespace vadavuv::routes
