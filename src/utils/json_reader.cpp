#include "utils/json_reader.h"

#include <vector>

namespace vadavuv {
namespace {

struct JsonTooDeep {};

}  // namespace

Result<Json, JsonReadError> readJson(std::string_view text, JsonLimits limits) {
  if (text.size() > limits.maxBytes) {
    return Failure{JsonReadError{JsonReadError::Kind::tooLarge,
                                 "larger than " + std::to_string(limits.maxBytes) + " bytes"}};
  }
  // The parser itself does not recurse; the callback stops it at the first container past the
  // limit, before a deep value exists.
  const std::size_t maxDepth = limits.maxDepth;
  auto guard = [maxDepth](int depth, Json::parse_event_t event, Json&) {
    if ((event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start) &&
        static_cast<std::size_t>(depth) >= maxDepth) {
      throw JsonTooDeep{};
    }
    return true;
  };
  try {
    return Success{Json::parse(text.begin(), text.end(), guard)};
  } catch (const JsonTooDeep&) {
    return Failure{JsonReadError{JsonReadError::Kind::tooDeep,
                                 "nested deeper than " + std::to_string(maxDepth) + " levels"}};
  } catch (const Json::parse_error& e) {
    return Failure{JsonReadError{JsonReadError::Kind::syntax,
                                 "not valid JSON (at byte " + std::to_string(e.byte) + ")"}};
  }
}

bool jsonDepthWithin(const Json& value, std::size_t maxDepth) {
  // Iterative, so a hostile value cannot overflow the stack here either.
  std::vector<std::pair<const Json*, std::size_t>> stack{{&value, 1}};
  while (!stack.empty()) {
    auto [node, depth] = stack.back();
    stack.pop_back();
    if (!node->is_structured()) continue;
    if (depth > maxDepth) return false;
    for (const auto& child : *node) stack.emplace_back(&child, depth + 1);
  }
  return true;
}

}  // namespace vadavuv
