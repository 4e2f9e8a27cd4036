// Times the load and zone analyses of a generated 10-hour 1 Hz ride with power and heart rate
// (36,000 samples, 20 laps): the effort series every save computes (TSS per lap), the same ride
// scored by heart rate (TRIMP), and the heart-rate and pace zone durations of the whole session.
// Then the fitness series (ATL, CTL, TSB, ACWR) of 5 and 20 years of daily loads, whose cost
// must stay linear in the days.
#include "features/athlete_settings/model/athlete_settings.h"
#include "features/training/load/daily_effort_aggregator.h"
#include "features/training/load/training_load_service.h"
#include "features/training/util/zone_calculator/zone_calculator.h"
#include "generated_session.h"
#include "utils/process_memory.h"
#include "utils/process_time_zone.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace vadavuv;

namespace {

constexpr int kRuns = 7;

template <class F>
double medianMs(F&& run) {
  std::vector<double> ms;
  for (int i = 0; i < kRuns; ++i) {
    QElapsedTimer t;
    t.start();
    run();
    ms.push_back(double(t.nsecsElapsed()) / 1e6);
  }
  std::sort(ms.begin(), ms.end());
  return ms[ms.size() / 2];
}

template <class T>
training::SampleSeries<T> wholeSession(const training::TrainingSession& s, training::SampleSeries<T> training::Lap::*series) {
  training::SampleSeries<T> out;
  for (const auto& sub : s.sessions)
    for (const auto& lap : sub.laps)
      for (const auto& e : lap.*series) out.insert(DateTime::fromMicroseconds(e.us, true), e.value);
  return out;
}

}  // namespace

int main() {
  // As the application does at its start.
  pinProcessTimeZone();
  fixAllocatorThresholds();
  training::TrainingSession ride = bench::generatedSession();
  for (auto& sub : ride.sessions)
    for (auto& lap : sub.laps) {
      lap.type = QStringLiteral("cycling");
      lap.duration = seconds(bench::kSessionSeconds / bench::kSessionLaps);
    }
  training::TrainingSession hrOnly = ride;
  for (auto& sub : hrOnly.sessions)
    for (auto& lap : sub.laps) lap.powerSamples = {};

  const training::TrainingLoadService service;
  const training::LoadSettings settings;
  double total = 0;
  const double tss = medianMs([&] {
    total = training::TrainingLoadService::getTotalEffortForSession(service.calculateEffortForSession(ride, settings));
  });
  double trimpTotal = 0;
  const double trimp = medianMs([&] {
    trimpTotal = training::TrainingLoadService::getTotalEffortForSession(service.calculateEffortForSession(hrOnly, settings));
  });

  const auto athlete = athlete::AthleteSettings::defaultSettings();
  const auto hrZones = training::zoneBoundsOf(athlete.heartRateZones);
  const auto paceZones = training::zoneBoundsOf(athlete.paceZones);
  const training::IntSeries hr = wholeSession(ride, &training::Lap::hrSamples);
  const training::RealSeries speed = wholeSession(ride, &training::Lap::speedSamples);
  std::int64_t zoneSeconds = 0;
  const double zones = medianMs([&] {
    zoneSeconds = 0;
    for (auto s : training::hrZoneSeconds(hr, hrZones)) zoneSeconds += s;
    for (auto s : training::paceZoneSeconds(speed, paceZones, false)) zoneSeconds += s;
  });

  std::printf("session load and zones: %lld s at 1 Hz, %d laps, median of %d runs\n",
              static_cast<long long>(bench::kSessionSeconds), bench::kSessionLaps, kRuns);
  std::printf("  effort series, power (TSS)   %8.2f ms  (total %.1f)\n", tss, total);
  std::printf("  effort series, heart (TRIMP) %8.2f ms  (total %.1f)\n", trimp, trimpTotal);
  std::printf("  zone durations, hr + pace    %8.2f ms  (%lld s credited)\n", zones, static_cast<long long>(zoneSeconds));
  std::printf("  load + zones                 %8.2f ms  (target < 100 ms, the budget of all post-save analyses)%s\n",
              tss + zones, tss + zones < 100 ? "" : "  OVER");

  // Rides on five days of seven, rest days in between, as a long history has them.
  const auto history = [](int days) {
    training::DailyValues efforts;
    const QDate first(2005, 1, 3);
    for (int d = 0; d < days; ++d)
      if (d % 7 < 5) efforts[first.addDays(d)] = 40.0 + (d * 37) % 90;
    return efforts;
  };
  const auto seriesMs = [&](int days, double& ctl) {
    const training::DailyValues efforts = history(days);
    return medianMs([&] {
      const auto data = training::DailyEffortAggregator::calculateTrainingLoad(efforts);
      ctl = data.ctl.rbegin()->second;
    });
  };
  double ctl5 = 0, ctl20 = 0;
  const double fiveYears = seriesMs(1825, ctl5);
  const double twentyYears = seriesMs(7300, ctl20);
  const double ratio = twentyYears / fiveYears;
  std::printf("fitness series (ATL, CTL, TSB, ACWR), median of %d runs\n", kRuns);
  std::printf("  1,825 days (5 years)         %8.2f ms  (CTL %.1f)\n", fiveYears, ctl5);
  std::printf("  7,300 days (20 years)        %8.2f ms  (CTL %.1f; target < 50 ms)%s\n", twentyYears, ctl20,
              twentyYears < 50 ? "" : "  OVER");
  std::printf("  7,300 / 1,825 days           %8.2f x   (target < 5 x: linear is 4 x)%s\n", ratio,
              ratio < 5 ? "" : "  OVER");
  return 0;
}
