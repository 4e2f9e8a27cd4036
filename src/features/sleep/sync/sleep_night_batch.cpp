#include "features/sleep/sync/sleep_night_batch.h"

#include <optional>

#include "data/table/database.h"
#include "features/sleep/sync/sleep_rollback.h"
#include "vadavuv_logger/log_manager.h"

namespace vadavuv::sleep {

namespace {

// The relational commit failed after the series were stored: they go back to what they were.
// Should that fail too, the nights' rows (not written, or as before) make a rerun write them again.
void restoreSleepSeries(const SleepStores& stores, const duck::SleepNightsBefore& before) {
  try {
    duck::restoreSleepNights(stores.samples, before);
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("The sleep samples of %1 nights not saved could not be put back; a rerun writes them again")
                          .arg(before.nights.size()),
                      QString::fromUtf8(e.what()));
  }
}

}  // namespace

std::vector<std::exception_ptr> saveSleepNightBatch(const SleepStores& stores, std::size_t count,
                                                    const std::function<SleepNightWrite(std::size_t)>& writeRow,
                                                    const std::function<void()>& checkStop) {
  std::vector<std::exception_ptr> errors(count);
  bool stopped = false;
  const auto stopCheck = [&] {
    if (!checkStop) return;
    try {
      checkStop();
    } catch (...) {
      stopped = true;
      throw;
    }
  };
  // The series are written last in the relational transaction, so that they commit right
  // before the rows do; a relational commit that fails puts them back.
  std::optional<duck::SleepNightsBefore> before;
  try {
    stores.database.transaction([&] {
      std::vector<std::optional<SleepNightWrite>> written(count);
      std::vector<duck::SleepNightSamples> series;
      std::vector<std::size_t> seriesNight;
      for (std::size_t i = 0; i < count; ++i) {
        stopCheck();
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
      stopCheck();
      try {
        before = duck::readSleepNightsBefore(stores.samples, series);
      } catch (const std::exception& e) {
        // The write that follows most likely fails as well, and is told by night.
        getLogger().error(QStringLiteral("Failed to read the sleep samples before their write"), QString::fromUtf8(e.what()));
      }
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
  } catch (...) {
    if (stopped) throw;
    if (before) restoreSleepSeries(stores, *before);
    if (count == 1) {
      errors.front() = std::current_exception();
      return errors;
    }
    // The batch's commit failed: each night is saved again alone, so only the one at fault fails.
    for (std::size_t i = 0; i < count; ++i) {
      errors[i] = saveSleepNightBatch(stores, 1, [&](std::size_t) { return writeRow(i); }, checkStop).front();
    }
  }
  return errors;
}

int failedSleepNights(const std::vector<std::exception_ptr>& errors) {
  int failed = 0;
  for (const auto& e : errors) failed += e ? 1 : 0;
  return failed;
}

}  // namespace vadavuv::sleep
