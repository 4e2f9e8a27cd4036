#pragma once

#include <optional>

#include "utils/json.h"

namespace vadavuv::integrations::garmin {

// One date's JSON summary (primary) and FIT record (secondary) as one record: the primary wins
// where it holds a usable value, the secondary fills the rest. Nothing when both are absent.
std::optional<Json> mergeDailyActivityData(const std::optional<Json>& primary, const std::optional<Json>& secondary);
std::optional<Json> mergeSleepData(const std::optional<Json>& primary, const std::optional<Json>& secondary);

}  // namespace vadavuv::integrations::garmin
