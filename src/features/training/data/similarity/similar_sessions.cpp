/*
 * Finds the stored sessions most like a given one. Candidates from the source run through ever
 * costlier steps: type and position checks, the distance and duration pre-filter, then full
 * scoring. Tags are fetched in one call for all scored sessions, after which the threshold, the
 * sorting and the result limit shape the final list. Sessions are moved from list to list along
 * the way, so an earlier list must not be read once its elements have been passed on.
 */
#include "features/training/data/similarity/similar_sessions.h"

#include "vadavuv_logger/log_manager.h"

#include <algorithm>
#include <cmath>

namespace vadavuv::training::similarity {

namespace {
QString percent(double v) { return std::isnan(v) ? QStringLiteral("NaN") : QString::number(v * 100, 'f', 1); }
}  // namespace

SimilarSessionsResult getSimilarSessions(SimilarityCandidateSource& source, const QString& sessionId,
                                         const GenericSimilarityOptions& options) {
  Logger& log = getLogger();
  log.debug(QStringLiteral("[getSimilarSessions] Starting similarity search for sessionId: ") + sessionId);
  log.debug(QStringLiteral("[getSimilarSessions] Options: filterBySameType=%1, threshold=%2, distanceTol=%3m, durationTol=%4")
                .arg(options.filterBySameType ? QStringLiteral("true") : QStringLiteral("false"))
                .arg(options.threshold)
                .arg(options.distanceTol)
                .arg(options.durationTol));

  const auto target = source.loadTarget(sessionId);
  if (!target) throw SessionNotFoundError(("Session with ID " + sessionId + " not found").toStdString());
  log.debug(QStringLiteral("[getSimilarSessions] Target session found: type=%1, distance=%2m, duration=%3s, hasGPS=%4")
                .arg(target->type)
                .arg(target->totalDistance)
                .arg(wholeSeconds(target->duration))
                .arg(target->hasPositionSamples() ? QStringLiteral("true") : QStringLiteral("false")));

  // A target without a type is compared with sessions of every type, even when the option asks for
  // the same type.
  const bool byType = options.filterBySameType && !target->type.isEmpty();
  std::vector<TrainingSession> candidates;
  for (auto& s : source.loadCandidates(*target, byType ? std::optional<QString>(target->type) : std::nullopt, options)) {
    // The source may return more than was asked for, so the target itself and sessions without
    // positions are dropped here. The target's own positions are not required; without them the
    // route is left out of the score.
    if (s.id == target->id || !s.hasPositionSamples()) continue;
    // Case-sensitive, and so stricter than the scorer's type comparison.
    if (byType && s.type != target->type) continue;
    candidates.push_back(std::move(s));
  }
  if (byType) {
    log.debug(QStringLiteral("[getSimilarSessions] Found %1 sessions with same type (%2)").arg(candidates.size()).arg(target->type));
  } else {
    log.debug(QStringLiteral("[getSimilarSessions] Found %1 total sessions with GPS data").arg(candidates.size()));
  }

  std::vector<TrainingSession> remaining;
  for (auto& c : candidates) {
    QString reason;
    if (!passesPreFilter(*target, c, options, &reason)) {
      log.debug(QStringLiteral("[getSimilarSessions] Filtered out %1: %2").arg(c.id, reason));
      continue;
    }
    remaining.push_back(std::move(c));
  }
  log.debug(QStringLiteral("[getSimilarSessions] After distance/duration pre-filter: %1 sessions remaining").arg(remaining.size()));
  log.debug(QStringLiteral("[getSimilarSessions] Calculating similarity scores for %1 sessions...").arg(remaining.size()));

  SimilarSessionsResult result;
  const SessionSimilarityScorer scorer(options.weights);
  for (const auto& c : remaining) {
    const double overall = scorer.calculateSimilarity(*target, c).overallScore;
    // Recorded before the threshold and the limit apply, so the scores can name sessions that the
    // returned list does not hold.
    result.scores.insert(c.id, overall);
    log.debug(QStringLiteral("[getSimilarSessions] Session %1: overall score=%2%").arg(c.id, percent(overall)));
  }

  QStringList ids;
  for (const auto& c : remaining) ids << c.id;
  QHash<QString, std::vector<tags::TagModel>> tagsBySession;
  if (!ids.isEmpty()) {
    for (auto& tag : source.tagsForSessions(ids)) {
      // A tag without a session id cannot be assigned and is dropped.
      if (tag.sessionId) tagsBySession[*tag.sessionId].push_back(std::move(tag));
    }
  }

  std::vector<TrainingSessionWithTags> kept;
  for (auto& c : remaining) {
    const double score = result.scores.value(c.id, 0.0);
    // The negated form also rejects a NaN score, which would otherwise break the ordering the sort
    // below relies on.
    if (!(score >= options.threshold)) {
      log.debug(QStringLiteral("[getSimilarSessions] Filtered out %1: score %2% < threshold %3%")
                    .arg(c.id, percent(score), QString::number(options.threshold * 100, 'f', 1)));
      continue;
    }
    // Copied first, because the session is moved into the new element before the tags are looked
    // up by its id.
    const QString id = c.id;
    kept.push_back(TrainingSessionWithTags{std::move(c), tagsBySession.value(id)});
  }
  log.debug(QStringLiteral("[getSimilarSessions] After similarity threshold filter: %1 sessions match").arg(kept.size()));

  // Highest score first, and on equal scores the later start; where both are equal, the source's
  // order remains.
  std::stable_sort(kept.begin(), kept.end(), [&](const auto& a, const auto& b) {
    const double sa = result.scores.value(a.trainingSession.id, 0.0);
    const double sb = result.scores.value(b.trainingSession.id, 0.0);
    if (sa != sb) return sa > sb;
    return a.trainingSession.startTime.isAfter(b.trainingSession.startTime);
  });
  // Cut only after sorting, so the best matches are the ones that stay. A negative limit converts
  // to a huge size and cuts nothing.
  if (kept.size() > static_cast<std::size_t>(options.maxResults)) kept.resize(static_cast<std::size_t>(options.maxResults));
  log.debug(QStringLiteral("[getSimilarSessions] Returning %1 results (maxResults=%2)").arg(kept.size()).arg(options.maxResults));
  result.sessions = std::move(kept);
  return result;
}

}  // namespace vadavuv::training::similarity
