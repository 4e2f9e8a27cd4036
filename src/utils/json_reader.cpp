#include "utils/json_reader.h"

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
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


// Reads the text the way the library's parser does (the same grammar, UTF-8 checks, escapes,
// number types and first error) and hands the builder the same events, but takes the plain
// bytes of a text eight at a time: the library looks at each character several times, which is
// most of the time a long stored conversation takes to read.
class RunScanner {
 public:
  RunScanner(std::string_view text, BoundedJsonBuilder& builder) : at_(text.data()), begin_(text.data()), end_(text.data() + text.size()), builder_(builder) {}

  // Whether the whole text is one value; where it is not, errorPosition() says where.
  bool run() {
    if (end_ - at_ >= 1 && static_cast<unsigned char>(*at_) == 0xEF) {
      if (end_ - at_ < 3 || static_cast<unsigned char>(at_[1]) != 0xBB || static_cast<unsigned char>(at_[2]) != 0xBF) return failAt(at_ + 1);
      at_ += 3;
    }
    for (;;) {
      // A value is expected here.
      skipBlanks();
      if (at_ == end_) return failAt(at_);
      switch (*at_) {
        case '{':
        case '[': {
          const bool object = *at_++ == '{';
          if (!(object ? builder_.start_object(std::size_t(-1)) : builder_.start_array(std::size_t(-1)))) return false;
          skipBlanks();
          if (at_ != end_ && *at_ == (object ? '}' : ']')) {
            ++at_;
            if (object) {
              builder_.end_object();
            } else {
              builder_.end_array();
            }
            break;
          }
          open_.push_back(object ? '{' : '[');
          if (object && !memberKey()) return false;
          continue;
        }
        case '"': {
          ++at_;
          std::string value;
          if (!text(value)) return false;
          builder_.string(value);
          break;
        }
        case 't':
          if (!word("true")) return false;
          builder_.boolean(true);
          break;
        case 'f':
          if (!word("false")) return false;
          builder_.boolean(false);
          break;
        case 'n':
          if (!word("null")) return false;
          builder_.null();
          break;
        default:
          if (*at_ == '-' || (*at_ >= '0' && *at_ <= '9')) {
            if (!number()) return false;
            break;
          }
          return failAt(at_);
      }
      // After a value: the next member or element, or the end of containers, or of the text.
      for (;;) {
        skipBlanks();
        if (open_.empty()) return at_ == end_ || failAt(at_);
        if (at_ == end_) return failAt(at_);
        const char close = open_.back() == '{' ? '}' : ']';
        if (*at_ == ',') {
          ++at_;
          if (open_.back() == '{' && !memberKey()) return false;
          break;
        }
        if (*at_ != close) return failAt(at_);
        ++at_;
        open_.pop_back();
        if (close == '}') {
          builder_.end_object();
        } else {
          builder_.end_array();
        }
      }
    }
  }

  std::size_t errorPosition() const { return errorPosition_; }

 private:
  // The byte (counted from 1) where reading stopped; one past the end when the text ended early.
  bool failAt(const char* where) {
    errorPosition_ = static_cast<std::size_t>(where - begin_) + 1;
    return false;
  }

  void skipBlanks() {
    while (at_ != end_ && (*at_ == ' ' || *at_ == '\t' || *at_ == '\n' || *at_ == '\r')) ++at_;
  }

  // A member's key and its colon.
  bool memberKey() {
    skipBlanks();
    if (at_ == end_ || *at_ != '"') return failAt(at_);
    ++at_;
    std::string key;
    if (!text(key)) return false;
    builder_.key(key);
    skipBlanks();
    if (at_ == end_ || *at_ != ':') return failAt(at_);
    ++at_;
    return true;
  }

  bool word(std::string_view expected) {
    for (char c : expected) {
      if (at_ == end_ || *at_ != c) return failAt(at_);
      ++at_;
    }
    return true;
  }

  // The rest of a text after its opening quote, into `out`, with the library's checks.
  bool text(std::string& out) {
    for (;;) {
      const std::size_t run = plainJsonRun(at_, static_cast<std::size_t>(end_ - at_));
      out.append(at_, run);
      at_ += run;
      if (at_ == end_) return failAt(at_);
      const auto c = static_cast<unsigned char>(*at_);
      if (c == '"') {
        ++at_;
        return true;
      }
      if (c == '\\') {
        if (!escape(out)) return false;
        continue;
      }
      if (c < 0x20) return failAt(at_);
      if (!character(out)) return false;
    }
  }

