#pragma once

#include "utils/date_time.h"
#include "utils/json.h"

#include <QDate>
#include <QString>

#include <map>

namespace vadavuv::training {

// One value per local calendar day.
using DailyValues = std::map<QDate, double>;

// The value of a day; 0 for a day without one (a rest day).
double valueAt(const DailyValues& values, const QDate& day);

// One day of the load series.
struct TrainingLoadSnapshot {
  DateTime date;  // local midnight
  double dailyEffort = 0.0;
  double atl = 0.0;
  double ctl = 0.0;
  double tsb = 0.0;
  double acwr = 0.0;

  Json toJson() const;
  // "TrainingLoadSnapshot(date: 2024-05-01 00:00:00.000, ATL: 42.0, CTL: 40.0, TSB: -2.0)".
  QString toString() const;
};

// The daily efforts and the four indicators over the same days.
struct TrainingLoadData {
  DailyValues dailyEfforts;
  DailyValues atl;
  DailyValues ctl;
  DailyValues tsb;
  DailyValues acwr;

  // The snapshot of `day`, 0 where a series has no value.
  TrainingLoadSnapshot snapshotAt(const QDate& day) const;
  // The last day's snapshot; without days, all zeros dated now.
  TrainingLoadSnapshot getLatest() const;
};

// Local midnight of a calendar day.
DateTime localMidnightOf(const QDate& day);
// The local calendar day of an instant.
QDate localDayOf(const DateTime& instant);

}  // namespace vadavuv::training
