#pragma once

#include "utils/json.h"
#include "utils/number_statistics.h"

#include <QString>

#include <map>
#include <optional>
#include <span>
#include <vector>

namespace vadavuv::ui {

// Aggregations of one key over query rows. A value counts when it is a finite integer or real
// under the key, or one among the values of a map under the key (a row of samples); text,
// booleans, null, NaN and infinities never count. Results keep the number kind: a sum of
// integers stays an integer, an average is a real, a minimum or maximum is the value found, and
// "nothing counted" is the integer 0. The average (a real) is getAverageForVariable of
// number_statistics.h, as are the number-list minimum, maximum and average.
Json getSumForVariable(const QString& key, const std::vector<Json>& rows);
Json getMaxForVariable(const QString& key, const std::vector<Json>& rows);
Json getMinForVariable(const QString& key, const std::vector<Json>& rows);
// The same over rows held elsewhere, by address: a bucket of a larger set aggregates without
// copying its rows. The average is getAverageForVariable's.
using JsonRowRefs = std::span<const Json* const>;
Json getSumForVariable(const QString& key, JsonRowRefs rows);
Json getMaxForVariable(const QString& key, JsonRowRefs rows);
Json getMinForVariable(const QString& key, JsonRowRefs rows);
double getAverageForVariable(const QString& key, JsonRowRefs rows);

// The sum of the finite values; 0 for an empty list.
double getSumForNumberList(const std::vector<double>& values);

// The text of the value under the first key (in the map's order) whose lower-case form contains
// the lower-case search key; "null" for a null value, the text form of other values. None when
// no key matches. An empty search key matches the first key.
std::optional<QString> findValueFromMap(const Json& map, const QString& searchKey);

// Groups in order of first appearance, members in their order.
template <class Key, class Item, class KeyOf>
std::vector<std::pair<Key, std::vector<Item>>> groupBy(const std::vector<Item>& items, KeyOf&& keyOf) {
  std::vector<std::pair<Key, std::vector<Item>>> groups;
  std::map<Key, std::size_t> index;
  for (const Item& item : items) {
    Key key = keyOf(item);
    auto it = index.find(key);
    if (it == index.end()) {
      index.emplace(key, groups.size());
      groups.push_back({std::move(key), {item}});
    } else {
      groups[it->second].second.push_back(item);
    }
  }
  return groups;
}

// The metric names a chart offers as categories, in their fixed order.
const std::vector<QString>& categoryColumns();

// The tags of rows with their colours (ARGB), in order of first appearance: from each row's
// "_tagObjects" list, then its own tag columns. An unreadable or missing colour is blue.
std::vector<std::pair<QString, unsigned int>> getUniqueTags(const std::vector<Json>& rows);

}  // namespace vadavuv::ui

namespace vadavuv::ui {

// The total of one key over rows, for cumulative progress: one row gives its own finite number
// (a map there gives 0); several rows add every finite number, a map's values one by one.
double getCumulativeForVariable(const QString& key, const std::vector<Json>& rows);

}  // namespace vadavuv::ui
