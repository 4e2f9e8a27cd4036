/*
 * Gives the laps of a session their cumulative effort series, using the athlete's thresholds or
 * the fallback ones. Laps scored by TSS are collected per sub-session and scored together, while
 * the others are scored one by one. Work is done on a copy, so a failure halfway leaves nothing
 * half scored. The total is read from the finished series and therefore needs the scoring, or a
 * load from storage, first.
 */
#include "features/training/load/training_load_service.h"

#include "features/athlete_settings/data/repositories/abstract_athlete_settings_repository.h"
#include "features/training/model/session_model.h"
#include "vadavuv_logger/log_manager.h"

#include <exception>

namespace vadavuv::training {

QString loadSportOfLap(const TrainingSession& session, const TrainingSubSession& sub, const Lap& lap) {
  for (const QString* sport : {&sub.type, &session.type, &lap.type}) {
    if (TrainingLoadCalculator::isCyclingSport(*sport) || TrainingLoadCalculator::isRunningSport(*sport)) return *sport;
  }
  // With no cycling or running sport named anywhere, the sub-session's type is returned as it is,
  // even if empty; heart rate can still give such a lap a score.
  return sub.type;
}

TrainingLoadService::TrainingLoadService(std::shared_ptr<athlete::AbstractAthleteSettingsRepository> settings)
    : settings_(std::move(settings)) {}

// A failed read is logged as a warning and not passed on, so missing settings do not stop the
// scoring.
LoadSettings TrainingLoadService::getAthleteSettings() const {
  if (!settings_) return LoadSettings::fallback();
  try {
    const auto stored = settings_->loadStoredAthleteSettings();
    return stored ? LoadSettings::from(*stored) : LoadSettings::fallback();
  } catch (const std::exception& e) {
    getLogger().warning(QStringLiteral("Athlete settings unavailable for the training load, using defaults"),
                        QString::fromUtf8(e.what()));
    return LoadSettings::fallback();
  }
}

TrainingSession TrainingLoadService::calculateEffortForSession(const TrainingSession& session) const {
  return calculateEffortForSession(session, getAthleteSettings());
}

TrainingSession TrainingLoadService::calculateEffortForSession(const TrainingSession& session,
                                                               const LoadSettings& settings) const {
  try {
    // The lap pointers collected below point into this copy; they stay valid because no lap is
    // added or removed while they are in use.
    TrainingSession out = session;
    for (auto& sub : out.sessions) {
      // A ride's power laps are scored together: the rolling means and NP run over the whole
      // ride, not restart on every lap.
      std::vector<Lap*> ride;
      for (auto& lap : sub.laps) {
        const QString sport = loadSportOfLap(session, sub, lap);
        if (TrainingLoadCalculator::scoreFor(lap, sport, settings) == LoadScore::tss)
          ride.push_back(&lap);
        else
          lap.effortScoreSamples = TrainingLoadCalculator::calculateEffortForLap(lap, sport, settings);
      }
      if (ride.empty()) continue;
      std::vector<const RealSeries*> power;
      for (const Lap* lap : ride) power.push_back(&lap->powerSamples);
      // An end that is not after the start is treated as unknown rather than cutting the ride
      // short.
      const std::optional<qint64> rideEnd =
          sub.endTime.isAfter(sub.startTime) ? std::optional<qint64>(sub.endTime.microseconds()) : std::nullopt;
      // The result holds one series per lap in the order given, so scored[l] belongs to ride[l].
      std::vector<RealSeries> scored = TrainingLoadCalculator::calculateTSS(power, settings.ftp, rideEnd);
      for (std::size_t l = 0; l < ride.size(); ++l) ride[l]->effortScoreSamples = std::move(scored[l]);
    }
    return out;
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Failed to calculate effort scores for session ") + session.id,
                      QString::fromUtf8(e.what()));
    return session;
  }
}

double TrainingLoadService::getTotalEffortForSession(const TrainingSession& session) {
  double total = 0.0;
  for (const auto& sub : session.sessions)
    for (const auto& lap : sub.laps) {
      // A lap read back from storage may end on a boundary sample that holds the next lap's
      // first value: the series then restarts, and the value before the drop is this lap's.
      const RealSeries& series = lap.effortScoreSamples;
      // 5, 12, 0 adds 12 at the drop and 0 at the end, so the boundary sample changes nothing.
      // Equal neighbours are no drop, and an empty series adds nothing.
      for (const auto* it = series.begin(); it != series.end(); ++it) {
        const auto* next = it + 1;
        if (next == series.end() || next->value < it->value) total += it->value;
      }
    }
  return total;
}

}  // namespace vadavuv::training
