#pragma once

// A 20-minute session with cadence as devices write it: FIT keeps a run's cadence per foot
// (strides a minute: 86 for a runner's 172 steps) and a ride's in crank revolutions, in each
// record, in the lap's and the session's average and maximum. Records 1–5 s apart.
#include "features/training/fit_parser/fit_fixture.h"

#include <array>
#include <cstdint>
#include <vector>

namespace vadavuv::training::testing {

struct CadenceFile {
  int sport;         // 1 running, 2 cycling
  int cadence;       // the records' steady value, as stored (strides or revolutions a minute)
  int sprint;        // the higher value of the last minute
};

inline std::vector<std::uint8_t> cadenceFitBytes(const CadenceFile& c, std::int64_t startMs = utcMs("2024-04-03T06:00:00Z")) {
  constexpr int kSeconds = 1200;
  constexpr int kLapAvgCadence = 17, kLapMaxCadence = 18, kSessionAvgCadence = 18, kSessionMaxCadence = 19;
  const std::array<int, 5> gaps{1, 3, 5, 2, 4};
  const double speed = c.sport == 1 ? 3.3 : 8.5;
  FitFixture fit;
  fit.fileId({{fid::type, i(4)}, {fid::manufacturer, i(1)}, {fid::product, i(3113)}, {fid::timeCreated, i(startMs)}});
  double sum = 0;
  int n = 0;
  std::size_t g = 0;
  for (int t = 0; t < kSeconds; t += gaps[g++ % gaps.size()]) {
    const int cadence = t >= kSeconds - 60 ? c.sprint : c.cadence;
    sum += cadence;
    ++n;
    fit.record({{rec::timestamp, i(startMs + t * 1000)}, {rec::heartRate, i(145)}, {rec::distance, r(t * speed)},
                {rec::speed, r(speed)}, {rec::cadence, i(cadence)}});
  }
  const auto average = static_cast<std::int64_t>(sum / n + 0.5);
  fit.lap({{lapf::startTime, i(startMs)}, {lapf::totalElapsedTime, r(kSeconds)}, {lapf::totalDistance, r(kSeconds * speed)},
           {kLapAvgCadence, i(average)}, {kLapMaxCadence, i(c.sprint)}});
  fit.session({{ses::startTime, i(startMs)}, {ses::totalElapsedTime, r(kSeconds)}, {ses::sport, i(c.sport)},
               {ses::sportProfileName, s(c.sport == 1 ? "Run" : "Road")}, {ses::totalDistance, r(kSeconds * speed)},
               {kSessionAvgCadence, i(average)}, {kSessionMaxCadence, i(c.sprint)}});
  return fit.bytes();
}

}  // namespace vadavuv::training::testing
