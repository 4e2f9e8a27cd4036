#pragma once

#include "data/duckdb/sleep/sleep_samples.h"

#include <QDateTime>
#include <QString>

#include <map>

namespace vadavuv::sleep {

// A phase this far before a night's start or after its end is taken as a stray entry (a level
// key years early, an offset of millions of hours), never as part of the night.
inline constexpr qint64 kNightMarginSeconds = 3'600;
// No night is taken as longer than this, whatever its end says.
inline constexpr qint64 kMaxNightSpanSeconds = 48 * 3'600;

// The instants a night's phases may lie in: from an hour before its start to an hour after its
// end (its end at most two days after the start; the start alone when the end is unknown or
// earlier). Empty (nothing inside) for a night without a start.
struct NightWindow {
  QDateTime from;
  QDateTime to;
  bool contains(const QDateTime& at) const { return from.isValid() && at >= from && at <= to; }
  bool contains(qint64 epochMs) const;
};
NightWindow nightWindow(const QDateTime& start, const QDateTime& end);

// The phases inside the night's window; each one outside is logged by its instant, with the
// night's name, and counted in `dropped` when given.
std::map<QDateTime, duck::SleepPhase> hypnogramWithinNight(const std::map<QDateTime, duck::SleepPhase>& hypnogram,
                                                           const QDateTime& start, const QDateTime& end,
                                                           const QString& nightName, int* dropped = nullptr);

}  // namespace vadavuv::sleep
