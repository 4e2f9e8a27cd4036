#pragma once

#include <QString>

#include <cstdint>
#include <optional>

#include "utils/json.h"

namespace vadavuv::integrations::history {

// Numbers of export files: a whole number may be written as 120.0 and a real as 250, so both
// readings accept either form. Nothing for a missing, null, non-numeric or non-finite value.
std::optional<std::int64_t> jsonWhole(const Json& object, const char* key);
std::optional<double> jsonReal(const Json& object, const char* key);
std::optional<std::int64_t> jsonWholeValue(const Json& value);
std::optional<double> jsonRealValue(const Json& value);
// A text value; nothing when missing or null; throws std::invalid_argument for another type.
std::optional<QString> jsonText(const Json& object, const char* key);

// Halves away from zero, as every rounding of the import.
std::int64_t roundHalfAway(double value);

}  // namespace vadavuv::integrations::history
