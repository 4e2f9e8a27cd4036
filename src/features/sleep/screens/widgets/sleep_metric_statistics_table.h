#pragma once

#include <QString>
#include <QWidget>

#include <vector>

namespace vadavuv::sleep {

struct Sleep;

// One row of the statistics table, every figure already formatted.
struct SleepStatisticRow {
  QString name;
  QString min;
  QString max;
  QString avg;
  QString unit;
  bool operator==(const SleepStatisticRow&) const = default;
};

// Heart rate, HRV and breathing rate of a night: from its samples where it has any above 0,
// else the record's own figures; a figure of 0 or less reads "-".
std::vector<SleepStatisticRow> sleepStatisticRows(const Sleep& sleep);

// The details page's "STATISTICS" table: Min, Max, Avg and unit per row; nothing at all when a
// night has no row.
class SleepMetricStatisticsTable : public QWidget {
  Q_OBJECT

 public:
  explicit SleepMetricStatisticsTable(const Sleep& sleep, QWidget* parent = nullptr);

  static bool hasStatistics(const Sleep& sleep);
  const std::vector<SleepStatisticRow>& rows() const { return rows_; }

 private:
  std::vector<SleepStatisticRow> rows_;
};

}  // namespace vadavuv::sleep
