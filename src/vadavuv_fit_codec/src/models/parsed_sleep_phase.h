#pragma once

#include <QString>

namespace vadavuv::fit {

// A sleep stage of a wellness FIT file, in this order (indices 0 to 3).
enum class ParsedSleepPhase { rem, deep, light, awake };

QString parsedSleepPhaseName(ParsedSleepPhase phase);  // "rem", "deep", "light", "awake"

}  // namespace vadavuv::fit
