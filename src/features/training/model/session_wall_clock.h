#pragma once

#include "utils/date_time.h"

#include <QDateTime>

namespace vadavuv::training {

struct TrainingSession;

// Every time and date shown of a session is its own wall clock: the clock where it was
// recorded, by its stored UTC offset, or the machine's zone for a session without one (0: FIT
// and TCX files name no zone). A session model holds its times shifted by that offset (see
// session_model.h); a stored row holds the instant itself. Both come through here, so every
// screen, the explorer and the dashboards agree on a session's day and clock.

// The wall clock at a time of a session model whose stored offset is given; its date and time
// fields are what the screens show.
QDateTime sessionWallClock(qint64 utcOffsetSeconds, const DateTime& modelTime);
QDateTime sessionWallClock(const TrainingSession& session, const DateTime& modelTime);
// "HH:mm:ss" of that wall clock.
QString sessionClockText(qint64 utcOffsetSeconds, const DateTime& modelTime);

// The wall clock at a stored instant (microseconds since the epoch) of a session with the given
// stored offset, as a local date-time with the same calendar fields: rows of the metric query
// fall on the session's own day whatever the machine's zone.
DateTime sessionWallClockAsLocal(qint64 utcOffsetSeconds, qint64 instantMicroseconds);

// sessionWallClockAsLocal over one session's stored instants: they move by one amount, unless a
// daylight-saving change of the machine's zone falls inside the session.
class SessionClockShift {
 public:
  SessionClockShift(qint64 offsetSeconds, qint64 startUs, qint64 endUs);
  DateTime at(qint64 us) const;

 private:
  qint64 offset_ = 0;
  qint64 startShift_ = 0;
  bool steady_ = true;
};

}  // namespace vadavuv::training
