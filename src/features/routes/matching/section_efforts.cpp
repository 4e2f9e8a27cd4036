/*
 * Turns a session that matched a route into timed efforts on that route's sections. For each
 * section, computeSectionEffort() finds the track point nearest the section's start, then the
 * nearest later point to its end, and averages the samples between them.
 * computeSectionEffortsForMatch() stores the result and re-ranks the section in one transaction
 * per section, so a failure at the third section leaves the first two stored.
 * rerankSectionEfforts() runs the ranking step alone.
 */
#include "features/routes/matching/section_efforts.h"

#include "data/table/database.h"
#include "features/routes/data/route_storage.h"
#include "features/routes/matching/geodesy.h"
#include "utils/date_time.h"
#include "utils/uuid.h"
#include "vadavuv_logger/log_manager.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>

namespace vadavuv::routes {

namespace section_efforts_detail {
namespace {

QDateTime instant(qint64 us) { return DateTime::fromMicroseconds(us, true).toQDateTime(); }

// An empty result keeps "no data" apart from an average of zero.
template <class T>
std::optional<double> mean(const std::vector<T>& values) {
  if (values.empty()) return std::nullopt;
  double sum = 0.0;
  for (const T& v : values) sum += static_cast<double>(v);
  return sum / static_cast<double>(values.size());
}

}  // namespace

std::optional<TrackPosition> findClosestPoint(const std::vector<TrackPosition>& points, const Coordinate& target,
                                              std::optional<qint64> afterUs) {
  // Starting at the gate makes it part of the search: a point at 49 m can be found, one at 50 m
  // cannot. On equal distances the point that comes first in the list stays.
  double best = kGateMeters;
  std::optional<TrackPosition> found;
  for (const auto& p : points) {
    // Drops the point at afterUs itself too, so an exit is always later than its entry, even where
    // a section starts and ends at the same place.
    if (afterUs && p.timeUs <= *afterUs) continue;
    const double d = roundedDistance(p.position, target);
    if (d < best) {
      best = d;
      found = p;
    }
  }
  return found;
}

std::vector<Sample> extractSamplesBetween(const SessionTrack& track, qint64 fromUs, qint64 toUs) {
  std::vector<Sample> out;
  for (const auto& sub : track.subSessions) {
    for (const auto& lap : sub.laps) {
      for (const auto& p : lap.positions) {
        // Both ends are excluded. If the entry and exit are neighbouring positions, nothing lies
        // between them and computeSectionEffort() yields no effort.
        if (p.timeUs <= fromUs || p.timeUs >= toUs) continue;
        out.push_back({p.timeUs, lap.heartRate.at(p.timeUs), lap.power.at(p.timeUs), lap.cadence.at(p.timeUs),
                       lap.speed.at(p.timeUs)});
      }
    }
  }
  return out;
}

EffortMetrics computeEffortMetrics(const std::vector<Sample>& samples, qint64 fromUs, qint64 toUs) {
  EffortMetrics m;
  if (samples.empty()) return m;
  // The time runs from gate to gate, not from first to last sample: 90.9 s is stored as 90.
  m.durationSeconds = (toUs - fromUs) / 1'000'000;  // truncated toward zero
  // Each metric gets its own list, so a missing value does not count as zero: powers of 200, none
  // and 220 average 210.
  std::vector<qint64> hrs;
  std::vector<double> powers, cadences, speeds;
  for (const auto& s : samples) {
    if (s.hr) hrs.push_back(*s.hr);
    if (s.power && std::isfinite(*s.power)) powers.push_back(*s.power);
    if (s.cadence && std::isfinite(*s.cadence)) cadences.push_back(*s.cadence);
    if (s.speed && std::isfinite(*s.speed)) speeds.push_back(*s.speed);
  }
  // The check also guards the two dereferences, since an empty list has neither a maximum nor a
  // mean.
  if (!hrs.empty()) {
    m.hrMax = *std::max_element(hrs.begin(), hrs.end());
    m.hrAverage = static_cast<qint64>(std::round(*mean(hrs)));
  }
  // Pace comes from the mean speed, not from a mean of paces: 10 and 20 km/h average 15, which is
  // 4.0 min/km, while the paces 6 and 3 would average 4.5. A speed of zero leaves the pace unset.
  m.speedAverage = mean(speeds);
  // Speeds are stored in km/h and paces in minutes per kilometre.
  if (m.speedAverage && *m.speedAverage > 0) m.paceAverage = 60.0 / *m.speedAverage;
  m.powerAverage = mean(powers);
  m.cadenceAverage = mean(cadences);
  return m;
}

bool checkIsPersonalBest(db::Database& database, const QString& sectionId, qint64 durationSeconds) {
  const auto fastest = database.from<routes::SectionEffort>()
                           .where(QStringLiteral("section_id"), sectionId)
                           .orderBy(QStringLiteral("duration_seconds"))
                           .limit(1)
                           .get();
  if (fastest.empty() || !fastest.front().durationSeconds) return true;
  // Equalling the fastest time is not a personal best.
  return durationSeconds < *fastest.front().durationSeconds;
}

// Ranks follow the position in the list, so this depends on getEffortsForSection() returning the
// fastest effort first.
void updateSectionPrRankings(db::Database& database, const QString& sectionId) {
  const std::vector<routes::SectionEffort> efforts = getEffortsForSection(database, sectionId);
  getLogger().debug(
      QStringLiteral("Updating PR rankings for %1 efforts on section %2").arg(efforts.size()).arg(sectionId));
  for (std::size_t i = 0; i < efforts.size(); ++i) {
    // The null matters: an effort pushed from third to fourth place must lose its old rank of 3.
    const db::Value<qint64> rank = i < 3 ? db::Value<qint64>(static_cast<qint64>(i + 1)) : db::Value<qint64>::null();
    // Every effort is written back, including those whose rank did not change.
    insertSectionEffort(database, efforts[i].copyWith(i == 0, rank));
  }
}

std::optional<routes::SectionEffort> computeSectionEffort(db::Database& database, const routes::RouteSection& section,
                                                      const SessionTrack& track, const Uuid& uuid) {
  const std::vector<TrackPosition> points = track.positionsByTime();
  if (points.empty()) return std::nullopt;
  const auto entry = findClosestPoint(points, {section.startLat, section.startLon});
  if (!entry) {
    getLogger().debug(QStringLiteral("Session %1 does not enter section %2").arg(track.id, section.id));
    return std::nullopt;
  }
  // Searching only after the entry fixes the direction: a session that passes the end first and
  // never returns to it gets no effort.
  const auto exit = findClosestPoint(points, {section.endLat, section.endLon}, entry->timeUs);
  if (!exit) {
    getLogger().debug(QStringLiteral("Session %1 does not exit section %2").arg(track.id, section.id));
    return std::nullopt;
  }
  const std::vector<Sample> samples = extractSamplesBetween(track, entry->timeUs, exit->timeUs);
  if (samples.empty()) return std::nullopt;
  const EffortMetrics m = computeEffortMetrics(samples, entry->timeUs, exit->timeUs);

  routes::SectionEffort effort;
  effort.id = uuid.v4();
  effort.sectionId = section.id;
  effort.sessionId = track.id;
  effort.startTime = instant(entry->timeUs);
  effort.endTime = instant(exit->timeUs);
  effort.durationSeconds = m.durationSeconds;
  effort.paceAverage = m.paceAverage;
  effort.speedAverage = m.speedAverage;
  effort.hrAverage = m.hrAverage;
  effort.hrMax = m.hrMax;
  effort.powerAverage = m.powerAverage;
  effort.cadenceAverage = m.cadenceAverage;
  // Must run before the new effort is stored, or the effort would be compared with itself. The
  // ranking that follows the insert sets the flag again for the whole section.
  effort.isPersonalBest = checkIsPersonalBest(database, section.id, m.durationSeconds);
  effort.createdAt = QDateTime::currentDateTime();
  return effort;
}

}  // namespace section_efforts_detail

void computeSectionEffortsForMatch(db::Database& database, const QString& routeId, const SessionTrack& track,
                                   const Uuid& uuid) {
  using namespace section_efforts_detail;
  Logger& log = getLogger();
  const std::vector<routes::RouteSection> sections = getSectionsForRoute(database, routeId);
  if (sections.empty()) {
    log.debug(QStringLiteral("Route %1 has no sections, skipping effort computation").arg(routeId));
    return;
  }
  log.debug(QStringLiteral("Computing efforts for %1 sections on route %2").arg(sections.size()).arg(routeId));
  for (const auto& section : sections) {
    const auto effort = computeSectionEffort(database, section, track, uuid);
    if (!effort) continue;
    // The new effort and the ranks it changes commit together.
    database.transaction([&] {
      // The insert comes first because the ranking reads the stored efforts and has to see the new
      // one.
      insertSectionEffort(database, *effort);
      updateSectionPrRankings(database, section.id);
    });
    log.debug(QStringLiteral("Saved effort %1 for section %2 (%3s)")
                  .arg(effort->id, section.id)
                  .arg(effort->durationSeconds.value_or(0)));
  }
}

// Opens no transaction itself; a caller that needs the removal and the new ranks to commit
// together has to wrap both.
void rerankSectionEfforts(db::Database& database, const QString& sectionId) {
  section_efforts_detail::updateSectionPrRankings(database, sectionId);
}

}  // namespace vadavuv::routes
