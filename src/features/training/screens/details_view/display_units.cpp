#include "features/training/screens/details_view/display_units.h"

#include "features/training/model/session_model.h"

namespace vadavuv::training {

namespace {
constexpr double kMilesPerKm = 0.621371;
}

DisplayUnits DisplayUnits::forSession(const TrainingSession& session, bool athleteUsesMiles) {
  DisplayUnits units;
  units.alreadyConverted = session.distanceUnits == QStringLiteral("mi");
  units.miles = athleteUsesMiles || units.alreadyConverted;
  return units;
}

double DisplayUnits::distance(double stored) const {
  const double km = stored / 1000.0;
  return miles && !alreadyConverted ? km * kMilesPerKm : km;
}

double DisplayUnits::pace(double stored) const { return miles && !alreadyConverted ? stored * 1.60934 : stored; }

double DisplayUnits::speed(double stored) const { return miles && !alreadyConverted ? stored * kMilesPerKm : stored; }

}  // namespace vadavuv::training
