#pragma once

#include <QString>

namespace vadavuv::training {

struct TrainingSession;

// How the page turns stored figures into the athlete's unit. Loaded and imported sessions both
// hold the stored units (metres, km/h, min/km); a session whose distance unit reads "mi" (a
// miles copy made for display) is taken as converted already, so nothing is converted twice.
struct DisplayUnits {
  bool miles = false;           // the athlete's speed unit
  bool alreadyConverted = false;  // the session's figures are miles already

  static DisplayUnits forSession(const TrainingSession& session, bool athleteUsesMiles);

  // Distance figure (metres, or the stored miles form) in km or mi.
  double distance(double stored) const;
  // A session speed (km/h, or the stored miles form) in km/h or mph.
  double speed(double stored) const;
  // A pace (minutes per km, or the stored miles form) per km or per mile.
  double pace(double stored) const;
  QString distanceUnit() const { return miles ? QStringLiteral("mi") : QStringLiteral("km"); }
  QString speedUnit() const { return miles ? QStringLiteral("mph") : QStringLiteral("km/h"); }
  QString paceUnit() const { return miles ? QStringLiteral("min/mi") : QStringLiteral("min/km"); }
};

}  // namespace vadavuv::training
