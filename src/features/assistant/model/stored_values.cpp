#include "features/assistant/model/stored_values.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace vadavuv::assistant {

const char* const kStoredCutMarker = "\n… [cut: the result was longer than 512 KB, only its start is kept]";

namespace {

// Values nested deeper than this are not walked by the (recursive) encoder at all.
constexpr std::size_t kWalkableDepth = 1000;
const char* const kTooDeepText = "[not kept: nested deeper than 1000 levels]";

struct OutputFull {};

// The encoder's output, refusing to grow past its limit.
class CappedOutput : public nlohmann::detail::output_adapter_protocol<char> {
 public:
  CappedOutput(std::string& out, std::size_t cap) : out_(out), cap_(cap) {}
  void write_character(char c) override {
    if (out_.size() >= cap_) throw OutputFull{};
    out_.push_back(c);
  }
  void write_characters(const char* s, std::size_t length) override {
    if (length > cap_ - out_.size()) {
      out_.append(s, cap_ - out_.size());
      throw OutputFull{};
    }
    out_.append(s, length);
  }

 private:
  std::string& out_;
  std::size_t cap_;
};

std::string compactText(const Json& value, Json::error_handler_t handler);

// The library's JSON text, byte for byte, in one pass over the value: ASCII texts (most of what
// tools answer) are written here in runs, the rest goes through the library's own encoder
// (which mends or refuses bad UTF-8 as `handler` says). Stops with OutputFull at `cap` bytes.
class JsonTextWriter {
 public:
  JsonTextWriter(std::string& out, std::size_t cap, Json::error_handler_t handler)
      : out_(out), cap_(cap), library_(std::make_shared<CappedOutput>(out, cap), ' ', handler), handler_(handler) {}

  void compact(const Json& value) {
    switch (value.type()) {
      case Json::value_t::object: {
        put('{');
        bool first = true;
        for (const auto& [key, member] : value.get_ref<const Json::object_t&>()) {
          if (!first) put(',');
          first = false;
          text(key);
          put(':');
          compact(member);
        }
        put('}');
        break;
      }
      case Json::value_t::array: {
        put('[');
        bool first = true;
        for (const auto& element : value.get_ref<const Json::array_t&>()) {
          if (!first) put(',');
          first = false;
          compact(element);
        }
        put(']');
        break;
      }
      case Json::value_t::string:
        if (!quoted(value.get_ref<const std::string&>())) library_.dump(value, false, false, 0);
        break;
      default: library_.dump(value, false, false, 0);
    }
  }

  // The two-space layout; containers deeper than `maxDepth` (the value is level `depth`) are
  // written as the text of their compact form, so the reader takes the file back.
  void indented(const Json& value, std::size_t indent, std::size_t depth, std::size_t maxDepth) {
    if (!value.is_structured()) return compact(value);
    if (depth > maxDepth) {
      return text(jsonDepthWithin(value, kWalkableDepth) ? compactText(value, handler_) : std::string(kTooDeepText));
    }
    if (value.empty()) return append(value.is_object() ? "{}" : "[]");
    const bool object = value.is_object();
    append(object ? "{\n" : "[\n");
    bool first = true;
    for (auto it = value.begin(); it != value.end(); ++it) {
      if (!first) append(",\n");
      first = false;
      out_.append(indent + 2, ' ');
      if (object) {
        text(it.key());
        append(": ");
      }
      indented(*it, indent + 2, depth + 1, maxDepth);
      if (betweenValues_) betweenValues_();
    }
    put('\n');
    out_.append(indent, ' ');
    put(object ? '}' : ']');
  }

  void text(const std::string& value) {
    if (!quoted(value)) library_.dump(Json(value), false, false, 0);
  }

  // Called after each member or element of the two-space layout, where the output may be handed
  // on and emptied (never in the middle of a text).
  void onBetweenValues(std::function<void()> call) { betweenValues_ = std::move(call); }

