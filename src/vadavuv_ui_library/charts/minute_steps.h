#pragma once

#include <QDateTime>

#include <iterator>
#include <map>
#include <utility>
#include <vector>

namespace vadavuv::ui {

// One point per minute from the first entry to the last (both included), each holding the value
// of the last entry at or before it: a value starts at the first minute at or after its entry,
// whether or not the entry lies on the first one's minute grid (hypnograms, activity classes).
template <class T>
std::vector<std::pair<QDateTime, T>> minuteStepsInForce(const std::map<QDateTime, T>& entries) {
  std::vector<std::pair<QDateTime, T>> out;
  if (entries.empty()) return out;
  constexpr qint64 minuteMs = 60000;
  const qint64 first = entries.begin()->first.toMSecsSinceEpoch();
  const qint64 last = entries.rbegin()->first.toMSecsSinceEpoch();
  out.reserve(static_cast<std::size_t>((last - first) / minuteMs + 1));
  // One walk over the entries: the entry in force advances while the next one is due.
  auto current = entries.begin();
  for (qint64 minute = first; minute <= last; minute += minuteMs) {
    auto next = std::next(current);
    while (next != entries.end() && next->first.toMSecsSinceEpoch() <= minute) {
      current = next;
      next = std::next(current);
    }
    out.emplace_back(QDateTime::fromMSecsSinceEpoch(minute), current->second);
  }
  return out;
}

}  // namespace vadavuv::ui
