/*
 * Narrows the side list to the nights matching a text. Applying a filter stores the indices of the
 * matches by month and then the matched months in the order handed in; readers use that result
 * until the next search or clear.
 */
#include "features/explorer/sleep/sleep_night_filter.h"

#include "features/explorer/sleep/sleep_explorer_state.h"
#include "features/explorer/sleep/sleep_side_list_rows.h"

namespace vadavuv::explorer {

void SleepNightFilter::apply(const SleepExplorerState& state, const QString& lowered, const QStringList& sortedMonths) {
  const bool same = active_ && lowered == text_ && listVersion_ == state.listVersion() && ascending_ == state.sortAscending();
  if (!same) {
    byMonth_.clear();
    monthKeys_.clear();
    const auto& all = state.allSleeps();
    for (const auto& [key, list] : state.sessionsByMonth()) {
      std::vector<std::size_t> matching;
      for (std::size_t i : list)
        if (sleepMatchesFilter(all[i], lowered)) matching.push_back(i);
      if (!matching.empty()) byMonth_[key] = std::move(matching);
    }
    for (const QString& key : sortedMonths)
      if (byMonth_.count(key)) monthKeys_ << key;
  }
  text_ = lowered;
  listVersion_ = state.listVersion();
  ascending_ = state.sortAscending();
  active_ = true;
}

void SleepNightFilter::clear() {
  // With the flag down, the next apply searches afresh, even for the same text.
  active_ = false;
  byMonth_.clear();
  monthKeys_.clear();
}

// The pointer leads into the stored matches, so it holds only until a new search or clear()
// empties them.
const std::vector<std::size_t>* SleepNightFilter::nightsOf(const QString& month) const {
  const auto it = byMonth_.find(month);
  return it == byMonth_.end() ? nullptr : &it->second;
}

}  // namespace vadavuv::explorer
