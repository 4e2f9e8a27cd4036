#pragma once

#include "features/training/screens/details_view/display_units.h"

#include <QString>
#include <QWidget>

#include <vector>

namespace vadavuv::training {

struct TrainingSession;

struct StatisticRow {
  QString label, min, max, avg, unit;
  bool operator==(const StatisticRow&) const = default;
};

// Pace, heart rate, speed, power, cadence and altitude rows, each only when the session has
// the figure.
std::vector<StatisticRow> buildStatisticRows(const TrainingSession& session, const DisplayUnits& units);
// Smallest positive sample of "pace", "hr", "speed", "cadence" or "power" over the laps, else
// the session's fallback figure; "altitude" is the session's minimum; anything else 0.
double minValueFromLaps(const TrainingSession& session, const QString& metric);
// Seconds as m:ss ("-" when not above 0); the seconds are rounded after the split.
QString formatPaceSeconds(double seconds);

// The table under "STATISTICS": hidden when the session has none of the six figures.
class MetricStatisticsTable : public QWidget {
  Q_OBJECT

 public:
  MetricStatisticsTable(const TrainingSession& session, const DisplayUnits& units, QWidget* parent = nullptr);
  const std::vector<StatisticRow>& rows() const { return rows_; }

 private:
  std::vector<StatisticRow> rows_;
};

}  // namespace vadavuv::training
