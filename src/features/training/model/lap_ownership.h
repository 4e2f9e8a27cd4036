#pragma once

#include <QtGlobal>

#include <cstddef>
#include <limits>
#include <vector>

namespace vadavuv::training {

// Which lap a record belongs to, the same when a file is read and when a stored session is
// loaded: the lap whose [start, start + elapsed) holds it, so a record on the boundary of two
// laps is the later lap's first (on 1 Hz legs the next leg's first sample). Where laps overlap,
// the one that starts first holds the shared time; a time no lap holds goes to the nearest lap
// (the earlier one on a tie), so the records before the first lap and after the last are kept.
class LapOwnership {
 public:
  struct Span {
    qint64 startUs = 0;
    qint64 endUs = 0;
  };
  // [fromUs, toUs) of the times a lap owns; empty for a lap that owns none.
  struct Owned {
    qint64 fromUs = std::numeric_limits<qint64>::min();
    qint64 toUs = std::numeric_limits<qint64>::min();
    bool isEmpty() const { return toUs <= fromUs; }
  };

  explicit LapOwnership(const std::vector<Span>& laps);

  // The lap (its position in the given list) a time belongs to; 0 without laps.
  std::size_t ownerOf(qint64 us) const;
  const Owned& owned(std::size_t lap) const { return owned_[lap]; }

 private:
  std::vector<Owned> owned_;         // by lap position
  std::vector<std::size_t> byTime_;  // laps that own times, in time order
};

}  // namespace vadavuv::training
