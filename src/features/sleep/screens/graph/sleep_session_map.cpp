/*
 * Looks up and compares nights held as ordered key and value lists. Lookup scans from the front
 * and returns the first match; equality goes position by position, so the same entries in another
 * order differ.
 */
#include "features/sleep/screens/graph/sleep_session_map.h"

namespace vadavuv::sleep {
namespace {

template <class Ptr>
bool sameSeries(const Ptr& a, const Ptr& b) {
  if (a == b) return true;
  if (!a || !b) return false;
  return *a == *b;
}

bool sameSleepMapValue(const SleepMapValue& a, const SleepMapValue& b) {
  // Equal indexes make the std::get calls on b valid. The series need their own branches because
  // variant equality would compare their pointers, not the samples.
  if (a.index() != b.index()) return false;
  if (const auto* s = std::get_if<SleepIntSeriesPtr>(&a)) return sameSeries(*s, std::get<SleepIntSeriesPtr>(b));
  if (const auto* s = std::get_if<SleepRealSeriesPtr>(&a)) return sameSeries(*s, std::get<SleepRealSeriesPtr>(b));
  if (const auto* s = std::get_if<SleepPhaseSeriesPtr>(&a)) return sameSeries(*s, std::get<SleepPhaseSeriesPtr>(b));
  return a == b;
}

}  // namespace

const SleepMapValue* sleepMapFind(const SleepSessionMap& map, const QString& key) {
  for (const auto& [k, v] : map)
    if (k == key) return &v;
  return nullptr;
}

bool sleepSessionMapsEqual(const SleepSessionMap& a, const SleepSessionMap& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].first != b[i].first || !sameSleepMapValue(a[i].second, b[i].second)) return false;
  }
  return true;
}

}  // namespace vadavuv::sleep
