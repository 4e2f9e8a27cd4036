#pragma once

#include "features/planning/repositories/planning_repositories.h"
#include "features/training/model/session_model.h"

#include <QHash>

#include <functional>
#include <memory>

namespace vadavuv::db {
class Database;
}

namespace vadavuv::planning {

// A planned session's link with the performed session as read from its row (no samples).
struct ExistingLinkDetails {
  SessionLink sessionLink;
  training::TrainingSession trainingSession;
  QString toString() const;
};

// The planning side of session links: status for the calendars, candidates of a day, manual
// linking with the template's tags copied onto the performed session, unlinking. A planned
// session and a performed session each have at most one link. Never throws.
class SessionLinkingService {
 public:
  SessionLinkingService(std::shared_ptr<AbstractSessionLinkRepository> links,
                        std::shared_ptr<AbstractPlannedTrainingSessionRepository> plannedSessions, db::Database& database,
                        std::function<QDateTime()> now = {});

  // One query for the whole list.
  QHash<QString, SessionLinkStatus> getSessionLinkingStatus(const std::vector<PlannedTrainingSession>& sessions);
  // Unlinked performed sessions starting on the planned day, local midnight to the next.
  std::vector<training::TrainingSession> getPossibleMatchesForPlannedSession(const PlannedTrainingSession& session);
  std::optional<ExistingLinkDetails> getExistingLinkDetails(const QString& plannedSessionId);
  // Both checks and the insert run in one transaction; a check that fails refuses the link.
  bool createManualLink(const QString& plannedSessionId, const QString& trainingSessionId,
                        const std::optional<QString>& notes = std::nullopt);
  bool removeLink(const QString& linkId);

 private:
  void copyTemplateTags(const QString& plannedSessionId, const QString& trainingSessionId);

  std::shared_ptr<AbstractSessionLinkRepository> links_;
  std::shared_ptr<AbstractPlannedTrainingSessionRepository> plannedSessions_;
  db::Database& database_;
  std::function<QDateTime()> now_;
};

}  // namespace vadavuv::planning
