/*
 * Holds the state that the sections of a details page share and emits a signal when a part of it
 * is replaced. onInit makes the first fill in a fixed order: lap colours, athlete settings, then
 * the optimal zone. Later changes come in through the setters or through the repository's saved
 * signal. New values are stored before their signal goes out, so a slot can read them back from
 * the getters.
 */
#include "features/training/screens/details_view/training_session_details_controller.h"

#include "features/athlete_settings/data/repositories/abstract_athlete_settings_repository.h"
#include "features/training/screens/details_view/session_laps.h"
#include "features/training/session_trimmer/session_trimmer.h"

#include <exception>
#include "l10n/texts/session_texts.h"

namespace vadavuv::training {

TrainingSessionDetailsController::TrainingSessionDetailsController(
    TrainingSession session, std::shared_ptr<athlete::AbstractAthleteSettingsRepository> settingsRepository,
    QObject* parent)
    : QObject(parent), session_(std::move(session)), settingsRepository_(std::move(settingsRepository)) {
  // A save made anywhere in the app (Settings › General) reaches the page while it is open.
  if (settingsRepository_) {
    // Passing `this` as the context object ends the connection with the controller, so a shared
    // repository that lives longer cannot call into a destroyed page.
    connect(settingsRepository_.get(), &athlete::AbstractAthleteSettingsRepository::saved, this,
            [this](const athlete::AthleteSettings& saved) {
              // isLoading_ starts out true, so a save that arrives before onInit has finished
              // loading is ignored; the load itself reads the repository.
              if (isLoading_) return;
              // Cleared before the settings are stored, so slots of athleteSettingsChanged no
              // longer read the message of an earlier failed load.
              errorMessage_.clear();
              setAthleteSettings(saved);
            });
  }
}

TrainingSessionDetailsController::~TrainingSessionDetailsController() = default;

void TrainingSessionDetailsController::onInit() {
  recomputeLapColors();
  loadAthleteSettings();
  loadOptimalZone();
}

void TrainingSessionDetailsController::setTemplateToShow(std::optional<planning::TrainingSessionTemplate> t) {
  templateToShow_ = std::move(t);
  Q_EMIT templateToShowChanged();
}

void TrainingSessionDetailsController::loadOptimalZone() {
  // Without a source the zone stays empty and no signal is sent.
  if (!optimalZoneSource_) return;
  try {
    optimalZone_ = optimalZoneSource_(session_.type);
    Q_EMIT optimalZoneChanged();
  } catch (const std::exception&) {
    // A failed lookup keeps the value it had; the graph just shows no band.
  }
}

void TrainingSessionDetailsController::setSession(TrainingSession session) {
  session_ = std::move(session);
  // Runs after the session is replaced and before sessionChanged, so listeners of either signal
  // find colours counted from the new session's laps.
  recomputeLapColors();
  Q_EMIT sessionChanged();
}

void TrainingSessionDetailsController::updateCurrentTime(std::optional<DateTime> time) {
  // Two empty times also compare equal, so clearing the hover twice emits once.
  if (currentTime_ == time) return;
  currentTime_ = time;
  Q_EMIT currentTimeChanged();
}

void TrainingSessionDetailsController::handleTrim(const TrainingSession& session, const DateTime& start,
                                                  const DateTime& end) {
  // The cut session is a temporary passed by reference: a directly connected slot must copy what
  // it wants to keep. The controller's own session is not changed.
  Q_EMIT trimViewRequested(trimTrainingSession(session, start, end));
}

bool TrainingSessionDetailsController::usesMiles() const {
  // While no settings are loaded the answer is false.
  return athleteSettings_ && athleteSettings_->speedUnit == athlete::SpeedUnit::miles;
}

void TrainingSessionDetailsController::recomputeLapColors() {
  lapColors_ = lapColorsFor(flattenedLaps(session_).size());
  Q_EMIT lapColorsChanged();
}

void TrainingSessionDetailsController::setAthleteSettings(athlete::AthleteSettings settings) {
  // An empty optional never equals a value, so the first settings always get through and emit.
  if (athleteSettings_ == settings) return;
  athleteSettings_ = std::move(settings);
  Q_EMIT athleteSettingsChanged();
}

void TrainingSessionDetailsController::loadAthleteSettings() {
  isLoading_ = true;
  errorMessage_.clear();
  try {
    // Thrown inside the try so that a missing repository ends like a failed load, with a message
    // and the default settings.
    if (!settingsRepository_) throw std::runtime_error("no athlete settings repository is registered");
    athleteSettings_ = settingsRepository_->loadAthleteSettings();
  } catch (const std::exception& e) {
    errorMessage_ = l10n::uiText(l10n::SessionText::detailsAthleteSettingsFailed) + QString::fromUtf8(e.what());
    athleteSettings_ = athlete::AthleteSettings::defaultSettings();
  }
  // Reset before both signals, so a slot of athleteSettingsChanged already sees the load as
  // finished.
  isLoading_ = false;
  Q_EMIT athleteSettingsChanged();
  Q_EMIT loadingChanged();
}

}  // namespace vadavuv::training

#include "moc_training_session_details_controller.cpp"
