#include "integrations/garmin/history_file_parsing/garmin_data_merger.h"

#include "utils/numbers.h"

#include <QString>

#include <cmath>
#include <string>
#include <unordered_map>
#include <utility>

namespace vadavuv::integrations::garmin {

namespace {

const Json* mergeField(const Json& record, const char* key) {
  const auto it = record.find(key);
  return it == record.end() ? nullptr : &*it;
}

bool present(const Json* v) { return v && !v->is_null(); }

Json preferNumber(const Json* a, const Json* b) {
  if (!present(a)) return b ? *b : Json();
  if (a->is_number() && present(b) && b->is_number() && a->get<double>() == 0.0 && b->get<double>() > 0.0) return *b;
  return *a;
}

Json preferString(const Json* a, const Json* b) {
  if (present(a) && a->is_string() && !a->get<std::string>().empty()) return *a;
  if (present(b) && b->is_string() && !b->get<std::string>().empty()) return *b;
  return Json();
}

std::optional<std::string> asSeriesText(const Json* v) {
  if (!present(v)) return std::nullopt;
  return v->is_string() ? v->get<std::string>() : v->dump();
}

Json preferTimeSeriesString(const Json* a, const Json* b) {
  const auto ta = asSeriesText(a);
  const auto tb = asSeriesText(b);
  auto empty = [](const std::optional<std::string>& t) { return !t || t->empty() || *t == "{}" || *t == "[]"; };
  if (empty(ta) && !empty(tb)) return *tb;
  if (ta) return *ta;
  if (tb) return *tb;
  return "{}";
}

// An object whose entries are set by key through an index of its own: the object's own look-up
// walks its entries, so a night's series of a thousand readings set one by one cost a million
// key comparisons (most of a Garmin import's saving thread).
class IndexedObject {
 public:
  explicit IndexedObject(Json start) : object_(std::move(start)) {
    const Entries& entries = this->entries();
    for (std::size_t i = 0; i < entries.size(); ++i) at_.emplace(entries[i].first, i);
  }
  // As object[key] = value: a new key goes last, a known one keeps its place.
  void set(const std::string& key, const Json& value) {
    Entries& entries = this->entries();
    const auto [it, added] = at_.emplace(key, entries.size());
    if (added) entries.emplace_back(key, value);
    else entries[it->second].second = value;
  }
  Json take() { return std::move(object_); }

 private:
  // The object's entries as the list they are, read by place.
  using Entries = Json::object_t::Container;
  Entries& entries() { return static_cast<Entries&>(object_.get_ref<Json::object_t&>()); }

