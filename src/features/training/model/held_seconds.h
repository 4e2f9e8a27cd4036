#pragma once

#include <QtGlobal>

#include <optional>
#include <span>
#include <vector>

namespace vadavuv::training {

// The recording as the analyses read it: one value a second, each record's value held until the
// next record while the timer runs. Files carry no timer state once stored, so a stop is told by
// its gap: no records for longer than 30 s and four usual intervals, and always after ten minutes
// without one (smart recording
// writes every 1-8 s, some devices every minute; an auto-pause or a stopped timer writes
// nothing). A record before a stop stands for no time, so a stop is no time at all.

inline constexpr qint64 kShortestStopUs = 30'000'000;

// The span the records are read over (a lap, a leg): the first record also stands from the
// start and the last up to the end, each for at most one interval (a sensor that started late or
// stopped early does not fill the rest); nothing outside it counts.
struct HoldWindow {
  std::optional<qint64> startUs, endUs;
};

// The time [fromUs, toUs) one record stands for; empty when it stands for none.
struct HeldSpan {
  qint64 fromUs = 0;
  qint64 toUs = 0;
  qint64 micros() const { return toUs > fromUs ? toUs - fromUs : 0; }
};

// The longest gap between records that is held rather than a stop, for these record times.
qint64 longestHeldGapUs(std::span<const qint64> timesUs);

// One span per record, for record times sorted ascending and unique. Without a window end the
// last record stands for one interval (its preceding one, else a second).
std::vector<HeldSpan> heldSpans(std::span<const qint64> timesUs, const HoldWindow& window = {});

// One held second: its start on the whole-second grid and the value held through it.
struct HeldSecond {
  qint64 us = 0;
  double value = 0.0;
};

// The held values on the whole-second grid, in time order: a second belongs to the record whose
// span holds its start. Consecutive entries one second apart run on; any wider step is a stop.
std::vector<HeldSecond> heldSeconds(std::span<const qint64> timesUs, std::span<const double> values,
                                    const HoldWindow& window = {});

}  // namespace vadavuv::training
