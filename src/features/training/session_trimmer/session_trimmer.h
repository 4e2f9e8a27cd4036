#pragma once

#include "utils/date_time.h"

#include <utility>
#include <vector>

namespace vadavuv::training {

struct TrainingSession;
struct TrainingSubSession;

// The distance covered over a session's distance samples, merged by time from all its laps:
// only rises count, so a drop (a device reset, a new sport starting from 0) adds nothing. Laps
// without distance samples count with their own distance, in proportion to the part of them
// in a range.
class CoveredDistance {
 public:
  explicit CoveredDistance(const TrainingSession& session);
  explicit CoveredDistance(const std::vector<TrainingSubSession>& subSessions);

  // The distance covered from the first sample at or after `start` to the last one at or
  // before `end`.
  double between(const DateTime& start, const DateTime& end) const;
  // The distance covered from the first sample to the sample at `time` (0 before it).
  double at(qint64 microseconds) const;

 private:
  struct UnsampledLap {
    DateTime start, end;
    double distance;
  };
  std::vector<std::pair<qint64, double>> covered_;  // sample time, covered distance
  std::vector<UnsampledLap> unsampled_;
};

// A copy of `session` that covers only trimStart..trimEnd (both included); pure, the input is
// left as it is. Every sample series of the kept laps is cut to the range, and the figures are
// those of the kept samples: distances are the distance covered inside the range (the distance
// series restart from 0 at the range's first sample), averages and maxima are taken over the
// kept samples. Kept sub-sessions and laps keep their own ids. A session of one sub-session
// keeps it even when the range misses it (it then holds no laps). A start after the end is
// taken the other way round.
TrainingSession trimTrainingSession(const TrainingSession& session, const DateTime& trimStart,
                                    const DateTime& trimEnd);

// Whether the range overlaps some sub-session of `session`; a trim that keeps none holds nothing
// of the session and must not replace it.
bool trimKeepsAnySubSession(const TrainingSession& session, const DateTime& trimStart, const DateTime& trimEnd);

}  // namespace vadavuv::training
