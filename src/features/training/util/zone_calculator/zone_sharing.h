#pragma once

#include <QtGlobal>

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace vadavuv::training {

// How one list of zones shares out values on a scale where more is harder (bpm, per cent of
// FTP, speed). The zones that do not overlap each other form a ladder: each holds from its lower
// bound up to the next one's, the lowest also everything below and the highest everything
// above, so every value has exactly one of them. A zone that overlaps the ladder (a band such as
// Sweet Spot, 84-97 % over Tempo and Threshold) holds the values between its own bounds and is
// counted on its own, beside the ladder.
class ZoneSharing {
 public:
  // Each zone's two bounds on the scale, in list order; either may be the larger.
  explicit ZoneSharing(std::vector<std::pair<double, double>> ranges);

  std::size_t size() const { return low_.size(); }
  bool isBand(std::size_t position) const { return band_[position]; }
  // The list position of the ladder zone that holds `value`; -1 only without zones.
  int ladderZone(double value) const;
  // Each band holding `value` (both bounds included), by list position.
  template <class F>
  void forEachBand(double value, F&& f) const {
    for (std::size_t i = 0; i < low_.size(); ++i)
      if (band_[i] && low_[i] <= value && value <= high_[i]) f(i);
  }

 private:
  std::vector<double> low_, high_;
  std::vector<bool> band_;
  std::vector<std::size_t> ladder_;  // list positions by lower bound
};

// One sample of a walk: its time in microseconds and its value on the sharing's scale.
struct ZoneSample {
  qint64 us = 0;
  double value = 0.0;
};

// The span a walk shares out. A sample stands for the time it is held (model/held_seconds.h):
// up to the next sample's time while the timer runs, none before a stop; the first also stands
// from the window's start, and the last to its end, each for at most one sample interval (a
// sensor that started late or stopped early does not fill the rest). Nothing outside the window
// counts.
struct ZoneWindow {
  std::optional<qint64> startUs, endUs;
};

// Microseconds per zone, in list order, of samples sorted by time; spans that go back in time
// count nothing.
std::vector<qint64> zoneMicroseconds(const std::vector<ZoneSample>& samples, const ZoneSharing& sharing,
                                     const ZoneWindow& window = {});

}  // namespace vadavuv::training
