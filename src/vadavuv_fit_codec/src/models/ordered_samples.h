#pragma once

#include <QDateTime>

#include <map>
#include <utility>
#include <vector>

namespace vadavuv::fit {

// Readings by time in the order they were met; a later reading at an equal time replaces the
// value and keeps the entry's place.
template <class T>
class OrderedSamples {
 public:
  void put(const QDateTime& time, T value) {
    const qint64 key = time.toMSecsSinceEpoch();
    auto it = index_.find(key);
    if (it != index_.end()) {
      entries_[it->second].second = std::move(value);
      return;
    }
    index_[key] = entries_.size();
    entries_.emplace_back(time, std::move(value));
  }
  const std::vector<std::pair<QDateTime, T>>& entries() const { return entries_; }
  bool empty() const { return entries_.empty(); }
  std::size_t size() const { return entries_.size(); }

 private:
  std::map<qint64, std::size_t> index_;
  std::vector<std::pair<QDateTime, T>> entries_;
};

}  // namespace vadavuv::fit
