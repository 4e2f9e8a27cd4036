#pragma once

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

#include "integrations/base_sync.h"
#include "integrations/sleep_sync_stores.h"

namespace vadavuv::http {
class ApiError;
class BackendClient;
}  // namespace vadavuv::http

namespace vadavuv::integrations {

struct OuraSyncServices {
  std::shared_ptr<http::BackendClient> backend;
  ProviderStores stores;
  // The Oura error notice for a failed fetch (called on the run's thread).
  std::function<void(const http::ApiError&)> onOuraError;
  // An error snack bar (called on the run's thread).
  std::function<void(const QString& title, const QString& message)> showError;
};

struct OuraChunk {
  QDateTime start;
  QDateTime end;
};
// 28-day chunks from the range's end backwards; the oldest may reach before the start.
std::vector<OuraChunk> ouraChunks(const QDateTime& start, const QDateTime& end);

// The Oura provider run: per chunk, newest first, the sleep records fetched and saved one by one,
// then the continuous heart rate, daily activity, vital signs and stress. A refused record is
// logged and counted; a failed step is logged with its period and the other steps go on.
ProviderSync ouraBaseSync(OuraSyncServices services);

}  // namespace vadavuv::integrations
