/*
 * Turns the load series, kept as one map per local day, into single-day snapshots and their JSON
 * or text form. A lookup leaves the maps as they are, and a day without a value reads as 0. The
 * two day helpers convert between calendar days and instants in local time, so map keys and
 * snapshot dates follow the same zone.
 */
#include "features/training/load/training_load_data.h"

#include <QDateTime>

namespace vadavuv::training {

double valueAt(const DailyValues& values, const QDate& day) {
  const auto it = values.find(day);
  return it == values.end() ? 0.0 : it->second;
}

DateTime localMidnightOf(const QDate& day) { return DateTime::localMidnight(day.year(), day.month(), day.day()); }

QDate localDayOf(const DateTime& instant) {
  return QDateTime::fromMSecsSinceEpoch(instant.milliseconds(), Qt::LocalTime).date();
}

Json TrainingLoadSnapshot::toJson() const {
  return Json{{"date", date.toIso8601String().toStdString()},
              {"dailyEffort", dailyEffort},
              {"atl", atl},
              {"ctl", ctl},
              {"tsb", tsb},
              {"acwr", acwr}};
}

QString TrainingLoadSnapshot::toString() const {
  return QStringLiteral("TrainingLoadSnapshot(date: %1, ATL: %2, CTL: %3, TSB: %4)")
      .arg(date.toString(), QString::number(atl, 'f', 1), QString::number(ctl, 'f', 1), QString::number(tsb, 'f', 1));
}

TrainingLoadSnapshot TrainingLoadData::snapshotAt(const QDate& day) const {
  TrainingLoadSnapshot s;
  s.date = localMidnightOf(day);
  s.dailyEffort = valueAt(dailyEfforts, day);
  s.atl = valueAt(atl, day);
  s.ctl = valueAt(ctl, day);
  s.tsb = valueAt(tsb, day);
  s.acwr = valueAt(acwr, day);
  return s;
}

TrainingLoadSnapshot TrainingLoadData::getLatest() const {
  if (ctl.empty()) {
    TrainingLoadSnapshot s;
    s.date = DateTime::now();
    return s;
  }
  // The map is sorted by day, so its last key is the latest day. ctl alone decides which day that
  // is; the other series are read at it.
  return snapshotAt(ctl.rbegin()->first);
}

}  // namespace vadavuv::training
