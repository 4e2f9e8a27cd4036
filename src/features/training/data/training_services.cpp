/*
 * Turns a missing settings repository into a std::logic_error that names the cause, where
 * dereferencing the null pointer would be undefined behaviour.
 */
#include "features/training/data/training_services.h"

#include "features/athlete_settings/data/repositories/abstract_athlete_settings_repository.h"

#include <stdexcept>

namespace vadavuv::training {

athlete::AthleteSettings TrainingServices::loadAthleteSettings() const {
  if (!athleteSettings) throw std::logic_error("Training storage was given no athlete settings");
  return athleteSettings->loadAthleteSettings();
}

}  // namespace vadavuv::training
