/*
 * Keeps one tally per distinct message under a mutex, each with its own window that opens at a
 * refusal of that kind.
 */
#include "local_http_api/refusal_log.h"

#include "vadavuv_logger/log_manager.h"

namespace vadavuv::local_http_api {

RefusalLog::RefusalLog(std::function<Clock::time_point()> clock) : clock_(std::move(clock)) {}

RefusalLog::~RefusalLog() {
  for (const auto& [what, tally] : tallies_) tell(what, tally);
}

RefusalLog::Clock::time_point RefusalLog::now() const { return clock_ ? clock_() : Clock::now(); }

void RefusalLog::tell(const QString& what, const Tally& tally) {
  if (tally.untold > 0)
    getLogger().warning(QStringLiteral("HTTP API: %1 more refusals in the minute since the first of: %2").arg(tally.untold).arg(what));
}

void RefusalLog::note(const QString& what) {
  std::lock_guard lock(mutex_);
  const auto t = now();
  auto [it, fresh] = tallies_.try_emplace(what);
  Tally& tally = it->second;
  // Eight refusals within a minute give five lines and untold 3; a ninth after 60 seconds writes
  // "3 more", then its own line. tell() must precede the reset, which clears the count.
  if (fresh || t - tally.since >= kWindow) {
    tell(what, tally);
    tally = Tally{t, 0, 0};
  }
  if (++tally.inWindow <= kSingleLines) getLogger().warning(what);
  else ++tally.untold;
}

}  // namespace vadavuv::local_http_api
