#pragma once

#include <QString>

#include <optional>

#include "utils/json.h"

namespace vadavuv::http {

class BackendClient;

// A backend Garmin file name that may be fetched and kept: not empty, no "/", "\", ".." or
// control characters.
bool isSafeGarminFileName(const QString& filename);

// "/api/garmin/data/" and the name percent-encoded; check the name with isSafeGarminFileName
// first.
QString garminDataPath(const QString& filename);

// GET of one Garmin data file that must be a JSON object; nothing for an empty list, a file that
// holds no data. Throws std::invalid_argument for an unsafe name or another body (the file can
// never be stored), std::runtime_error for another status than 200, and the client's
// HttpClientError when the request fails.
std::optional<Json> fetchGarminDataObject(const BackendClient& backend, const QString& filename);

}  // namespace vadavuv::http
