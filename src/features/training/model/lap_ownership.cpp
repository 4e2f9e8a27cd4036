#include "features/training/model/lap_ownership.h"

#include <algorithm>
#include <numeric>

namespace vadavuv::training {

LapOwnership::LapOwnership(const std::vector<Span>& laps) : owned_(laps.size()) {
  std::vector<std::size_t> order(laps.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return laps[a].startUs < laps[b].startUs; });
  // What each lap holds once the laps that start before it have taken theirs: the earlier laps
  // all start no later, so what is left is one stretch from the latest end so far.
  qint64 latestEnd = std::numeric_limits<qint64>::min();
  for (const std::size_t i : order) {
    const qint64 from = std::max(laps[i].startUs, latestEnd);
    if (from < laps[i].endUs) {
      owned_[i] = Owned{from, laps[i].endUs};
      byTime_.push_back(i);
    }
    latestEnd = std::max(latestEnd, laps[i].endUs);
  }
  // Laps without a duration at all are points: the nearest one takes each time.
  if (byTime_.empty())
    for (const std::size_t i : order)
      if (byTime_.empty() || laps[i].startUs > owned_[byTime_.back()].fromUs) {
        owned_[i] = Owned{laps[i].startUs, laps[i].startUs};
        byTime_.push_back(i);
      }
  if (byTime_.empty()) return;
  // The times between laps go to the nearer one, the earlier on a tie.
  for (std::size_t k = 0; k + 1 < byTime_.size(); ++k) {
    Owned& before = owned_[byTime_[k]];
    Owned& after = owned_[byTime_[k + 1]];
    if (before.toUs < after.fromUs) {
      const qint64 middle = before.toUs + (after.fromUs - before.toUs) / 2;
      before.toUs = middle + 1;
      after.fromUs = middle + 1;
    }
  }
  owned_[byTime_.front()].fromUs = std::numeric_limits<qint64>::min();
  owned_[byTime_.back()].toUs = std::numeric_limits<qint64>::max();
}

std::size_t LapOwnership::ownerOf(qint64 us) const {
  if (byTime_.empty()) return 0;
  // The last owner starting at or before the time; the first owns everything before it.
  const auto after = std::upper_bound(byTime_.begin(), byTime_.end(), us,
                                      [this](qint64 t, std::size_t lap) { return t < owned_[lap].fromUs; });
  return after == byTime_.begin() ? byTime_.front() : *(after - 1);
}

}  // namespace vadavuv::training
