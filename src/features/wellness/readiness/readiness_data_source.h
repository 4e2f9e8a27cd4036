#pragma once

#include "features/wellness/readiness/readiness_calculator.h"

#include <QDate>
#include <QDateTime>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace vadavuv::duck {
class DuckDBService;
}

namespace vadavuv::wellness {

// What readiness reads of one stored night (any provider).
struct ReadinessSleep {
  QDateTime date;  // the night's day
  qint64 durationSeconds = 0;
  std::optional<int> sleepScore;
  double hrvAverage = 0;  // ms, 0 when unknown
  double hrAverage = 0;   // bpm, 0 when unknown
};

// The long sleeps of every provider whose date lies in [from, to], latest end first; raises on
// a failed read.
using ReadinessSleepLoader = std::function<std::vector<ReadinessSleep>(const QDateTime& from, const QDateTime& to)>;

// Gathers a day's inputs: the night's sleep, a baseline from the other nights of the 30 days
// before, and that day's training-stress balance.
class ReadinessDataSource {
 public:
  // `analytical` may be null: no balance then.
  ReadinessDataSource(ReadinessSleepLoader sleeps, std::shared_ptr<duck::DuckDBService> analytical);

  // The window runs from `day` minus 30 days to `day` plus one, keeping its time of day.
  ReadinessInputBundle fetch(const QDateTime& day) const;
  // Every local calendar day from start's to end's, each as fetch would see its midnight, over
  // one sleep read and one training-load read.
  // `midnights`, when given, gets each day's local midnight in milliseconds since the epoch.
  std::vector<std::pair<QDate, ReadinessInputBundle>> fetchDays(const QDate& first, const QDate& last,
                                                                std::vector<qint64>* midnights = nullptr) const;

  static ReadinessBaselines computeBaselines(const std::vector<ReadinessSleep>& sleeps);
  static ReadinessDayInputs extractTodayInputs(const std::vector<ReadinessSleep>& sleeps, const QDate& day);

 private:
  // Day to training-stress balance over [first, last]; none when the store is down or fails.
  std::optional<std::map<QDate, double>> balances(const QDate& first, const QDate& last) const;
  ReadinessInputBundle bundleFor(const std::vector<ReadinessSleep>& window, const QDate& day,
                                 const std::optional<std::map<QDate, double>>& tsb) const;

  ReadinessSleepLoader sleeps_;
  std::shared_ptr<duck::DuckDBService> analytical_;
};

// The score of the day `day` falls on; a failed sleep read is raised.
ReadinessScore calculateReadiness(const ReadinessDataSource& source, const QDateTime& day);

}  // namespace vadavuv::wellness
