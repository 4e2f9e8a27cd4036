#pragma once

#include <nlohmann/json.hpp>

namespace vadavuv {

// Dynamic values keep key order and the integer/real distinction.
using Json = nlohmann::ordered_json;

}  // namespace vadavuv
