/*
 * Turns decoded FIT messages into the training model. Session and lap messages become sub-sessions
 * and laps, while RecordSamples packs the values of record messages into flat storage.
 * assignRecordsToLaps then gives every record to one lap, fillLap copies a lap's records into its
 * sample series and derives the figures that depend on them, and attachLaps places the laps under
 * their sub-sessions. fillLap has to come before attachLaps, which reads the altitude figures
 * fillLap sets.
 */
#include "features/training/fit/fit_parser/fit_message_mapping.h"

#include "features/training/fit/fit_parser/fit_sport.h"
#include "features/training/model/lap_ownership.h"
#include "features/training/model/sample_statistics.h"

#include "features/training/util/parsing_helpers/training_file_error.h"
#include "vadavuv_fit_codec/src/profile/messages/lap_message.h"
#include "vadavuv_fit_codec/src/profile/messages/session_message.h"
#include "utils/number_statistics.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdio>
#include <limits>

namespace vadavuv::training::fitparser {

namespace {

// The sub-session id's text for a session message that has a sport but no profile name, as
// stored ids have it.
QString sportIdText(std::int64_t sport) {
  // The position is the sport number, so 1 gives "Running" and 19 "Paddling"; a negative number or
  // one from 20 up gives "Unknown". The text goes into sub-session ids, so changing an entry or
  // the order changes the ids of sessions without a profile name.
  static const char* const kNames[] = {
      "Generic", "Running", "Cycling", "Transition", "Fitness Equipment", "Swimming", "Basketball",
      "Soccer", "Tennis", "American Football", "Training", "Walking", "Cross Country Skiing",
      "Alpine Skiing", "Snowboarding", "Rowing", "Mountaineering", "Hiking", "Multisport", "Paddling"};
  if (sport >= 0 && sport < static_cast<std::int64_t>(std::size(kNames))) return QString::fromLatin1(kNames[sport]);
  return QStringLiteral("Unknown");
}

// Drops the fraction instead of rounding: 59.9 becomes 59 seconds. End times are computed from
// this duration, so they can lie up to a second before the exact end.
Duration wholeSecondsOf(double seconds) { return vadavuv::seconds(static_cast<qint64>(std::trunc(seconds))); }

// Minutes per kilometre: 12 km/h gives 5.0. A speed of zero, below zero or NaN gives 0, which
// callers treat as having no pace.
double paceOf(double kmh) { return kmh > 0 ? 60.0 / kmh : 0.0; }

}  // namespace

namespace {

// Record message field numbers, as RecordMessage names them.
enum RecordFieldNumber : int {
  kRecordFieldTimestamp = 253, kRecordFieldPositionLat = 0, kRecordFieldPositionLong = 1, kRecordFieldAltitude = 2, kRecordFieldHeartRate = 3, kRecordFieldCadence = 4,
  kRecordFieldDistance = 5, kRecordFieldSpeed = 6, kRecordFieldPower = 7, kRecordFieldLeftRightBalance = 30, kRecordFieldVerticalOscillation = 39, kRecordFieldStanceTime = 41,
  kRecordFieldLeftTorqueEffectiveness = 43, kRecordFieldRightTorqueEffectiveness = 44, kRecordFieldLeftPedalSmoothness = 45,
  kRecordFieldRightPedalSmoothness = 46, kRecordFieldEnhancedSpeed = 73, kRecordFieldEnhancedAltitude = 78, kRecordFieldStanceTimeBalance = 84,
  kRecordFieldStepLength = 85,
};

// The order of RecordSamples::fieldIds(); add() reads values at these places.
enum RecordValueSlot : std::size_t {
  // A slot is at once the index into the values given to add() and the bit number in its `has`
  // mask.
  kRecordValueTimestamp, kRecordValueHeartRate, kRecordValueEnhancedAltitude, kRecordValueAltitude, kRecordValuePositionLat, kRecordValuePositionLong, kRecordValueDistance, kRecordValueEnhancedSpeed,
  kRecordValueSpeed, kRecordValueCadence, kRecordValuePower, kRecordValueVerticalOscillation, kRecordValueStanceTime, kRecordValueStepLength, kRecordValueStanceTimeBalance,
  kRecordValueLeftRightBalance, kRecordValueLeftTorqueEffectiveness, kRecordValueRightTorqueEffectiveness, kRecordValueLeftPedalSmoothness,
  kRecordValueRightPedalSmoothness, kRecordValueCount
};

// Must list the field numbers in exactly the order of RecordValueSlot. An entry left out at the
// end would become 0, which is also the latitude's field number.
constexpr int kRecordFieldIds[kRecordValueCount] = {
    kRecordFieldTimestamp, kRecordFieldHeartRate, kRecordFieldEnhancedAltitude, kRecordFieldAltitude, kRecordFieldPositionLat, kRecordFieldPositionLong, kRecordFieldDistance, kRecordFieldEnhancedSpeed,
    kRecordFieldSpeed, kRecordFieldCadence, kRecordFieldPower, kRecordFieldVerticalOscillation, kRecordFieldStanceTime, kRecordFieldStepLength, kRecordFieldStanceTimeBalance,
    kRecordFieldLeftRightBalance, kRecordFieldLeftTorqueEffectiveness, kRecordFieldRightTorqueEffectiveness, kRecordFieldLeftPedalSmoothness,
    kRecordFieldRightPedalSmoothness,
};

}  // namespace

std::span<const int> RecordSamples::fieldIds() { return kRecordFieldIds; }

// Works out, for one combination of present fields, which channels a record fills and which slots
// to copy. add() reuses the plan as long as the following records have the same mask, so the
// choices below aren't repeated for each record.
void RecordSamples::planFor(std::uint64_t has) {
  planned_ = true;
  plannedFields_ = has;
  plannedChannels_ = 0;
  plannedTakes_.clear();
  const auto given = [&](RecordValueSlot i) { return ((has >> i) & 1U) != 0; };
  // A missing slot sets no channel bit and adds no take. Bits and stored values therefore stay
  // equal in number, which value() and fillLap need to find a value by counting bits.
  const auto take = [&](Channel c, RecordValueSlot i, bool integer) {
    if (!given(i)) return;
    plannedChannels_ |= std::uint32_t{1} << c;
    plannedTakes_.push_back({static_cast<std::uint8_t>(i), integer});
  };
  const auto put = [&](Channel c, RecordValueSlot i) { take(c, i, false); };
  // Integer fields read as the record's integer getters do (a scaled value rounds).
  const auto integer = [&](Channel c, RecordValueSlot i) { take(c, i, true); };
  // Two slots feed one channel: the enhanced field wins, the plain one is used only without it. If
  // both are missing, put() gets the second slot and does nothing.
  const auto enhanced = [&](Channel c, RecordValueSlot first, RecordValueSlot second) {
    put(c, given(first) ? first : second);
  };
  // In channel order, so that a value's place follows from the bits below its own.
  integer(heartRate, kRecordValueHeartRate);
  enhanced(altitude, kRecordValueEnhancedAltitude, kRecordValueAltitude);
  put(positionLat, kRecordValuePositionLat);
  put(positionLong, kRecordValuePositionLong);
  put(distance, kRecordValueDistance);
  enhanced(speed, kRecordValueEnhancedSpeed, kRecordValueSpeed);
  integer(cadence, kRecordValueCadence);
  integer(power, kRecordValuePower);
  put(verticalOscillation, kRecordValueVerticalOscillation);
  put(stanceTime, kRecordValueStanceTime);
  put(stepLength, kRecordValueStepLength);
  put(stanceTimeBalance, kRecordValueStanceTimeBalance);
  integer(leftRightBalance, kRecordValueLeftRightBalance);
  put(leftTorqueEffectiveness, kRecordValueLeftTorqueEffectiveness);
  put(rightTorqueEffectiveness, kRecordValueRightTorqueEffectiveness);
  put(leftPedalSmoothness, kRecordValueLeftPedalSmoothness);
  put(rightPedalSmoothness, kRecordValueRightPedalSmoothness);
  // As many as records like the first take; no more than 128 MB ahead of what records hold.
  constexpr std::size_t kMostReservedValues = 16u * 1024 * 1024;
  // Reserves only while no value is stored, so a later change of plan doesn't reserve again. With
  // 3600 expected records and 10 takes, room for 36000 values is made.
  if (values_.empty()) values_.reserve(std::min(expected_ * plannedTakes_.size(), kMostReservedValues));
}

// Stores one record: an entry with its time and channel bits, then its values at the end of the
// flat array. `v` must be laid out in the order of fieldIds().
void RecordSamples::add(std::span<const double> v, std::uint64_t has) {
  if (!planned_ || has != plannedFields_) planFor(has);
  const bool timed = ((has >> kRecordValueTimestamp) & 1U) != 0;
  // The entry notes the array's size before the values are pushed, which is the place of its first
  // value; it has to be created before the loop below. A record without a timestamp is kept, with
  // time 0.
  records_.push_back(Entry{timed ? std::llround(v[kRecordValueTimestamp]) : 0, plannedChannels_,
                           static_cast<std::uint32_t>(values_.size())});
  for (const Take& t : plannedTakes_)
    values_.push_back(t.integer ? static_cast<double>(std::llround(v[t.slot])) : v[t.slot]);
}

// Joins another collection behind this one by moving its value arrays instead of copying them. The
// copied entries keep offsets that count from the start of their own array, so each array is
// remembered with the first record it belongs to.
void RecordSamples::append(RecordSamples&& more) {
  const std::size_t from = records_.size();
  records_.insert(records_.end(), more.records_.begin(), more.records_.end());
  appended_.push_back({from, std::move(more.values_)});
  // Arrays that `more` had itself taken over are shifted by the records already here. If this held
  // 100 records and `more` had an array starting at its record 50, that array now starts at record
  // 150.
  for (Appended& a : more.appended_) appended_.push_back({from + a.fromRecord, std::move(a.values)});
}

// Empty when the record lacks the channel.
std::optional<double> RecordSamples::value(std::size_t record, Channel channel) const {
  const Entry& e = records_[record];
  const std::uint32_t bit = std::uint32_t{1} << channel;
  if (!(e.present & bit)) return std::nullopt;
  // Counts the present channels below this one to get the value's place. With present bits 1011
  // and channel 3, the mask 0111 leaves 0011, two bits, so the value is at index 2.
  return values(record)[std::popcount(e.present & (bit - 1))];
}

// Keeps what follows the last dot, in lower case: "Sport.CYCLING" gives "cycling" and "Road" gives
// "road". Text ending in a dot gives an empty string.
QString parseFitSport(const QString& text) {
  const qsizetype dot = text.lastIndexOf(QLatin1Char('.'));
  return (dot < 0 ? text : text.mid(dot + 1)).toLower();
}

TrainingSubSession fromSessionMessage(const fit::SessionMessage& m, const QString& integration) {
  Q_UNUSED(integration);
  const auto start = m.startTime();
  const auto elapsed = m.totalElapsedTime();
  // Both are required because the end time, the pace and the id are built from them; other missing
  // figures fall back to 0.
  if (!start || !elapsed) throw TrainingFileError("session message without start time or elapsed time");

  // The id keeps the profile name ("road_<start>"), as stored ids and re-imports rely on; the
  // sport is the file's sport field, whatever the user called the profile.
  QString idText = QStringLiteral("Unknown");
  // These defaults stay when the message has no sport field, even if it has a profile name, as the
  // name is read only inside the branch below.
  QString sport = QStringLiteral("unknown");
  if (const auto s = m.sport()) {
    const auto profileName = m.sportProfileName();
    idText = profileName ? parseFitSport(QString::fromStdString(*profileName)) : sportIdText(*s);
    sport = fitSportName(*s);
  }

  TrainingSubSession sub;
  sub.startTime = DateTime::utcFromMilliseconds(*start);
  sub.duration = wholeSecondsOf(*elapsed);
  sub.endTime = sub.startTime.plus(sub.duration);
  // The enhanced speed is preferred, then the plain one, then 0. Sub-session speeds are converted
  // to km/h here, whereas fromLapMessage leaves a lap's speeds in m/s.
  sub.speedMax = m.enhancedMaxSpeed().value_or(m.maxSpeed().value_or(0.0)) * kKmhPerMs;
  sub.speedAvg = m.enhancedAvgSpeed().value_or(m.avgSpeed().value_or(0.0)) * kKmhPerMs;
  sub.totalDistance = m.totalDistance().value_or(0.0);
  sub.caloriesTotal = m.totalCalories().value_or(0);
  sub.ascentTotal = static_cast<double>(m.totalAscent().value_or(0));
  sub.descentTotal = static_cast<double>(m.totalDescent().value_or(0));
  sub.hrAverage = m.avgHeartRate().value_or(0);
  sub.hrMax = m.maxHeartRate().value_or(0);
  sub.powerAverage = static_cast<double>(m.avgPower().value_or(0));
  sub.powerMax = static_cast<double>(m.maxPower().value_or(0));
  sub.cadenceAverage = static_cast<double>(m.avgCadence().value_or(0));
  sub.cadenceMax = static_cast<double>(m.maxCadence().value_or(0));
  if (const auto t = m.trigger()) sub.triggerMethod = QString::number(*t);
  sub.aerobicTrainingEffect = m.totalTrainingEffect().value_or(0.0);
  sub.anaerobicTrainingEffect = m.totalAnaerobicTrainingEffect().value_or(0.0);
  sub.exerciseLoad = m.trainingLoadPeak().value_or(0.0);
  // Needs duration and distance, so it follows both assignments.
  sub.paceAverage = paceOverTimeAndDistance(sub.duration, sub.totalDistance);
  sub.type = sport;
  // Without a profile name the table's spelling is kept: sport 1 starting at 1700000000000 gives
  // "Running_1700000000000", with its capital letter.
  sub.id = idText + QLatin1Char('_') + QString::number(*start);
  return sub;
}

// Builds a lap from its message alone, with no samples yet. Sub-session id, altitude figures and
// paces are left for fillLap and attachLaps.
Lap fromLapMessage(const fit::LapMessage& m) {
  const auto start = m.startTime();
  const auto elapsed = m.totalElapsedTime();
  if (!start || !elapsed) throw TrainingFileError("lap message without start time or elapsed time");
  Lap lap;
  lap.startTime = DateTime::utcFromMilliseconds(*start);
  lap.duration = wholeSecondsOf(*elapsed);
  lap.endTime = lap.startTime.plus(lap.duration);
  lap.id = QString::number(*start);
  // Lap speeds stay in m/s; fillLap multiplies by kKmhPerMs wherever it needs km/h. Converting
  // here as well would apply the factor twice.
  lap.speedMax = m.enhancedMaxSpeed().value_or(m.maxSpeed().value_or(0.0));
  lap.speedAvg = m.enhancedAvgSpeed().value_or(m.avgSpeed().value_or(0.0));
  lap.totalDistance = m.totalDistance().value_or(0.0);
  lap.caloriesTotal = m.totalCalories().value_or(0);
  lap.ascentTotal = static_cast<double>(m.totalAscent().value_or(0));
  lap.descentTotal = static_cast<double>(m.totalDescent().value_or(0));
  lap.hrAverage = m.avgHeartRate().value_or(0);
  lap.hrMax = m.maxHeartRate().value_or(0);
  lap.powerAverage = static_cast<double>(m.avgPower().value_or(0));
  lap.powerMax = static_cast<double>(m.maxPower().value_or(0));
  lap.cadenceAverage = static_cast<double>(m.avgCadence().value_or(0));
  lap.cadenceMax = static_cast<double>(m.maxCadence().value_or(0));
  // Without a sport of its own the lap takes its sub-session's (attachLaps).
  if (const auto sport = m.sport()) lap.type = fitSportName(*sport);
  if (const auto t = m.lapTrigger()) lap.triggerMethod = QString::number(*t);
  return lap;
}

// Returns one list of record indexes per lap, in the order of `laps`. Each record lands in exactly
// one list, and the indexes within a list ascend because records are visited in order.
std::vector<std::vector<std::size_t>> assignRecordsToLaps(const std::vector<Lap>& laps, const RecordSamples& records) {
  std::vector<std::vector<std::size_t>> out(laps.size());
  // Without laps there is no list to put a record in, so the loop below must not run.
  if (laps.empty()) return out;
  std::vector<LapOwnership::Span> spans;
  spans.reserve(laps.size());
  // The spans are given in milliseconds, although LapOwnership's fields are called fromUs and
  // toUs. This works because the record times compared with them are in milliseconds too.
  for (const Lap& l : laps) spans.push_back({l.startTime.milliseconds(), l.endTime.milliseconds()});
  const LapOwnership ownership(spans);
  std::size_t hint = 0;  // records mostly run through the laps in order
  for (std::size_t r = 0; r < records.size(); ++r) {
    const qint64 t = records.milliseconds(r);
    const LapOwnership::Owned& o = ownership.owned(hint);
    // The lap of the previous record is tried first, and ownerOf() is asked only when the time is
    // outside its range. The range includes its start but not its end, so a record exactly on a
    // boundary isn't kept by the earlier lap.
    if (o.isEmpty() || t < o.fromUs || t >= o.toUs) hint = ownership.ownerOf(t);
    out[hint].push_back(r);
  }
  return out;
}

namespace {

// One lap series being filled: the lap's own samples, then the records' by insert()'s rules (a
// later time goes last, a time already there takes the new value), without insert()'s checks of
// shared storage and time base for every sample.
template <class T>
class FitLapSeriesFill {
 public:
  using Entry = typename SampleSeries<T>::Entry;

