#include "features/training/util/zone_calculator/zone_sharing.h"

#include "features/training/model/held_seconds.h"

#include <algorithm>
#include <cmath>

namespace vadavuv::training {

namespace {

// Neighbouring zones may share a bound or overlap by a rounding step (the pace defaults 6.07 and
// 6.08); a zone reaching more than a quarter of the narrower one's width into another overlaps it.
bool reachesInto(double lowA, double highA, double lowB, double highB) {
  const double shared = std::min(highA, highB) - std::max(lowA, lowB);
  const double narrower = std::min(highA - lowA, highB - lowB);
  return shared > 0.0 && shared > narrower / 4.0;
}

}  // namespace

ZoneSharing::ZoneSharing(std::vector<std::pair<double, double>> ranges) {
  const std::size_t n = ranges.size();
  low_.reserve(n);
  high_.reserve(n);
  for (const auto& [a, b] : ranges) {
    low_.push_back(std::min(a, b));
    high_.push_back(std::max(a, b));
  }
  band_.assign(n, false);
  // The zone overlapping the most others leaves the ladder first (on a tie the later one), until
  // no two ladder zones overlap: Sweet Spot overlaps two zones, each of those only Sweet Spot.
  for (;;) {
    int worst = -1;
    int worstCount = 0;
    for (std::size_t i = 0; i < n; ++i) {
      if (band_[i]) continue;
      int count = 0;
      for (std::size_t j = 0; j < n; ++j)
        if (j != i && !band_[j] && reachesInto(low_[i], high_[i], low_[j], high_[j])) ++count;
      if (count > 0 && count >= worstCount) {
        worst = int(i);
        worstCount = count;
      }
    }
    if (worst < 0) break;
    band_[std::size_t(worst)] = true;
  }
  for (std::size_t i = 0; i < n; ++i)
    if (!band_[i]) ladder_.push_back(i);
  std::stable_sort(ladder_.begin(), ladder_.end(), [this](std::size_t a, std::size_t b) { return low_[a] < low_[b]; });
}

int ZoneSharing::ladderZone(double value) const {
  if (ladder_.empty()) return -1;
  // The last rung whose lower bound is at or below the value; below every rung, the lowest.
  const auto above = std::upper_bound(ladder_.begin(), ladder_.end(), value,
                                      [this](double v, std::size_t zone) { return v < low_[zone]; });
  return int(above == ladder_.begin() ? ladder_.front() : *(above - 1));
}

std::vector<qint64> zoneMicroseconds(const std::vector<ZoneSample>& samples, const ZoneSharing& sharing,
                                     const ZoneWindow& window) {
  std::vector<qint64> out(sharing.size(), 0);
  if (samples.empty() || sharing.size() == 0) return out;
  const auto credit = [&](double value, qint64 span) {
    // A value that is no number has no zone.
    if (span <= 0 || std::isnan(value)) return;
    if (const int rung = sharing.ladderZone(value); rung >= 0) out[std::size_t(rung)] += span;
    sharing.forEachBand(value, [&](std::size_t band) { out[band] += span; });
  };
  // Times going back count nothing: the walk keeps the last sample that moved forward.
  std::vector<qint64> times;
  std::vector<double> values;
  times.reserve(samples.size());
  values.reserve(samples.size());
  for (const ZoneSample& s : samples) {
    if (!times.empty() && s.us <= times.back()) continue;
    times.push_back(s.us);
    values.push_back(s.value);
  }
  // One sample alone has no interval of its own to stand for.
  if (times.size() < 2) return out;
  const std::vector<HeldSpan> spans = heldSpans(times, HoldWindow{window.startUs, window.endUs});
  for (std::size_t k = 0; k < spans.size(); ++k) {
    // Without a window end the last sample adds nothing of its own.
    if (k + 1 == spans.size() && !window.endUs) break;
    credit(values[k], spans[k].micros());
  }
  return out;
}

}  // namespace vadavuv::training
