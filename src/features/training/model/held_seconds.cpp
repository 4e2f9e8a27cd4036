/*
 * Decides how long each record's value stands, then spreads the values over whole seconds. The
 * longest held gap is taken from the median interval; heldSpans ends a record early at any longer
 * gap, and heldSeconds samples the spans. Times must be ascending, with one value per time.
 */
#include "features/training/model/held_seconds.h"

#include <algorithm>

namespace vadavuv::training {

namespace {

constexpr qint64 kSecondUs = 1'000'000;
constexpr qint64 kUsualIntervalsToStop = 4;

// However regular the recording, a gap this long is a stop: two stray records years apart must
// not make one another's interval usual.
constexpr qint64 kLongestHeldGapUs = 600'000'000;

// The remainder takes the sign of the time: -1.5 s has remainder -0.5 s and goes up to -1 s, while
// 1.5 s goes up to 2 s.
qint64 ceilToSecond(qint64 us) {
  const qint64 r = us % kSecondUs;
  return r == 0 ? us : r > 0 ? us - r + kSecondUs : us - r;
}

}  // namespace

qint64 longestHeldGapUs(std::span<const qint64> t) {
  std::vector<qint64> gaps;
  gaps.reserve(t.size());
  for (std::size_t k = 1; k < t.size(); ++k)
    if (t[k] > t[k - 1]) gaps.push_back(t[k] - t[k - 1]);
  if (gaps.empty()) return kShortestStopUs;
  const auto mid = gaps.begin() + static_cast<std::ptrdiff_t>(gaps.size() / 2);
  std::nth_element(gaps.begin(), mid, gaps.end());
  // A median of 1 s gives 4 s, raised to 30 s; 60 s gives 240 s; 200 s gives 800 s, cut to 600 s.
  return std::clamp(*mid * kUsualIntervalsToStop, kShortestStopUs, kLongestHeldGapUs);
}

std::vector<HeldSpan> heldSpans(std::span<const qint64> t, const HoldWindow& window) {
  const std::size_t n = t.size();
  std::vector<HeldSpan> out(n);
  if (n == 0) return out;
  const qint64 longest = longestHeldGapUs(t);
  const auto held = [&](std::size_t k) { return t[k + 1] - t[k] <= longest; };  // gap after k
  for (std::size_t k = 0; k < n; ++k) {
    HeldSpan& s = out[k];
    s.fromUs = t[k];
    if (k + 1 < n) {
      s.toUs = held(k) ? t[k + 1] : t[k];
    } else {
      // After a stop the interval before the last record is no measure, so one second is used. For
      // records at 0, 1, 2 and 100 s, the one at 2 s stands for no time and the one at 100 s for
      // one second.
      const qint64 interval = k > 0 && held(k - 1) ? t[k] - t[k - 1] : kSecondUs;
      s.toUs = window.endUs ? std::min(*window.endUs, t[k] + interval) : t[k] + interval;
    }
  }
  if (window.startUs && *window.startUs < t[0]) {
    const qint64 interval = n > 1 && held(0) ? t[1] - t[0] : kSecondUs;
    out[0].fromUs = std::max(*window.startUs, t[0] - interval);
  }
  for (HeldSpan& s : out) {
    if (window.startUs) s.fromUs = std::max(s.fromUs, *window.startUs);
    if (window.endUs) s.toUs = std::min(s.toUs, *window.endUs);
    // Clipping can turn a span outside the window around; it is made empty instead.
    if (s.toUs < s.fromUs) s.toUs = s.fromUs;
  }
  return out;
}

std::vector<HeldSecond> heldSeconds(std::span<const qint64> t, std::span<const double> values,
                                    const HoldWindow& window) {
  const std::vector<HeldSpan> spans = heldSpans(t, window);
  std::vector<HeldSecond> out;
  out.reserve(spans.size());
  // Spans are half-open, so a second starting exactly where two records meet goes to the later
  // one. A span that holds no whole second's start adds no entry.
  for (std::size_t k = 0; k < spans.size(); ++k)
    for (qint64 s = ceilToSecond(spans[k].fromUs); s < spans[k].toUs; s += kSecondUs) out.push_back({s, values[k]});
  return out;
}

}  // namespace vadavuv::training
