#include "features/wellness/readiness/readiness_sleep_source.h"

#include "features/sleep/data/sleep_queries.h"

namespace vadavuv::wellness {

ReadinessSleep readinessSleepOf(const sleep::Sleep& night) {
  std::optional<int> score;
  if (night.sleepScore) score = static_cast<int>(*night.sleepScore);
  return ReadinessSleep{night.date, night.duration, score, static_cast<double>(night.hrvAvg),
                        static_cast<double>(night.hrAvg)};
}

ReadinessSleepLoader storedNightsLoader(std::shared_ptr<db::Database> database) {
  return [database](const QDateTime& from, const QDateTime& to) {
    std::vector<ReadinessSleep> out;
    for (const sleep::Sleep& night : sleep::getSleepForRange(*database, from, to, std::nullopt, true))
      out.push_back(readinessSleepOf(night));
    return out;
  };
}

}  // namespace vadavuv::wellness
