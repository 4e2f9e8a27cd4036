#pragma once

#include "features/training/data/entity/training_session_tables.h"
#include "features/training/model/session_model.h"

#include "features/training/model/lap_model.h"
#include "features/training/model/lap_ownership.h"
#include "features/training/model/sample_series.h"
#include "features/training/model/training_samples_data.h"
#include "utils/date_time.h"

#include <QString>

#include <optional>
#include <vector>

namespace vadavuv::training {

// The bounds of one athlete heart-rate zone, beats per minute (how zones share out heart rates:
// util/zone_calculator/zone_sharing.h).
struct HeartRateZoneBounds {
  QString name;
  qint64 lowerBound = 0;
  qint64 upperBound = 0;
};

// The bounds of one athlete pace zone, in min/km or min/mi as the athlete's unit says; either
// bound may be the larger.
struct PaceZoneBounds {
  QString name;
  double lowerBound = 0.0;
  double upperBound = 0.0;
};

// A row time as the UTC instant it stores.
DateTime rowInstant(const QDateTime& rowTime);

// The wall clock of a session: the time plus the session's UTC offset, same time base.
DateTime toLocalSessionTime(const DateTime& time, qint64 offsetSeconds);

// Loaded sessions hold their times (and sample times) as the session's wall clock: the stored
// instant plus the session's own UTC offset. This undoes that before a save, so that saving a
// loaded session again stores the same instants instead of shifting them once more.
TrainingSession toStoredInstants(const TrainingSession& session);

// The other way, for parsers that read true instants: every time becomes the wall clock of a
// session recorded at offsetSeconds east of UTC (UTC fields), the offset is kept in seconds and
// the date is the wall clock's calendar day.
TrainingSession fromInstantsToWallClock(const TrainingSession& session, qint64 offsetSeconds);

// Offsets beyond this are refused where a parser reads them: no zone lies further from UTC.
inline constexpr qint64 kMaxSessionUtcOffsetSeconds = 18 * 3600;

template <class T>
SampleSeries<T> convertSamplesToLocalTime(const SampleSeries<T>& series, qint64 offsetSeconds) {
  return series.isEmpty() ? series : series.shifted(offsetSeconds);
}

// Builds one lap from its row and the session's whole sample set, cut to the times the lap owns
// among the session's laps (model/lap_ownership.h; without them, its own [start, end)). The
// row must have a start and an end time (callers check; a lap without them is skipped).
// Figures and series keep the stored units (see session_model_mapper.h); milePaceZones only says
// the pace zones are per mile.
Lap fromEntityLap(const training::SessionLap& row, const std::vector<HeartRateZoneBounds>& hrZones,
                  const std::vector<PaceZoneBounds>& paceZones, const TrainingSamplesData* samples, bool milePaceZones,
                  qint64 offsetSeconds, const LapOwnership::Owned* owned = nullptr);

}  // namespace vadavuv::training
