/*
 * Declares the database-backed store of links between planned and training sessions. It borrows
 * the database and takes its id source and clock as functions, which lets a caller fix both.
 */
#pragma once

#include "features/planning/repositories/planning_repositories.h"

#include <functional>

namespace vadavuv::db {
class Database;
}

namespace vadavuv::planning {

// Session links in the session_links table; the only code that reads and writes it.
class DatabaseSessionLinkRepository : public AbstractSessionLinkRepository {
 public:
  // Both functions may be left out; the constructor then puts working defaults in their place.
  explicit DatabaseSessionLinkRepository(db::Database& database, std::function<QString()> newId = {},
                                         std::function<QDateTime()> now = {});
  bool createSessionLink(const SessionLink& link) override;
  bool deleteSessionLink(const QString& linkId) override;
  bool isPlannedSessionLinked(const QString& plannedSessionId) override;
  bool isTrainingSessionLinked(const QString& trainingSessionId) override;
  std::optional<QString> getLinkedTrainingSession(const QString& plannedSessionId) override;
  std::optional<QString> getLinkedPlannedSession(const QString& trainingSessionId) override;
  std::vector<SessionLink> getLinksForPlannedSession(const QString& plannedSessionId) override;
  std::vector<SessionLink> getLinksForTrainingSession(const QString& trainingSessionId) override;

  db::Database& database() { return database_; }

 private:
  // Held by reference and not owned: the database has to outlive this object.
  db::Database& database_;
  // Called, like now_, only when a link with an empty id is created.
  std::function<QString()> newId_;
  std::function<QDateTime()> now_;
};

}  // namespace vadavuv::planning
