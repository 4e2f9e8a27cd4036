#include "features/sleep/sync/sleep_night_batch.h"

#include <optional>

#include "data/table/database.h"
#include "features/sleep/sync/sleep_rollback.h"

namespace vadavuv::sleep {

std::vector<std::exception_ptr> saveSleepNightBatch(const SleepStores& stores, std::size_t count,
                                                    const std::function<SleepNightWrite(std::size_t)>& writeRow,
                                                    const std::function<void()>& checkStop) {
  std::vector<std::exception_ptr> errors(count);
  stores.database.transaction([&] {
    std::vector<std::optional<SleepNightWrite>> written(count);
    std::vector<duck::SleepNightSamples> series;
    std::vector<std::size_t> seriesNight;
    for (std::size_t i = 0; i < count; ++i) {
      if (checkStop) checkStop();
      try {
        written[i] = stores.database.transaction([&] { return writeRow(i); });
        if (written[i]->samples) {
          series.push_back(*written[i]->samples);
          seriesNight.push_back(i);
        }
      } catch (const std::exception&) {
        errors[i] = std::current_exception();
      }
    }
    if (checkStop) checkStop();
    const std::vector<bool> stored = duck::saveSleepNights(stores.samples, series);
    for (std::size_t s = 0; s < seriesNight.size(); ++s) {
      const std::size_t i = seriesNight[s];
      SleepNightWrite& night = *written[i];
      try {
        if (stored[s]) {
          if (night.stored) stores.database.transaction([&] { night.stored(); });
          continue;
        }
        const auto seriesError = std::make_exception_ptr(SleepSamplesNotStored(night.samples->key()));
        if (!night.rollBack) std::rethrow_exception(seriesError);
        night.rollBack(seriesError);  // raises the night's error, the rollback done or not
        errors[i] = seriesError;
      } catch (const std::exception&) {
        errors[i] = std::current_exception();
      }
    }
  });
  return errors;
}

int failedSleepNights(const std::vector<std::exception_ptr>& errors) {
  int failed = 0;
  for (const auto& e : errors) failed += e ? 1 : 0;
  return failed;
}

}  // namespace vadavuv::sleep
