#include "features/training/fit/fit_parser/fit_message_mapping.h"

#include "features/training/util/parsing_helpers/training_file_error.h"
#include "vadavuv_fit_codec/src/profile/messages/lap_message.h"
#include "vadavuv_fit_codec/src/profile/messages/record_message.h"
#include "vadavuv_fit_codec/src/profile/messages/session_message.h"
#include "utils/number_statistics.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <limits>

namespace vadavuv::training::fitparser {

namespace {

// Sport names for a session message that has a sport but no profile name.
QString sportName(std::int64_t sport) {
  static const char* const kNames[] = {
      "Generic", "Running", "Cycling", "Transition", "Fitness Equipment", "Swimming", "Basketball",
      "Soccer", "Tennis", "American Football", "Training", "Walking", "Cross Country Skiing",
      "Alpine Skiing", "Snowboarding", "Rowing", "Mountaineering", "Hiking", "Multisport", "Paddling"};
  if (sport >= 0 && sport < static_cast<std::int64_t>(std::size(kNames))) return QString::fromLatin1(kNames[sport]);
  return QStringLiteral("Unknown");
}

Duration wholeSecondsOf(double seconds) { return vadavuv::seconds(static_cast<qint64>(std::trunc(seconds))); }

double paceOf(double kmh) { return kmh > 0 ? 60.0 / kmh : 0.0; }

}  // namespace

void RecordSamples::add(const fit::RecordMessage& r) {
  Entry e{r.timestamp().value_or(0), 0, static_cast<std::uint32_t>(values_.size())};
  const auto put = [&](Channel c, std::optional<double> v) {
    if (!v) return;
    e.present |= std::uint32_t{1} << c;
    values_.push_back(*v);
  };
  const auto integer = [](std::optional<std::int64_t> v) {
    return v ? std::optional<double>(static_cast<double>(*v)) : std::nullopt;
  };
  // In channel order, so that a value's place follows from the bits below its own.
  put(heartRate, integer(r.heartRate()));
  put(altitude, r.enhancedAltitude().has_value() ? r.enhancedAltitude() : r.altitude());
  put(positionLat, r.positionLat());
  put(positionLong, r.positionLong());
  put(distance, r.distance());
  put(speed, r.enhancedSpeed().has_value() ? r.enhancedSpeed() : r.speed());
  put(cadence, integer(r.cadence()));
  put(power, integer(r.power()));
  put(verticalOscillation, r.verticalOscillation());
  put(stanceTime, r.stanceTime());
  put(stepLength, r.stepLength());
  put(stanceTimeBalance, r.stanceTimeBalance());
  put(leftRightBalance, integer(r.leftRightBalance()));
  put(leftTorqueEffectiveness, r.leftTorqueEffectiveness());
  put(rightTorqueEffectiveness, r.rightTorqueEffectiveness());
  put(leftPedalSmoothness, r.leftPedalSmoothness());
  put(rightPedalSmoothness, r.rightPedalSmoothness());
  records_.push_back(e);
}

std::optional<double> RecordSamples::value(std::size_t record, Channel channel) const {
  const Entry& e = records_[record];
  const std::uint32_t bit = std::uint32_t{1} << channel;
  if (!(e.present & bit)) return std::nullopt;
  return values_[e.first + static_cast<std::uint32_t>(std::popcount(e.present & (bit - 1)))];
}

QString parseFitSport(const QString& text) {
  const qsizetype dot = text.lastIndexOf(QLatin1Char('.'));
  return (dot < 0 ? text : text.mid(dot + 1)).toLower();
}

TrainingSubSession fromSessionMessage(const fit::SessionMessage& m, const QString& integration) {
  Q_UNUSED(integration);
  const auto start = m.startTime();
  const auto elapsed = m.totalElapsedTime();
  if (!start || !elapsed) throw TrainingFileError("session message without start time or elapsed time");

  QString sport = QStringLiteral("Unknown");
  if (const auto s = m.sport()) {
    const auto profileName = m.sportProfileName();
    sport = profileName ? parseFitSport(QString::fromStdString(*profileName)) : sportName(*s);
  }

  TrainingSubSession sub;
  sub.startTime = DateTime::utcFromMilliseconds(*start);
  sub.duration = wholeSecondsOf(*elapsed);
  sub.endTime = sub.startTime.plus(sub.duration);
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
  sub.type = sport.toLower();
  sub.id = sport + QLatin1Char('_') + QString::number(*start);
  return sub;
}

Lap fromLapMessage(const fit::LapMessage& m) {
  const auto start = m.startTime();
  const auto elapsed = m.totalElapsedTime();
  if (!start || !elapsed) throw TrainingFileError("lap message without start time or elapsed time");
  Lap lap;
  lap.startTime = DateTime::utcFromMilliseconds(*start);
  lap.duration = wholeSecondsOf(*elapsed);
  lap.endTime = lap.startTime.plus(lap.duration);
  lap.id = QString::number(*start);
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
  lap.type = m.sport() ? QString::number(*m.sport()) : QStringLiteral("Unknown");
  if (const auto t = m.lapTrigger()) lap.triggerMethod = QString::number(*t);
  return lap;
}

std::vector<std::vector<std::size_t>> assignRecordsToLaps(const std::vector<Lap>& laps, const RecordSamples& records) {
  std::vector<std::vector<std::size_t>> out(laps.size());
  if (laps.empty()) return out;
  struct Span {
    qint64 start, end;
  };
  std::vector<Span> spans;
  spans.reserve(laps.size());
  for (const Lap& l : laps) spans.push_back({l.startTime.milliseconds(), l.endTime.milliseconds()});

  std::size_t hint = 0;  // records mostly run through the laps in order
  for (std::size_t r = 0; r < records.size(); ++r) {
    const qint64 t = records.milliseconds(r);
    const auto inside = [&](std::size_t i) { return spans[i].start < t && t <= spans[i].end; };
    std::optional<std::size_t> owner;
    if (inside(hint)) {
      // The first lap holding t wins; laps before the hint may overlap it.
      owner = hint;
      for (std::size_t i = 0; i < hint; ++i)
        if (inside(i)) {
          owner = i;
          break;
        }
    }
    if (!owner)
      for (std::size_t i = 0; i < spans.size(); ++i)
        if (inside(i)) {
          owner = i;
          break;
        }
    if (!owner)
      for (std::size_t i = 0; i < spans.size(); ++i)
        if (spans[i].start <= t && t <= spans[i].end) {
          owner = i;
          break;
        }
    if (!owner) {
      qint64 best = std::numeric_limits<qint64>::max();
      for (std::size_t i = 0; i < spans.size(); ++i) {
        const qint64 d = t < spans[i].start ? spans[i].start - t : t - spans[i].end;
        if (d < best) {
          best = d;
          owner = i;
        }
      }
    }
    hint = *owner;
    out[*owner].push_back(r);
  }
  return out;
}

Lap fillLap(const Lap& source, const RecordSamples& records, const std::vector<std::size_t>& recordIndexes) {
  using C = RecordSamples;
  Lap lap = source;
  for (std::size_t index : recordIndexes) {
    const DateTime t = DateTime::utcFromMilliseconds(records.milliseconds(index));
    const auto v = [&](C::Channel c) { return records.value(index, c); };
    if (const auto x = v(C::heartRate)) lap.hrSamples.insert(t, static_cast<qint64>(*x));
    if (const auto x = v(C::altitude)) lap.altitudeSamples.insert(t, *x);
    const auto lat = v(C::positionLat);
    const auto lng = v(C::positionLong);
    if (lat && lng) lap.positionSamples.insert(t, Position{*lat, *lng});
    if (const auto x = v(C::distance)) lap.distanceSamples.insert(t, *x);
    if (const auto x = v(C::speed)) lap.speedSamples.insert(t, *x * kKmhPerMs);
    if (const auto x = v(C::cadence)) lap.cadenceSamples.insert(t, *x);
    if (const auto x = v(C::power)) lap.powerSamples.insert(t, *x);
    if (const auto x = v(C::verticalOscillation)) lap.runningVerticalOscillationSamples.insert(t, *x);
    if (const auto x = v(C::stanceTime)) lap.runningGroundContactTimeSamples.insert(t, *x);
    if (const auto x = v(C::stepLength)) lap.runningStrideLengthSamples.insert(t, *x / 1000.0);
    if (const auto x = v(C::stanceTimeBalance)) lap.stanceTimeBalanceSamples.insert(t, *x);
    if (const auto x = v(C::leftRightBalance)) lap.leftRightBalanceSamples.insert(t, *x);
    if (const auto x = v(C::leftTorqueEffectiveness)) lap.leftTorqueEffectivenessSamples.insert(t, *x / 100.0);
    if (const auto x = v(C::rightTorqueEffectiveness)) lap.rightTorqueEffectivenessSamples.insert(t, *x / 100.0);
    if (const auto x = v(C::leftPedalSmoothness)) lap.leftPedalSmoothnessSamples.insert(t, *x / 100.0);
    if (const auto x = v(C::rightPedalSmoothness)) lap.rightPedalSmoothnessSamples.insert(t, *x / 100.0);
  }

  const std::vector<double> altitudes = lap.altitudeSamples.values();
  lap.altitudeAverage = ui::getAverageForNumberList(altitudes);
  lap.altitudeMax = ui::getMaxForNumberList(altitudes);
  lap.altitudeMin = ui::getMinForNumberList(altitudes);
  lap.paceAverage = paceOf(lap.speedAvg * kKmhPerMs);
  lap.paceMax = paceOf(lap.speedMax * kKmhPerMs);
  // A standing sample (speed 0) has no pace; it gets no entry rather than an infinite one.
  RealSeries paces;
  for (const auto& e : lap.speedSamples)
    if (e.value > 0) paces.insert(lap.speedSamples.timeOf(e), 60.0 / e.value);
  lap.paceSamples = paces;
  lap.paceMin = ui::getMinForNumberList(paces.values());
  return lap;
}

std::vector<TrainingSubSession> attachLaps(const std::vector<TrainingSubSession>& subSessions,
                                           const std::vector<Lap>& laps) {
  std::vector<bool> taken(laps.size(), false);
  std::vector<TrainingSubSession> out;
  out.reserve(subSessions.size());
  for (const TrainingSubSession& s : subSessions) {
    std::vector<Lap> mine;
    for (std::size_t i = 0; i < laps.size(); ++i) {
      if (taken[i]) continue;
      const Lap& l = laps[i];
      const bool startsInside = !l.startTime.isBefore(s.startTime);
      const bool endsInside = l.endTime.isBefore(s.endTime) || wholeSeconds(l.endTime.difference(s.endTime)) < 5;
      if (!startsInside || !endsInside) continue;
      taken[i] = true;
      Lap copy = l;
      copy.subSessionId = s.id;
      mine.push_back(std::move(copy));
    }
    if (mine.empty()) {
      std::printf("warning: No laps for session: %s\n", qPrintable(s.id));
    } else if (mine.size() != laps.size()) {
      std::printf("warning: laps and sub sessions do not match: %zu %zu, session: %s, lap: %s\n", mine.size(),
                  laps.size(), qPrintable(s.id), qPrintable(laps.front().id));
    }
    TrainingSubSession filled = s;
    if (filled.caloriesTotal == 0)
      for (const Lap& l : mine) filled.caloriesTotal += l.caloriesTotal;
    std::vector<double> avg, max, min;
    for (const Lap& l : mine) {
      avg.push_back(l.altitudeAverage);
      max.push_back(l.altitudeMax);
      min.push_back(l.altitudeMin);
    }
    if (filled.altitudeAverage == 0) filled.altitudeAverage = ui::getAverageForNumberList(avg);
    if (filled.altitudeMax == 0) filled.altitudeMax = ui::getMaxForNumberList(max);
    if (filled.altitudeMin == 0) filled.altitudeMin = ui::getMinForNumberList(min);
    filled.laps = std::move(mine);
    out.push_back(std::move(filled));
  }
  return out;
}

}  // namespace vadavuv::training::fitparser
