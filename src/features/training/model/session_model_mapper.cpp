/*
 * Turns the stored rows of a session, its sub-sessions and its laps into one TrainingSession. Laps
 * are built first, each with the samples it owns; sub-sessions then gather their laps, and the
 * session gathers its sub-sessions. At both upper levels figures come from the row, with the laps'
 * merged samples filling gaps, and zone times are summed upwards. Stored instants are shifted by
 * the session's UTC offset on the way, while lap ownership is settled on the unshifted instants.
 * The row vectors passed in are sorted in place.
 */
#include "features/training/model/session_model_mapper.h"

#include "features/training/model/row_figures.h"
#include "features/training/model/sample_statistics.h"
#include "features/training/model/sport_key.h"
#include "vadavuv_logger/log_manager.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>

namespace vadavuv::training {

namespace {

// Rows without a start time sort first.
qint64 sortKey(const std::optional<QDateTime>& t) {
  return t ? t->toMSecsSinceEpoch() : std::numeric_limits<qint64>::min();
}

// A stored zero is treated like a missing figure, so samples may replace it. The overloads cover
// the real and the whole-number columns.
bool rowFigureAbsentOrZero(const std::optional<double>& v) { return !v || *v == 0.0; }
bool rowFigureAbsentOrZero(const std::optional<qint64>& v) { return !v || *v == 0; }

// The laps' series of one variable as one, merged on first use only: most rows carry their own
// figures, and a long ride's merge is the costly part of reading it back.
class Merged {
 public:
  // Keeps a reference to the laps, so the vector must outlive this object and be complete before
  // the first series is asked for; laps added later would not reach a series already merged.
  // Without withPace, pace() is empty whatever the laps hold.
  Merged(const std::vector<Lap>& laps, bool withPace) : laps_(laps), withPace_(withPace) {}

  const RealSeries& speed() const { return get(speed_, &Lap::speedSamples); }
  const RealSeries& cadence() const { return get(cadence_, &Lap::cadenceSamples); }
  const RealSeries& power() const { return get(power_, &Lap::powerSamples); }
  const IntSeries& hr() const { return get(hr_, &Lap::hrSamples); }
  const RealSeries& pace() const {
    // One shared empty series, needed because the method returns a reference and a local would be
    // gone by then.
    static const RealSeries none;
    return withPace_ ? get(pace_, &Lap::paceSamples) : none;
  }

 private:
  template <class S>
  const S& get(std::optional<S>& cache, S Lap::*member) const {
    if (cache) return *cache;
    S out;
    // Counts before it copies, so that the output is sized once: laps with 300 and 200 samples
    // reserve 500. The time of an entry is asked from the series it came from.
    std::size_t total = 0;
    for (const auto& l : laps_) total += (l.*member).size();
    out.reserve(total);
    for (const auto& l : laps_)
      for (const auto& e : l.*member) out.insert((l.*member).timeOf(e), e.value);
    cache = std::move(out);
    return *cache;
  }

