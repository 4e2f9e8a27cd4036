#pragma once

#include "features/training/data/similarity/similar_sessions.h"
#include "features/training/data/training_services.h"

#include <functional>

namespace vadavuv::db {
class Database;
}

namespace vadavuv::training::similarity {

// Candidates from the relational store: type, distance and duration narrowed in SQL with bound
// values, newest first, loaded with their position series only.
class DatabaseSimilarityCandidateSource : public SimilarityCandidateSource {
 public:
  using TagReader = std::function<std::vector<tags::TagModel>(const QStringList&)>;
  // `tags`: the tag read of the search-and-tags code; without one no tags are attached.
  DatabaseSimilarityCandidateSource(db::Database& database, TrainingServices services, TagReader tags = {});

  std::optional<TrainingSession> loadTarget(const QString& sessionId) override;
  std::vector<TrainingSession> loadCandidates(const TrainingSession& target, const std::optional<QString>& type,
                                              const GenericSimilarityOptions& options) override;
  std::vector<tags::TagModel> tagsForSessions(const QStringList& sessionIds) override;

 private:
  db::Database& database_;
  TrainingServices services_;
  TagReader tags_;
};

}  // namespace vadavuv::training::similarity
