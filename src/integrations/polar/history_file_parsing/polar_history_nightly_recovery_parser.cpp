/*
 * Reads a list of nightly-recovery entries in two passes over the same document. The first turns
 * entries with a "night" into summaries, the second collects heart-rate-variability and breathing
 * series, and each result goes into a map by date. The helpers throw on a malformed value, and
 * parseNightlyRecovery catches that per entry and pass, so one bad entry costs neither the others
 * nor its own other half. The average, least and greatest variability are worked out from the
 * stored series at each call.
 */
#include "integrations/polar/history_file_parsing/polar_history_nightly_recovery_parser.h"

#include <algorithm>
#include <stdexcept>

#include "integrations/history_archives/export_json.h"
#include "utils/util.h"

namespace vadavuv::integrations::polar {

namespace {

std::invalid_argument recoveryFault(const std::string& what) { return std::invalid_argument(what); }

const Json* recoveryMember(const Json& object, const char* key) {
  const auto it = object.find(key);
  return (it == object.end() || it->is_null()) ? nullptr : &*it;
}

// Returns the exact instant, not a day, because the series need it for their sample times; callers
// that want a date reduce it themselves.
QDateTime recoveryInstant(const Json& value, const char* what) {
  if (!value.is_string()) throw recoveryFault(std::string("\"") + what + "\" is not a text");
  const auto parsed = tryParseIsoDateTime(QString::fromStdString(value.get<std::string>()));
  if (!parsed) throw recoveryFault(std::string("\"") + what + "\" is not a date-time");
  return *parsed;
}

std::optional<qint64> recoveryWhole(const Json& object, const char* key) {
  const Json* v = recoveryMember(object, key);
  if (!v) return std::nullopt;
  const auto whole = history::jsonWholeValue(*v);
  if (!whole) throw recoveryFault(std::string("\"") + key + "\" is not a whole number");
  return whole;
}

PolarNightlyRecoveryDataPoint recoverySummary(const Json& entry) {
  PolarNightlyRecoveryDataPoint point;
  const Json* night = recoveryMember(entry, "night");
  if (!night) throw recoveryFault("\"night\" is missing");
  point.night = recoveryInstant(*night, "night").toLocalTime().date().startOfDay();
  // These values are not stored. Reading them serves as a check: one that is present but not a
  // whole number throws and refuses the entry's summary.
  for (const char* key : {"recoveryIndicator", "recoveryIndicatorSubLevel", "meanNightlyRecoveryRri",
                          "meanNightlyRecoveryRespirationInterval", "meanBaselineRri", "sdBaselineRri", "meanBaselineRmssd",
                          "sdBaselineRmssd", "meanBaselineRespirationInterval", "sdBaselineRespirationInterval"}) {
    recoveryWhole(entry, key);
  }
  for (const char* key : {"sleepTip", "vitalityTip", "exerciseTip"}) history::jsonText(entry, key);
  // Read as a real number, so a fraction is accepted here, while "ansRate" below must be whole.
  if (const Json* ans = recoveryMember(entry, "ansStatus")) {
    const auto v = history::jsonRealValue(*ans);
    if (!v) throw recoveryFault("\"ansStatus\" is not a number");
    point.ansStatus = v;
  }
  point.ansRate = recoveryWhole(entry, "ansRate");
  point.meanNightlyRecoveryRmssd = recoveryWhole(entry, "meanNightlyRecoveryRmssd");
  return point;
}

// The series of one list into `into`; the night key follows the last element read.
void recoverySeries(const Json& list, const char* key, qint64 defaultInterval, std::vector<std::pair<qint64, double>>& into,
                    std::optional<QDate>& night) {
  if (!list.is_array()) throw recoveryFault(std::string("\"") + key + "\" is not a list");
  for (const Json& element : list) {
    // An element without these members is skipped, but contains() is also true for a null, so a
    // null start time goes on to recoveryInstant and throws.
    if (!element.is_object() || !element.contains("startTime") || !element.contains("samples")) continue;
    const QDateTime start = recoveryInstant(element.at("startTime"), "startTime");
    const qint64 interval = recoveryWhole(element, "samplingIntervalInMillis").value_or(defaultInterval);
    const Json& samples = element.at("samples");
    if (!samples.is_array()) throw recoveryFault("\"samples\" is not a list");
    // Set again by each element that gets this far, even one with an empty sample list, so the
    // last one decides the date.
    night = start.toLocalTime().date();
    const qint64 t0 = start.toMSecsSinceEpoch();
    for (std::size_t k = 0; k < samples.size(); ++k) {
      const auto v = history::jsonRealValue(samples[k]);
      if (!v) throw recoveryFault("a sample is not a number");
      // Times are counted from the start of the element: with an interval of 301000 ms, the third
      // sample (k = 2) lies 602 s after it.
      into.emplace_back(t0 + static_cast<qint64>(k) * interval, *v);
    }
  }
}

}  // namespace

qint64 PolarNightlyRecoverySampleDataPoint::hrvAvg() const {
  if (hrvSamples.empty()) return 0;
  double sum = 0;
  for (const auto& [t, v] : hrvSamples) sum += v;
  return history::roundHalfAway(sum / double(hrvSamples.size()));
}

// Only values above zero compete here, whereas the average and the greatest use every sample: 0,
// 38 and 52 give a least of 38, an average of 30 and a greatest of 52. Gives 0 when no value is
// positive.
qint64 PolarNightlyRecoverySampleDataPoint::hrvMin() const {
  std::optional<double> least;
  for (const auto& [t, v] : hrvSamples) {
    if (v > 0 && (!least || v < *least)) least = v;
  }
  return least ? history::roundHalfAway(*least) : 0;
}

qint64 PolarNightlyRecoverySampleDataPoint::hrvMax() const {
  if (hrvSamples.empty()) return 0;
  // Starting from the first sample instead of 0 keeps the result a value that is really in the
  // series.
  double greatest = hrvSamples.front().second;
  for (const auto& [t, v] : hrvSamples) greatest = std::max(greatest, v);
  return history::roundHalfAway(greatest);
}

// Faults are reported in `refused` rather than thrown. A document that is not a list yields a
// single refusal with an empty name and no data.
PolarNightlyRecoveryMaps parseNightlyRecovery(const Json& document, const std::optional<QDateTime>& startDate,
                                              const std::optional<QDateTime>& endDate) {
  PolarNightlyRecoveryMaps out;
  if (!document.is_array()) {
    out.refused.push_back({QString(), QStringLiteral("the nightly-recovery file is not a list")});
    return out;
  }
  // Names an entry by its "night" text, or by its place counted from 1, so index 2 becomes "entry
  // 3".
  auto where = [](const Json& entry, std::size_t index) {
    const Json* night = entry.is_object() ? recoveryMember(entry, "night") : nullptr;
    return night && night->is_string() ? QString::fromStdString(night->get<std::string>())
                                       : QStringLiteral("entry %1").arg(index + 1);
  };
  for (std::size_t i = 0; i < document.size(); ++i) {
    const Json& entry = document[i];
    // An entry without "night" is no fault, as it may hold only series for the second pass. A null
    // "night" does count as present and is refused as missing.
    if (!entry.is_object() || !entry.contains("night")) continue;
    try {
      PolarNightlyRecoveryDataPoint point = recoverySummary(entry);
      if ((startDate && point.night < *startDate) || (endDate && point.night > *endDate)) continue;
      // A later entry for the same night replaces the earlier one. std::move() is only a cast, so
      // the key is still read from an intact point before the assignment takes its contents.
      out.recoveryDataPoints[point.night.date()] = std::move(point);
    } catch (const std::exception& e) {
      out.refused.push_back({where(entry, i), QString::fromUtf8(e.what())});
    }
  }
  // A separate pass, so an entry whose summary was refused can still give its series. One that
  // fails in both passes is listed twice.
  for (std::size_t i = 0; i < document.size(); ++i) {
    const Json& entry = document[i];
    if (!entry.is_object() || (!entry.contains("hrvData") && !entry.contains("breathingRateData"))) continue;
    try {
      PolarNightlyRecoverySampleDataPoint samples;
      std::optional<QDate> night;
      // Both lists share `night`, and breathing is read second, so its last usable element sets
      // the date when both have one.
      if (entry.contains("hrvData")) recoverySeries(entry.at("hrvData"), "hrvData", 301000, samples.hrvSamples, night);
      if (entry.contains("breathingRateData")) {
        recoverySeries(entry.at("breathingRateData"), "breathingRateData", 300000, samples.breathingSamples, night);
      }
      // A date alone is not enough, since an element with no samples also sets it; without this
      // test an empty record could replace a filled one of the same night.
      if (night && (!samples.hrvSamples.empty() || !samples.breathingSamples.empty())) {
        out.recoverySamples[*night] = std::move(samples);
      }
    } catch (const std::exception& e) {
      out.refused.push_back({where(entry, i), QString::fromUtf8(e.what())});
    }
  }
  return out;
}

}  // namespace vadavuv::integrations::polar