 private:
  // The library's escapes for ASCII. At the first byte past ASCII nothing is left written and
  // the answer is false: the library writes the text, checking its UTF-8. Only what fits is
  // looked at, so a text cut at the limit costs no more than the limit.
  bool quoted(const std::string& value) {
    const std::size_t start = out_.size();
    put('"');
    const char* at = value.data();
    const char* end = at + value.size();
    while (at < end) {
      const std::size_t plain = plainJsonRun(at, static_cast<std::size_t>(end - at));
      append(std::string_view(at, plain));
      at += plain;
      if (at == end) break;
      if (static_cast<unsigned char>(*at) >= 0x80) {
        out_.resize(start);
        return false;
      }
      switch (*at) {
        case '"': append("\\\""); break;
        case '\\': append("\\\\"); break;
        case '\b': append("\\b"); break;
        case '\t': append("\\t"); break;
        case '\n': append("\\n"); break;
        case '\f': append("\\f"); break;
        case '\r': append("\\r"); break;
        default: {
          char escaped[7];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(*at)));
          append(escaped);
        }
      }
      ++at;
    }
    put('"');
    return true;
  }
  void put(char c) {
    if (out_.size() >= cap_) throw OutputFull{};
    out_.push_back(c);
  }
  void append(std::string_view s) {
    if (s.size() > cap_ - std::min(cap_, out_.size())) {
      out_.append(s.substr(0, cap_ - std::min(cap_, out_.size())));
      throw OutputFull{};
    }
    out_.append(s);
  }

  std::string& out_;
  std::size_t cap_;
  nlohmann::detail::serializer<Json> library_;
  Json::error_handler_t handler_;
  std::function<void()> betweenValues_;
};

std::string compactText(const Json& value, Json::error_handler_t handler) {
  std::string out;
  JsonTextWriter(out, std::string::npos, handler).compact(value);
  return out;
}

// The first `maxBytes` of the compact text (cut at a whole UTF-8 character), and whether it
// is the whole text.
std::pair<std::string, bool> compactPrefix(const Json& value, std::size_t maxBytes) {
  std::string out;
  out.reserve(std::min<std::size_t>(maxBytes, 64 * 1024));
  try {
    JsonTextWriter(out, maxBytes, Json::error_handler_t::replace).compact(value);
    return {std::move(out), true};
  } catch (const OutputFull&) {
    while (!out.empty() && (static_cast<unsigned char>(out.back()) & 0xC0) == 0x80) out.pop_back();
    if (!out.empty() && (static_cast<unsigned char>(out.back()) & 0x80)) out.pop_back();
    return {std::move(out), false};
  }
}

}  // namespace

std::string compactJsonText(const Json& value) { return compactText(value, Json::error_handler_t::strict); }

std::optional<std::string> compactTextWithin(const Json& value, std::size_t maxBytes) {
  auto [text, whole] = compactPrefix(value, maxBytes);
  if (!whole) return std::nullopt;
  return std::move(text);
}

void flattenPastDepth(Json& value, std::size_t maxDepth) {
  // Iterative: the value may be as deep as a tool made it.
  std::vector<std::pair<Json*, std::size_t>> stack{{&value, 1}};
  while (!stack.empty()) {
    auto [node, depth] = stack.back();
    stack.pop_back();
    if (!node->is_structured()) continue;
    if (depth > maxDepth) {
      Json text = jsonDepthWithin(*node, kWalkableDepth) ? Json(compactText(*node, Json::error_handler_t::replace)) : Json(kTooDeepText);
      *node = std::move(text);
      continue;
    }
    for (auto& child : *node) stack.emplace_back(&child, depth + 1);
  }
}

Json boundedToolValue(const Json& value, std::size_t maxBytes, std::size_t maxDepth) {
  if (!value.is_structured() && !value.is_string()) return value;
  if (!jsonDepthWithin(value, kWalkableDepth)) return Json(kTooDeepText);
  auto [text, whole] = compactPrefix(value, maxBytes);
  if (!whole) return Json(text + kStoredCutMarker);
  Json out = value;
  flattenPastDepth(out, maxDepth);
  return out;
}

bool isCutToolValue(const Json& value) {
  if (!value.is_string()) return false;
  const std::string& text = value.get_ref<const std::string&>();
  const std::string_view marker(kStoredCutMarker);
  return text.size() >= marker.size() && std::string_view(text).substr(text.size() - marker.size()) == marker;
}

AgentToolResult boundedToolResult(AgentToolResult result) {
  result.result = boundedToolValue(result.result);
  if (result.arguments) {
    Json bounded = boundedToolValue(*result.arguments);
    // Arguments are an object in the file: a cut text is kept under a key of its own.
    result.arguments = bounded.is_object() ? std::move(bounded) : Json{{"cutArguments", std::move(bounded)}};
  }
  if (result.metadata) {
    Json bounded = boundedToolValue(*result.metadata);
    result.metadata = bounded.is_object() ? std::move(bounded) : Json{{"cutMetadata", std::move(bounded)}};
  }
  return result;
}