  // Starts from the samples the lap already has and keeps their time base. Only an empty series
  // takes the UTC default.
  FitLapSeriesFill(SampleSeries<T>& series, std::size_t records) : series_(series) {
    if (!series.isEmpty()) {
      entries_.assign(series.begin(), series.end());
      utc_ = series.isUtc();
    }
    if (records > 0) entries_.reserve(entries_.size() + records);
  }

  // Keeps entries sorted by time with no time twice. Samples arriving in order take the quick path
  // of appending at the end.
  void put(qint64 us, T value) {
    if (entries_.empty() || entries_.back().us < us) {
      entries_.push_back(Entry{us, std::move(value)});
      return;
    }
    // Reached for a time that is not later than the last. With entries at 1000 and 3000, putting
    // 2000 inserts between them, and putting 3000 again replaces the value there.
    auto it = std::lower_bound(entries_.begin(), entries_.end(), us, [](const Entry& e, qint64 t) { return e.us < t; });
    if (it != entries_.end() && it->us == us) {
      it->value = std::move(value);
    } else {
      entries_.insert(it, Entry{us, std::move(value)});
    }
  }

  // Until this call the lap's series is unchanged. It moves the entries out, so it is called once,
  // after the last put(); with nothing collected the series stays as it was.
  void finish() {
    if (!entries_.empty()) series_ = SampleSeries<T>::fromSortedEntries(std::move(entries_), utc_);
  }

