#pragma once

#include "features/training/model/lap_model.h"
#include "features/training/model/sub_session_model.h"

#include <QString>

#include <cstdint>
#include <span>
#include <optional>
#include <vector>

namespace vadavuv::fit {
class SessionMessage;
class LapMessage;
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

// What the laps take of the file's record messages, kept compact: per record its instant and the
// values of the channels it carries, so that a long recording is not held as decoded messages.
class RecordSamples {
 public:
  enum Channel : std::uint8_t {
    heartRate, altitude, positionLat, positionLong, distance, speed, cadence, power, verticalOscillation,
    stanceTime, stepLength, stanceTimeBalance, leftRightBalance, leftTorqueEffectiveness,
    rightTorqueEffectiveness, leftPedalSmoothness, rightPedalSmoothness, channelCount
  };

  // The record message fields a record's channels come from, in the order add() takes them.
  static std::span<const int> fieldIds();
  // One record from the values of fieldIds() as FitFieldReader::readReals gives them (bit k of
  // `present`: values[k] is there). Altitude and speed are the enhanced values where the record
  // has them. A record without timestamp counts as the Unix epoch.
  void add(std::span<const double> values, std::uint64_t present);
  // Room for this many records, and for their values once the first shows how many it has: a
  // long ride's values otherwise grow through a dozen copies of up to megabytes.
  void reserve(std::size_t records) {
    records_.reserve(records);
    expected_ = records;
  }
  // The records of `more` after these, as if added here in turn (none is added after them): a
  // long file's records are read in slices side by side, then put together in file order, each
  // slice's values left where they were read.
  void append(RecordSamples&& more);
  std::size_t size() const { return records_.size(); }
  qint64 milliseconds(std::size_t record) const { return records_[record].ms; }
  std::optional<double> value(std::size_t record, Channel channel) const;
  // One bit per channel the record carries.
  std::uint32_t present(std::size_t record) const { return records_[record].present; }
  // The record's values of the channels it carries, in channel order.
  const double* values(std::size_t record) const {
    const std::uint32_t first = records_[record].first;
    for (auto it = appended_.rbegin(); it != appended_.rend(); ++it)
      if (record >= it->fromRecord) return it->values.data() + first;
    return values_.data() + first;
  }

 private:
  struct Entry {
    qint64 ms;
    std::uint32_t present;  // one bit per channel
    std::uint32_t first;    // the record's first value in the values it was added to
  };
  // The values of records appended from other lists, from the first such record on.
  struct Appended {
    std::size_t fromRecord;
    std::vector<double> values;
  };
  // What a record with a given set of fields takes, worked out once per set (the records of one
  // definition share it): the slot each channel's value comes from, in channel order.
  struct Take {
    std::uint8_t slot;
    bool integer;  // rounds as the record's integer getters do
  };
  void planFor(std::uint64_t present);

  std::vector<Entry> records_;
  std::vector<double> values_;
  std::vector<Appended> appended_;
  std::size_t expected_ = 0;
  bool planned_ = false;
  std::uint64_t plannedFields_ = 0;
  std::uint32_t plannedChannels_ = 0;
  std::vector<Take> plannedTakes_;
};

// Every record goes to exactly one lap, the one whose [start, start + elapsed) holds it
// (model/lap_ownership.h), as a stored session's laps take their samples when loaded.
// Returns, per lap, the indexes of its records in file order.
std::vector<std::vector<std::size_t>> assignRecordsToLaps(const std::vector<Lap>& laps, const RecordSamples& records);

// A copy of the lap with the records' sample series and the figures derived from them.
Lap fillLap(const Lap& lap, const RecordSamples& records, const std::vector<std::size_t>& recordIndexes);

// Hangs the laps on the sub-sessions: a lap goes to the first sub-session whose span holds it
// (start at or after the sub-session's start, end less than 5 s after its end) and to no other.
std::vector<TrainingSubSession> attachLaps(const std::vector<TrainingSubSession>& subSessions,
                                           const std::vector<Lap>& laps);

}  // namespace vadavuv::training::fitparser
