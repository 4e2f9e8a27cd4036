#pragma once

#include "features/assistant/history/chat_history_repository.h"
#include "features/assistant/model/agent_records.h"

#include <QDate>
#include <QString>

#include <utility>
#include <vector>

namespace vadavuv::assistant {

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
