#pragma once

#include "features/planning/model/planning_types.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

namespace vadavuv::planning {

// A planning file that cannot be changed: unreadable content (kept as it is), no settings
// folder, or a failed write. The text names the file.
class PlanningFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Whole lists pushed to listeners after each change, on the changing thread.
template <class T>
using ListListener = std::function<void(const std::vector<T>&)>;

// The links between performed and planned sessions. The database form turns its own errors
// into the failure value of each operation (and a log line).
class AbstractSessionLinkRepository {
 public:
  virtual ~AbstractSessionLinkRepository() = default;
  // An empty id gets a new UUID and the time of the insert; false when the insert failed.
  virtual bool createSessionLink(const SessionLink& link) = 0;
  // True when a row was deleted.
  virtual bool deleteSessionLink(const QString& linkId) = 0;
  virtual bool isPlannedSessionLinked(const QString& plannedSessionId) = 0;
  virtual bool isTrainingSessionLinked(const QString& trainingSessionId) = 0;
  virtual std::optional<QString> getLinkedTrainingSession(const QString& plannedSessionId) = 0;
  virtual std::optional<QString> getLinkedPlannedSession(const QString& trainingSessionId) = 0;
  virtual std::vector<SessionLink> getLinksForPlannedSession(const QString& plannedSessionId) = 0;
  virtual std::vector<SessionLink> getLinksForTrainingSession(const QString& trainingSessionId) = 0;
};

// Planned sessions in file order. Reads never throw (an unreadable file reads as empty); the
// changes throw PlanningFileError and push the re-read list on success.
class AbstractPlannedTrainingSessionRepository {
 public:
  virtual ~AbstractPlannedTrainingSessionRepository() = default;
  virtual std::vector<PlannedTrainingSession> getPlannedSessions() = 0;
  // Sessions whose local calendar day is from the start's day to the end's, both included.
  virtual std::vector<PlannedTrainingSession> getPlannedSessionsForDateRange(const QDateTime& start,
                                                                             const QDateTime& end) {
    std::vector<PlannedTrainingSession> out;
    const QDate first = start.toLocalTime().date();
    const QDate last = end.toLocalTime().date();
    for (auto& s : getPlannedSessions()) {
      const QDate day = s.scheduledDate.toLocalTime().date();
      if (day >= first && day <= last) out.push_back(std::move(s));
    }
    return out;
  }
  virtual void savePlannedSession(const PlannedTrainingSession&) {
    throw PlanningFileError("planned sessions cannot be changed here");
  }
  // All of them in one change: every one is stored, or none.
  virtual void savePlannedSessions(const std::vector<PlannedTrainingSession>& sessions) {
    for (const auto& s : sessions) savePlannedSession(s);
  }
  virtual void updatePlannedSession(const PlannedTrainingSession&) {
    throw PlanningFileError("planned sessions cannot be changed here");
  }
  virtual void deletePlannedSession(const QString&) { throw PlanningFileError("planned sessions cannot be changed here"); }
  virtual std::optional<PlannedTrainingSession> getSessionByIntegrationId(const QString& externalId,
                                                                          const QString& source) {
    for (auto& s : getPlannedSessions())
      if (s.integration && s.integration->source == source && s.integration->externalId == externalId) return s;
    return std::nullopt;
  }
  // Returns an id for unsubscribing.
  virtual int subscribePlannedSessions(ListListener<PlannedTrainingSession>) { return -1; }
  virtual void unsubscribePlannedSessions(int) {}
  // Why the last read found no sessions in an unreadable file ("… could not be read: … It is
  // kept as it is."); empty when it found none or some.
  virtual QString problem() const { return {}; }
};

// Templates in file order; as the planned-session repository.
class AbstractTrainingSessionTemplateRepository {
 public:
  virtual ~AbstractTrainingSessionTemplateRepository() = default;
  virtual std::vector<TrainingSessionTemplate> getTemplates() = 0;
  virtual void saveTemplate(const TrainingSessionTemplate&) { throw PlanningFileError("templates cannot be changed here"); }
  virtual void updateTemplate(const TrainingSessionTemplate&) { throw PlanningFileError("templates cannot be changed here"); }
  virtual void deleteTemplate(const QString&) { throw PlanningFileError("templates cannot be changed here"); }
  virtual std::optional<TrainingSessionTemplate> getTemplateByIntegrationId(const QString& externalId,
                                                                            const QString& source) {
    for (auto& t : getTemplates())
      if (t.integration && t.integration->source == source && t.integration->externalId == externalId) return t;
    return std::nullopt;
  }
  virtual int subscribeTemplates(ListListener<TrainingSessionTemplate>) { return -1; }
  virtual void unsubscribeTemplates(int) {}
  // Why the last read found no templates in an unreadable file ("… could not be read: … It is
  // kept as it is."); empty when it found none or some.
  virtual QString problem() const { return {}; }
};

}  // namespace vadavuv::planning
