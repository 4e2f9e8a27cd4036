/*
 * Converts stored figures for display. forSession fixes the flags once from the session and the
 * athlete's choice, and the conversion methods then only read them, so figures and unit names
 * agree when both come from the same object.
 */
#include "features/training/screens/details_view/display_units.h"

#include "features/training/model/session_model.h"
#include "features/training/model/sport_key.h"

namespace vadavuv::training {

namespace {
constexpr double kMetresPerMile = 1609.344;
constexpr double kMetresPerFoot = 0.3048;
constexpr double kMetresPerYard = 0.9144;
constexpr double kKmPerMile = kMetresPerMile / 1000.0;
}  // namespace

// No one runs below 120 steps a minute, and no one's feet turn 120 strides a minute: an average
// below it is per foot.
constexpr double kLowestRunningStepRate = 120.0;

bool isRunningCadenceType(const QString& type) {
  const QString key = sportKey(type);
  return key.contains(QLatin1String("run")) || key.contains(QLatin1String("trail")) || key.contains(QLatin1String("track"));
}

DisplayUnits DisplayUnits::forSession(const TrainingSession& session, bool athleteUsesMiles) {
  DisplayUnits units;
  // A session already in miles switches miles on even for an athlete using kilometres, since its
  // figures are not converted back.
  units.alreadyConverted = session.distanceUnits == QStringLiteral("mi");
  units.miles = athleteUsesMiles || units.alreadyConverted;
  double sum = 0;
  int parts = 0;
  for (const auto& sub : session.sessions)
    if (isRunningCadenceType(sub.type) && sub.cadenceAverage > 0) {
      sum += sub.cadenceAverage;
      ++parts;
    }
  // The session's own average counts only when no running part has one.
  if (parts == 0 && isRunningCadenceType(session.type) && session.cadenceAverage > 0) {
    sum = session.cadenceAverage;
    parts = 1;
  }
  // The mean is unweighted by duration: parts of 82 and 86 give 84, so strides, and 84 is shown as
  // 168. Without any average the flag stays false and cadence is left as stored.
  units.runningCadenceInStrides = parts > 0 && sum / parts < kLowestRunningStepRate;
  return units;
}

double DisplayUnits::cadence(double stored, const QString& sport) const {
  return runningCadenceInStrides && isRunningCadenceType(sport) ? stored * 2.0 : stored;
}

QString DisplayUnits::cadenceUnit(const QString& sport) {
  return isRunningCadenceType(sport) ? QStringLiteral("spm") : QStringLiteral("rpm");
}

double DisplayUnits::distance(double stored) const {
  // Metres: 8046.72 gives 5 mi. The converted form is in thousandths of a mile, so 5000 also gives
  // 5.
  return miles && !alreadyConverted ? stored / kMetresPerMile : stored / 1000.0;
}

// Time per distance grows with the longer unit, so pace multiplies where speed divides: 5 min/km
// is about 8.05 min/mi.
double DisplayUnits::pace(double stored) const { return miles && !alreadyConverted ? stored * kKmPerMile : stored; }

double DisplayUnits::speed(double stored) const { return miles && !alreadyConverted ? stored / kKmPerMile : stored; }

double DisplayUnits::elevation(double metres) const { return miles ? metres / kMetresPerFoot : metres; }

double DisplayUnits::swimPaceSeconds(double minutesPerKm) const {
  // Minutes per km: seconds per metre = minutes × 60 / 1000.
  const double secondsPerMetre = minutesPerKm * 60.0 / 1000.0;
  // 20 min/km is 1.2 s per metre: 120 s per 100 m, or about 109.7 s per 100 yd.
  return secondsPerMetre * (miles ? 100.0 * kMetresPerYard : 100.0);
}

}  // namespace vadavuv::training
