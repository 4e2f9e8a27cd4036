/*
 * Turns the monitoring messages of one FIT file into a single day's totals and heart rate figures.
 * A first pass in file order gives each message a time through MonitoringClock and keeps the
 * records that got one. The kept messages are then sorted by time and reduced in a second pass,
 * where counters keep their largest value and heart rates are collected for minimum, maximum and
 * average. Every failure, including a missing file id, ends as an empty optional.
 */
#include "vadavuv_fit_codec/src/parsers/monitoring_parser.h"

#include "vadavuv_fit_codec/src/parsers/monitoring_time.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "vadavuv_fit_codec/src/field.h"
#include "vadavuv_fit_codec/src/fit_file.h"
#include "vadavuv_fit_codec/src/profile/messages/file_id_message.h"
#include "vadavuv_fit_codec/src/profile/messages/monitoring_message.h"

namespace vadavuv::fit {

namespace {

// Fields by number through the public read: null for missing, empty or invalid values.
std::optional<std::int64_t> monitoringInt(const DataMessage& m, int id) { return toInt64(m.getFieldValue(id)); }
// Both helpers return an optional, so each caller tests for a value before comparing it.
std::optional<double> monitoringReal(const DataMessage& m, int id) { return toDouble(m.getFieldValue(id)); }

}  // namespace

std::optional<ParsedDailyActivity> parseMonitoring(std::span<const std::uint8_t> bytes) {
  try {
    const FitFile file = FitFile::fromBytesIgnoringCrc(bytes);
    // Tested only after the loop, so the file id message may stand anywhere in the file.
    bool hasFileId = false;
    std::vector<FitRecord> kept;
    std::vector<std::pair<std::int64_t, const MonitoringMessage*>> timed;
    MonitoringClock clock;
    // Positions in kept rather than pointers, because kept is still growing and may move its
    // records; the pointers are taken once the loop is over.
    std::vector<std::pair<std::size_t, std::int64_t>> timedIndex;
    for (const FitRecord& record : file.records()) {
      if (record.as<FileIdMessage>()) hasFileId = true;
      const auto* m = record.as<MonitoringMessage>();
      if (!m) continue;
      // This must run for the messages in file order, before any sorting, because each full
      // timestamp is the base for the 16-bit ones after it. With a base whose low 16 bits are
      // 65530, a 16-bit value of 4 gives (4 - 65530) & 0xFFFF = 10, so the message lies 10 seconds
      // after the base.
      const std::optional<std::int64_t> time = clock.timeOf(m->timestamp(), monitoringInt(*m, MonitoringClock::kTimestamp16Field));
      if (!time) continue;
      kept.push_back(record);
      timedIndex.emplace_back(kept.size() - 1, *time);
    }
    // Caught at the end of this function, so the caller sees only an empty result.
    if (!hasFileId) throw std::runtime_error("No FileIdMessage found");
    if (timedIndex.empty()) return std::nullopt;
    for (const auto& [index, time] : timedIndex) timed.emplace_back(time, kept[index].as<MonitoringMessage>());
    // The sort puts the earliest message first, which decides the date below; messages with equal
    // times keep their file order.
    std::stable_sort(timed.begin(), timed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    ParsedDailyActivity day;
    // The local day of the earliest message names the whole result, even if later messages run
    // past midnight.
    day.date = QDateTime::fromMSecsSinceEpoch(timed.front().first).date().startOfDay();
    std::int64_t steps = 0, calories = 0, active = 0, activeTime = 0, moderate = 0, vigorous = 0;
    double distance = 0.0;
    std::vector<std::int64_t> heartRates;
    std::optional<std::int64_t> lowest, highest;
    for (const auto& [time, m] : timed) {
      const QDateTime at = QDateTime::fromMSecsSinceEpoch(time);
      // Each of these counters keeps the largest value seen instead of a sum: readings of 100, 250
      // and 180 give 250. Starting from 0 means that a missing or negative value changes nothing.
      if (const auto v = m->steps(); v && *v > steps) steps = *v;
      if (const auto v = monitoringInt(*m, 1); v && *v > calories) calories = *v;
      if (const auto v = monitoringInt(*m, 19); v && *v > active) active = *v;
      if (const auto v = monitoringReal(*m, 2); v && std::isfinite(*v) && *v > distance) distance = *v;
      // The fraction is dropped when the value is stored, so 90.7 becomes 90.
      if (const auto v = monitoringReal(*m, 4); v && *v > double(activeTime)) activeTime = static_cast<std::int64_t>(std::trunc(*v));
      if (const auto v = monitoringInt(*m, 33); v && *v > moderate) moderate = *v;
      if (const auto v = monitoringInt(*m, 34); v && *v > vigorous) vigorous = *v;
      // Readings below 1 are left out of the samples as well as the figures, so a 0 cannot pull
      // down the minimum or the average.
      if (const auto v = monitoringInt(*m, 27); v && *v >= 1) {
        heartRates.push_back(*v);
        day.hrSamples.put(at, *v);
        lowest = lowest ? std::min(*lowest, *v) : *v;
        highest = highest ? std::max(*highest, *v) : *v;
      }
      if (const auto v = monitoringInt(*m, 7)) day.activityClassSamples.put(at, *v);
    }
    double sum = 0;
    for (std::int64_t v : heartRates) sum += double(v);
    // Built from the date alone, for example garmin_activity_2024-03-09, so two files of the same
    // day get the same id.
    day.summaryId = QStringLiteral("garmin_activity_") + day.date.toString(QStringLiteral("yyyy-MM-dd"));
    day.steps = steps;
    day.distanceInMeters = distance;
    day.activeTimeInSeconds = activeTime;
    day.activeKilocalories = active;
    // Total minus active energy, never below zero (no calories field gives 0, not -active).
    day.bmrKilocalories = std::max<std::int64_t>(0, calories - active);
    day.minHeartRateInBeatsPerMinute = lowest.value_or(0);
    day.maxHeartRateInBeatsPerMinute = highest.value_or(0);
    // Rounded to the nearest whole beat: 60 and 61 average 60.5, which gives 61. The empty case is
    // handled first to avoid dividing by zero.
    day.averageHeartRateInBeatsPerMinute =
        heartRates.empty() ? 0 : static_cast<std::int64_t>(std::round(sum / double(heartRates.size())));
    // Minutes to seconds: 25 becomes 1500.
    day.moderateIntensityDurationInSeconds = moderate * 60;
    day.vigorousIntensityDurationInSeconds = vigorous * 60;
    return day;
  } catch (...) {
    return std::nullopt;
  }
}

// A second name for parseMonitoring with the same result, including an empty one on failure.
std::optional<ParsedDailyActivity> parseDailyActivity(std::span<const std::uint8_t> bytes) {
  try {
    return parseMonitoring(bytes);
  } catch (...) {
    return std::nullopt;
  }
}

}  // namespace vadavuv::fit
