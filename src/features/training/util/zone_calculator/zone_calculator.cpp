/*
 * Turns heart-rate, pace and power samples into time per zone. Both input forms, typed series and
 * JSON, are first reduced to a list of time and value pairs, and the zones to a ZoneSharing on the
 * same scale. zoneMicroseconds then walks the pairs, and the totals come back as durations or
 * whole seconds in the order of the zones. Values and zone bounds must be in the same unit before
 * that walk, so scaling happens while the samples are prepared.
 */
#include "features/training/util/zone_calculator/zone_calculator.h"

#include "features/athlete_settings/model/zones.h"
#include "features/training/util/training_utils.h"

#include <QDateTime>

#include <algorithm>
#include <limits>
#include <optional>
#include <stdexcept>

namespace vadavuv::training {

namespace {

// Reads JSON samples in two passes: the first collects and sorts the entries that have a text
// timestamp, the second parses time and value. `readValue` decides which JSON numbers count and
// returns nullopt to drop a sample.
template <class Read>
std::vector<ZoneSample> jsonSamples(const Json& samples, Read readValue) {
  if (!samples.is_array()) return {};
  std::vector<std::pair<QString, const Json*>> byText;
  byText.reserve(samples.size());
  for (const Json& s : samples) {
    if (!s.is_object()) continue;
    const auto ts = s.find("timestamp");
    if (ts == s.end() || !ts->is_string()) continue;
    // Keeps a pointer into `samples` rather than a copy; it stays valid because the array is not
    // changed here.
    byText.emplace_back(QString::fromStdString(ts->get<std::string>()), &s);
  }
  // Stable, so entries with the same text keep their input order; zoneMicroseconds then counts the
  // first of them and skips the repeats.
  std::stable_sort(byText.begin(), byText.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<ZoneSample> out;
  out.reserve(byText.size());
  for (const auto& [text, sample] : byText) {
    std::optional<DateTime> time;
    try {
      time = parseZoneTimestamp(text);
    } catch (const std::invalid_argument&) {
      // One unreadable timestamp costs only its own sample, not the whole calculation.
      continue;
    }
    const auto v = sample->find("value");
    if (v == sample->end()) continue;
    const std::optional<double> value = readValue(*v);
    if (!value) continue;
    out.push_back(ZoneSample{time->microseconds(), *value});
  }
  return out;
}

// `scale` brings the values to the unit of the zones, for example watts to per cent of FTP.
template <class T>
std::vector<ZoneSample> seriesSamples(const SampleSeries<T>& series, double scale = 1.0) {
  std::vector<ZoneSample> out;
  out.reserve(series.size());
  for (const auto& e : series) out.push_back(ZoneSample{e.us, static_cast<double>(e.value) * scale});
  return out;
}

std::vector<Duration> zoneTimesOf(const std::vector<qint64>& us) {
  std::vector<Duration> out;
  out.reserve(us.size());
  for (qint64 v : us) out.emplace_back(v);
  return out;
}

// Whole seconds of each zone's total, the fraction dropped.
std::vector<std::int64_t> zoneWholeSeconds(const std::vector<Duration>& times) {
  std::vector<std::int64_t> out;
  out.reserve(times.size());
  for (Duration d : times) out.push_back(wholeSeconds(d));
  return out;
}

}  // namespace

// Bounds pass unchanged and in list order, because results are matched to zones by position.
ZoneSharing intensityZoneSharing(const std::vector<ZoneBounds>& zones) {
  std::vector<std::pair<double, double>> ranges;
  ranges.reserve(zones.size());
  for (const auto& z : zones) ranges.emplace_back(z.lowerBound, z.upperBound);
  return ZoneSharing(std::move(ranges));
}

// Pace falls as speed rises, so the bounds swap: 5 to 6 minutes becomes 12 and 10 per hour.
// ZoneSharing takes them in either order.
ZoneSharing paceZoneSharing(const std::vector<ZoneBounds>& zones) {
  // 60 / pace is the speed per hour; a pace bound of 0 or less is no limit at all.
  const auto speedOf = [](double pace) { return pace > 0.0 ? 60.0 / pace : std::numeric_limits<double>::infinity(); };
  std::vector<std::pair<double, double>> ranges;
  ranges.reserve(zones.size());
  for (const auto& z : zones) ranges.emplace_back(speedOf(z.lowerBound), speedOf(z.upperBound));
  return ZoneSharing(std::move(ranges));
}

std::vector<Duration> hrZoneTimes(const IntSeries& hr, const std::vector<ZoneBounds>& zones, const ZoneWindow& window) {
  return zoneTimesOf(zoneMicroseconds(seriesSamples(hr), intensityZoneSharing(zones), window));
}

std::vector<Duration> paceZoneTimes(const RealSeries& speed, const std::vector<ZoneBounds>& zones, bool miles,
                                    const ZoneWindow& window) {
  // Only the samples are scaled: pace bounds per mile already turn into miles per hour through 60
  // / pace.
  const double scale = miles ? kMilesPerKilometre : 1.0;
  return zoneTimesOf(zoneMicroseconds(seriesSamples(speed, scale), paceZoneSharing(zones), window));
}

std::vector<Duration> powerZoneTimes(const RealSeries& power, const std::vector<ZoneBounds>& zones, double ftp,
                                     const ZoneWindow& window) {
  // The negated test also catches a NaN FTP. The result still has one zero per zone, so positions
  // keep matching the list.
  if (!(ftp > 0.0)) return std::vector<Duration>(zones.size(), Duration(0));
  // With an FTP of 200 the scale is 0.5, so 250 W is looked up as 125 per cent.
  return zoneTimesOf(zoneMicroseconds(seriesSamples(power, 100.0 / ftp), intensityZoneSharing(zones), window));
}

// Each zone drops its own fraction, so the seconds can add up to less than the time walked: 1.6 s
// in each of two zones gives 1 and 1.
std::vector<std::int64_t> hrZoneSeconds(const IntSeries& hr, const std::vector<ZoneBounds>& zones,
                                        const ZoneWindow& window) {
  return zoneWholeSeconds(hrZoneTimes(hr, zones, window));
}

std::vector<std::int64_t> paceZoneSeconds(const RealSeries& speed, const std::vector<ZoneBounds>& zones, bool miles,
                                          const ZoneWindow& window) {
  return zoneWholeSeconds(paceZoneTimes(speed, zones, miles, window));
}

std::vector<std::int64_t> powerZoneSeconds(const RealSeries& power, const std::vector<ZoneBounds>& zones, double ftp,
                                           const ZoneWindow& window) {
  return zoneWholeSeconds(powerZoneTimes(power, zones, ftp, window));
}

// No window is passed, so the last sample only ends the interval before it and adds no time of its
// own.
std::vector<std::int64_t> calculateHrZoneDurations(const Json& samples, const std::vector<athlete::HeartRateZone>& zones) {
  if (zones.empty()) return {};
  const auto readBpm = [](const Json& v) -> std::optional<double> {
    // A rate written as 150.0 is a JSON real and is dropped.
    if (!v.is_number_integer()) return std::nullopt;
    return static_cast<double>(v.get<std::int64_t>());
  };
  return zoneWholeSeconds(zoneTimesOf(zoneMicroseconds(jsonSamples(samples, readBpm), intensityZoneSharing(zoneBoundsOf(zones)))));
}

std::vector<std::int64_t> calculatePaceZoneDurations(const Json& samples, const std::vector<athlete::PaceZone>& zones,
                                                     bool miles) {
  if (zones.empty()) return {};
  const auto readSpeed = [](const Json& v) -> std::optional<double> {
    // The reverse of the heart-rate rule: 12.5 and 12.0 are read, a plain 12 is dropped.
    if (!v.is_number_float()) return std::nullopt;
    return v.get<double>();
  };
  auto speeds = jsonSamples(samples, readSpeed);
  if (miles)
    for (auto& sample : speeds) sample.value *= kMilesPerKilometre;
  return zoneWholeSeconds(zoneTimesOf(zoneMicroseconds(speeds, paceZoneSharing(zoneBoundsOf(zones)))));
}

// Tries the ISO forms before plain digits. jsonSamples relies on the exception type to skip a bad
// sample, so a different one would escape its catch.
DateTime parseZoneTimestamp(const QString& text) {
  QDateTime iso = QDateTime::fromString(text, Qt::ISODateWithMs);
  if (!iso.isValid()) iso = QDateTime::fromString(text, Qt::ISODate);
  if (iso.isValid()) return DateTime::fromQDateTime(iso);
  bool ok = false;
  // Text that is not a number, or one too large for 64 bits, clears `ok` and ends in the throw
  // below.
  const qint64 ms = text.toLongLong(&ok);
  if (ok) {
    if (auto t = DateTime::tryFromMilliseconds(ms, false)) return *t;
  }
  throw std::invalid_argument(("Invalid timestamp format: " + text).toStdString());
}

}  // namespace vadavuv::training
