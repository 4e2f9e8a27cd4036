#pragma once

#include <QString>

#include "http/http_types.h"

namespace vadavuv::http {

// The code of a failed proxy answer: the "errorCode" of a JSON body when it has one, else the
// status's code (proxyErrorCodeForStatus).
QString proxyErrorCodeOf(const HttpResponse& answer);

}  // namespace vadavuv::http