namespace {

const char* const kLeftOutMarker = "[left out: the conversation had grown past what one file keeps]";
// The pieces a file's text is handed on in: small enough that their pages are touched once and
// reused, large enough that each write is worth its system call.
constexpr std::size_t kFilePiece = 256u * 1024u;

struct TooLargeForOneFile {};
struct WriteRefused {};

std::string fileText(const Json& document) {
  std::string out;
  JsonTextWriter(out, std::string::npos, Json::error_handler_t::replace).indented(document, 0, 1, kMaxStoredDepth);
  return out;
}

// The file text of `document` handed to `write` in pieces; the bytes written. Stops with
// TooLargeForOneFile past what one file keeps, with WriteRefused when `write` refuses.
std::size_t writeFileText(const Json& document, const std::function<bool(std::string_view)>& write) {
  std::string piece;
  piece.reserve(kFilePiece + kFilePiece / 4);
  std::size_t total = 0;
  const auto handOn = [&] {
    total += piece.size();
    if (total > kMaxConversationFileBytes) throw TooLargeForOneFile{};
    if (!write(piece)) throw WriteRefused{};
    piece.clear();
  };
  JsonTextWriter writer(piece, std::string::npos, Json::error_handler_t::replace);
  writer.onBetweenValues([&] {
    if (piece.size() >= kFilePiece) handOn();
  });
  writer.indented(document, 0, 1, kMaxStoredDepth);
  handOn();
  return total;
}

// The text of a document too large for one file, its oldest tool results left out until it fits.
Result<std::string, QString> cutToOneFile(Json& document) {
  std::string text = fileText(document);
  // Each pass leaves out at least the excess (measured compact, which the indented text exceeds).
  while (text.size() > kMaxConversationFileBytes) {
    std::size_t excess = text.size() - kMaxConversationFileBytes;
    bool leftOut = false;
    for (auto& message : document.at("messages")) {
      for (auto& r : message.at("toolResults")) {
        if (excess == 0) break;
        const auto result = r.find("result");
        const auto arguments = r.find("arguments");
        for (auto it : {result, arguments}) {
          if (it == r.end() || excess == 0) continue;
          Json* value = &*it;
          if (value->is_string() && value->get_ref<const std::string&>() == kLeftOutMarker) continue;
          if (value->is_null() || (value->is_object() && value->contains("leftOut"))) continue;
          const std::size_t size = compactPrefix(*value, kMaxConversationFileBytes).first.size();
          if (size <= 100) continue;
          *value = it == result ? Json(kLeftOutMarker) : Json{{"leftOut", kLeftOutMarker}};
          excess -= std::min(excess, size - 100);
          leftOut = true;
        }
      }
    }
    if (!leftOut) {
      return Failure{QStringLiteral("the conversation is too large to keep (%1 MB; one file holds %2 MB)")
                         .arg(double(text.size()) / (1024.0 * 1024.0), 0, 'f', 1)
                         .arg(kMaxConversationFileBytes / (1024 * 1024))};
    }
    text = fileText(document);
  }
  return Success{std::move(text)};
}

}  // namespace

Result<std::size_t, QString> writeConversationFile(AgentConversation conversation,
                                                   const std::function<bool(std::string_view)>& write,
                                                   const std::function<bool()>& restart) {
  // The copy is the encoder's own: its values move into the document, which is what gets cut.
  Json document = std::move(conversation).toJson();
  try {
    return Success{writeFileText(document, write)};
  } catch (const WriteRefused&) {
    return Failure{QString()};
  } catch (const TooLargeForOneFile&) {
  }
  auto text = cutToOneFile(document);
  if (text.isFailure()) return Failure{text.error()};
  if (!restart() || !write(text.value())) return Failure{QString()};
  return Success{text.value().size()};
}

Result<std::string, QString> encodeConversationFile(AgentConversation conversation) {
  std::string text;
  auto written = writeConversationFile(
      std::move(conversation),
      [&](std::string_view piece) {
        text.append(piece);
        return true;
      },
      [&] {
        text.clear();
        return true;
      });
  if (written.isFailure()) return Failure{written.error()};
  return Success{std::move(text)};
}

Result<AgentConversation, QString> decodeConversationFile(std::string_view text) {
  auto json = scanJson(text);
  if (json.isFailure()) return Failure{QString::fromStdString(json.error().message)};
  try {
    return Success{AgentConversation::fromJson(json.value())};
  } catch (const std::exception& e) {
    return Failure{QString::fromUtf8(e.what())};
  }
}

}  // namespace vadavuv::assistant