  // One UTF-8 character of two to four bytes, in the ranges the library takes.
  bool character(std::string& out) {
    const auto lead = static_cast<unsigned char>(*at_);
    int more = 0;
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
      more = 1;
    } else if (lead == 0xE0) {
      more = 2, low = 0xA0;
    } else if ((lead >= 0xE1 && lead <= 0xEC) || lead == 0xEE || lead == 0xEF) {
      more = 2;
    } else if (lead == 0xED) {
      more = 2, high = 0x9F;
    } else if (lead == 0xF0) {
      more = 3, low = 0x90;
    } else if (lead >= 0xF1 && lead <= 0xF3) {
      more = 3;
    } else if (lead == 0xF4) {
      more = 3, high = 0x8F;
    } else {
      return failAt(at_);
    }
    const char* start = at_++;
    for (int i = 0; i < more; ++i, ++at_) {
      if (at_ == end_) return failAt(at_);
      const auto c = static_cast<unsigned char>(*at_);
      if (c < low || c > high) return failAt(at_);
      low = 0x80, high = 0xBF;
    }
    out.append(start, static_cast<std::size_t>(at_ - start));
    return true;
  }

  // Four hexadecimal digits after "\u"; -1 when they are not.
  int hex4() {
    if (end_ - at_ < 4) {
      at_ = end_;
      return -1;
    }
    int value = 0;
    for (int i = 0; i < 4; ++i, ++at_) {
      const char c = *at_;
      int digit;
      if (c >= '0' && c <= '9') {
        digit = c - '0';
      } else if (c >= 'a' && c <= 'f') {
        digit = c - 'a' + 10;
      } else if (c >= 'A' && c <= 'F') {
        digit = c - 'A' + 10;
      } else {
        return -1;
      }
      value = value * 16 + digit;
    }
    return value;
  }

  bool escape(std::string& out) {
    ++at_;  // the backslash
    if (at_ == end_) return failAt(at_);
    const char c = *at_++;
    switch (c) {
      case '"': out.push_back('"'); return true;
      case '\\': out.push_back('\\'); return true;
      case '/': out.push_back('/'); return true;
      case 'b': out.push_back('\b'); return true;
      case 'f': out.push_back('\f'); return true;
      case 'n': out.push_back('\n'); return true;
      case 'r': out.push_back('\r'); return true;
      case 't': out.push_back('\t'); return true;
      case 'u': break;
      default: return failAt(at_ - 1);
    }
    int code = hex4();
    if (code < 0) return failAt(at_);
    if (code >= 0xDC00 && code <= 0xDFFF) return failAt(at_);
    if (code >= 0xD800 && code <= 0xDBFF) {
      // Only with its low half after it.
      if (end_ - at_ < 2 || at_[0] != '\\' || at_[1] != 'u') return failAt(at_);
      at_ += 2;
      const int second = hex4();
      if (second < 0xDC00 || second > 0xDFFF) return failAt(at_);
      code = 0x10000 + ((code - 0xD800) << 10) + (second - 0xDC00);
    }
    const auto put = [&](unsigned value) { out.push_back(static_cast<char>(value)); };
    const auto cp = static_cast<unsigned>(code);
    if (cp < 0x80) {
      put(cp);
    } else if (cp < 0x800) {
      put(0xC0 | (cp >> 6));
      put(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      put(0xE0 | (cp >> 12));
      put(0x80 | ((cp >> 6) & 0x3F));
      put(0x80 | (cp & 0x3F));
    } else {
      put(0xF0 | (cp >> 18));
      put(0x80 | ((cp >> 12) & 0x3F));
      put(0x80 | ((cp >> 6) & 0x3F));
      put(0x80 | (cp & 0x3F));
    }
    return true;
  }

  bool digits() {
    if (at_ == end_ || *at_ < '0' || *at_ > '9') return failAt(at_);
    while (at_ != end_ && *at_ >= '0' && *at_ <= '9') ++at_;
    return true;
  }

  // As the library types them: a whole number without a sign is unsigned, with one signed, and
  // either is a real when it does not fit; a real too large for a double is an error.
  bool number() {
    const char* start = at_;
    const bool negative = *at_ == '-';
    if (negative) ++at_;
    if (at_ != end_ && *at_ == '0') {
      ++at_;
    } else if (!digits()) {
      return false;
    }
    bool whole = true;
    if (at_ != end_ && *at_ == '.') {
      ++at_;
      whole = false;
      if (!digits()) return false;
    }
    if (at_ != end_ && (*at_ == 'e' || *at_ == 'E')) {
      ++at_;
      whole = false;
      if (at_ != end_ && (*at_ == '+' || *at_ == '-')) ++at_;
      if (!digits()) return false;
    }
    if (whole) {
      std::uint64_t magnitude = 0;
      bool fits = true;
      for (const char* p = start + (negative ? 1 : 0); p != at_; ++p) {
        const auto digit = static_cast<std::uint64_t>(*p - '0');
        if (magnitude > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) {
          fits = false;
          break;
        }
        magnitude = magnitude * 10 + digit;
      }
      if (fits && !negative) return builder_.number_unsigned(magnitude);
      constexpr auto lowest = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + 1;
      if (fits && magnitude <= lowest) {
        return builder_.number_integer(magnitude == lowest ? std::numeric_limits<std::int64_t>::min()
                                                           : -static_cast<std::int64_t>(magnitude));
      }
    }
    std::string token(start, at_);
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
    const double value = strtod_l(token.c_str(), nullptr, c);
    if (!std::isfinite(value)) return failAt(at_);
    return builder_.number_float(value, token);
  }

  const char* at_;
  const char* begin_;
  const char* end_;
  BoundedJsonBuilder& builder_;
  std::vector<char> open_;
  std::size_t errorPosition_ = 0;
};

