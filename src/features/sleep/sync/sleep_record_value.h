#pragma once

#include <string_view>

#include "utils/provider_json_values.h"

namespace vadavuv::sleep {

// The value under `key` of a provider record, null when the record lacks it (or is no object).
inline const Json& sleepRecordValue(const Json& record, std::string_view key) {
  static const Json null;
  const Json* v = jsonValueOrNull(record, key);
  return v ? *v : null;
}

}  // namespace vadavuv::sleep
