#include "features/training/screens/details_view/display_units.h"

#include "features/training/model/session_model.h"

namespace vadavuv::training {

namespace {
constexpr double kMetresPerMile = 1609.344;
constexpr double kMetresPerFoot = 0.3048;
constexpr double kMetresPerYard = 0.9144;
constexpr double kKmPerMile = kMetresPerMile / 1000.0;
}  // namespace

DisplayUnits DisplayUnits::forSession(const TrainingSession& session, bool athleteUsesMiles) {
  DisplayUnits units;
  units.alreadyConverted = session.distanceUnits == QStringLiteral("mi");
  units.miles = athleteUsesMiles || units.alreadyConverted;
  return units;
}

double DisplayUnits::distance(double stored) const {
  return miles && !alreadyConverted ? stored / kMetresPerMile : stored / 1000.0;
}

double DisplayUnits::pace(double stored) const { return miles && !alreadyConverted ? stored * kKmPerMile : stored; }

double DisplayUnits::speed(double stored) const { return miles && !alreadyConverted ? stored / kKmPerMile : stored; }

double DisplayUnits::elevation(double metres) const { return miles ? metres / kMetresPerFoot : metres; }

double DisplayUnits::swimPaceSeconds(double minutesPerKm) const {
  // Minutes per km: seconds per metre = minutes × 60 / 1000.
  const double secondsPerMetre = minutesPerKm * 60.0 / 1000.0;
  return secondsPerMetre * (miles ? 100.0 * kMetresPerYard : 100.0);
}

}  // namespace vadavuv::training
