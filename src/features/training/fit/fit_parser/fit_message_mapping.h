#pragma once

#include "features/training/model/lap_model.h"
#include "features/training/model/sub_session_model.h"

#include <QString>

#include <vector>

namespace vadavuv::fit {
class SessionMessage;
class LapMessage;
class RecordMessage;
}  // namespace vadavuv::fit

namespace vadavuv::training::fitparser {

// Stored units, the same for every source: sub-session and session speeds and speed samples in
// km/h, paces in minutes per kilometre; a lap's own speedAvg and speedMax in m/s.
inline constexpr double kKmhPerMs = 3.6;

// The text after the last ".", lower-cased.
QString parseFitSport(const QString& text);

// Throws TrainingFileError when start_time or total_elapsed_time is missing.
TrainingSubSession fromSessionMessage(const fit::SessionMessage& message, const QString& integration);
Lap fromLapMessage(const fit::LapMessage& message);

// Every record goes to exactly one lap: the first lap (in lap order) with start < t <= end,
// else the first with start <= t <= end, else the nearest lap (the earlier one on a tie).
// Returns, per lap, the indexes of its records in file order.
std::vector<std::vector<std::size_t>> assignRecordsToLaps(const std::vector<Lap>& laps,
                                                          const std::vector<const fit::RecordMessage*>& records);

// A copy of the lap with the records' sample series and the figures derived from them.
Lap fillLap(const Lap& lap, const std::vector<const fit::RecordMessage*>& records,
            const std::vector<std::size_t>& recordIndexes);

// Hangs the laps on the sub-sessions: a lap goes to the first sub-session whose span holds it
// (start at or after the sub-session's start, end less than 5 s after its end) and to no other.
std::vector<TrainingSubSession> attachLaps(const std::vector<TrainingSubSession>& subSessions,
                                           const std::vector<Lap>& laps);

}  // namespace vadavuv::training::fitparser
