#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "vadavuv_fit_codec/src/models/parsed_sleep.h"

namespace vadavuv::fit {

// One Garmin monitoring FIT file as one day; nothing for undecodable bytes, a file without file
// id or without timed monitoring messages. A message that carries only a 16-bit timestamp takes
// its time from the last full timestamp before it. Never throws.
std::optional<ParsedDailyActivity> parseMonitoring(std::span<const std::uint8_t> bytes);
std::optional<ParsedDailyActivity> parseDailyActivity(std::span<const std::uint8_t> bytes);

}  // namespace vadavuv::fit
