#pragma once

#include <QString>

namespace vadavuv::http {

// A backend Garmin file name that may be fetched and kept: not empty, no "/", "\", ".." or
// control characters.
bool isSafeGarminFileName(const QString& filename);

// "/api/garmin/data/" and the name percent-encoded; check the name with isSafeGarminFileName
// first.
QString garminDataPath(const QString& filename);

}  // namespace vadavuv::http
