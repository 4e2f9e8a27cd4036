#pragma once

#include "features/planning/repositories/planning_repositories.h"
#include "utils/result.h"

#include <QString>

#include <functional>
#include <memory>

namespace vadavuv::planning {

// The failure of a planning use case: "Failed to save template: <error>" and so on.
struct PlanningUseCaseFailure {
  QString message;
};

using PlanningUseCaseResult = Result<void, PlanningUseCaseFailure>;

// Runs one repository change and reports it as a result instead of an exception, with the
// use case's log lines.
PlanningUseCaseResult runPlanningChange(const QString& useCase, const QString& successText, const QString& errorText,
                                        const QString& failureText, const QString& id,
                                        const std::function<void()>& change);

class SaveTrainingSessionTemplateUseCase {
 public:
  explicit SaveTrainingSessionTemplateUseCase(std::shared_ptr<AbstractTrainingSessionTemplateRepository> r)
      : repository_(std::move(r)) {}
  PlanningUseCaseResult call(const TrainingSessionTemplate& t) const;

 private:
  std::shared_ptr<AbstractTrainingSessionTemplateRepository> repository_;
};

class UpdateTrainingSessionTemplateUseCase {
 public:
  explicit UpdateTrainingSessionTemplateUseCase(std::shared_ptr<AbstractTrainingSessionTemplateRepository> r)
      : repository_(std::move(r)) {}
  PlanningUseCaseResult call(const TrainingSessionTemplate& t) const;

 private:
  std::shared_ptr<AbstractTrainingSessionTemplateRepository> repository_;
};

class DeleteTrainingSessionTemplateUseCase {
 public:
  explicit DeleteTrainingSessionTemplateUseCase(std::shared_ptr<AbstractTrainingSessionTemplateRepository> r)
      : repository_(std::move(r)) {}
  PlanningUseCaseResult call(const QString& templateId) const;

 private:
  std::shared_ptr<AbstractTrainingSessionTemplateRepository> repository_;
};

class SavePlannedTrainingSessionUseCase {
 public:
  explicit SavePlannedTrainingSessionUseCase(std::shared_ptr<AbstractPlannedTrainingSessionRepository> r)
      : repository_(std::move(r)) {}
  PlanningUseCaseResult call(const PlannedTrainingSession& s) const;
  // All of them in one write of the file: every one is stored, or none.
  PlanningUseCaseResult callAll(const std::vector<PlannedTrainingSession>& sessions) const;

 private:
  std::shared_ptr<AbstractPlannedTrainingSessionRepository> repository_;
};

class UpdatePlannedTrainingSessionUseCase {
 public:
  explicit UpdatePlannedTrainingSessionUseCase(std::shared_ptr<AbstractPlannedTrainingSessionRepository> r)
      : repository_(std::move(r)) {}
  PlanningUseCaseResult call(const PlannedTrainingSession& s) const;

 private:
  std::shared_ptr<AbstractPlannedTrainingSessionRepository> repository_;
};

// Deletes the planned session from its file, then its links (so its performed session can be
// linked again); a link that cannot be removed is logged, the delete still succeeds.
class DeletePlannedTrainingSessionUseCase {
 public:
  DeletePlannedTrainingSessionUseCase(std::shared_ptr<AbstractPlannedTrainingSessionRepository> r,
                                      std::shared_ptr<AbstractSessionLinkRepository> links = nullptr)
      : repository_(std::move(r)), links_(std::move(links)) {}
  PlanningUseCaseResult call(const QString& plannedSessionId) const;

 private:
  std::shared_ptr<AbstractPlannedTrainingSessionRepository> repository_;
  std::shared_ptr<AbstractSessionLinkRepository> links_;
};

}  // namespace vadavuv::planning
