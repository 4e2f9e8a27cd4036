/*
 * Stores the best average power per duration for each session and sport, and reads it back as
 * power curves. On writing, a session's samples are split by sport, run through the calculator and
 * saved in place of that session's earlier rows. On reading, rows are filtered by sport and by
 * period or session, reduced to the best one per duration and summarised. The source function at
 * the end wraps these reads for callers that hold only a shared database.
 */
#include "features/training/power_curve/data/power_curve_repository.h"

#include "data/table/database.h"
#include "features/training/model/session_model.h"
#include "features/training/power_curve/data/entity/power_best_effort_table.h"
#include "features/training/power_curve/power_curve_mmp_calculator.h"

#include <QDateTime>
#include <QTimeZone>

#include <map>

namespace vadavuv::training {

namespace {

constexpr qint64 kNinetyDaysSeconds = 7'776'000;
// Watts are floating-point, so values this close count as equal and the session date decides.
constexpr double kPowerTieTolerance = 1e-9;

// The table keeps whole seconds; bounds are widened to whole seconds the same way, so a start
// exactly on a bound stays inside.
qint64 floorSeconds(const DateTime& t) {
  const qint64 us = t.microseconds();
  // Integer division cuts towards zero, which would round negative times up; the second branch
  // rounds them down. For example, -1,500,000 µs gives -2, not -1.
  return us >= 0 ? us / 1'000'000 : -((-us + 999'999) / 1'000'000);
}
// Rounds up by negating, rounding down and negating again: 1,500,000 µs becomes -1,500,000, then
// -2, then 2.
qint64 ceilSeconds(const DateTime& t) { return -floorSeconds(DateTime::fromMicroseconds(-t.microseconds(), true)); }

DateTime fromRowTime(const QDateTime& t) { return DateTime::utcFromMilliseconds(t.toMSecsSinceEpoch()); }

QDateTime toRowTime(const DateTime& t) { return t.toUtc().toQDateTime().toUTC(); }

PowerCurvePoint toPoint(const training::PowerBestEffort& row) {
  PowerCurvePoint p;
  p.durationSeconds = static_cast<int>(row.durationSeconds);
  p.averagePower = row.avgPowerW;
  p.sportType = row.sportType;
  p.effortStart = fromRowTime(row.effortStartAt);
  p.sessionId = row.sessionId;
  p.sessionStart = fromRowTime(row.sessionStartAt);
  return p;
}

std::vector<PowerCurvePoint> bestByDuration(const std::vector<training::PowerBestEffort>& rows) {
  // Holds pointers into rows, so rows must outlive this map; the points are copied out before
  // returning. The ordered map also yields the points by rising duration.
  std::map<qint64, const training::PowerBestEffort*> best;
  for (const auto& row : rows) {
    auto [it, inserted] = best.try_emplace(row.durationSeconds, &row);
    if (inserted) continue;
    const training::PowerBestEffort& kept = *it->second;
    // Higher power wins outright. On a tie the later session is kept: 250 W from May replaces 250
    // W from March, whereas 249.9 W from May does not.
    if (row.avgPowerW > kept.avgPowerW) {
      it->second = &row;
    } else if (kept.avgPowerW - row.avgPowerW <= kPowerTieTolerance && row.sessionStartAt > kept.sessionStartAt) {
      it->second = &row;
    }
  }
  std::vector<PowerCurvePoint> points;
  for (const auto& [duration, row] : best) points.push_back(toPoint(*row));
  return points;
}

}  // namespace

PowerCurveRepository::PowerCurveRepository(db::Database& database, Uuid uuid) : database_(database), uuid_(uuid) {}

void PowerCurveRepository::upsertSessionBestEfforts(const TrainingSession& session) {
  std::vector<PowerCurvePoint> points;
  const DateTime start = session.startTime.toUtc();
  for (auto& sport : extractPowerSamplesBySport(session)) {
    auto found =
        PowerCurveMmpCalculator::calculate(std::move(sport.samples), session.id, start, sport.sportType, sport.window);
    points.insert(points.end(), found.begin(), found.end());
  }
  // Called even when no points were found, so a session that no longer has power data loses its
  // old rows.
  replaceSessionBestEfforts(points, session.id);
}

void PowerCurveRepository::replaceSessionBestEfforts(const std::vector<PowerCurvePoint>& points,
                                                     const QString& sessionId) {
  const QString table = QStringLiteral("power_best_efforts");
  // Deleting and inserting share one transaction, so a failure midway does not leave the session
  // with only part of its curve.
  database_.transaction([&] {
    database_.execute(QStringLiteral("DELETE FROM power_best_efforts WHERE session_id = ?"), {sessionId}, {table},
                      db::ChangeKind::remove);
    // Taken once, so all rows of this run carry the same creation time.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (const auto& p : points) {
      // Each row gets a fresh id, so ids do not survive a recalculation and should not be kept as
      // references.
      database_.insert(training::PowerBestEffortsCompanion::insert(uuid_.v4(), sessionId, p.sportType, p.durationSeconds,
                                                             p.averagePower, toRowTime(p.effortStart),
                                                             toRowTime(p.sessionStart), now),
                       db::InsertMode::orReplace);
    }
  });
}

PowerCurveSummary PowerCurveRepository::getCurve(const QString& sportType, std::optional<DateTime> fromInclusive,
                                                 std::optional<DateTime> toExclusive) {
  // The sport is normalised before comparing, so rows are found only if their stored name has that
  // same form.
  auto query = database_.from<training::PowerBestEffort>().where(QStringLiteral("sport_type"),
                                                            normalizePowerCurveSportType(sportType));
  // An absent bound leaves its side open; with neither, the whole history is used.
  if (fromInclusive) query.whereOp(QStringLiteral("session_start_at"), QStringLiteral(">="), floorSeconds(*fromInclusive));
  if (toExclusive) query.whereOp(QStringLiteral("session_start_at"), QStringLiteral("<"), ceilSeconds(*toExclusive));
  return summarisePowerCurve(bestByDuration(query.get()));
}

PowerCurveComparisonResult PowerCurveRepository::getComparisonCurves(const QString& sportType,
                                                                     std::optional<DateTime> now) {
  // Worked out in UTC, so the year used for the season below is the UTC year, which may differ
  // from the local one around New Year.
  const DateTime at = now ? now->toUtc() : DateTime::fromQDateTime(QDateTime::currentDateTimeUtc());
  const int year = at.year();
  const auto newYear = [](int y) {
    return DateTime::fromQDateTime(QDate(y, 1, 1).startOfDay(QTimeZone::utc()));
  };
  PowerCurveComparisonResult result;
  result.allTime = getCurve(sportType);
  // The upper bound is exclusive, so one second is added to keep a session that starts exactly at
  // this moment.
  result.last90Days = getCurve(sportType, at.plusSeconds(-kNinetyDaysSeconds), at.plusSeconds(1));
  // The previous calendar year: for a moment in 2024, from 1 January 2023 up to but not including
  // 1 January 2024.
  result.previousSeason = getCurve(sportType, newYear(year - 1), newYear(year));
  return result;
}

PowerCurveSummary PowerCurveRepository::getSessionCurve(const QString& sessionId, const QString& sportType) {
  const auto rows = database_.from<training::PowerBestEffort>()
                        .where(QStringLiteral("session_id"), sessionId)
                        .where(QStringLiteral("sport_type"), normalizePowerCurveSportType(sportType))
                        .get();
  return summarisePowerCurve(bestByDuration(rows));
}

std::optional<QString> PowerCurveRepository::getPrimarySportWithData() {
  // Picks the sport with the most stored rows, not the most sessions. Equal counts are settled by
  // name, which keeps the answer stable between calls.
  const auto rows = database_.select(
      QStringLiteral("SELECT sport_type, COUNT(*) AS row_count FROM power_best_efforts GROUP BY sport_type "
                     "ORDER BY row_count DESC, sport_type LIMIT 1"));
  if (rows.empty()) return std::nullopt;
  const db::SqlValue v = rows.front().value(u"sport_type");
  if (const auto* text = std::get_if<QString>(&v)) return *text;
  return std::nullopt;
}

SessionPowerCurveSource databasePowerCurveSource(std::shared_ptr<db::Database> database) {
  // The shared pointer is captured by value, so the database lives as long as the returned
  // function does.
  return [database](const QString& sessionId, const QString& sportType) {
    PowerCurveRepository repository(*database);
    SessionPowerCurveData data;
    data.session = repository.getSessionCurve(sessionId, sportType);
    // The comparison takes three more queries, so it is skipped when the session has no curve to
    // compare and keeps its default value.
    if (!data.session.points.empty()) data.comparison = repository.getComparisonCurves(sportType);
    return data;
  };
}

}  // namespace vadavuv::training
