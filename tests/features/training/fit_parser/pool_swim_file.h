#pragma once

// A pool swim as a watch records it: eight swims of 200 m (the last 199 m) each followed by a
// 20 s rest lap of no distance, records 1–8 s apart while swimming and every 5 s at rest, the
// session's and laps' own speeds over the moving time as devices write them.
#include "features/training/fit_parser/fit_fixture.h"

#include <array>
#include <cstdint>
#include <vector>

namespace vadavuv::training::testing {

struct PoolSwimLap {
  int seconds;
  double metres;  // 0 for a rest
};

inline std::vector<PoolSwimLap> poolSwimLaps() {
  const std::array<int, 8> swims{190, 188, 192, 196, 194, 198, 190, 190};
  std::vector<PoolSwimLap> laps;
  for (std::size_t k = 0; k < swims.size(); ++k) {
    laps.push_back({swims[k], k + 1 == swims.size() ? 199.0 : 200.0});
    laps.push_back({20, 0.0});
  }
  return laps;
}

inline std::vector<std::uint8_t> poolSwimFitBytes(std::int64_t startMs = utcMs("2024-04-02T06:00:00Z")) {
  constexpr int kSwimSport = 5, kLapSwimmingSubSport = 17, kSessionSubSport = 6;
  const std::array<int, 8> gaps{3, 5, 2, 7, 4, 8, 1, 6};
  FitFixture fit;
  fit.fileId({{fid::type, i(4)}, {fid::manufacturer, i(1)}, {fid::product, i(3113)}, {fid::timeCreated, i(startMs)}});
  std::int64_t lapStart = startMs;
  double covered = 0;
  int totalSeconds = 0, movingSeconds = 0;
  std::size_t gap = 0;
  for (const PoolSwimLap& lap : poolSwimLaps()) {
    const double speed = lap.metres / lap.seconds;
    for (int t = 0; t < lap.seconds; t += lap.metres > 0 ? gaps[gap++ % gaps.size()] : 5) {
      fit.record({{rec::timestamp, i(lapStart + t * 1000)}, {rec::heartRate, i(lap.metres > 0 ? 148 : 122)},
                  {rec::distance, r(covered + lap.metres * t / lap.seconds)}, {rec::speed, r(speed)}});
    }
    fit.lap({{lapf::startTime, i(lapStart)}, {lapf::totalElapsedTime, r(lap.seconds)}, {lapf::totalDistance, r(lap.metres)},
             {lapf::avgSpeed, r(speed)}, {lapf::maxSpeed, r(lap.metres > 0 ? speed + 0.2 : 0.0)}, {lapf::sport, i(kSwimSport)}});
    lapStart += lap.seconds * 1000;
    covered += lap.metres;
    totalSeconds += lap.seconds;
    if (lap.metres > 0) movingSeconds += lap.seconds;
  }
  fit.session({{ses::startTime, i(startMs)}, {ses::totalElapsedTime, r(totalSeconds)}, {ses::sport, i(kSwimSport)},
               {kSessionSubSport, i(kLapSwimmingSubSport)}, {ses::sportProfileName, s("Pool Swim")},
               {ses::totalDistance, r(covered)}, {ses::avgSpeed, r(covered / movingSeconds)},
               {ses::avgHeartRate, i(145)}});
  return fit.bytes();
}

}  // namespace vadavuv::training::testing
