#include "features/assistant/model/stored_values.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace vadavuv::assistant {

const char* const kStoredCutMarker = "\n… [cut: the result was longer than 512 KB, only its start is kept]";

namespace {

// Values nested deeper than this are not walked by the (recursive) encoder at all.
constexpr std::size_t kWalkableDepth = 1000;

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

// The first `maxBytes` of the compact text (cut at a whole UTF-8 character), and whether it
// is the whole text.
std::pair<std::string, bool> compactPrefix(const Json& value, std::size_t maxBytes) {
  std::string out;
  out.reserve(std::min<std::size_t>(maxBytes, 64 * 1024));
  nlohmann::detail::serializer<Json> writer(std::make_shared<CappedOutput>(out, maxBytes), ' ',
                                            nlohmann::detail::error_handler_t::replace);
  try {
    writer.dump(value, false, false, 0);
    return {std::move(out), true};
  } catch (const OutputFull&) {
    while (!out.empty() && (static_cast<unsigned char>(out.back()) & 0xC0) == 0x80) out.pop_back();
    if (!out.empty() && (static_cast<unsigned char>(out.back()) & 0x80)) out.pop_back();
    return {std::move(out), false};
  }
}

}  // namespace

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
      Json text = jsonDepthWithin(*node, kWalkableDepth) ? Json(node->dump(-1, ' ', false, Json::error_handler_t::replace))
                                                         : Json("[not kept: nested deeper than 1000 levels]");
      *node = std::move(text);
      continue;
    }
    for (auto& child : *node) stack.emplace_back(&child, depth + 1);
  }
}

Json boundedToolValue(const Json& value, std::size_t maxBytes, std::size_t maxDepth) {
  if (!value.is_structured() && !value.is_string()) return value;
  if (!jsonDepthWithin(value, kWalkableDepth)) return Json(std::string("[not kept: nested deeper than 1000 levels]"));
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

// A text that needs no escaping is written as it is; the rest goes through the library's
// encoder (which also mends bad UTF-8), so a file of long plain texts is written at copy speed.
void writeText(const std::string& text, std::string& out) {
  const bool plain = std::all_of(text.begin(), text.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 0x20 && u < 0x7F && c != '"' && c != '\\';
  });
  if (!plain) {
    out += Json(text).dump(-1, ' ', false, Json::error_handler_t::replace);
    return;
  }
  out += '"';
  out += text;
  out += '"';
}

// The library's two-space layout, byte for byte. The document is flattened to the reader's
// depth first, so the recursion is bounded.
void writeIndented(const Json& value, std::string& out, std::size_t indent) {
  if (value.is_structured() && !value.empty()) {
    const bool object = value.is_object();
    out += object ? "{\n" : "[\n";
    bool first = true;
    for (auto it = value.begin(); it != value.end(); ++it) {
      if (!first) out += ",\n";
      first = false;
      out.append(indent + 2, ' ');
      if (object) {
        writeText(it.key(), out);
        out += ": ";
      }
      writeIndented(*it, out, indent + 2);
    }
    out += '\n';
    out.append(indent, ' ');
    out += object ? '}' : ']';
  } else if (value.is_string()) {
    writeText(value.get_ref<const std::string&>(), out);
  } else {
    out += value.dump(-1, ' ', false, Json::error_handler_t::replace);
  }
}

std::string fileText(const AgentConversation& conversation) {
  Json document = conversation.toJson();
  flattenPastDepth(document, kMaxStoredDepth);
  std::string out;
  writeIndented(document, out, 0);
  return out;
}

}  // namespace

Result<std::string, QString> encodeConversationFile(AgentConversation conversation) {
  std::string text = fileText(conversation);
  // Each pass leaves out at least the excess (measured compact, which the indented text exceeds).
  while (text.size() > kMaxConversationFileBytes) {
    std::size_t excess = text.size() - kMaxConversationFileBytes;
    bool leftOut = false;
    for (auto& message : conversation.messages) {
      for (auto& r : message.toolResults) {
        if (excess == 0) break;
        for (Json* value : {&r.result, r.arguments ? &*r.arguments : nullptr}) {
          if (!value || excess == 0) continue;
          if (value->is_string() && value->get_ref<const std::string&>() == kLeftOutMarker) continue;
          if (value->is_null() || (value->is_object() && value->contains("leftOut"))) continue;
          const std::size_t size = compactPrefix(*value, kMaxConversationFileBytes).first.size();
          if (size <= 100) continue;
          *value = value == &r.result ? Json(kLeftOutMarker) : Json{{"leftOut", kLeftOutMarker}};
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
    text = fileText(conversation);
  }
  return Success{std::move(text)};
}

}  // namespace vadavuv::assistant
