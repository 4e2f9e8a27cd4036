/*
 * Turns a session's times into the clock shown for it. Model times already contain the session's
 * offset, so it is taken off before a QDateTime with that offset is built; stored instants are
 * re-expressed as machine-local times with the same calendar fields. An offset of zero selects the
 * machine's own zone throughout.
 */
#include "features/training/model/session_wall_clock.h"

#include "features/training/model/session_model.h"
#include "utils/local_day_time.h"

namespace vadavuv::training {

namespace {

// Floor division, so instants before the epoch keep their sub-millisecond part positive.
qint64 wallClockMilliseconds(qint64 us) { return us / 1000 - (us % 1000 < 0 ? 1 : 0); }

}  // namespace

// With offset 7200, a model time of 12:00 becomes the instant 10:00 UTC, which reads 12:00 at
// +02:00.
QDateTime sessionWallClock(qint64 utcOffsetSeconds, const DateTime& modelTime) {
  const qint64 ms = wallClockMilliseconds(modelTime.microseconds());
  if (utcOffsetSeconds == 0) return QDateTime::fromMSecsSinceEpoch(ms, Qt::LocalTime);
  // The model time is the instant plus the offset.
  return QDateTime::fromMSecsSinceEpoch(ms - utcOffsetSeconds * 1000, Qt::OffsetFromUTC,
                                        static_cast<int>(utcOffsetSeconds));
}

QDateTime sessionWallClock(const TrainingSession& session, const DateTime& modelTime) {
  return sessionWallClock(session.startTimeUtcOffset, modelTime);
}

QString sessionClockText(qint64 utcOffsetSeconds, const DateTime& modelTime) {
  return sessionWallClock(utcOffsetSeconds, modelTime).toString(QStringLiteral("HH:mm:ss"));
}

DateTime sessionWallClockAsLocal(qint64 utcOffsetSeconds, qint64 instantMicroseconds) {
  if (utcOffsetSeconds == 0) return DateTime::fromMicroseconds(instantMicroseconds, false);
  const qint64 ms = wallClockMilliseconds(instantMicroseconds);
  const QDateTime wall =
      QDateTime::fromMSecsSinceEpoch(ms, Qt::OffsetFromUTC, static_cast<int>(utcOffsetSeconds));
  const QDateTime local = localDateTimeOnDay(wall.date(), wall.time());
  // QDateTime holds whole milliseconds, so the microseconds cut off are added back: -1500 gives ms
  // -2 and a rest of 500.
  return DateTime::fromMicroseconds(local.toMSecsSinceEpoch() * 1000 + (instantMicroseconds - ms * 1000), false);
}

SessionClockShift::SessionClockShift(qint64 offsetSeconds, qint64 startUs, qint64 endUs) : offset_(offsetSeconds) {
  if (offset_ == 0) return;
  startShift_ = sessionWallClockAsLocal(offset_, startUs).microseconds() - startUs;
  // Equal shifts at both ends let at() add one number instead of converting through the calendar.
  steady_ = sessionWallClockAsLocal(offset_, endUs).microseconds() - endUs == startShift_;
}

DateTime SessionClockShift::at(qint64 us) const {
  if (offset_ == 0) return DateTime::fromMicroseconds(us, false);
  if (steady_) return DateTime::fromMicroseconds(us + startShift_, false);
  return sessionWallClockAsLocal(offset_, us);
}

}  // namespace vadavuv::training
