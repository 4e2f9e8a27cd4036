#pragma once

// Polar sleep through the maker's backend proxy: each night ("nights") merged with the nightly
// recharge of its date ("recharges"), and the saver of one merged night (row, then its series;
// the row stays when the series step fails).
#include <QDateTime>
#include <QString>

#include <exception>
#include <functional>
#include <optional>
#include <vector>

#include "features/sleep/sync/sleep_sync_services.h"
#include "utils/json.h"
#include "utils/result.h"

namespace vadavuv::http {
class BackendClient;
}

namespace vadavuv::sleep {

// The run's clock: "now" for the recent-window rule and the 200 ms pauses of the day mode.
struct PolarSleepClock {
  std::function<QDateTime()> now;
  std::function<void(int milliseconds)> pause;
};

// The recent window (the last 28 days up to today: two requests) or one day at a time. A refusal
// the user must act on fails the fetch (no further day is asked) and goes to `userAction`. Never
// throws.
Result<std::vector<Json>, QString> fetchPolarSleepForRange(const http::BackendClient& backend, const QDateTime& start,
                                                           const QDateTime& end, const PolarSleepClock& clock,
                                                           std::exception_ptr* userAction = nullptr);

using PolarSleepSaver = std::function<void(const Json& night, devices::DeviceService& devices)>;
// Saves a fetch's nights at once and gives each night's error, null when stored.
using PolarSleepBatchSaver =
    std::function<std::vector<std::exception_ptr>(const std::vector<Json>& nights, devices::DeviceService& devices)>;

struct PolarSleepSyncResult {
  int saved = 0;
  int failed = 0;
  // The fetch's text for the user when the fetch failed.
  std::optional<QString> fetchFailure;
  // The fetch's refusal when the user must act on it (the provider run ends with it).
  std::exception_ptr userAction;
};
using PolarSleepSync =
    std::function<PolarSleepSyncResult(const QDateTime& start, const QDateTime& end, devices::DeviceService& devices)>;

// Fetches a range and saves each night; a failed night is logged and the next one follows.
PolarSleepSync syncPolarSleepForRange(const http::BackendClient& backend, PolarSleepClock clock, PolarSleepSaver saver);
PolarSleepSync syncPolarSleepForRange(const http::BackendClient& backend, PolarSleepClock clock,
                                      PolarSleepBatchSaver saver);

// Insert or update on the night's date; its series go to the analytical store with the clock-time
// keys turned into epoch milliseconds (Polar's phase codes kept).
PolarSleepSaver savePolarSleepJson(SleepStores stores);
// The same for many nights in one batch (saveSleepNightBatch).
PolarSleepBatchSaver savePolarSleepNights(SleepStores stores);

// The instant of a Polar clock-time key ("23:30", "7:05") of the night that starts at `start`:
// on the start's calendar day in its own offset, or the next day when that lies more than two
// hours before the start. Nothing for a key that is no clock time.
std::optional<QDateTime> polarClockTimeInstant(const QString& key, const QDateTime& start);

// A Polar series object keyed by clock times as a JSON object keyed by epoch milliseconds
// (`asInteger`: whole numbers, else reals); nothing when null or empty.
std::optional<QString> polarSeriesByEpochMs(const Json& series, const QDateTime& start, bool asInteger,
                                            const char* key);

}  // namespace vadavuv::sleep
