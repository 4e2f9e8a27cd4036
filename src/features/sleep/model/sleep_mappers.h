#pragma once

// Provider sleep rows into the canonical Sleep. A mapper given the analytical store's samples of
// the night uses them; otherwise it builds what series it can from the row itself. Durations
// are seconds for every provider: the Apple Health mapper turns the table's minutes into seconds.
// A calendar day that is no ISO-8601 date, or an Apple Health source description that is no JSON
// object, throws SleepMapError.
#include "features/sleep/model/sleep.h"

#include <functional>

namespace vadavuv::sleep {

// The seven series of one night, as the analytical store gives them.
struct HydratedSleepSamples {
  IntSleepSeries hrSamples;
  IntSleepSeries hrvSamples;
  RealSleepSeries breathingSamples;
  Hypnogram sleepPhaseSamples;
  IntSleepSeries spo2Samples;
  IntSleepSeries stressSamples;
  RealSleepSeries movementSamples;

  static HydratedSleepSamples fromDuckDb(const duck::SleepSamplesData& samples);
  bool isNotEmpty() const;
};

// The store's samples when they hold anything, else fallback() (not called otherwise).
HydratedSleepSamples hydrateSleepSamples(const duck::SleepSamplesData* samples,
                                         const std::function<HydratedSleepSamples()>& fallback);

// Over a series' values; none for an empty series. averageIntSample rounds halves away from zero.
std::optional<int> minIntSample(const IntSleepSeries& series);
std::optional<int> maxIntSample(const IntSleepSeries& series);
std::optional<int> averageIntSample(const IntSleepSeries& series);
std::optional<double> minDoubleSample(const RealSleepSeries& series);
std::optional<double> maxDoubleSample(const RealSleepSeries& series);
std::optional<double> averageDoubleSample(const RealSleepSeries& series);

Sleep sleepFromGarmin(const GarminSleep& row, const duck::SleepSamplesData* duckDbSamples = nullptr);
Sleep sleepFromPolar(const PolarSleep& row, const duck::SleepSamplesData* duckDbSamples = nullptr);
Sleep sleepFromOura(const OuraSleep& row, const duck::SleepSamplesData* duckDbSamples = nullptr);
// processSamples false leaves the row's hypnogram unread (the caller has the store's).
Sleep sleepFromAppleHealth(const AppleHealthSleep& row, const duck::SleepSamplesData* duckDbSamples = nullptr,
                           bool processSamples = true);

// The sleep id of a Polar night ("2024-03-10-polar") and the night's date text back.
QString polarSleepId(const QString& nightDate);
// The key the analytical store files a sleep's samples under: the Polar night's date, else the id.
QString sleepSampleStoreKey(const QString& integration, const QString& sleepId);

}  // namespace vadavuv::sleep
