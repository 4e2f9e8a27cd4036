#pragma once

#include "features/planning/export/garmin_workout.h"
#include "features/planning/model/planned_training_session.h"
#include "features/planning/model/planning_settings.h"
#include "features/planning/model/session_link.h"
#include "features/planning/model/training_session_template.h"
#include "features/planning/usecases/planning_link_actions.h"
#include "utils/quit_hold.h"

#include <QHash>
#include <QObject>
#include <QStringList>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vadavuv::planning {

class AbstractPlannedTrainingSessionRepository;
class AbstractTrainingSessionTemplateRepository;
class DeletePlannedTrainingSessionUseCase;
class DeleteTrainingSessionTemplateUseCase;
class GarminApiService;
class PlanningSettingsRepository;
class SavePlannedTrainingSessionUseCase;
class SaveTrainingSessionTemplateUseCase;
class SessionLinkingService;
class UpdatePlannedTrainingSessionUseCase;
class UpdateTrainingSessionTemplateUseCase;

enum class PlanningNoticeType { success, error, info };

// What the planning state is built on.
struct PlanningStateServices {
  std::shared_ptr<AbstractTrainingSessionTemplateRepository> templates;
  std::shared_ptr<AbstractPlannedTrainingSessionRepository> plannedSessions;
  std::shared_ptr<SessionLinkingService> linking;
  std::shared_ptr<SaveTrainingSessionTemplateUseCase> saveTemplate;
  std::shared_ptr<UpdateTrainingSessionTemplateUseCase> updateTemplate;
  std::shared_ptr<DeleteTrainingSessionTemplateUseCase> deleteTemplate;
  std::shared_ptr<SavePlannedTrainingSessionUseCase> savePlannedSession;
  std::shared_ptr<UpdatePlannedTrainingSessionUseCase> updatePlannedSession;
  std::shared_ptr<DeletePlannedTrainingSessionUseCase> deletePlannedSession;
  std::shared_ptr<PlanningSettingsRepository> settings;
  std::shared_ptr<GarminApiService> garmin;  // null: no backend client
  // The signed-in user's integration names; nothing while signed out.
  std::function<std::optional<QStringList>()> userIntegrations;
  std::function<QString()> appDirectory;
  // The page's snack bars; none in headless use.
  std::function<void(const QString& title, const QString& message, PlanningNoticeType)> notify;
  std::function<QDateTime()> now;
  // FIT paces per mile.
  std::function<bool()> pacePerMile;
};

// The planning page's controller: the lists of templates and planned sessions, the settings and
// the one road of every change. A change answers once its file step is done; the Garmin and
// FIT exports it leads to then run one after another on this state's queue, so a slow backend
// never holds a dialog. Nothing throws to the caller.
class PlanningState : public QObject, public PlanningLinkActions {
  Q_OBJECT

 public:
  explicit PlanningState(PlanningStateServices services, QObject* parent = nullptr);
  ~PlanningState() override;

  const std::vector<TrainingSessionTemplate>& templateList() const { return templates_; }
  // Grows whenever the template list is replaced, so a view can tell a change of templates
  // from one of sessions or settings without comparing the lists.
  quint64 templatesRevision() const { return templatesRevision_; }
  const std::vector<PlannedTrainingSession>& plannedSessions() const { return plannedSessions_; }
  const std::vector<GarminWorkout>& garminWorkouts() const { return garminWorkouts_; }
  const PlanningSettings& settings() const { return settings_; }
  // Why the templates file cannot be read (so there are no templates to show); empty when it can.
  const QString& templatesProblem() const { return templatesProblem_; }
  bool isLoading() const { return loading_; }
  bool isLoadingGarminWorkouts() const { return loadingGarminWorkouts_; }
  bool hasGarminIntegration() const { return hasGarmin_; }
  const PlanningStateServices& services() const { return services_; }
  std::optional<TrainingSessionTemplate> templateById(const QString& id) const;

  void refresh();
  void reloadSettings();
  void checkGarminIntegration();
  QHash<QString, SessionLinkStatus> getSessionLinkStatus();

  bool savePlannedSession(const PlannedTrainingSession& session);
  bool updatePlannedSession(const PlannedTrainingSession& session);
  bool deletePlannedSession(const QString& id);
  bool saveTemplate(const TrainingSessionTemplate& t);
  bool updateTemplate(const TrainingSessionTemplate& t);
  bool deleteTemplate(const QString& id);

  void loadGarminWorkouts();
  void refreshGarminWorkouts();
  bool deleteGarminWorkoutById(std::int64_t workoutId);

  // PlanningLinkActions
  std::vector<TrainingSessionTemplate> templates() override { return templates_; }
  bool createManualLink(const std::optional<QString>& notes, const QString& plannedSessionId,
                        const QString& trainingSessionId) override;
  bool removeSessionLink(const QString& linkId) override;
  void deleteGarminWorkout(std::int64_t workoutId) override { deleteGarminWorkoutById(workoutId); }

  // Exports waiting or running.
  bool exportsPending() const { return !queue_.empty() || exportRunning_; }
  // The owner going away: exports still waiting finish their file and backend work, telling no
  // one, and the state goes after them (with its owner when none wait). A quit meanwhile waits
  // for them.
  void releaseAfterExports();

 Q_SIGNALS:
  void changed();
  void exportsFinished();

 private:
  void loadTemplates();
  void loadPlannedSessions();
  void enqueue(std::function<void()> job);
  void runNextExport();
  void exportSession(const PlannedTrainingSession& session, const std::optional<PlannedTrainingSession>& before);
  void syncAndExportTemplate(const TrainingSessionTemplate& t);
  std::optional<QString> syncTemplateAndStoreId(const TrainingSessionTemplate& t);
  void storeScheduleId(const QString& sessionId, const QString& scheduleId);
  void writeFitFile(const PlannedTrainingSession& session, const std::optional<TrainingSessionTemplate>& t);
  void showGarminApiError(const QString& text, std::optional<int> status);
  void notice(const QString& title, const QString& message, PlanningNoticeType type);
  QDateTime now() const;

  PlanningStateServices services_;
  void setTemplates(std::vector<TrainingSessionTemplate> list);
  std::vector<TrainingSessionTemplate> templates_;
  quint64 templatesRevision_ = 0;
  std::vector<PlannedTrainingSession> plannedSessions_;
  std::vector<GarminWorkout> garminWorkouts_;
  PlanningSettings settings_;
  QString settingsProblem_;
  QString templatesProblem_;
  bool loading_ = false;
  bool loadingGarminWorkouts_ = false;
  bool hasGarmin_ = false;
  int templateSubscription_ = -1;
  int plannedSubscription_ = -1;
  std::deque<std::function<void()>> queue_;
  bool exportRunning_ = false;
  std::unique_ptr<QuitHold> quitHold_;
};

// The Garmin answer's title and text by HTTP status.
std::pair<QString, QString> garminApiErrorText(const QString& text, std::optional<int> status);

}  // namespace vadavuv::planning
