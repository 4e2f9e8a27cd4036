#pragma once

// Oura's enhanced tags through the maker's backend: each becomes a tag of integration "oura" on
// a tag type that exists (found by id, code or name, else made with the entry's id).
#include <QDateTime>
#include <QString>

#include <functional>
#include <vector>

#include "utils/json.h"
#include "utils/result.h"
#include "utils/sync_step_result.h"

namespace vadavuv::db {
class Database;
}
namespace vadavuv::http {
class ApiError;
class BackendClient;
}  // namespace vadavuv::http

namespace vadavuv::tags {

using OuraTagErrorNotice = std::function<void(const http::ApiError& error)>;

// Every page of the range (start_date and end_date as "yyyy-MM-dd", then next_token), or the
// user's text of the failure; a failure drops the pages already read. Never throws.
Result<std::vector<Json>, QString> fetchOuraTagsForRange(const http::BackendClient& backend, const QDateTime& start,
                                                         const QDateTime& end, const OuraTagErrorNotice& onError = {});

// The id a tag type of the entry gets: the code, or the code, "_" and the custom name.
QString ouraTagTypeId(const Json& entry);

struct OuraTagSyncOptions {
  // Picks one of the 18 primary colours for a new type (0..17); random by default.
  std::function<int()> colorIndex;
  // Ids of types made for entries without a code.
  std::function<QString()> newId;
};

// Fetches the range and stores its tags (types made as needed); tags already stored with a first
// day inside the range are not written again. An entry without id, start time or day, or with a
// time that is not ISO 8601, is logged and counted as failed; the others go on. Database errors
// raise.
SyncStepResult syncOuraTagsForRange(const http::BackendClient& backend, db::Database& database, const QDateTime& start,
                                    const QDateTime& end, const OuraTagErrorNotice& onError = {},
                                    OuraTagSyncOptions options = {});

// The 18 primary Material colours, red to blue grey, as decimal ARGB texts.
QString ouraTagColor(int index);

}  // namespace vadavuv::tags
