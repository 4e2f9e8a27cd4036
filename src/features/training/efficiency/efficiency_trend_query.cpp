/*
 * Reads one factor column of the stored sessions in a time range and folds the rows into daily
 * means. The averaging is done here and not in SQL because a day is a local calendar day, while
 * the rows hold seconds since the epoch.
 */
#include "features/training/efficiency/efficiency_trend_query.h"

#include "data/table/database.h"

#include <QDate>

#include <map>

namespace vadavuv::training {

std::vector<EfficiencyTrendPoint> loadEfficiencyTrend(db::Database& database, EfficiencyFactor factor,
                                                      const QString& type, const QString& integration,
                                                      const QDateTime& from, const QDateTime& to) {
  // The column comes from the enum, never from data.
  const QString column = factor == EfficiencyFactor::pace ? QStringLiteral("hr_pace_factor")
                                                          : QStringLiteral("hr_power_factor");
  // Both %1 take the same column name; the four values bind to the question marks in the order
  // written.
  const auto rows = database.select(
      QStringLiteral("SELECT start_time, %1 AS factor FROM training_sessions WHERE type = ? AND integration = ? "
                     "AND start_time >= ? AND start_time <= ? AND %1 IS NOT NULL ORDER BY start_time")
          .arg(column),
      {type, integration, qint64(from.toSecsSinceEpoch()), qint64(to.toSecsSinceEpoch())});
  struct Day {
    double sum = 0.0;
    int count = 0;
  };
  // The map is ordered by date, which makes the result run oldest first.
  std::map<QDate, Day> days;
  for (const db::Row& row : rows) {
    const auto* start = std::get_if<qint64>(row.find(u"start_time"));
    const db::SqlValue value = row.value(u"factor");
    const auto* d = std::get_if<double>(&value);
    const auto* i = std::get_if<qint64>(&value);
    // A factor may arrive as a real or an integer; a row with neither, or without an integer start
    // time, is skipped.
    if (!start || (!d && !i)) continue;
    Day& day = days[QDateTime::fromSecsSinceEpoch(*start).toLocalTime().date()];
    day.sum += d ? *d : static_cast<double>(*i);
    ++day.count;
  }
  std::vector<EfficiencyTrendPoint> out;
  // A day exists only once a row was added, so count is at least 1.
  for (const auto& [date, day] : days) {
    out.push_back({DateTime::localMidnight(date.year(), date.month(), date.day()), day.sum / day.count});
  }
  return out;
}

}  // namespace vadavuv::training
