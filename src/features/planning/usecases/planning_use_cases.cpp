/*
 * Wraps writes to the template, planned-session and link repositories so that callers get a result
 * value instead of a std::exception. A call method hands its log texts, an id and a lambda to
 * runPlanningChange, which runs the lambda, logs the outcome and builds the result. The use cases
 * hold no state beyond their repository pointers. Deleting a planned session is the one change
 * that goes on to a second repository, the one for session links.
 */
#include "features/planning/usecases/planning_use_cases.h"

#include "vadavuv_logger/log_manager.h"

#include <exception>

namespace vadavuv::planning {

// The texts are joined without separators, so they bring their own colons and spaces. With id t1
// and the exception text "disk full", a template save logs "SaveTrainingSessionTemplateUseCase:
// Failed to save template t1" and returns "Failed to save template: disk full"; the id goes to the
// log, not into the message. An empty change also ends as a failure, since std::bad_function_call
// is a std::exception. Exceptions of other types pass through to the caller.
PlanningUseCaseResult runPlanningChange(const QString& useCase, const QString& successText, const QString& errorText,
                                        const QString& failureText, const QString& id,
                                        const std::function<void()>& change) {
  try {
    // Runs before this function returns, which is why the lambdas may capture their arguments by
    // reference; keeping change for later would leave those references dangling.
    change();
    getLogger().debug(useCase + successText + id);
    return success();
  } catch (const std::exception& e) {
    const QString error = QString::fromUtf8(e.what());
    getLogger().error(useCase + errorText + id, error);
    return Failure<PlanningUseCaseFailure>{{failureText + error}};
  }
}

PlanningUseCaseResult SaveTrainingSessionTemplateUseCase::call(const TrainingSessionTemplate& t) const {
  return runPlanningChange(QStringLiteral("SaveTrainingSessionTemplateUseCase"), QStringLiteral(": Saved template to local: "),
                           QStringLiteral(": Failed to save template "), QStringLiteral("Failed to save template: "), t.id,
                           [&] { repository_->saveTemplate(t); });
}

PlanningUseCaseResult UpdateTrainingSessionTemplateUseCase::call(const TrainingSessionTemplate& t) const {
  return runPlanningChange(QStringLiteral("UpdateTrainingSessionTemplateUseCase"),
                           QStringLiteral(": Updated template in local: "), QStringLiteral(": Failed to update template "),
                           QStringLiteral("Failed to update template: "), t.id, [&] { repository_->updateTemplate(t); });
}

PlanningUseCaseResult DeleteTrainingSessionTemplateUseCase::call(const QString& templateId) const {
  return runPlanningChange(QStringLiteral("DeleteTrainingSessionTemplateUseCase"),
                           QStringLiteral(": Deleted template from local: "), QStringLiteral(": Failed to delete template "),
                           QStringLiteral("Failed to delete template: "), templateId,
                           [&] { repository_->deleteTemplate(templateId); });
}

PlanningUseCaseResult SavePlannedTrainingSessionUseCase::call(const PlannedTrainingSession& s) const {
  return runPlanningChange(QStringLiteral("SavePlannedTrainingSessionUseCase"),
                           QStringLiteral(": Saved planned session to local: "),
                           QStringLiteral(": Failed to save planned session "),
                           QStringLiteral("Failed to save planned session: "), s.id,
                           [&] { repository_->savePlannedSession(s); });
}

// The id slot takes the number of sessions, so three sessions log "Saved planned sessions to
// local: 3". An empty list still reaches the repository and logs 0.
PlanningUseCaseResult SavePlannedTrainingSessionUseCase::callAll(const std::vector<PlannedTrainingSession>& sessions) const {
  return runPlanningChange(QStringLiteral("SavePlannedTrainingSessionUseCase"),
                           QStringLiteral(": Saved planned sessions to local: "),
                           QStringLiteral(": Failed to save planned sessions "),
                           QStringLiteral("Failed to save planned session: "), QString::number(sessions.size()),
                           [&] { repository_->savePlannedSessions(sessions); });
}

PlanningUseCaseResult UpdatePlannedTrainingSessionUseCase::call(const PlannedTrainingSession& s) const {
  return runPlanningChange(QStringLiteral("UpdatePlannedTrainingSessionUseCase"),
                           QStringLiteral(": Updated planned session in local: "),
                           QStringLiteral(": Failed to update planned session "),
                           QStringLiteral("Failed to update planned session: "), s.id,
                           [&] { repository_->updatePlannedSession(s); });
}

PlanningUseCaseResult DeletePlannedTrainingSessionUseCase::call(const QString& plannedSessionId) const {
  return runPlanningChange(QStringLiteral("DeletePlannedTrainingSessionUseCase"),
                           QStringLiteral(": Deleted planned session from local: "),
                           QStringLiteral(": Failed to delete planned session "),
                           QStringLiteral("Failed to delete planned session: "), plannedSessionId, [&] {
                             // The session goes first: if this throws, the lambda ends here and
                             // the links stay as they were.
                             repository_->deletePlannedSession(plannedSessionId);
                             if (!links_) return;
                             // The value deleteSessionLink returns is not looked at, so a link it
                             // reports as not removed does not turn the result into a failure.
                             for (const auto& link : links_->getLinksForPlannedSession(plannedSessionId))
                               links_->deleteSessionLink(link.id);
                           });
}

}  // namespace vadavuv::planning
