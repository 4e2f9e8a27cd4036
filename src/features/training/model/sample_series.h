#pragma once

#include "utils/date_time.h"

#include <QString>

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace vadavuv::training {

// Latitude, then longitude, in degrees.
struct Position {
  double lat = 0.0;
  double lng = 0.0;
  bool operator==(const Position& o) const { return lat == o.lat && lng == o.lng; }
};

// A time-keyed series of one variable: a vector sorted by time, unique keys, looked up by binary
// search. Copies share their storage until one of them is written (long rides hold tens of
// thousands of samples per series and laps cut them repeatedly). The series has one time base:
// the base of its first key.
template <class T>
class SampleSeries {
 public:
  struct Entry {
    qint64 us;
    T value;
    bool operator==(const Entry& o) const { return us == o.us && value == o.value; }
  };

  SampleSeries() = default;

  bool isEmpty() const { return !d_ || d_->empty(); }
  std::size_t size() const { return d_ ? d_->size() : 0; }
  bool isUtc() const { return utc_; }

  // Adds a sample; a key already present takes the new value and keeps its place.
  void insert(const DateTime& time, T value) {
    auto& v = mutableData(time);
    const qint64 us = time.microseconds();
    if (v.empty() || v.back().us < us) {
      v.push_back(Entry{us, std::move(value)});
      return;
    }
    auto it = std::lower_bound(v.begin(), v.end(), us, [](const Entry& e, qint64 t) { return e.us < t; });
    if (it != v.end() && it->us == us) {
      it->value = std::move(value);
    } else {
      v.insert(it, Entry{us, std::move(value)});
    }
  }

  // The series of entries already sorted by strictly ascending time, in the given time base.
  static SampleSeries fromSortedEntries(std::vector<Entry> entries, bool utc) {
    SampleSeries out;
    out.utc_ = utc;
    if (!entries.empty()) out.d_ = std::make_shared<std::vector<Entry>>(std::move(entries));
    return out;
  }

  // Room for `n` samples, so a long series read in time order grows without moving.
  void reserve(std::size_t n) {
    if (!d_) {
      d_ = std::make_shared<std::vector<Entry>>();
    } else if (d_.use_count() > 1) {
      d_ = std::make_shared<std::vector<Entry>>(*d_);
    }
    d_->reserve(n);
  }

  // Entries in ascending time.
  const Entry* begin() const { return d_ ? d_->data() : nullptr; }
  const Entry* end() const { return d_ ? d_->data() + d_->size() : nullptr; }
  DateTime timeOf(const Entry& e) const { return DateTime::fromMicroseconds(e.us, utc_); }
  DateTime firstTime() const { return timeOf(d_->front()); }
  DateTime lastTime() const { return timeOf(d_->back()); }

  std::optional<T> valueAt(const DateTime& time) const {
    if (isEmpty()) return std::nullopt;
    auto it = lowerBound(time.microseconds());
    if (it != d_->end() && it->us == time.microseconds()) return it->value;
    return std::nullopt;
  }

  // Samples with start <= time <= end, compared as instants.
  SampleSeries between(const DateTime& start, const DateTime& end) const {
    SampleSeries out;
    out.utc_ = utc_;
    if (isEmpty() || start.microseconds() > end.microseconds()) return out;
    auto lo = lowerBound(start.microseconds());
    auto hi = std::upper_bound(lo, d_->cend(), end.microseconds(),
                               [](qint64 t, const Entry& e) { return t < e.us; });
    if (lo == hi) return out;
    out.d_ = std::make_shared<std::vector<Entry>>(lo, hi);
    return out;
  }

  // The samples of [startUs, endUs) with the last one before it and the first one from its end
  // on: what a span of the recording holds, the records either side holding across its bounds.
  SampleSeries around(qint64 startUs, qint64 endUs) const {
    SampleSeries out;
    out.utc_ = utc_;
    if (isEmpty() || startUs > endUs) return out;
    auto lo = lowerBound(startUs);
    auto hi = lowerBound(endUs);
    if (lo != d_->cbegin()) --lo;
    if (hi != d_->cend()) ++hi;
    if (lo == hi) return out;
    out.d_ = std::make_shared<std::vector<Entry>>(lo, hi);
    return out;
  }

  // Every key moved by the given seconds, values and base unchanged; empty stays shared.
  SampleSeries shifted(qint64 secondsOffset) const {
    if (isEmpty() || secondsOffset == 0) return *this;
    SampleSeries out = *this;
    auto v = std::make_shared<std::vector<Entry>>(*d_);
    for (auto& e : *v) e.us += secondsOffset * 1'000'000;
    out.d_ = std::move(v);
    return out;
  }

  // Same keys, values passed through f.
  template <class F>
  SampleSeries transformed(F&& f) const {
    SampleSeries out = *this;
    if (isEmpty()) return out;
    auto v = std::make_shared<std::vector<Entry>>(*d_);
    for (auto& e : *v) e.value = f(e.value);
    out.d_ = std::move(v);
    return out;
  }

  std::vector<T> values() const {
    std::vector<T> out;
    out.reserve(size());
    for (const auto& e : *this) out.push_back(e.value);
    return out;
  }

  // Same samples in the same base; content comparison (insertion order carries no meaning).
  bool operator==(const SampleSeries& o) const {
    if (isEmpty() || o.isEmpty()) return isEmpty() == o.isEmpty();
    if (utc_ != o.utc_) return false;
    return d_ == o.d_ || *d_ == *o.d_;
  }

 private:
  typename std::vector<Entry>::const_iterator lowerBound(qint64 us) const {
    return std::lower_bound(d_->cbegin(), d_->cend(), us, [](const Entry& e, qint64 t) { return e.us < t; });
  }
  std::vector<Entry>& mutableData(const DateTime& time) {
    if (!d_) {
      d_ = std::make_shared<std::vector<Entry>>();
      utc_ = time.isUtc();
    } else if (d_.use_count() > 1) {
      d_ = std::make_shared<std::vector<Entry>>(*d_);
    }
    if (d_->empty()) utc_ = time.isUtc();
    return *d_;
  }

  std::shared_ptr<std::vector<Entry>> d_;
  bool utc_ = true;
};

using IntSeries = SampleSeries<qint64>;
using RealSeries = SampleSeries<double>;
using PositionSeries = SampleSeries<Position>;

// Zone name to a duration or a share, in insertion order; compared by content.
template <class T>
class ZoneMap {
 public:
  ZoneMap() = default;
  ZoneMap(std::initializer_list<std::pair<QString, T>> entries) {
    for (const auto& [k, v] : entries) set(k, v);
  }

  void set(const QString& name, T value) {
    for (auto& e : entries_) {
      if (e.first == name) {
        e.second = std::move(value);
        return;
      }
    }
    entries_.emplace_back(name, std::move(value));
  }
  // Adds to the zone's value, making the entry when first met.
  void add(const QString& name, T value) {
    for (auto& e : entries_) {
      if (e.first == name) {
        e.second = e.second + value;
        return;
      }
    }
    entries_.emplace_back(name, std::move(value));
  }
  std::optional<T> value(const QString& name) const {
    for (const auto& e : entries_)
      if (e.first == name) return e.second;
    return std::nullopt;
  }
  bool isEmpty() const { return entries_.empty(); }
  std::size_t size() const { return entries_.size(); }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

  bool operator==(const ZoneMap& o) const {
    if (entries_.size() != o.entries_.size()) return false;
    for (const auto& e : entries_) {
      auto v = o.value(e.first);
      if (!v || !(*v == e.second)) return false;
    }
    return true;
  }

 private:
  std::vector<std::pair<QString, T>> entries_;
};

using ZoneDurations = ZoneMap<Duration>;
using ZoneShares = ZoneMap<double>;

}  // namespace vadavuv::training
