#include "features/training/util/zone_calculator/zone_calculator.h"

#include "features/athlete_settings/model/zones.h"

#include <QDateTime>

#include <algorithm>
#include <functional>
#include <optional>
#include <stdexcept>

namespace vadavuv::training {

namespace {

constexpr double kMilesPerKilometre = 0.621371;

// Rules 1 and 2 credit the first position holding a zone equal to the boundary zone.
int firstEqual(const std::vector<ZoneBounds>& zones, const ZoneBounds& zone) {
  for (std::size_t i = 0; i < zones.size(); ++i)
    if (zones[i].name == zone.name && zones[i].lowerBound == zone.lowerBound && zones[i].upperBound == zone.upperBound)
      return static_cast<int>(i);
  return -1;
}

double paceOf(double speedKmh, bool miles) {
  const double speed = miles ? speedKmh * kMilesPerKilometre : speedKmh;
  return speed > 0.0 ? 60.0 / speed : 0.0;
}

struct Sample {
  qint64 us;
  double value;
};

std::vector<std::int64_t> credit(const std::vector<Sample>& samples, std::size_t zoneCount,
                                 const std::function<int(double)>& zoneOf) {
  std::vector<std::int64_t> out(zoneCount, 0);
  if (zoneCount == 0) return out;
  for (std::size_t k = 1; k < samples.size(); ++k) {
    // Texts that sort out of time order give negative spans; those credit nothing.
    const qint64 span = (samples[k].us - samples[k - 1].us) / 1'000'000;
    const int zone = zoneOf(samples[k - 1].value);
    if (zone >= 0 && span > 0) out[static_cast<std::size_t>(zone)] += span;
  }
  return out;
}

template <class Read>
std::vector<Sample> jsonSamples(const Json& samples, Read readValue) {
  if (!samples.is_array()) return {};
  std::vector<std::pair<QString, const Json*>> byText;
  byText.reserve(samples.size());
  for (const Json& s : samples) {
    if (!s.is_object()) continue;
    const auto ts = s.find("timestamp");
    if (ts == s.end() || !ts->is_string()) continue;
    byText.emplace_back(QString::fromStdString(ts->get<std::string>()), &s);
  }
  std::stable_sort(byText.begin(), byText.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<Sample> out;
  out.reserve(byText.size());
  for (const auto& [text, sample] : byText) {
    std::optional<DateTime> time;
    try {
      time = parseZoneTimestamp(text);
    } catch (const std::invalid_argument&) {
      continue;
    }
    const auto v = sample->find("value");
    if (v == sample->end()) continue;
    const std::optional<double> value = readValue(*v);
    if (!value) continue;
    out.push_back(Sample{time->microseconds(), *value});
  }
  return out;
}

template <class T>
std::vector<Sample> seriesSamples(const SampleSeries<T>& series) {
  std::vector<Sample> out;
  out.reserve(series.size());
  for (const auto& e : series) out.push_back(Sample{e.us, static_cast<double>(e.value)});
  return out;
}

std::vector<std::int64_t> hrSeconds(const std::vector<Sample>& samples, const std::vector<ZoneBounds>& zones) {
  return credit(samples, zones.size(), [&](double v) { return heartRateZoneIndex(v, zones); });
}

std::vector<std::int64_t> paceSeconds(const std::vector<Sample>& samples, const std::vector<ZoneBounds>& zones,
                                      bool miles) {
  return credit(samples, zones.size(), [&](double v) { return paceZoneIndex(paceOf(v, miles), zones); });
}

}  // namespace

int heartRateZoneIndex(double bpm, const std::vector<ZoneBounds>& zones) {
  if (zones.empty()) return -1;
  const ZoneBounds& lowest = lowestBoundaryZone(zones);
  const ZoneBounds& highest = highestBoundaryZone(zones);
  if (lowest.lowerBound >= bpm) return firstEqual(zones, lowest);
  if (bpm >= highest.upperBound) return firstEqual(zones, highest);
  for (std::size_t i = 0; i < zones.size(); ++i)
    if (zones[i].lowerBound <= bpm && bpm <= zones[i].upperBound) return static_cast<int>(i);
  return -1;
}

int paceZoneIndex(double pace, const std::vector<ZoneBounds>& zones) {
  if (zones.empty()) return -1;
  const ZoneBounds& lowest = lowestBoundaryPaceZone(zones);
  const ZoneBounds& highest = highestBoundaryPaceZone(zones);
  if (pace <= lowest.lowerBound) return firstEqual(zones, lowest);
  if (pace >= highest.upperBound) return firstEqual(zones, highest);
  for (std::size_t i = 0; i < zones.size(); ++i) {
    const ZoneBounds& z = zones[i];
    const bool inside = z.lowerBound >= z.upperBound ? (z.upperBound <= pace && pace <= z.lowerBound)
                                                     : (z.lowerBound <= pace && pace <= z.upperBound);
    if (inside) return static_cast<int>(i);
  }
  return -1;
}

std::vector<std::int64_t> hrZoneSeconds(const IntSeries& hr, const std::vector<ZoneBounds>& zones) {
  return hrSeconds(seriesSamples(hr), zones);
}

std::vector<std::int64_t> paceZoneSeconds(const RealSeries& speed, const std::vector<ZoneBounds>& zones, bool miles) {
  return paceSeconds(seriesSamples(speed), zones, miles);
}

std::vector<std::int64_t> powerZoneSeconds(const RealSeries& power, const std::vector<ZoneBounds>& zones, double ftp) {
  if (!(ftp > 0.0)) return std::vector<std::int64_t>(zones.size(), 0);
  auto samples = seriesSamples(power);
  for (auto& s : samples) s.value = s.value / ftp * 100.0;
  return hrSeconds(samples, zones);
}

std::vector<std::int64_t> calculateHrZoneDurations(const Json& samples, const std::vector<athlete::HeartRateZone>& zones) {
  if (zones.empty()) return {};
  const auto readBpm = [](const Json& v) -> std::optional<double> {
    if (!v.is_number_integer()) return std::nullopt;
    return static_cast<double>(v.get<std::int64_t>());
  };
  return hrSeconds(jsonSamples(samples, readBpm), zoneBoundsOf(zones));
}

std::vector<std::int64_t> calculatePaceZoneDurations(const Json& samples, const std::vector<athlete::PaceZone>& zones,
                                                     bool miles) {
  if (zones.empty()) return {};
  const auto readSpeed = [](const Json& v) -> std::optional<double> {
    if (!v.is_number_float()) return std::nullopt;
    return v.get<double>();
  };
  return paceSeconds(jsonSamples(samples, readSpeed), zoneBoundsOf(zones), miles);
}

DateTime parseZoneTimestamp(const QString& text) {
  QDateTime iso = QDateTime::fromString(text, Qt::ISODateWithMs);
  if (!iso.isValid()) iso = QDateTime::fromString(text, Qt::ISODate);
  if (iso.isValid()) return DateTime::fromQDateTime(iso);
  bool ok = false;
  const qint64 ms = text.toLongLong(&ok);
  if (ok) {
    if (auto t = DateTime::tryFromMilliseconds(ms, false)) return *t;
  }
  throw std::invalid_argument(("Invalid timestamp format: " + text).toStdString());
}

}  // namespace vadavuv::training
