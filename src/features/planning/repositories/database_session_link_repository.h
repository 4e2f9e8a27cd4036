#pragma once

#include "features/planning/repositories/planning_repositories.h"

namespace vadavuv::db {
class Database;
}

namespace vadavuv::planning {

// Session links in the session_links table.
class DatabaseSessionLinkRepository : public AbstractSessionLinkRepository {
 public:
  explicit DatabaseSessionLinkRepository(db::Database& database) : database_(database) {}
  std::vector<SessionLink> getLinksForTrainingSession(const QString& trainingSessionId) override;
  std::optional<QString> getLinkedPlannedSession(const QString& trainingSessionId) override;
  bool deleteSessionLink(const QString& linkId) override;

 private:
  db::Database& database_;
};

}  // namespace vadavuv::planning
