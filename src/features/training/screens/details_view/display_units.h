#pragma once

#include "features/training/model/session_sports.h"

#include <QString>

namespace vadavuv::training {

struct TrainingSession;

// How the page turns stored figures into the athlete's unit. Loaded and imported sessions both
// hold the stored units (metres, km/h, min/km); a session whose distance unit reads "mi" (a
// miles copy made for display) is taken as converted already, so nothing is converted twice.
struct DisplayUnits {
  bool miles = false;           // the athlete's speed unit
  bool alreadyConverted = false;  // the session's figures are miles already
  // The session's running cadence is stored per foot (strides a minute, as FIT and TCX files
  // hold it): a runner reads steps a minute, twice that.
  bool runningCadenceInStrides = false;

  static DisplayUnits forSession(const TrainingSession& session, bool athleteUsesMiles);
  // The athlete's unit for figures in the stored units (chart samples, lap series).
  static DisplayUnits stored(bool athleteUsesMiles) { return DisplayUnits{athleteUsesMiles, false}; }

  // Distance figure (metres, or the stored miles form) in km or mi.
  double distance(double stored) const;
  // A session speed (km/h, or the stored miles form) in km/h or mph.
  double speed(double stored) const;
  // A pace (minutes per km, or the stored miles form) per km or per mile.
  double pace(double stored) const;
  // An altitude, ascent or descent (metres) in m or ft; altitudes are never stored in feet.
  double elevation(double metres) const;
  // A swim's pace (minutes per km) as seconds per 100 m or per 100 yd.
  double swimPaceSeconds(double minutesPerKm) const;
  QString distanceUnit() const { return miles ? QStringLiteral("mi") : QStringLiteral("km"); }
  QString speedUnit() const { return miles ? QStringLiteral("mph") : QStringLiteral("km/h"); }
  QString paceUnit() const { return miles ? QStringLiteral("min/mi") : QStringLiteral("min/km"); }
  QString elevationUnit() const { return miles ? QStringLiteral("ft") : QStringLiteral("m"); }
  QString swimPaceUnit() const { return miles ? QStringLiteral("/100yd") : QStringLiteral("/100m"); }
  // A cadence of a part of `sport`: a run's in steps a minute ("spm"), any other in "rpm".
  double cadence(double stored, const QString& sport) const;
  static QString cadenceUnit(const QString& sport);
};

// Running, trail running and track running, by a stored type.
bool isRunningCadenceType(const QString& type);

}  // namespace vadavuv::training
