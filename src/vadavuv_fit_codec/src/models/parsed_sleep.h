/*
 * Holds the plain result values of the wellness parsers: a sleep record and a daily activity
 * record, each with summary figures next to the time-ordered samples behind them. The parsers fill
 * a record field by field and return it whole, so the structs check nothing themselves. Optional
 * fields separate "the file had no such value" from a real zero, while the plain numbers start at
 * 0 and stay there when nothing was read.
 */
#pragma once

#include <QDateTime>
#include <QString>

#include <chrono>
#include <cstdint>
#include <optional>

#include "utils/json.h"
#include "vadavuv_fit_codec/src/models/ordered_samples.h"
#include "vadavuv_fit_codec/src/models/parsed_device.h"
#include "vadavuv_fit_codec/src/models/parsed_sleep_phase.h"

namespace vadavuv::fit {

// One night of a Garmin sleep FIT file; times are local.
struct ParsedSleep {
  QString id;
  QDateTime date;
  QString integration = QStringLiteral("garmin");
  ParsedDevice device;
  QDateTime startTime;
  QDateTime endTime;
  // Milliseconds from the first to the last sleep level, while the phase durations below are whole
  // seconds.
  std::chrono::milliseconds duration{0};
  std::int64_t hrAverage = 0;
  std::int64_t hrMax = 0;
  // Null when no heart rate was read, whereas hrAverage and hrMax are then 0; the hrv fields
  // follow the same rule.
  std::optional<std::int64_t> hrMin;
  std::int64_t hrvAverage = 0;
  std::int64_t hrvMax = 0;
  std::optional<std::int64_t> hrvMin;
  // Seconds spent in the phase, null rather than 0 when they add up to less than one second.
  std::optional<std::int64_t> remSleepDuration;
  std::optional<std::int64_t> deepSleepDuration;
  std::optional<std::int64_t> lightSleepDuration;
  std::optional<std::int64_t> awakeDuration;
  std::optional<double> breathingMax;
  std::optional<double> breathingMin;
  double breathingAverage = 0.0;
  std::optional<std::int64_t> spo2Max, spo2Min, spo2Average;
  std::optional<std::int64_t> stressMax, stressMin, stressAverage;
  std::optional<double> sleepScore, readinessScore, latency;
  OrderedSamples<std::int64_t> hrSamples;
  OrderedSamples<std::int64_t> hrvSamples;
  OrderedSamples<double> breathingSamples;
  OrderedSamples<std::int64_t> spo2Samples;
  OrderedSamples<std::int64_t> stressSamples;
  // The phase that begins at each time; it lasts until the next level in the file.
  OrderedSamples<ParsedSleepPhase> hypnogram;
  std::optional<std::int64_t> overallSleepScore, sleepQualityScore, sleepRecoveryScore, sleepDurationScore,
      deepSleepScore, lightSleepScore, remSleepScore, combinedAwakeScore, awakeTimeScore, awakeningsCountScore,
      sleepRestlessnessScore, interruptionsScore, awakeningsCount;
  std::optional<double> averageStressDuringSleep;

  Json toJson() const;
  QString toString() const;
};

// One day of a Garmin monitoring FIT file.
struct ParsedDailyActivity {
  QString summaryId;
  QDateTime date;
  std::int64_t steps = 0;
  double distanceInMeters = 0.0;
  std::int64_t activeTimeInSeconds = 0;
  std::int64_t activeKilocalories = 0;
  // Total energy minus activeKilocalories, held at 0 or above.
  std::int64_t bmrKilocalories = 0;
  std::int64_t minHeartRateInBeatsPerMinute = 0;
  std::int64_t maxHeartRateInBeatsPerMinute = 0;
  std::int64_t averageHeartRateInBeatsPerMinute = 0;
  // Seconds, converted from the minutes that the file stores.
  std::int64_t moderateIntensityDurationInSeconds = 0;
  std::int64_t vigorousIntensityDurationInSeconds = 0;
  std::int64_t floorsClimbed = 0;
  OrderedSamples<std::int64_t> hrSamples;
  OrderedSamples<std::int64_t> activityClassSamples;
  std::int64_t averageStressLevel = 0;
  std::int64_t maxStressLevel = 0;
  std::int64_t restStressDurationInSeconds = 0;
  std::int64_t activityStressDurationInSeconds = 0;

  Json toJson() const;
  QString toString() const;
};

// "2024-03-09T23:05:00.000": local, without a zone designator.
QString wellnessIsoText(const QDateTime& time);

}  // namespace vadavuv::fit
