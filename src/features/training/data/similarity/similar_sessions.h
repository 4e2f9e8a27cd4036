#pragma once

#include "features/training/data/similarity/session_similarity.h"
#include "features/training/model/session_with_tags.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>
#include <vector>

namespace vadavuv::training::similarity {

struct SimilarSessionsResult {
  std::vector<TrainingSessionWithTags> sessions;  // best first
  QHash<QString, double> scores;                  // every scored candidate
};

// What the lookup reads. A stored implementation narrows the candidates in SQL (type, distance,
// duration) and loads only positions; the lookup applies the exact filters again, so a wider
// pre-selection never changes the result.
class SimilarityCandidateSource {
 public:
  virtual ~SimilarityCandidateSource() = default;
  // The target with its position samples, or none.
  virtual std::optional<TrainingSession> loadTarget(const QString& sessionId) = 0;
  // Sessions other than the target, newest start first, with position samples; of `type` when given;
  // at least those within the distance and duration windows.
  virtual std::vector<TrainingSession> loadCandidates(const TrainingSession& target, const std::optional<QString>& type,
                                                      const GenericSimilarityOptions& options) = 0;
  virtual std::vector<tags::TagModel> tagsForSessions(const QStringList& sessionIds) = 0;
};

class SessionNotFoundError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// Raises SessionNotFoundError "Session with ID <id> not found".
SimilarSessionsResult getSimilarSessions(SimilarityCandidateSource& source, const QString& sessionId,
                                         const GenericSimilarityOptions& options = defaultSimilarityOptions());

}  // namespace vadavuv::training::similarity
