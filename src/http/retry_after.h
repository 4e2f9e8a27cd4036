#pragma once

#include <QByteArray>

#include <chrono>
#include <optional>

namespace vadavuv::http {

// A Retry-After value: whole seconds, or an HTTP date counted from now (UTC); none when it is
// neither.
std::optional<std::chrono::milliseconds> parseRetryAfter(const QByteArray& value);

}  // namespace vadavuv::http