Result<Json, JsonReadError> finish(BoundedJsonBuilder& builder, bool ok, std::size_t errorPosition, JsonLimits limits) {
  if (builder.tooDeep()) {
    return Failure{JsonReadError{JsonReadError::Kind::tooDeep,
                                 "nested deeper than " + std::to_string(limits.maxDepth) + " levels"}};
  }
  if (!ok) {
    JsonReadError error{JsonReadError::Kind::syntax, "not valid JSON (at byte " + std::to_string(errorPosition) + ")"};
    error.position = errorPosition;
    return Failure{std::move(error)};
  }
  return Success{builder.takeRoot()};
}

Failure<JsonReadError> tooLarge(JsonLimits limits) {
  return Failure{JsonReadError{JsonReadError::Kind::tooLarge, "larger than " + std::to_string(limits.maxBytes) + " bytes"}};
}

}  // namespace

Result<Json, JsonReadError> readJson(std::string_view text, JsonLimits limits) {
  if (text.size() > limits.maxBytes) return tooLarge(limits);
  // The parser itself does not recurse; the builder stops it at the first container past the
  // limit, before a deep value exists.
  BoundedJsonBuilder builder(limits.maxDepth);
  const bool ok = Json::sax_parse(text.begin(), text.end(), &builder);
  return finish(builder, ok, builder.errorPosition(), limits);
}

Result<Json, JsonReadError> scanJson(std::string_view text, JsonLimits limits) {
  if (text.size() > limits.maxBytes) return tooLarge(limits);
  BoundedJsonBuilder builder(limits.maxDepth);
  RunScanner scanner(text, builder);
  const bool ok = scanner.run();
  return finish(builder, ok, scanner.errorPosition(), limits);
}

std::size_t plainJsonRun(const char* text, std::size_t size) {
  constexpr std::uint64_t ones = 0x0101010101010101ull;
  constexpr std::uint64_t highs = 0x8080808080808080ull;
  // Whether a byte of `w` is below `n` (`n` at most 0x80), without looking at each.
  const auto hasBelow = [](std::uint64_t w, std::uint64_t n) { return ((w - ones * n) & ~w & highs) != 0; };
  std::size_t i = 0;
  while (size - i >= 8) {
    std::uint64_t w;
    std::memcpy(&w, text + i, 8);
    if ((w & highs) || hasBelow(w, 0x20) || hasBelow(w ^ (ones * '"'), 1) || hasBelow(w ^ (ones * '\\'), 1)) break;
    i += 8;
  }
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  while (i < size && bytes[i] >= 0x20 && bytes[i] < 0x80 && bytes[i] != '"' && bytes[i] != '\\') ++i;
  return i;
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