  const std::vector<Lap>& laps_;
  bool withPace_;
  // Filled by the const getters on first use, hence mutable. An unset optional means not merged
  // yet, while a merged series without samples is set and empty, so it is not merged again. As
  // reading can write here, one object should not be shared between threads.
  mutable std::optional<RealSeries> speed_, cadence_, power_, pace_;
  mutable std::optional<IntSeries> hr_;
};

// Paces 60 / speed of the speeds above 0.
std::vector<double> pacesFromSpeeds(const RealSeries& speed) {
  // Speeds of 0 are left out, which avoids a division by zero. A speed of 12 gives a pace of 5.
  // The result can be empty although the series is not, so callers check it before taking an
  // average.
  std::vector<double> out;
  for (const auto& e : speed)
    if (e.value > 0) out.push_back(60.0 / e.value);
  return out;
}

// Replaces positive infinity only; NaN and negative infinity pass through unchanged.
double finiteOrZero(double v) { return std::isinf(v) && v > 0 ? 0.0 : v; }

// Figures shared by sub-sessions and sessions, taken from the row or from the merged series.
struct Figures {
  // The zeros stand for figures nobody filled. commonFigures leaves paceMax untouched, so it stays
  // 0 unless the caller works it out.
  double speedAvg = 0, speedMax = 0, cadenceAverage = 0, cadenceMax = 0, powerAverage = 0, powerMax = 0;
  qint64 hrAverage = 0, hrMax = 0;
  double paceAverage = 0, paceMax = 0;
};

// A template because sub-session and session rows are different types with the same column names.
// Speeds and the average pace are just copied from the row here, since the two callers fill gaps
// in them by different rules.
template <class Row>
Figures commonFigures(const Row& row, const Merged& m) {
  Figures f;
  f.speedAvg = row.speedAvg.value_or(0.0);
  f.speedMax = row.speedMax.value_or(0.0);
  f.cadenceAverage = row.cadenceAverage.value_or(0.0);
  f.cadenceMax = row.cadenceMax.value_or(0.0);
  // The average decides for the pair: if it is absent or zero and samples exist, both figures come
  // from the samples, even when the row has a maximum. A row with average 0 and maximum 95 thus
  // loses the 95 to the samples' maximum. The row is tested first, so the merge does not run when
  // the stored average is usable. Power and heart rate below work the same way.
  if (rowFigureAbsentOrZero(row.cadenceAverage) && !m.cadence().isEmpty()) {
    f.cadenceAverage = stats::heldAverage(m.cadence());
    f.cadenceMax = stats::maximum(m.cadence().values());
  }
  f.powerAverage = row.powerAverage.value_or(0.0);
  f.powerMax = row.powerMax.value_or(0.0);
  if (rowFigureAbsentOrZero(row.powerAverage) && !m.power().isEmpty()) {
    f.powerAverage = stats::heldAverage(m.power());
    f.powerMax = stats::maximum(m.power().values());
  }
  f.hrAverage = row.hrAverage.value_or(0);
  f.hrMax = row.hrMax.value_or(0);
  if (rowFigureAbsentOrZero(row.hrAverage) && !m.hr().isEmpty()) {
    // Heart rates are whole numbers and the average is cut, not rounded: 148.9 becomes 148.
    f.hrAverage = static_cast<qint64>(std::trunc(stats::heldAverage(m.hr())));
    f.hrMax = stats::maximum(m.hr().values());
  }
  f.paceAverage = row.paceAverage.value_or(0.0);
  return f;
}

void sumZones(ZoneDurations& into, const ZoneDurations& from) {
  for (const auto& [name, d] : from) into.add(name, d);
}

// An empty result means the zone name does not occur in the durations, which differs from a zone
// present with 0 seconds.
std::optional<qint64> zoneSeconds(const ZoneDurations& zones, const QString& name) {
  auto v = zones.value(name);
  return v ? std::optional<qint64>(wholeSeconds(*v)) : std::nullopt;
}

}  // namespace

// Builds one sub-session from its row and those of the given laps that carry its id; other laps
// are passed over. Sorts lapRows in place by start time. samplesMap and ownedByLap may both be
// null.
TrainingSubSession mapSubSessionFromEntity(const training::TrainingSessionSessionEntity& row, std::vector<training::SessionLap>& lapRows,
                                           const std::vector<HeartRateZoneBounds>& hrZones,
                                           const std::vector<PaceZoneBounds>& paceZones,
                                           const SamplesBySession* samplesMap, const QString& sessionId, bool milePaceZones,
                                           qint64 offset, const QHash<QString, LapOwnership::Owned>* ownedByLap) {
  std::sort(lapRows.begin(), lapRows.end(),
            [](const training::SessionLap& a, const training::SessionLap& b) { return sortKey(a.startTime) < sortKey(b.startTime); });
  // Samples are stored per session, not per sub-session, so the lookup uses the session id. The
  // pointer stays null when there is no map or no entry, and laps are then built without samples.
  const TrainingSamplesData* samples = nullptr;
  if (samplesMap) {
    auto it = samplesMap->constFind(sessionId);
    if (it != samplesMap->constEnd()) samples = &it.value();
  }
  TrainingSubSession sub;
  for (const auto& lr : lapRows) {
    if (lr.subSessionId != row.id) continue;
    if (!lr.startTime || !lr.endTime) {
      getLogger().warning(QStringLiteral("Skipping lap %1 of session %2: no start or end time").arg(lr.id, lr.sessionId));
      continue;
    }
    // Without a map the iterator is only a placeholder. hasOwned tests the map pointer first, so
    // the placeholder is neither compared nor dereferenced. A lap without an entry is passed null
    // and falls back to its own start and end.
    const auto owned = ownedByLap ? ownedByLap->constFind(lr.id) : QHash<QString, LapOwnership::Owned>::const_iterator{};
    const bool hasOwned = ownedByLap && owned != ownedByLap->constEnd();
    sub.laps.push_back(fromEntityLap(lr, hrZones, paceZones, samples, milePaceZones, offset, hasOwned ? &*owned : nullptr));
  }

  // Created after the last lap is added, because it refers to sub.laps and caches what it merges.
  // Pace samples are switched off, so paces at this level are derived from speeds.
  const Merged m(sub.laps, false);
  Figures f = commonFigures(row, m);
  if (rowFigureAbsentOrZero(row.speedAvg) && !m.speed().isEmpty()) {
    f.speedAvg = stats::heldAverage(m.speed());
    f.speedMax = stats::maximum(m.speed().values());
  }
  // Speeds of 10 and 12 give paces 6 and 5 and so an average of 5.5. That average remains only if
  // time and distance yield no pace further down.
  if (rowFigureAbsentOrZero(row.paceAverage) && !m.speed().isEmpty()) {
    const auto paces = pacesFromSpeeds(m.speed());
    if (!paces.empty()) {
      f.paceAverage = stats::average(paces);
      f.paceMax = stats::maximum(paces);
    }
  }
  const double totalDistance = row.totalDistance.value_or(0.0);

  // Zone times of the laps are added up by zone name, so laps that share a zone name contribute to
  // the same total.
  for (const auto& l : sub.laps) {
    sumZones(sub.hrDurationInZones, l.hrDurationInZones);
    sumZones(sub.paceDurationInZones, l.paceDurationInZones);
  }

  // Has to run before the assignments below: they override what it reads, and the pace over time
  // and distance needs the duration it fills in.
  readRowFigures(sub, row);
  sub.id = row.id;
  sub.sessionId = row.sessionId;
  sub.type = sportKey(row.type);
  // A sub-session row without a start or end takes the current time, whereas a session row without
  // them is refused by mapTrainingSessionFromEntities.
  sub.startTime = toLocalSessionTime(row.startTime ? rowInstant(*row.startTime) : DateTime::now().toUtc(), offset);
  sub.endTime = toLocalSessionTime(row.endTime ? rowInstant(*row.endTime) : DateTime::now().toUtc(), offset);
  sub.totalDistance = totalDistance;
  sub.distanceUnits = QStringLiteral("m");
  sub.speedAvg = f.speedAvg;
  sub.speedMax = f.speedMax;
  sub.cadenceAverage = f.cadenceAverage;
  sub.cadenceMax = f.cadenceMax;
  sub.powerAverage = f.powerAverage;
  sub.powerMax = f.powerMax;
  sub.hrAverage = f.hrAverage;
  sub.hrMax = f.hrMax;
  sub.paceAverage = f.paceAverage;
  // Without a stored pace, the time over the distance before the samples' paces.
  if (rowFigureAbsentOrZero(row.paceAverage))
    if (const double pace = paceOverTimeAndDistance(sub.duration, sub.totalDistance); pace > 0) sub.paceAverage = pace;
  sub.paceMax = f.paceMax;
  sub.aerobicTrainingEffect = row.aerobicTrainingEffect.value_or(0.0);
  sub.anaerobicTrainingEffect = row.anaerobicTrainingEffect.value_or(0.0);
  sub.exerciseLoad = row.exerciseLoad.value_or(0.0);
  sub.primaryBenefit = row.primaryBenefit.value_or(QString());
  sub.vo2Max = row.vo2Max;
  return sub;
}

// Builds a whole session or returns a failure that names the row. Start, end and duration must be
// stored; the code further down dereferences both times relying on this check. Sub-session and lap
// rows are reordered by start time in the caller's vectors.
vadavuv::Result<TrainingSession, SessionBuildError> mapTrainingSessionFromEntities(
    const training::TrainingSessionEntity& row, std::vector<training::TrainingSessionSessionEntity>& subRows, std::vector<training::SessionLap>& lapRows,
    const std::optional<Device>& device, const std::vector<HeartRateZoneBounds>& hrZones,
    const std::vector<PaceZoneBounds>& paceZones, bool milePaceZones, const SamplesBySession* samplesMap) {
  // Collects the names of all absent columns before failing, so one message can read "has no
  // start_time, end_time".
  QStringList missing;
  if (!row.startTime) missing << QStringLiteral("start_time");
  if (!row.endTime) missing << QStringLiteral("end_time");
  if (!row.durationSeconds) missing << QStringLiteral("duration_seconds");
  if (!missing.isEmpty())
    return Failure{SessionBuildError{row.id, QStringLiteral("Training session %1 has no %2")
                                                 .arg(row.id, missing.join(QStringLiteral(", ")))}};

  // A row without an offset is treated as recorded at UTC, so its wall clock equals the stored
  // instants.
  const qint64 offset = row.startTimeUtcOffset.value_or(0);
  std::sort(lapRows.begin(), lapRows.end(),
            [](const training::SessionLap& a, const training::SessionLap& b) { return sortKey(a.startTime) < sortKey(b.startTime); });
  std::sort(subRows.begin(), subRows.end(), [](const training::TrainingSessionSessionEntity& a, const training::TrainingSessionSessionEntity& b) {
    return sortKey(a.startTime) < sortKey(b.startTime);
  });

  // Each record to one lap among all the session's laps, as the file's reading gave them.
  std::vector<LapOwnership::Span> spans;
  // Runs parallel to spans: index k means the same lap in both. A lap without a start or end is in
  // neither list, and mapSubSessionFromEntity skips it later.
  std::vector<QString> spanIds;
  for (const auto& l : lapRows)
    if (l.startTime && l.endTime) {
      spans.push_back({rowInstant(*l.startTime).microseconds(), rowInstant(*l.endTime).microseconds()});
      spanIds.push_back(l.id);
    }
  const LapOwnership ownership(spans);
  QHash<QString, LapOwnership::Owned> ownedByLap;
  // Keyed by lap id so that the lookup does not depend on row order. If two rows had the same id,
  // the later one's entry would replace the earlier one's.
  for (std::size_t k = 0; k < spanIds.size(); ++k) ownedByLap.insert(spanIds[k], ownership.owned(k));

  TrainingSession s;
  for (const auto& subRow : subRows) {
    // A fresh copy for each sub-session, because matching rows are moved out of it below; lapRows
    // itself stays whole for the next round.
    std::vector<training::SessionLap> laps = lapRows;
    if (subRows.size() == 1)
      for (auto& l : laps)
        if (l.subSessionId.isEmpty()) l.subSessionId = row.id;
    std::vector<training::SessionLap> own;
    for (auto& l : laps)
      if (l.subSessionId == subRow.id) own.push_back(std::move(l));
    s.sessions.push_back(
        mapSubSessionFromEntity(subRow, own, hrZones, paceZones, samplesMap, row.id, milePaceZones, offset, &ownedByLap));
  }
  for (auto& sub : s.sessions)
    std::sort(sub.laps.begin(), sub.laps.end(),
              [](const Lap& a, const Lap& b) { return a.startTime.isBefore(b.startTime); });

  // One flat vector for the merge over the whole session. It has to stay alive and unchanged as
  // long as m is used, since m only refers to it.
  std::vector<Lap> allLaps;
  for (const auto& sub : s.sessions) allLaps.insert(allLaps.end(), sub.laps.begin(), sub.laps.end());
  const Merged m(allLaps, true);

  Figures f = commonFigures(row, m);
  // Unlike in a sub-session, average and maximum are judged separately here: a row with an average
  // of 11 and no maximum keeps the 11 and takes only the maximum from the samples.
  if (rowFigureAbsentOrZero(row.speedAvg) && !m.speed().isEmpty()) {
    f.speedAvg = stats::heldAverage(m.speed());
  }
  if (rowFigureAbsentOrZero(row.speedMax) && !m.speed().isEmpty()) {
    f.speedMax = stats::maximum(m.speed().values());
  }
  // Pace samples come before the stored pace, and speeds are used only when there are no pace
  // samples and no stored pace. The best pace is the smallest one above zero, as a lower pace is
  // faster and zeros stand for rests: 5.0, 0 and 4.2 give 4.2.
  if (!m.pace().isEmpty()) {
    const auto v = m.pace().values();
    f.paceAverage = finiteOrZero(stats::average(v));
    f.paceMax = stats::minimumNonZero(v);
  } else if (rowFigureAbsentOrZero(row.paceAverage) && !m.speed().isEmpty()) {
    const auto paces = pacesFromSpeeds(m.speed());
    if (!paces.empty()) {
      f.paceAverage = stats::average(paces);
      f.paceMax = stats::minimumNonZero(paces);
    }
  }
  const double totalDistance = row.totalDistance.value_or(0.0);

  for (const auto& sub : s.sessions) {
    sumZones(s.hrDurationInZones, sub.hrDurationInZones);
    sumZones(s.paceDurationInZones, sub.paceDurationInZones);
  }
  qint64 paceTotal = 0;
  for (const auto& [name, d] : s.paceDurationInZones) paceTotal += wholeSeconds(d);
  // Guards the division: without a whole second in any pace zone the shares stay empty. Shares are
  // fractions of 1, so 600 s and 200 s give 0.75 and 0.25.
  if (paceTotal >= 1)
    for (const auto& [name, d] : s.paceDurationInZones)
      s.pacePercentageInZones.set(name, double(wholeSeconds(d)) / double(paceTotal));

  // Zones are found by the athlete's zone name at that position, or by a numbered name past the
  // end of the list: with five zones, k = 5 gives "Zone 6". The name must match the one used as
  // key in the summed durations, otherwise the field stays empty.
  auto zoneName = [](const auto& zones, int k) {
    return k < int(zones.size()) ? zones[k].name : QStringLiteral("Zone %1").arg(k + 1);
  };
  std::optional<qint64>* hr[] = {&s.hrZone1, &s.hrZone2, &s.hrZone3, &s.hrZone4,
                                 &s.hrZone5, &s.hrZone6, &s.hrZone7, &s.hrZone8};
  for (int k = 0; k < 8; ++k) *hr[k] = zoneSeconds(s.hrDurationInZones, zoneName(hrZones, k));
  std::optional<qint64>* pace[] = {&s.paceZone1, &s.paceZone2, &s.paceZone3, &s.paceZone4, &s.paceZone5};
  for (int k = 0; k < 5; ++k) *pace[k] = zoneSeconds(s.paceDurationInZones, zoneName(paceZones, k));

  // As for a sub-session, this comes before the assignments that override it and before the pace
  // that needs the duration.
  readRowFigures(s, row);
  s.id = row.id;
  s.type = sportKey(row.type);
  s.integration = row.integration;
  s.startTimeUtcOffset = offset;
  s.startTime = toLocalSessionTime(rowInstant(*row.startTime), offset);
  s.endTime = toLocalSessionTime(rowInstant(*row.endTime), offset);
  // Taken from the shifted start, so it is the day the athlete saw: 23:30 UTC with an offset of
  // 7200 s is 01:30 on the next day, and that next day is the date.
  s.date = s.startTime.dateOnly();
  s.totalDistance = totalDistance;
  s.distanceUnits = QStringLiteral("m");
  s.durationUnits = QStringLiteral("seconds");
  s.speedAvg = f.speedAvg;
  s.speedMax = f.speedMax;
  s.cadenceAverage = f.cadenceAverage;
  s.cadenceMax = f.cadenceMax;
  s.powerAverage = f.powerAverage;
  s.powerMax = f.powerMax;
  s.hrAverage = f.hrAverage;
  s.hrMax = f.hrMax;
  // Holds only when duration and distance give no pace above zero. Otherwise the next step
  // replaces it, even when the row had a stored pace, which a sub-session would keep.
  s.paceAverage = f.paceAverage;
  // The time over the distance: the mean of the samples' paces counts a rest as pace 0.
  if (const double pace = paceOverTimeAndDistance(s.duration, s.totalDistance); pace > 0) s.paceAverage = pace;
  s.paceMax = f.paceMax;
  s.aerobicTrainingEffect = row.aerobicTrainingEffect.value_or(0.0);
  s.anaerobicTrainingEffect = row.anaerobicTrainingEffect.value_or(0.0);
  s.exerciseLoad = row.exerciseLoad.value_or(0.0);
  s.primaryBenefit = row.primaryBenefit.value_or(QString());
  s.polarCardioLoad = row.polarCardioLoad;
  s.polarMuscleLoad = row.polarMuscleLoad;
  s.polarPerceivedLoad = row.polarPerceivedLoad;
  s.polarCardioLoadInterpretation = row.polarCardioLoadInterpretation;
  s.polarMuscleLoadInterpretation = row.polarMuscleLoadInterpretation;
  s.polarPerceivedLoadInterpretation = row.polarPerceivedLoadInterpretation;
  s.userRpe = row.userRpe;
  s.runningIndex = row.runningIndex;
  // Stored by the save; reading them back keeps a re-save from dropping them.
  s.hrPaceFactor = row.hrPaceFactor;
  s.hrPowerFactor = row.hrPowerFactor;
  s.decoupling = row.decoupling;
  s.runningEconomy = row.runningEconomy;
  s.vo2Max = row.vo2Max;
  // The row holds these as reals and the session as whole numbers: 54.9 becomes 54. Non-finite
  // values become empty, because converting them to an integer is undefined in C++.
  auto truncated = [](const std::optional<double>& v) {
    return v && std::isfinite(*v) ? std::optional<qint64>(static_cast<qint64>(std::trunc(*v))) : std::nullopt;
  };
  s.proteinPercentage = truncated(row.proteinPercentage);
  s.fatPercentage = truncated(row.fatPercentage);
  s.carbsPercentage = truncated(row.carbsPercentage);
  s.device = device;
  // The text form of the device's numeric id. A device without an id is still attached, but
  // deviceId stays unset.
  if (device && device->id) s.deviceId = QString::number(*device->id);
  return Success{std::move(s)};
}

// Maps many stored sessions with the same zones and samples. The rows are not const because each
// session's sub-session and lap rows get sorted in place.
std::vector<TrainingSession> mapTrainingSessionsFromEntities(std::vector<StoredSessionRows>& rows,
                                                             const std::vector<HeartRateZoneBounds>& hrZones,
                                                             const std::vector<PaceZoneBounds>& paceZones, bool milePaceZones,
                                                             const SamplesBySession* samplesMap) {
  std::vector<TrainingSession> out;
  out.reserve(rows.size());
  for (auto& r : rows) {
    auto built = mapTrainingSessionFromEntities(r.session, r.subSessions, r.laps, r.device, hrZones, paceZones, milePaceZones,
                                                samplesMap);
    // One unusable row is logged and passed over instead of failing the whole list. The result can
    // therefore be shorter than rows, so the two must be matched by id and not by index.
    if (built.isFailure()) {
      getLogger().warning(QStringLiteral("Skipping stored training session: ") + built.error().message);
      continue;
    }
    out.push_back(std::move(built.value()));
  }
  return out;
}

}  // namespace vadavuv::training
