#pragma once

#include "features/settings/models/athlete_settings.h"
#include "features/training/model/session_model.h"
#include "utils/date_time.h"

#include <QColor>
#include <QObject>

#include <memory>
#include <optional>
#include <vector>

namespace vadavuv::athlete {
class AbstractAthleteSettingsRepository;
}

namespace vadavuv::training {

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

  // Fills the lap colours and loads the athlete settings; run once by the owner.
  void onInit();

  const TrainingSession& session() const { return session_; }
  // A new session (a saved trim); the lap colours follow.
  void setSession(TrainingSession session);

  const std::optional<DateTime>& currentTime() const { return currentTime_; }
  void updateCurrentTime(std::optional<DateTime> time);

  const std::vector<QColor>& lapColors() const { return lapColors_; }
  const std::optional<athlete::AthleteSettings>& athleteSettings() const { return athleteSettings_; }
  bool isLoading() const { return isLoading_; }
  const QString& errorMessage() const { return errorMessage_; }
  bool usesMiles() const;

  bool hasAnySamples() const { return session_.hasAnySamples(); }

  // The graph's trim: cuts a copy of `session` to the range and asks for the trim view on it.
  void handleTrim(const TrainingSession& session, const DateTime& start, const DateTime& end);

 Q_SIGNALS:
  void sessionChanged();
  void currentTimeChanged();
  void lapColorsChanged();
  void athleteSettingsChanged();
  void loadingChanged();
  void trimViewRequested(const vadavuv::training::TrainingSession& trimmed);

 private:
  void recomputeLapColors();
  void loadAthleteSettings();

  TrainingSession session_;
  std::shared_ptr<athlete::AbstractAthleteSettingsRepository> settingsRepository_;
  std::optional<DateTime> currentTime_;
  std::vector<QColor> lapColors_;
  std::optional<athlete::AthleteSettings> athleteSettings_;
  bool isLoading_ = true;
  QString errorMessage_;
};

}  // namespace vadavuv::training
