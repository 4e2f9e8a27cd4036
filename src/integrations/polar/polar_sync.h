#pragma once

#include <QDate>
#include <QDateTime>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

#include "integrations/base_sync.h"
#include "integrations/sleep_sync_stores.h"

namespace vadavuv::http {
class BackendClient;
}
namespace vadavuv::training {
struct TrainingSession;
}

namespace vadavuv::integrations {

struct PolarSyncServices {
  std::shared_ptr<http::BackendClient> backend;
  // Ids of the Polar sessions stored with their samples (they are not imported again; one stored
  // without samples is).
  std::function<QSet<QString>()> storedIds;
  std::function<void(const training::TrainingSession&)> save;
  std::function<QDateTime()> now;
  // Where the nights go; without a database the sleep step fails and the run goes on.
  ProviderStores stores;
};

struct SyncChunk {
  QDate start;
  QDate end;
};
// The range in chunks of at most 28 days from its end backwards; adjacent chunks share a date.
std::vector<SyncChunk> syncChunks(const QDateTime& start, const QDateTime& end);
// "Syncing chunk 1/3 (16/11 - 14/12)"
QString syncChunkStatusText(int index, int total, const SyncChunk& chunk);

// The Polar provider run: per chunk the nights (saved one by one; a failed night is logged and
// the others go on), in the newest chunk the recent exercises, then the cardio load, the
// bio-sensing (first chunk only), the daily activity and the 24/7 heart rate. A refused day is
// logged and counted and the run goes on; a failed cardio-load or heart-rate fetch ends it. A
// refusal the user must act on (http::needsUserAction) from any step lets the run go on and then
// ends it with that http::ApiError, for the dispatcher's reconnect notice.
ProviderSync polarBaseSync(PolarSyncServices services);

}  // namespace vadavuv::integrations
