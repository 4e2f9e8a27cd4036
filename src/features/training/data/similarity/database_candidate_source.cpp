/*
 * Feeds the similarity lookup from the database. A cheap SQL query picks the ids whose distance,
 * duration and, if asked for, type come close to the target's, and only those sessions are then
 * loaded, with just their position samples. The query may let through too much but must not leave
 * out a session the exact filter would accept.
 */
#include "features/training/data/similarity/database_candidate_source.h"

#include "data/table/database.h"
#include "features/training/data/queries/session_queries.h"

#include <cmath>

namespace vadavuv::training::similarity {

DatabaseSimilarityCandidateSource::DatabaseSimilarityCandidateSource(db::Database& database, TrainingServices services,
                                                                     TagReader tags)
    : database_(database), services_(std::move(services)), tags_(std::move(tags)) {}

std::optional<TrainingSession> DatabaseSimilarityCandidateSource::loadTarget(const QString& sessionId) {
  // An id that is not found shows as an empty list, passed on as no target.
  auto list = loadTrainingSessionsByIds(database_, services_, QStringList{sessionId}, {training::SampleColumn::position});
  if (list.empty()) return std::nullopt;
  return std::move(list.front());
}

std::vector<TrainingSession> DatabaseSimilarityCandidateSource::loadCandidates(const TrainingSession& target,
                                                                               const std::optional<QString>& type,
                                                                               const GenericSimilarityOptions& options) {
  // A slightly wider window than the exact filter, which the lookup applies again.
  const double seconds = static_cast<double>(wholeSeconds(target.duration));
  // One metre and one second of margin against rounding at the edges: a 10000 m target with a
  // tolerance of 1000 m searches from 8999 to 11001 m.
  const double slack = 1.0;
  QString sql = QStringLiteral(
      "SELECT id FROM training_sessions WHERE id <> ? AND total_distance BETWEEN ? AND ? "
      "AND duration_seconds BETWEEN ? AND ?");
  db::SqlArgs args{target.id, target.totalDistance - options.distanceTol - slack,
                   target.totalDistance + options.distanceTol + slack,
                   std::floor(seconds * (1.0 - options.durationTol)) - slack,
                   std::ceil(seconds * (1.0 + options.durationTol)) + slack};
  if (type) {
    // Types are stored lower-cased; the exact (case-sensitive) comparison follows in the lookup.
    sql += QStringLiteral(" AND type = ?");
    // Has to come last, since arguments bind by position and the type placeholder is appended
    // after the others.
    args.emplace_back(type->toLower());
  }
  sql += QStringLiteral(" ORDER BY start_time DESC");
  QStringList ids;
  for (const auto& row : database_.select(sql, args)) {
    const db::SqlValue v = row.value(u"id");
    if (auto id = std::get_if<QString>(&v)) ids << *id;
  }
  return loadTrainingSessionsByIds(database_, services_, ids, {training::SampleColumn::position});
}

std::vector<tags::TagModel> DatabaseSimilarityCandidateSource::tagsForSessions(const QStringList& sessionIds) {
  // Calling an empty std::function throws, hence the test first.
  return tags_ ? tags_(sessionIds) : std::vector<tags::TagModel>{};
}

}  // namespace vadavuv::training::similarity
