/*
 * Builds one night from a sleep FIT file. The timestamped sleep levels come first: sorted by time,
 * they give the start, the end and the phases, and their span is the window against which timed
 * samples are tested. Each vital sign is then read into its own SleepExtraction, whose running
 * figures and samples are copied into the result, and the device's own assessment scores are added
 * last. Messages are passed around as raw pointers into records that parseSleep keeps alive for
 * the whole run. A failure inside one vital sign costs only the rest of that series, while a
 * failure elsewhere in the night's assembly gives no night at all.
 */
#include "vadavuv_fit_codec/src/parsers/sleep_parser.h"

#include "vadavuv_fit_codec/src/parsers/monitoring_time.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "vadavuv_fit_codec/src/field.h"
#include "vadavuv_fit_codec/src/fit_file.h"
#include "vadavuv_fit_codec/src/profile/messages/device_info_message.h"
#include "vadavuv_fit_codec/src/profile/messages/file_id_message.h"
#include "vadavuv_fit_codec/src/profile/messages/sleep_assessment_message.h"
#include "vadavuv_fit_codec/src/profile/messages/sleep_level_message.h"

namespace vadavuv::fit {

namespace {

// Fields by number through the public read: null for missing, empty or invalid values.
std::optional<std::int64_t> sleepFieldInt(const DataMessage& m, int id) { return toInt64(m.getFieldValue(id)); }
std::optional<double> sleepFieldReal(const DataMessage& m, int id) { return toDouble(m.getFieldValue(id)); }
// A missing field and one without values both give an empty list, so callers can loop over the
// result without a check.
std::vector<Value> sleepFieldList(const DataMessage& m, int id) {
  const Field* field = m.getField(id);
  if (!field || field->size() == 0) return {};
  return field->getValues();
}

// These numbers must agree with the rows of the message class table, for instance 55 for
// monitoring and 371 for hrv_value; a wrong one would match other messages or none, without an
// error.
constexpr std::uint16_t kMonitoringGlobal = 55, kRecordGlobal = 20, kHrvValueGlobal = 371, kHrvGlobal = 78,
                        kSpo2Global = 269, kHsaSpo2Global = 305, kStressGlobal = 227;

// Samples and running figures of one vital sign. The two are fed separately, so a reader can count
// a value that has no time and therefore no place among the samples.
struct SleepExtraction {
  OrderedSamples<std::int64_t> samples;
  std::optional<std::int64_t> min, max;
  std::int64_t sum = 0, count = 0;
  // The first value sets both min and max, so no artificial starting value can show up as a
  // result.
  void count_(std::int64_t v) {
    min = min ? std::min(*min, v) : v;
    max = max ? std::max(*max, v) : v;
    sum += v;
    ++count;
  }
  // Whole-number division drops the fraction: 60 and 61 sum to 121 and average 60. Without values
  // it returns null and never divides by zero.
  std::optional<std::int64_t> average() const { return count ? std::optional<std::int64_t>(sum / count) : std::nullopt; }
};

// Turns Unix milliseconds into a QDateTime in the system's local time zone.
QDateTime sleepLocal(std::int64_t ms) { return QDateTime::fromMSecsSinceEpoch(ms); }

std::int64_t globalOf(const DataMessage& m) { return m.descriptor().globalId; }

// The file's level numbers do not follow the order of the enum, so a plain cast would give wrong
// phases: level 4 is rem, whose index is 0. Every level other than 2, 3 and 4 counts as awake.
ParsedSleepPhase sleepPhaseOf(std::int64_t level) {
  switch (level) {
    case 2: return ParsedSleepPhase::light;
    case 3: return ParsedSleepPhase::deep;
    case 4: return ParsedSleepPhase::rem;
    default: return ParsedSleepPhase::awake;
  }
}

// Describes the device from the first device info message in the file; later ones are never looked
// at. Without such a message the default ParsedDevice is returned.
ParsedDevice sleepDevice(const std::vector<const DataMessage*>& messages) {
  ParsedDevice device;
  try {
    for (const DataMessage* m : messages) {
      const auto* info = dynamic_cast<const DeviceInfoMessage*>(m);
      if (!info) continue;
      static const char* kinds[] = {"watch", "bike_computer", "cycling_speed_sensor", "cycling_cadence_sensor",
                                    "cycling_power_sensor", "speed_sensor", "cadence_sensor", "power_meter"};
      // A message without a device type is treated as type 0, which gives "watch".
      const std::int64_t type = info->deviceType().value_or(0);
      // The bounds must match the eight names in kinds; any type outside 0 to 7 becomes "unknown"
      // instead of an index past the array.
      device.deviceType = (type >= 0 && type < 8) ? QString::fromLatin1(kinds[type]) : QStringLiteral("unknown");
      auto text = [](const std::optional<std::int64_t>& v) { return v ? QString::number(*v) : QStringLiteral("Unknown"); };
      device.manufacturer = text(info->manufacturer());
      device.product = text(info->product());
      device.serialNumber = text(info->serialNumber());
      return device;
    }
  } catch (...) {
    // A fresh value is returned, so a device that was only partly filled before the exception is
    // dropped, and the night can still be parsed.
    return ParsedDevice{};
  }
  return device;
}

using SleepMessages = std::vector<const DataMessage*>;

// The night from its first to its last sleep level; samples outside it are not the night's.
struct SleepWindow {
  std::int64_t startMs;
  std::int64_t endMs;
  // Both ends belong to the night, so a sample taken at the very moment of the last level is kept.
  bool contains(std::int64_t t) const { return t >= startMs && t <= endMs; }
};

// The sleep level messages by their time, in order.
std::vector<std::pair<std::int64_t, const DataMessage*>> sleepLevels(const SleepMessages& messages) {
  std::vector<std::pair<std::int64_t, const DataMessage*>> levels;
  for (const DataMessage* m : messages) {
    if (globalOf(*m) != SleepLevelMessage::kGlobalId) continue;
    // Levels without a readable time are dropped here, since they could neither be sorted nor
    // bound a phase.
    if (const auto t = sleepFieldInt(*m, 253)) levels.emplace_back(*t, m);
  }
  // The order matters to the callers: the window takes the first and last entries, and the phase
  // lengths are differences between neighbours. Levels with equal times keep their file order.
  std::stable_sort(levels.begin(), levels.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  return levels;
}

// The hypnogram and the seconds in each phase, each level lasting until the next.
void putSleepPhases(ParsedSleep& sleep, const std::vector<std::pair<std::int64_t, const DataMessage*>>& levels) {
  // Indexed by the numeric value of ParsedSleepPhase, so a further phase in the enum needs a
  // further slot here.
  std::int64_t totals[4] = {0, 0, 0, 0};
  for (std::size_t i = 0; i < levels.size(); ++i) {
    const auto level = sleepFieldInt(*levels[i].second, 0);
    // A level message without a readable level adds no phase and no time of its own, but its time
    // still ends the level before it. The phase totals can therefore add up to less than the
    // night's duration.
    if (!level) continue;
    const ParsedSleepPhase phase = sleepPhaseOf(*level);
    sleep.hypnogram.put(sleepLocal(levels[i].first), phase);
    // The last level has no successor, so it enters the hypnogram but adds no seconds. Light at
    // 23:05, deep at 23:35 and a final awake at 07:00 give 1800 s light, 26700 s deep and no awake
    // time.
    if (i + 1 < levels.size()) totals[static_cast<int>(phase)] += (levels[i + 1].first - levels[i].first) / 1000;
  }
  auto total = [&](ParsedSleepPhase p) {
    const std::int64_t v = totals[static_cast<int>(p)];
    // A phase that never occurred, or took less than a second, is reported as null and not as 0.
    return v < 1 ? std::nullopt : std::optional<std::int64_t>(v);
  };
  sleep.remSleepDuration = total(ParsedSleepPhase::rem);
  sleep.deepSleepDuration = total(ParsedSleepPhase::deep);
  sleep.lightSleepDuration = total(ParsedSleepPhase::light);
  sleep.awakeDuration = total(ParsedSleepPhase::awake);
}

// Each series below keeps what it read before a message it cannot read; the night stands without
// the rest of it.

// Each `global` message's whole value `valueField` at its time `timeField`, within the night.
void readTimedSleepSeries(const SleepMessages& messages, std::int64_t global, int timeField, int valueField,
                          const SleepWindow& night, SleepExtraction& out) {
  for (const DataMessage* m : messages) {
    if (globalOf(*m) != global) continue;
    const auto t = sleepFieldInt(*m, timeField);
    const auto v = sleepFieldInt(*m, valueField);
    // A message that lacks the time or the value, or lies outside the night, is skipped and the
    // loop goes on; only an exception ends the series, and that is left to the caller to catch.
    if (!t || !v || !night.contains(*t)) continue;
    out.samples.put(sleepLocal(*t), *v);
    out.count_(*v);
  }
}

// Heart rate from the monitoring messages, or from records in a file that has none.
void readSleepHeartRate(const SleepMessages& messages, const SleepWindow& night, SleepExtraction& hr) {
  // The try block surrounds the loops and hr belongs to the caller, so samples stored before an
  // exception survive it.
  try {
    MonitoringClock clock;
    for (const DataMessage* m : messages) {
      if (globalOf(*m) != kMonitoringGlobal) continue;
      // The clock has to see every monitoring message, even one without a heart rate or from
      // before the night, because its full timestamp may be the base for later 16-bit ones. That
      // is why this line comes before the skip.
      const auto t = clock.timeOf(sleepFieldInt(*m, 253), sleepFieldInt(*m, MonitoringClock::kTimestamp16Field));
      const auto v = sleepFieldInt(*m, 27);
      if (!t || !v || !night.contains(*t)) continue;
      hr.samples.put(sleepLocal(*t), *v);
      hr.count_(*v);
    }
    // The test looks at the samples kept, so records are also used when the monitoring messages
    // have heart rates only outside the night. As hr is still empty at this point, the two sources
    // never mix.
    if (hr.samples.empty()) readTimedSleepSeries(messages, kRecordGlobal, 253, 3, night, hr);
  } catch (...) {
  }
}

// Variability from its value messages, or the figures alone from beat intervals.
void readSleepHrv(const SleepMessages& messages, const SleepWindow& night, SleepExtraction& hrv) {
  try {
    for (const DataMessage* m : messages) {
      if (globalOf(*m) != kHrvValueGlobal) continue;
      const auto t = sleepFieldInt(*m, 253);
      const auto v = sleepFieldReal(*m, 0);
      if (!t || !v || !night.contains(*t)) continue;
      // The fraction is cut once, and the same whole number goes to both the sample and the
      // figures: 48.9 becomes 48 in each.
      const auto ms = static_cast<std::int64_t>(std::trunc(*v));
      hrv.samples.put(sleepLocal(*t), ms);
      hrv.count_(ms);
    }
    // Beat intervals are a fallback for when no variability value fell within the night, so the
    // two kinds of number are never averaged together.
    if (hrv.count == 0) {
      for (const DataMessage* m : messages) {
        if (globalOf(*m) != kHrvGlobal) continue;
        for (const Value& interval : sleepFieldList(*m, 0)) {
          const auto seconds = toDouble(interval);
          // Seconds become whole milliseconds, so 0.8125 gives 812.5 and is counted as 812. No
          // time is read for a single interval, so it goes into the figures only and the sample
          // series stays empty.
          if (seconds) hrv.count_(static_cast<std::int64_t>(std::trunc(*seconds * 1000.0)));
        }
      }
    }
  } catch (...) {
  }
}

// Oxygen saturation from single readings and from spaced runs of them.
void readSleepSpo2(const SleepMessages& messages, const SleepWindow& night, SleepExtraction& spo2) {
  try {
    // Single readings come first and the runs below add to the same extraction, so a file with
    // both kinds has them all counted in one set of figures.
    readTimedSleepSeries(messages, kSpo2Global, 253, 0, night, spo2);
    for (const DataMessage* m : messages) {
      if (globalOf(*m) != kHsaSpo2Global) continue;
      const auto t = sleepFieldInt(*m, 253);
      const std::vector<Value> readings = sleepFieldList(*m, 1);
      if (!t || readings.empty()) continue;
      // Seconds between two readings of a run. A missing, zero or negative spacing becomes 1, as
      // otherwise the readings would share one time or run backwards.
      const std::int64_t spacing = std::max<std::int64_t>(1, sleepFieldInt(*m, 0).value_or(1));
      for (std::size_t j = 0; j < readings.size(); ++j) {
        const auto v = toInt64(readings[j]);
        // With a spacing of 60, the third reading (j = 2) lies 2 * 60 * 1000 = 120000 ms after the
        // message's time. Because the time follows from the position, an unreadable reading leaves
        // a gap and does not shift the later ones.
        const std::int64_t at = *t + static_cast<std::int64_t>(j) * spacing * 1000;
        // Tested for each reading and not for the whole run, so a run that begins before the night
        // still contributes the part that falls inside it.
        if (!v || !night.contains(at)) continue;
        spo2.samples.put(sleepLocal(at), *v);
        spo2.count_(*v);
      }
    }
  } catch (...) {
  }
}

// Stress messages are read with their time from field 1 and their value from field 0, unlike the
// other series here, which take the time from field 253.
void readSleepStress(const SleepMessages& messages, const SleepWindow& night, SleepExtraction& stress) {
  try {
    readTimedSleepSeries(messages, kStressGlobal, 1, 0, night, stress);
  } catch (...) {
  }
}

// The last assessment's scores, when the file has one.
void putSleepAssessment(ParsedSleep& sleep, const SleepMessages& messages) {
  const SleepAssessmentMessage* assessment = nullptr;
  for (const DataMessage* m : messages) {
    // No break here: each match replaces the one before, so the last assessment in the file wins.
    if (const auto* a = dynamic_cast<const SleepAssessmentMessage*>(m)) assessment = a;
  }
  // Without an assessment the scores keep their null defaults.
  if (!assessment) return;
  sleep.overallSleepScore = assessment->overallSleepScore();
  sleep.sleepQualityScore = assessment->sleepQualityScore();
  sleep.sleepRecoveryScore = assessment->sleepRecoveryScore();
  sleep.sleepDurationScore = assessment->sleepDurationScore();
  sleep.deepSleepScore = assessment->deepSleepScore();
  sleep.lightSleepScore = assessment->lightSleepScore();
  sleep.remSleepScore = assessment->remSleepScore();
  sleep.combinedAwakeScore = assessment->combinedAwakeScore();
  sleep.awakeTimeScore = assessment->awakeTimeScore();
  sleep.awakeningsCountScore = assessment->awakeningsCountScore();
  sleep.sleepRestlessnessScore = assessment->sleepRestlessnessScore();
  sleep.interruptionsScore = assessment->interruptionsScore();
  sleep.awakeningsCount = assessment->awakeningsCount();
  sleep.averageStressDuringSleep = assessment->averageStressDuringSleep();
}

}  // namespace

std::optional<ParsedSleep> parseSleep(std::span<const std::uint8_t> bytes) {
  try {
    // Any exception from here on, whether from decoding or from a later step, reaches the catch at
    // the end and becomes an empty result.
    const FitFile file = FitFile::fromBytesIgnoringCrc(bytes);
    // The list builds each record's message when asked; the kept records own them.
    std::vector<FitRecord> kept;
    for (const FitRecord& record : file.records()) {
      // Records that carry no data message are left out, so the pointers collected below are never
      // null.
      if (record.dataMessage()) kept.push_back(record);
    }
    SleepMessages messages;
    messages.reserve(kept.size());
    // The pointers are collected in a second loop, once kept has its final size, because a growing
    // vector may move its records. From here on kept must not change and must outlive messages.
    for (const FitRecord& record : kept) messages.push_back(record.dataMessage());
    const bool hasFileId = std::any_of(messages.begin(), messages.end(),
                                       [](const DataMessage* m) { return dynamic_cast<const FileIdMessage*>(m) != nullptr; });
    if (!hasFileId) throw std::runtime_error("No FileIdMessage found");
    ParsedSleep sleep;
    sleep.device = sleepDevice(messages);
    const auto levels = sleepLevels(messages);
    // This check must come before the window is built, because front() and back() on an empty
    // vector are undefined.
    if (levels.empty()) return std::nullopt;
    // The levels are sorted, so these are the earliest and latest times. With a single level both
    // are equal: the duration is 0 and only samples at that exact millisecond count.
    const SleepWindow night{levels.front().first, levels.back().first};
    sleep.startTime = sleepLocal(night.startMs);
    sleep.endTime = sleepLocal(night.endMs);
    // The night carries the date on which it began: one starting at 23:05 on 9 March belongs to 9
    // March, one starting at 00:20 on 10 March to the 10th.
    sleep.date = sleep.startTime.date().startOfDay();
    sleep.duration = std::chrono::milliseconds(night.endMs - night.startMs);
    putSleepPhases(sleep, levels);

    // One extraction for each vital sign; every reader catches its own exceptions, so a failure in
    // one leaves the others and the night intact.
    SleepExtraction hr, hrv, spo2, stress;
    readSleepHeartRate(messages, night, hr);
    readSleepHrv(messages, night, hrv);
    readSleepSpo2(messages, night, spo2);
    readSleepStress(messages, night, stress);
    // Hour and minute are zero-padded so 23:05 and 02:35 give different ids.
    sleep.id = QStringLiteral("garmin_sleep_%1_%2").arg(sleep.date.toString(QStringLiteral("yyyy-MM-dd")),
                                                        sleep.startTime.toString(QStringLiteral("HHmm")));
    // The plain fields turn "nothing read" into 0, while the minimum stays null, so hrMin tells
    // whether there was any heart rate at all.
    sleep.hrAverage = hr.average().value_or(0);
    sleep.hrMax = hr.max.value_or(0);
    sleep.hrMin = hr.min;
    sleep.hrvAverage = hrv.average().value_or(0);
    sleep.hrvMax = hrv.max.value_or(0);
    sleep.hrvMin = hrv.min;
    // These fields are optional throughout, so a night without readings leaves them null instead
    // of 0.
    sleep.spo2Max = spo2.max;
    sleep.spo2Min = spo2.min;
    sleep.spo2Average = spo2.average();
    sleep.stressMax = stress.max;
    sleep.stressMin = stress.min;
    sleep.stressAverage = stress.average();
    sleep.hrSamples = hr.samples;
    sleep.hrvSamples = hrv.samples;
    sleep.spo2Samples = spo2.samples;
    sleep.stressSamples = stress.samples;
    putSleepAssessment(sleep, messages);
    return sleep;
  } catch (...) {
    return std::nullopt;
  }
}

}  // namespace vadavuv::fit