  Json object_;
  std::unordered_map<std::string, std::size_t> at_;
};

// x's entries, then y's, y winning on a shared key.
Json mergeStringKeyedMap(const Json* x, const Json* y) {
  const bool xm = x && x->is_object();
  const bool ym = y && y->is_object();
  if (!xm && !ym) return Json();
  if (!ym) return *x;
  if (!xm) return *y;
  IndexedObject out(*x);
  for (auto it = y->begin(); it != y->end(); ++it) out.set(it.key(), it.value());
  return out.take();
}

Json preferMap(const Json* a, const Json* b) {
  if (a && a->is_object() && !a->empty()) return *a;
  if (b && b->is_object() && !b->empty()) return *b;
  if (a) return *a;
  return b ? *b : Json();
}

std::optional<qint64> wholeSeconds(const Json* v) {
  if (!present(v) || !v->is_number()) return std::nullopt;
  if (v->is_number_integer()) return v->get<qint64>();
  // Rounded only where the result fits: past 64 bits llround gives no number at all.
  return wholeWithin64Bits(std::round(v->get<double>()));
}

// An offset-keyed map moved by `delta` seconds (keys that are no offsets are kept as they are).
Json shiftedOffsets(const Json* map, qint64 delta) {
  if (!map || !map->is_object() || delta == 0) return map ? *map : Json();
  IndexedObject out(Json::object());
  for (auto it = map->begin(); it != map->end(); ++it) {
    bool ok = false;
    const qint64 offset = QString::fromStdString(it.key()).toLongLong(&ok);
    out.set(ok ? std::to_string(offset + delta) : it.key(), it.value());
  }
  return out.take();
}

void addMissing(Json& out, const Json& secondary) {
  for (auto it = secondary.begin(); it != secondary.end(); ++it) {
    if (!out.contains(it.key())) out[it.key()] = it.value();
  }
}

}  // namespace

std::optional<Json> mergeDailyActivityData(const std::optional<Json>& primary, const std::optional<Json>& secondary) {
  if (!primary && !secondary) return std::nullopt;
  if (!primary) return secondary;
  if (!secondary) return primary;
  static const char* numbers[] = {
      "activeKilocalories", "bmrKilocalories", "steps", "stepsGoal", "distanceInMeters", "durationInSeconds",
      "activeTimeInSeconds", "startTimeInSeconds", "startTimeOffsetInSeconds", "moderateIntensityDurationInSeconds",
      "vigorousIntensityDurationInSeconds", "floorsClimbed", "floorsClimbedGoal", "minHeartRateInBeatsPerMinute",
      "maxHeartRateInBeatsPerMinute", "averageHeartRateInBeatsPerMinute", "restingHeartRateInBeatsPerMinute",
      "intensityDurationGoalInSeconds", "averageStressLevel", "maxStressLevel", "stressDurationInSeconds",
      "restStressDurationInSeconds", "activityStressDurationInSeconds", "lowStressDurationInSeconds",
      "mediumStressDurationInSeconds"};
  const Json& p = *primary;
  const Json& s = *secondary;
  Json out = p;
  for (const char* key : {"summaryId", "calendarDate"}) out[key] = preferString(mergeField(p, key), mergeField(s, key));
  for (const char* key : numbers) out[key] = preferNumber(mergeField(p, key), mergeField(s, key));
  for (const char* key : {"activityType", "stressQualifier"}) out[key] = preferString(mergeField(p, key), mergeField(s, key));
  out["timeOffsetHeartRateSamples"] =
      preferTimeSeriesString(mergeField(p, "timeOffsetHeartRateSamples"), mergeField(s, "timeOffsetHeartRateSamples"));
  out["fitMetadata"] = mergeStringKeyedMap(mergeField(s, "fitMetadata"), mergeField(p, "fitMetadata"));
  addMissing(out, s);
  return out;
}

std::optional<Json> mergeSleepData(const std::optional<Json>& primary, const std::optional<Json>& secondary) {
  if (!primary && !secondary) return std::nullopt;
  if (!primary) return secondary;
  if (!secondary) return primary;
  static const char* numbers[] = {
      "startTimeInSeconds", "startTimeOffsetInSeconds", "durationInSeconds", "totalNapDurationInSeconds",
      "unmeasurableSleepInSeconds", "deepSleepDurationInSeconds", "lightSleepDurationInSeconds", "remSleepInSeconds",
      "awakeDurationInSeconds", "hrvAverage", "hrvMin", "hrvMax", "stressAverage", "stressMin", "stressMax"};
  const Json& p = *primary;
  const Json& s = *secondary;
  Json out = p;
  for (const char* key : {"summaryId", "calendarDate"}) out[key] = preferString(mergeField(p, key), mergeField(s, key));
  for (const char* key : numbers) out[key] = preferNumber(mergeField(p, key), mergeField(s, key));
  out["validation"] = preferString(mergeField(p, "validation"), mergeField(s, "validation"));
  // The secondary's series count from its own start: moved onto the merged start, so a night's
  // phases and readings keep their instants when the two records start apart.
  const auto mergedStart = wholeSeconds(mergeField(out, "startTimeInSeconds"));
  const auto secondaryStart = wholeSeconds(mergeField(s, "startTimeInSeconds"));
  const qint64 delta = mergedStart && secondaryStart ? *secondaryStart - *mergedStart : 0;
  for (const char* key : {"sleepLevelsMap", "heartRateSamples", "hrvSamples", "stressSamples", "timeOffsetSleepSpo2",
                          "timeOffsetSleepRespiration"}) {
    const Json secondarySeries = shiftedOffsets(mergeField(s, key), delta);
    out[key] = mergeStringKeyedMap(mergeField(s, key) ? &secondarySeries : nullptr, mergeField(p, key));
  }
  out["overallSleepScore"] = preferMap(mergeField(p, "overallSleepScore"), mergeField(s, "overallSleepScore"));
  out["sleepScores"] = mergeStringKeyedMap(mergeField(s, "sleepScores"), mergeField(p, "sleepScores"));
  addMissing(out, s);
  return out;
}

}  // namespace vadavuv::integrations::garmin
