#pragma once

#include "features/planning/model/planning_types.h"
#include "features/athlete_settings/model/athlete_settings.h"
#include "features/training/efficiency/efficiency_types.h"
#include "features/training/model/session_model.h"
#include "utils/date_time.h"

#include <QColor>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vadavuv::athlete {
class AbstractAthleteSettingsRepository;
}

namespace vadavuv::training {

// Finds the optimal zone of a sport type; none when there is nothing to analyse. May throw.
using OptimalZoneSource = std::function<std::optional<OptimalZoneResult>(const QString& sportType)>;

// The state one details page shares between its sections: the session shown, the hover time,
// the lap colours and the athlete settings with their loading state. The page owns it, so it
// goes away when the page closes.
class TrainingSessionDetailsController : public QObject {
  Q_OBJECT

 public:
  TrainingSessionDetailsController(TrainingSession session,
                                   std::shared_ptr<athlete::AbstractAthleteSettingsRepository> settingsRepository,
                                   QObject* parent = nullptr);
  ~TrainingSessionDetailsController() override;

  // Where the optimal zone comes from; set before onInit (none leaves it empty).
  void setOptimalZoneSource(OptimalZoneSource source) { optimalZoneSource_ = std::move(source); }
  // Fills the lap colours, loads the athlete settings and the optimal zone; run once by the owner.
  void onInit();

  const TrainingSession& session() const { return session_; }
  // A new session (a saved trim); the lap colours follow.
  void setSession(TrainingSession session);

  const std::optional<DateTime>& currentTime() const { return currentTime_; }
  void updateCurrentTime(std::optional<DateTime> time);

  const std::vector<QColor>& lapColors() const { return lapColors_; }
  const std::optional<athlete::AthleteSettings>& athleteSettings() const { return athleteSettings_; }
  // Settings loaded by a view of the page (the quick trim view's graph).
  void setAthleteSettings(athlete::AthleteSettings settings);
  bool isLoading() const { return isLoading_; }
  const QString& errorMessage() const { return errorMessage_; }
  bool usesMiles() const;

  bool hasAnySamples() const { return session_.hasAnySamples(); }

  // The graph's trim: cuts a copy of `session` to the range and asks for the trim view on it.
  void handleTrim(const TrainingSession& session, const DateTime& start, const DateTime& end);
  // The planned session's template whose graph the page shows.
  const std::optional<planning::TrainingSessionTemplate>& templateToShow() const { return templateToShow_; }
  void setTemplateToShow(std::optional<planning::TrainingSessionTemplate> t);
  const std::optional<OptimalZoneResult>& optimalZone() const { return optimalZone_; }

 Q_SIGNALS:
  void sessionChanged();
  void currentTimeChanged();
  void lapColorsChanged();
  void athleteSettingsChanged();
  void loadingChanged();
  void trimViewRequested(const vadavuv::training::TrainingSession& trimmed);
  void templateToShowChanged();
  void optimalZoneChanged();

 private:
  void recomputeLapColors();
  void loadAthleteSettings();
  void loadOptimalZone();

  TrainingSession session_;
  std::shared_ptr<athlete::AbstractAthleteSettingsRepository> settingsRepository_;
  std::optional<DateTime> currentTime_;
  std::vector<QColor> lapColors_;
  std::optional<athlete::AthleteSettings> athleteSettings_;
  bool isLoading_ = true;
  QString errorMessage_;
  std::optional<planning::TrainingSessionTemplate> templateToShow_;
  OptimalZoneSource optimalZoneSource_;
  std::optional<OptimalZoneResult> optimalZone_;
};

}  // namespace vadavuv::training
