#pragma once

#include "features/assistant/model/agent_attachment.h"
#include "features/search/domain/domain_search.h"

#include <QString>

#include <optional>
#include <vector>

namespace vadavuv::assistant {

enum class AgentMentionMode { domain, item };

// What the text before the cursor says about an "@" mention being typed.
struct AgentMentionParseResult {
  int mentionStart = 0;
  int cursorOffset = 0;
  QString domainQuery;  // lower case
  QString itemQuery;    // as typed; empty in domain mode
  AgentMentionMode mode = AgentMentionMode::domain;
  bool operator==(const AgentMentionParseResult&) const = default;
};

// A negative cursor means the end of the text. Nothing when the cursor is not inside a mention.
std::optional<AgentMentionParseResult> parseMentionContext(int cursor, const QString& text);

// A data domain the composer offers after "@".
struct AgentMentionDomain {
  QString key;    // typed after "@"
  QString label;  // shown under it
  search::SearchDomain searchDomain;
  AgentAttachmentType attachmentType;
  char16_t icon;  // Lucide glyph of its inline chip
};
// training, sleep, activity, widget, template, planned: in this order.
const std::vector<AgentMentionDomain>& agentMentionDomains();
// The domain of a key; unknown keys count as training sessions.
const AgentMentionDomain& mentionDomainForKey(const QString& key);

// Which domains a host's composer offers; no configuration, or the flag off, means no mentions.
struct AgentMentionConfig {
  bool enabled = true;
  std::vector<AgentMentionDomain> domains = agentMentionDomains();
};

// The search result with which the composer offers a whole domain ("@training/").
search::SearchResult domainSuggestionResult(search::SearchDomain domain, const QString& label, const QString& key);
// The key of a domain suggestion; nothing for an item.
std::optional<QString> domainSuggestionKey(const search::SearchResult& result);

// The suggestions for what is typed after "@" (keys starting with it, in domain order).
std::vector<search::SearchResult> domainSuggestions(const AgentMentionConfig& config, const QString& domainQuery);

// The item search of a mention: the one domain, tags included, the 8 newest, the typed text
// (none when nothing was typed after the slash).
search::SearchOptions mentionSearchOptions(search::SearchDomain domain);
std::optional<QString> mentionSearchText(const QString& itemQuery);

}  // namespace vadavuv::assistant
