#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "vadavuv_fit_codec/src/models/parsed_sleep.h"

namespace vadavuv::fit {

// One Garmin sleep FIT file as one night; nothing for undecodable bytes, a file without file id
// or without timestamped sleep levels. Never throws.
std::optional<ParsedSleep> parseSleep(std::span<const std::uint8_t> bytes);

}  // namespace vadavuv::fit
