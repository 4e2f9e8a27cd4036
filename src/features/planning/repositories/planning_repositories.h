#pragma once

#include "features/planning/model/planning_types.h"

#include <QString>

#include <optional>
#include <vector>

namespace vadavuv::planning {

// The links between performed and planned sessions. The database form turns its own errors
// into an empty answer (and a log line).
class AbstractSessionLinkRepository {
 public:
  virtual ~AbstractSessionLinkRepository() = default;
  virtual std::vector<SessionLink> getLinksForTrainingSession(const QString& trainingSessionId) = 0;
  virtual std::optional<QString> getLinkedPlannedSession(const QString& trainingSessionId) = 0;
  // True when a row was deleted.
  virtual bool deleteSessionLink(const QString& linkId) = 0;
};

class AbstractPlannedTrainingSessionRepository {
 public:
  virtual ~AbstractPlannedTrainingSessionRepository() = default;
  virtual std::vector<PlannedTrainingSession> getPlannedSessions() = 0;
};

class AbstractTrainingSessionTemplateRepository {
 public:
  virtual ~AbstractTrainingSessionTemplateRepository() = default;
  virtual std::vector<TrainingSessionTemplate> getTemplates() = 0;
};

}  // namespace vadavuv::planning
