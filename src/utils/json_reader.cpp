#include "utils/json_reader.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace vadavuv {
namespace {

// Builds the value from the parser's events without recursion and in linear time: the ordered
// object type finds a key by a linear search, so an object with many keys built through it (as
// the library's own builder does) costs the square of its size; here a larger object gets a
// hash index of its keys while it is being read.
class BoundedJsonBuilder {
 public:
  using number_integer_t = Json::number_integer_t;
  using number_unsigned_t = Json::number_unsigned_t;
  using number_float_t = Json::number_float_t;
  using string_t = Json::string_t;
  using binary_t = Json::binary_t;

  explicit BoundedJsonBuilder(std::size_t maxDepth) : maxDepth_(maxDepth) {}

  bool null() { return add(Json()); }
  bool boolean(bool value) { return add(Json(value)); }
  bool number_integer(number_integer_t value) { return add(Json(value)); }
  bool number_unsigned(number_unsigned_t value) { return add(Json(value)); }
  bool number_float(number_float_t value, const string_t&) { return add(Json(value)); }
  bool string(string_t& value) { return add(Json(std::move(value))); }
  bool binary(binary_t& value) { return add(Json::binary(std::move(value))); }
  bool start_object(std::size_t) { return open(Json::object()); }
  bool start_array(std::size_t) { return open(Json::array()); }
  bool key(string_t& value) {
    open_.back().pendingKey = std::move(value);
    return true;
  }
  bool end_object() { return close(); }
  bool end_array() { return close(); }
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) {
    errorPosition_ = position;
    return false;
  }

  bool tooDeep() const { return tooDeep_; }
  std::size_t errorPosition() const { return errorPosition_; }
  Json takeRoot() { return std::move(root_); }

 private:
  using Members = Json::object_t::Container;
  static constexpr std::size_t kIndexFrom = 32;

  struct Open {
    Json* node;
    std::string pendingKey;
    std::unique_ptr<std::unordered_map<std::string, std::size_t>> index;
  };

  // Where the next value goes: the root, the end of the open array, or the open object's
  // pending key (a repeated key keeps its place and takes the later value, as the library does).
  Json* place(Json value) {
    if (open_.empty()) {
      root_ = std::move(value);
      return &root_;
    }
    Open& parent = open_.back();
    if (parent.node->is_array()) {
      auto& items = parent.node->get_ref<Json::array_t&>();
      items.push_back(std::move(value));
      return &items.back();
    }
    auto& members = static_cast<Members&>(parent.node->get_ref<Json::object_t&>());
    if (auto existing = find(parent, members); existing != members.size()) {
      members[existing].second = std::move(value);
      return &members[existing].second;
    }
    members.emplace_back(parent.pendingKey, std::move(value));
    if (parent.index) {
      parent.index->emplace(parent.pendingKey, members.size() - 1);
    } else if (members.size() >= kIndexFrom) {
      parent.index = std::make_unique<std::unordered_map<std::string, std::size_t>>();
      for (std::size_t i = 0; i < members.size(); ++i) parent.index->emplace(members[i].first, i);
    }
    return &members.back().second;
  }

  static std::size_t find(const Open& parent, const Members& members) {
    if (parent.index) {
      const auto it = parent.index->find(parent.pendingKey);
      return it == parent.index->end() ? members.size() : it->second;
    }
    for (std::size_t i = 0; i < members.size(); ++i) {
      if (members[i].first == parent.pendingKey) return i;
    }
    return members.size();
  }

  bool add(Json value) {
    place(std::move(value));
    return true;
  }

  bool open(Json container) {
    if (open_.size() >= maxDepth_) {
      tooDeep_ = true;
      return false;
    }
    Json* node = place(std::move(container));
    open_.push_back(Open{node, {}, nullptr});
    return true;
  }

  bool close() {
    open_.pop_back();
    return true;
  }

  std::size_t maxDepth_;
  Json root_;
  std::vector<Open> open_;
  bool tooDeep_ = false;
  std::size_t errorPosition_ = 0;
};

}  // namespace

Result<Json, JsonReadError> readJson(std::string_view text, JsonLimits limits) {
  if (text.size() > limits.maxBytes) {
    return Failure{JsonReadError{JsonReadError::Kind::tooLarge,
                                 "larger than " + std::to_string(limits.maxBytes) + " bytes"}};
  }
  // The parser itself does not recurse; the builder stops it at the first container past the
  // limit, before a deep value exists.
  BoundedJsonBuilder builder(limits.maxDepth);
  const bool ok = Json::sax_parse(text.begin(), text.end(), &builder);
  if (builder.tooDeep()) {
    return Failure{JsonReadError{JsonReadError::Kind::tooDeep,
                                 "nested deeper than " + std::to_string(limits.maxDepth) + " levels"}};
  }
  if (!ok) {
    JsonReadError error{JsonReadError::Kind::syntax,
                        "not valid JSON (at byte " + std::to_string(builder.errorPosition()) + ")"};
    error.position = builder.errorPosition();
    return Failure{std::move(error)};
  }
  return Success{builder.takeRoot()};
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
