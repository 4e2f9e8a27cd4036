#pragma once

#include "features/training/model/lap_model.h"

#include <stdexcept>
#include <type_traits>
#include <vector>

namespace vadavuv::training {

// Folds of one figure over a list of records. The selector's return type is the kind of the
// figure: integer figures sum to an integer, floating ones to a floating number. An empty list
// has nothing to fold and throws std::invalid_argument.
namespace parsing_detail {
inline void requireNotEmpty(bool empty) {
  if (empty) throw std::invalid_argument("cannot fold an empty list");
}
}  // namespace parsing_detail

template <class Record, class Selector>
auto sum(const std::vector<Record>& records, Selector selector) {
  parsing_detail::requireNotEmpty(records.empty());
  auto total = selector(records.front());
  for (std::size_t i = 1; i < records.size(); ++i) total = total + selector(records[i]);
  return total;
}

// Equal values keep the later one; an undefined comparison (NaN) takes the next value.
template <class Record, class Selector>
auto findHighest(const std::vector<Record>& records, Selector selector) {
  parsing_detail::requireNotEmpty(records.empty());
  auto highest = selector(records.front());
  for (std::size_t i = 1; i < records.size(); ++i) {
    auto next = selector(records[i]);
    if (!(highest > next)) highest = next;
  }
  return highest;
}

template <class Record, class Selector>
double calcAverage(const std::vector<Record>& records, Selector selector) {
  return static_cast<double>(sum(records, selector)) / static_cast<double>(records.size());
}

template <class Selector>
auto sumFromLaps(const std::vector<Lap>& laps, Selector selector) {
  return sum(laps, selector);
}

template <class Selector>
double findHighestFromLaps(const std::vector<Lap>& laps, Selector selector) {
  return static_cast<double>(findHighest(laps, selector));
}

template <class Selector>
double calcAverageFromLaps(const std::vector<Lap>& laps, Selector selector) {
  return calcAverage(laps, selector);
}

}  // namespace vadavuv::training
