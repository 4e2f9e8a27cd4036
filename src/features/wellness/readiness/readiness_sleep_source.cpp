/*
 * Turns stored sleep rows into the night records that readiness reads, one range query per loader
 * call, keeping the order the query returns.
 */
#include "features/wellness/readiness/readiness_sleep_source.h"

#include "features/sleep/data/sleep_queries.h"

namespace vadavuv::wellness {

ReadinessSleepLoader storedNightsLoader(std::shared_ptr<db::Database> database) {
  // Captured by value, so the loader keeps the database alive; it is dereferenced unchecked and
  // must not be null.
  return [database](const QDateTime& from, const QDateTime& to) {
    // Only the figures readiness reads: years of nights stay cheap to load.
    const auto nights = sleep::getSleepFiguresForRange(*database, from, to, true);
    std::vector<ReadinessSleep> out;
    out.reserve(nights.size());
    for (const sleep::SleepNightFigures& night : nights) {
      std::optional<int> score;
      if (night.sleepScore) score = static_cast<int>(*night.sleepScore);
      out.push_back(ReadinessSleep{night.date, night.duration, score, static_cast<double>(night.hrvAvg),
                                   static_cast<double>(night.hrAvg)});
    }
    return out;
  };
}

}  // namespace vadavuv::wellness
