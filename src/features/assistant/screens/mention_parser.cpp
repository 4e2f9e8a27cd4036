/*
 * Decides from the text before the cursor whether a mention is being typed, and supplies the data
 * for completing it. parseMentionContext yields either a domain query, which domainSuggestions can
 * match against the configured keys, or an item query, for which the last two functions give the
 * search text and options.
 */
#include "features/assistant/screens/mention_parser.h"

namespace vadavuv::assistant {

// Works from the last "@" before the cursor: "hi @tr" with the cursor at 6 gives domain mode,
// start 3 and query "tr"; "@Sleep/ab" gives item mode with "sleep" and "ab". A cursor past the
// text counts as its end.
std::optional<AgentMentionParseResult> parseMentionContext(int cursor, const QString& text) {
  const int end = cursor < 0 || cursor > text.size() ? int(text.size()) : cursor;
  const QString before = text.left(end);
  const int at = int(before.lastIndexOf(QLatin1Char('@')));
  if (at < 0) return std::nullopt;
  // The "@" must open the text or follow white space, so "a@b" isn't taken for a mention.
  if (at > 0 && !before.at(at - 1).isSpace()) return std::nullopt;
  const QString rest = before.mid(at + 1);
  for (const QChar c : rest) {
    if (c.isSpace()) return std::nullopt;
  }
  AgentMentionParseResult result;
  result.mentionStart = at;
  result.cursorOffset = end;
  const int slash = int(rest.indexOf(QLatin1Char('/')));
  if (slash < 0) {
    result.mode = AgentMentionMode::domain;
    result.domainQuery = rest.toLower();
    return result;
  }
  result.domainQuery = rest.left(slash).toLower();
  if (result.domainQuery.isEmpty()) return std::nullopt;
  result.mode = AgentMentionMode::item;
  // Only the first slash separates: "@widget/a/b" has the item query "a/b".
  result.itemQuery = rest.mid(slash + 1);
  return result;
}

const std::vector<AgentMentionDomain>& agentMentionDomains() {
  using search::SearchDomain;
  // The first entry is also the fallback of mentionDomainForKey, so reordering changes more than
  // the order of suggestions.
  static const std::vector<AgentMentionDomain> domains = {
      {QStringLiteral("training"), QStringLiteral("Training"), SearchDomain::training, AgentAttachmentType::trainingSession, 0xE038},
      {QStringLiteral("sleep"), QStringLiteral("Sleep"), SearchDomain::sleep, AgentAttachmentType::sleepData, 0xE11E},
      {QStringLiteral("activity"), QStringLiteral("Activity"), SearchDomain::activity, AgentAttachmentType::dailyActivity, 0xE180},
      {QStringLiteral("widget"), QStringLiteral("Widget"), SearchDomain::widget, AgentAttachmentType::widget, 0xE0FF},
      {QStringLiteral("template"), QStringLiteral("Template"), SearchDomain::template_, AgentAttachmentType::trainingSessionTemplate, 0xE085},
      {QStringLiteral("planned"), QStringLiteral("Planned"), SearchDomain::plannedSession, AgentAttachmentType::plannedTrainingSession, 0xE063},
  };
  return domains;
}

const AgentMentionDomain& mentionDomainForKey(const QString& key) {
  for (const auto& d : agentMentionDomains()) {
    if (d.key == key) return d;
  }
  return agentMentionDomains().front();
}

search::SearchResult domainSuggestionResult(search::SearchDomain domain, const QString& label, const QString& key) {
  search::SearchResult r;
  // domainSuggestionKey recognises a suggestion by this prefix and the closing slash of
  // displayName, so they must change together with it.
  r.id = QStringLiteral("domain:") + key;
  r.domain = domain;
  r.displayName = QStringLiteral("@") + key + QStringLiteral("/");
  r.previewText = label;
  r.tags = Json::array();
  r.data = search::TemplateData{};
  return r;
}

std::optional<QString> domainSuggestionKey(const search::SearchResult& result) {
  if (!result.id.startsWith(QStringLiteral("domain:")) || !result.displayName.endsWith(QLatin1Char('/'))) return std::nullopt;
  return result.id.mid(7);
}

std::vector<search::SearchResult> domainSuggestions(const AgentMentionConfig& config, const QString& domainQuery) {
  std::vector<search::SearchResult> out;
  for (const auto& d : config.domains) {
    // Case matters here, so the query must be in lower case, as parseMentionContext gives it. An
    // empty one matches every configured domain.
    if (d.key.startsWith(domainQuery)) out.push_back(domainSuggestionResult(d.searchDomain, d.label, d.key));
  }
  return out;
}

search::SearchOptions mentionSearchOptions(search::SearchDomain domain) {
  search::SearchOptions options;
  options.domains = std::set<search::SearchDomain>{domain};
  options.includeTags = true;
  options.limit = 8;
  options.offset = 0;
  return options;
}

std::optional<QString> mentionSearchText(const QString& itemQuery) {
  if (itemQuery.isEmpty()) return std::nullopt;
  return itemQuery;
}

}  // namespace vadavuv::assistant
