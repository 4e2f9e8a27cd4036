#pragma once

#include "features/assistant/model/agent_records.h"
#include "utils/json_reader.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vadavuv::assistant {

// What a conversation file may hold: the reader takes files up to its own limits, so the
// writer keeps every file within them (a file written is a file that can be read back).
inline constexpr std::size_t kMaxConversationFileBytes = kDefaultJsonLimits.maxBytes;
inline constexpr std::size_t kMaxStoredDepth = kDefaultJsonLimits.maxDepth;
// One tool value (a result, its arguments) as a message keeps it.
inline constexpr std::size_t kMaxStoredToolValueBytes = 512u * 1024u;
// A tool value sits six levels down in its file (conversation, messages, message, tool
// results, tool result, the value).
inline constexpr std::size_t kStoredToolValueDepth = kMaxStoredDepth - 5;

// Ends the text of a tool value cut for keeping; the chat shows that the result was cut.
extern const char* const kStoredCutMarker;

// The library's compact text of `value` (`value.dump()`), byte for byte, and as it throws on bad
// UTF-8; ASCII texts are written in runs rather than looked at one character at a time.
std::string compactJsonText(const Json& value);

// The compact JSON text of `value` when it is at most `maxBytes` long; nothing otherwise. The
// work stops at the limit, so a huge value costs no more than the limit.
std::optional<std::string> compactTextWithin(const Json& value, std::size_t maxBytes);

// Containers nested deeper than `maxDepth` (the value itself is level 1) become their compact
// JSON text, so the value reads back under that depth limit.
void flattenPastDepth(Json& value, std::size_t maxDepth);

// A tool value as a message keeps it: longer than `maxBytes`, the start of its compact text
// followed by the marker; nested past `maxDepth`, flattened there.
Json boundedToolValue(const Json& value, std::size_t maxBytes = kMaxStoredToolValueBytes,
                      std::size_t maxDepth = kStoredToolValueDepth);
// Whether a kept tool value is such a cut text.
bool isCutToolValue(const Json& value);

// The tool result as a message keeps it (its result and arguments bounded).
AgentToolResult boundedToolResult(AgentToolResult result);

// The conversation's file text (two-space indentation), within the reader's depth and size.
// Too large, the oldest tool results are left out (with a marker) until it fits; when even the
// text alone is too large the error says so and nothing is written.
Result<std::string, QString> encodeConversationFile(AgentConversation conversation);
// The same text handed to `write` in pieces of about 256 KB as it is made, rather than held whole:
// on its way to the disk a long conversation's text is never copied, nor its pages touched. Too
// large for one file, the text is cut as above and, after `restart` (which throws away what was
// written), handed on whole. The bytes written; an empty error when `write` or `restart` refused.
Result<std::size_t, QString> writeConversationFile(AgentConversation conversation,
                                                   const std::function<bool(std::string_view)>& write,
                                                   const std::function<bool()>& restart);

// The conversation a file's text holds, read within the reader's depth and size; the error says
// in plain words why the text is not one.
Result<AgentConversation, QString> decodeConversationFile(std::string_view text);

}  // namespace vadavuv::assistant