 private:
  SampleSeries<T>& series_;
  std::vector<Entry> entries_;
  bool utc_ = true;  // the records' instants are UTC
};

}  // namespace

// Returns a copy of `source` with the samples of the given records added and its derived figures
// set; `source` itself is not changed.
Lap fillLap(const Lap& source, const RecordSamples& records, const std::vector<std::size_t>& recordIndexes) {
  using C = RecordSamples;
  Lap lap = source;
  // Each series gets its final size first, so that filling it never moves it.
  std::array<std::size_t, C::channelCount> counts{};
  // Adds up how many of the lap's records have each channel, from the presence bits alone.
  for (std::size_t index : recordIndexes) {
    const std::uint32_t present = records.present(index);
    for (std::size_t c = 0; c < C::channelCount; ++c) counts[c] += (present >> c) & 1U;
  }
  FitLapSeriesFill<qint64> hr(lap.hrSamples, counts[C::heartRate]);
  FitLapSeriesFill<double> altitude(lap.altitudeSamples, counts[C::altitude]);
  // Counted by latitude; a record lacking its longitude only leaves a reserved place unused.
  FitLapSeriesFill<Position> position(lap.positionSamples, counts[C::positionLat]);
  FitLapSeriesFill<double> distance(lap.distanceSamples, counts[C::distance]);
  FitLapSeriesFill<double> speed(lap.speedSamples, counts[C::speed]);
  FitLapSeriesFill<double> cadence(lap.cadenceSamples, counts[C::cadence]);
  FitLapSeriesFill<double> power(lap.powerSamples, counts[C::power]);
  FitLapSeriesFill<double> verticalOscillation(lap.runningVerticalOscillationSamples, counts[C::verticalOscillation]);
  FitLapSeriesFill<double> stanceTime(lap.runningGroundContactTimeSamples, counts[C::stanceTime]);
  FitLapSeriesFill<double> stepLength(lap.runningStrideLengthSamples, counts[C::stepLength]);
  FitLapSeriesFill<double> stanceTimeBalance(lap.stanceTimeBalanceSamples, counts[C::stanceTimeBalance]);
  FitLapSeriesFill<double> leftRightBalance(lap.leftRightBalanceSamples, counts[C::leftRightBalance]);
  FitLapSeriesFill<double> leftTorque(lap.leftTorqueEffectivenessSamples, counts[C::leftTorqueEffectiveness]);
  FitLapSeriesFill<double> rightTorque(lap.rightTorqueEffectivenessSamples, counts[C::rightTorqueEffectiveness]);
  FitLapSeriesFill<double> leftSmoothness(lap.leftPedalSmoothnessSamples, counts[C::leftPedalSmoothness]);
  FitLapSeriesFill<double> rightSmoothness(lap.rightPedalSmoothnessSamples, counts[C::rightPedalSmoothness]);
  for (std::size_t index : recordIndexes) {
    // Records hold milliseconds, while the series are keyed by microseconds.
    const qint64 t = DateTime::utcFromMilliseconds(records.milliseconds(index)).microseconds();
    const std::uint32_t present = records.present(index);
    const double* value = records.values(index);
    // The record's values in channel order, one per bit set.
    double lat = 0.0;
    bool hasLat = false;
    // Each round clears the lowest set bit, so 1010 becomes 1000 and then 0, visiting the channels
    // in ascending order.
    for (std::uint32_t bits = present; bits != 0; bits &= bits - 1) {
      // Has to advance for every bit, also for one that stores nothing itself, or all following
      // values would go to the wrong channel.
      const double x = *value++;
      switch (static_cast<C::Channel>(std::countr_zero(bits))) {
        case C::heartRate: hr.put(t, static_cast<qint64>(x)); break;
        case C::altitude: altitude.put(t, x); break;
        case C::positionLat:
          // Held back until the longitude, which follows in channel order. A record with only one
          // of the two coordinates adds no position.
          lat = x;
          hasLat = true;
          break;
        case C::positionLong:
          if (hasLat) position.put(t, Position{lat, x});
          break;
        case C::distance: distance.put(t, x); break;
        // The series holds km/h, unlike the lap's speedAvg and speedMax.
        case C::speed: speed.put(t, x * kKmhPerMs); break;
        case C::cadence: cadence.put(t, x); break;
        case C::power: power.put(t, x); break;
        case C::verticalOscillation: verticalOscillation.put(t, x); break;
        case C::stanceTime: stanceTime.put(t, x); break;
        // Scaled by 1000, so a step length of 1100 is stored as 1.1.
        case C::stepLength: stepLength.put(t, x / 1000.0); break;
        case C::stanceTimeBalance: stanceTimeBalance.put(t, x); break;
        case C::leftRightBalance: leftRightBalance.put(t, x); break;
        // Percentages become fractions here and in the next three cases: 85 is stored as 0.85.
        case C::leftTorqueEffectiveness: leftTorque.put(t, x / 100.0); break;
        case C::rightTorqueEffectiveness: rightTorque.put(t, x / 100.0); break;
        case C::leftPedalSmoothness: leftSmoothness.put(t, x / 100.0); break;
        case C::rightPedalSmoothness: rightSmoothness.put(t, x / 100.0); break;
        case C::channelCount: break;
      }
    }
  }
  // Everything below reads the series from the lap, so all fills must be finished first.
  hr.finish();
  altitude.finish();
  position.finish();
  distance.finish();
  speed.finish();
  cadence.finish();
  power.finish();
  verticalOscillation.finish();
  stanceTime.finish();
  stepLength.finish();
  stanceTimeBalance.finish();
  leftRightBalance.finish();
  leftTorque.finish();
  rightTorque.finish();
  leftSmoothness.finish();
  rightSmoothness.finish();

  // Figures the lap message lacks come from the lap's records, as a stored lap without them is
  // read back: averages over the seconds each record holds.
  const HoldWindow window{lap.startTime.microseconds(), lap.endTime.microseconds()};
  // An average of 0 counts as missing. The average and the maximum are then both taken from the
  // samples, so that they describe the same data.
  if (lap.powerAverage == 0 && !lap.powerSamples.isEmpty()) {
    lap.powerAverage = stats::heldAverage(lap.powerSamples, window);
    lap.powerMax = stats::maximum(lap.powerSamples.values());
  }
  if (lap.cadenceAverage == 0 && !lap.cadenceSamples.isEmpty()) {
    lap.cadenceAverage = stats::heldAverage(lap.cadenceSamples, window);
    lap.cadenceMax = stats::maximum(lap.cadenceSamples.values());
  }
  // Divides because the samples are in km/h and this field is in m/s. It must come before paceMax,
  // which is derived from it.
  if (lap.speedMax == 0 && !lap.speedSamples.isEmpty()) lap.speedMax = stats::maximum(lap.speedSamples.values()) / kKmhPerMs;
  const std::vector<double> altitudes = lap.altitudeSamples.values();
  lap.altitudeAverage = ui::getAverageForNumberList(altitudes);
  lap.altitudeMax = ui::getMaxForNumberList(altitudes);
  lap.altitudeMin = ui::getMinForNumberList(altitudes);
  lap.paceAverage = paceOverTimeAndDistance(lap.duration, lap.totalDistance);
  // Used when time and distance give no usable pace; the negated test also catches NaN. An average
  // of 3 m/s is 10.8 km/h, which gives about 5.56 minutes per kilometre.
  if (!(lap.paceAverage > 0)) lap.paceAverage = paceOf(lap.speedAvg * kKmhPerMs);
  lap.paceMax = paceOf(lap.speedMax * kKmhPerMs);
  // A standing sample (speed 0) has no pace; it gets no entry rather than an infinite one.
  std::vector<RealSeries::Entry> paces;
  paces.reserve(lap.speedSamples.size());
  for (const auto& e : lap.speedSamples)
    if (e.value > 0) paces.push_back({e.us, 60.0 / e.value});
  // An empty list has no samples to take a time base from and counts as UTC; otherwise the paces
  // share the base of the speeds they come from.
  const bool paceUtc = paces.empty() || lap.speedSamples.isUtc();
  lap.paceSamples = RealSeries::fromSortedEntries(std::move(paces), paceUtc);
  lap.paceMin = ui::getMinForNumberList(lap.paceSamples.values());
  return lap;
}

// Returns copies of the sub-sessions, each with the laps that lie within its time range, and fills
// in totals missing from the session message. A lap that fits none is left out of the result.
std::vector<TrainingSubSession> attachLaps(const std::vector<TrainingSubSession>& subSessions,
                                           const std::vector<Lap>& laps) {
  // A lap goes to the first sub-session it fits, so overlapping ranges can't count it twice. The
  // order of `subSessions` therefore decides.
  std::vector<bool> taken(laps.size(), false);
  std::vector<TrainingSubSession> out;
  out.reserve(subSessions.size());
  for (const TrainingSubSession& s : subSessions) {
    std::vector<Lap> mine;
    for (std::size_t i = 0; i < laps.size(); ++i) {
      if (taken[i]) continue;
      const Lap& l = laps[i];
      const bool startsInside = !l.startTime.isBefore(s.startTime);
      // Both ends come from separately truncated durations, so a lap may end up to four whole
      // seconds after its sub-session. The start has no such tolerance.
      const bool endsInside = l.endTime.isBefore(s.endTime) || wholeSeconds(l.endTime.difference(s.endTime)) < 5;
      if (!startsInside || !endsInside) continue;
      taken[i] = true;
      Lap copy = l;
      copy.subSessionId = s.id;
      if (copy.type.isEmpty()) copy.type = s.type;
      mine.push_back(std::move(copy));
    }
    // The warnings don't stop the import: a sub-session without laps is still returned. The second
    // one also appears when several sub-sessions rightly share the laps between them.
    if (mine.empty()) {
      std::printf("warning: No laps for session: %s\n", qPrintable(s.id));
    } else if (mine.size() != laps.size()) {
      std::printf("warning: laps and sub sessions do not match: %zu %zu, session: %s, lap: %s\n", mine.size(),
                  laps.size(), qPrintable(s.id), qPrintable(laps.front().id));
    }
    TrainingSubSession filled = s;
    // A total of 0 counts as missing and is replaced by the sum over the laps, for example 120 and
    // 80 give 200.
    if (filled.caloriesTotal == 0)
      for (const Lap& l : mine) filled.caloriesTotal += l.caloriesTotal;
    std::vector<double> avg, max, min;
    for (const Lap& l : mine) {
      avg.push_back(l.altitudeAverage);
      max.push_back(l.altitudeMax);
      min.push_back(l.altitudeMin);
    }
    // Worked out from one figure per lap, not from the samples, and only where the sub-session
    // still has 0.
    if (filled.altitudeAverage == 0) filled.altitudeAverage = ui::getAverageForNumberList(avg);
    if (filled.altitudeMax == 0) filled.altitudeMax = ui::getMaxForNumberList(max);
    if (filled.altitudeMin == 0) filled.altitudeMin = ui::getMinForNumberList(min);
    // Moves the laps away, so it must stay behind the loops that read them.
    filled.laps = std::move(mine);
    out.push_back(std::move(filled));
  }
  return out;
}

}  // namespace vadavuv::training::fitparser
