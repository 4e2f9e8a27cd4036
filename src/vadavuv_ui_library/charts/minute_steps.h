#pragma once

#include <QDateTime>

#include <algorithm>
#include <iterator>
#include <map>
#include <utility>
#include <vector>

namespace vadavuv::ui {

// No expansion makes more points than this (two and a bit days of minutes), whatever lies between
// its first entry and its last.
inline constexpr qint64 kMaxMinuteSteps = 50 * 60;

// One point per minute from the first entry to the last (both included), each holding the value
// of the last entry at or before it: a value starts at the first minute at or after its entry,
// whether or not the entry lies on the first one's minute grid (hypnograms, activity classes).
// Entries before `from` or after `to` (when valid) take no part; the points stop after
// kMaxMinuteSteps.
template <class T>
std::vector<std::pair<QDateTime, T>> minuteStepsInForce(const std::map<QDateTime, T>& entries, const QDateTime& from = {},
                                                        const QDateTime& to = {}) {
  std::vector<std::pair<QDateTime, T>> out;
  const auto begin = from.isValid() ? entries.lower_bound(from) : entries.begin();
  const auto end = to.isValid() ? entries.upper_bound(to) : entries.end();
  if (begin == end || (from.isValid() && to.isValid() && to < from)) return out;
  constexpr qint64 minuteMs = 60000;
  const qint64 first = begin->first.toMSecsSinceEpoch();
  const qint64 last = std::min(std::prev(end)->first.toMSecsSinceEpoch(), first + (kMaxMinuteSteps - 1) * minuteMs);
  out.reserve(static_cast<std::size_t>((last - first) / minuteMs + 1));
  // One walk over the entries: the entry in force advances while the next one is due.
  auto current = begin;
  for (qint64 minute = first; minute <= last; minute += minuteMs) {
    auto next = std::next(current);
    while (next != end && next->first.toMSecsSinceEpoch() <= minute) {
      current = next;
      next = std::next(current);
    }
    out.emplace_back(QDateTime::fromMSecsSinceEpoch(minute), current->second);
  }
  return out;
}

}  // namespace vadavuv::ui
