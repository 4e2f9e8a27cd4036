#pragma once

#include <optional>

#include "integrations/garmin/history_file_parsing/garmin_history_json_parsers.h"
#include "utils/json.h"
#include "vadavuv_fit_codec/src/models/parsed_sleep.h"

namespace vadavuv::integrations::garmin {

// The record maps of the Garmin savers from the wellness FIT records; series keyed by seconds
// after the sleep start (sleep) or local midnight (daily).
Json convertParsedSleepToMap(const fit::ParsedSleep& sleep);
Json convertParsedDailyActivityToMap(const fit::ParsedDailyActivity& activity);

// A wellness FIT file as a sleep map, or nothing (not a sleep file, or unreadable: logged).
std::optional<Json> parseSleepDataFromFit(const GarminFile& file);
std::optional<Json> parseDailyActivityFromFit(const GarminFile& file);

}  // namespace vadavuv::integrations::garmin
