#pragma once

#include "features/assistant/history/chat_history_repository.h"
#include "features/assistant/model/agent_records.h"

#include <QDate>
#include <QString>

#include <utility>
#include <vector>

namespace vadavuv::assistant {

// A text as drawn where the assistant's words, or the arguments it asks a tool to run with, could
// mislead: each bidirectional embedding, override or isolate (U+202A to U+202E, U+2066 to U+2069)
// shown as its code ("<U+202E>") rather than turning the text after it around.
QString withVisibleDirectionControls(const QString& text);
// The same for every text inside a JSON value, keys included.
Json withVisibleDirectionControls(const Json& value);

// The conversation as plain text for the clipboard: a header, then each user and assistant
// message with its time, attachments and tool results.
QString conversationToPlainText(const AgentConversation& conversation);

// "Today", "Yesterday", "This Week" (from Monday), "Older", in that order; empty groups left out.
std::vector<std::pair<QString, std::vector<ConversationMetadata>>> groupConversationsByDate(
    const std::vector<ConversationMetadata>& conversations, const QDate& today);

// Entries whose title or preview holds the query, in any letter case; all for an empty query.
std::vector<ConversationMetadata> searchConversations(const std::vector<ConversationMetadata>& conversations,
                                                      const QString& query);

}  // namespace vadavuv::assistant
