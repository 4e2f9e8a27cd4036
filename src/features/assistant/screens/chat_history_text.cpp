/*
 * Prepares conversation data for display and the clipboard: direction controls made visible in
 * texts and JSON, a conversation written out as plain text, and the history list grouped by date
 * or filtered by a query. The functions keep no state and leave their inputs unchanged, so they
 * can be called in any order. Grouping and searching keep the order of the entries they are given.
 */
#include "features/assistant/screens/chat_history_text.h"

#include "l10n/texts/chat_texts.h"
#include "l10n/texts/planning_texts.h"

#include <QDateTime>

namespace vadavuv::assistant {

namespace {

bool isDirectionControl(char16_t c) { return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069); }

}  // namespace

QString withVisibleDirectionControls(const QString& text) {
  qsizetype first = 0;
  while (first < text.size() && !isDirectionControl(text[first].unicode())) ++first;
  // Most texts hold no such character and come back as they are, without being rebuilt.
  if (first == text.size()) return text;
  QString out = text.left(first);
  for (qsizetype i = first; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    if (isDirectionControl(c)) {
      // The number is padded to four hex digits and then upper-cased, so the character 0x202E
      // comes out as "<U+202E>".
      out += QStringLiteral("<U+%1>").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper();
    } else {
      out += text[i];
    }
  }
  return out;
}

Json withVisibleDirectionControls(const Json& value) {
  const auto visible = [](const std::string& s) {
    return withVisibleDirectionControls(QString::fromStdString(s)).toStdString();
  };
  switch (value.type()) {
    case Json::value_t::string: return visible(value.get_ref<const std::string&>());
    case Json::value_t::array: {
      Json out = Json::array();
      for (const Json& item : value) out.push_back(withVisibleDirectionControls(item));
      return out;
    }
    case Json::value_t::object: {
      Json out = Json::object();
      // Keys go through the same change as values, since a key is drawn too and could turn the
      // text after it around.
      for (auto it = value.begin(); it != value.end(); ++it) out[visible(it.key())] = withVisibleDirectionControls(it.value());
      return out;
    }
    // Numbers, booleans and null hold no text and are returned unchanged.
    default: return value;
  }
}

QString conversationToPlainText(const AgentConversation& conversation) {
  QString out;
  out += QStringLiteral("Conversation: ") + conversation.title + '\n';
  out += QStringLiteral("Created: ") + isoText(conversation.createdAt) + '\n';
  out += QStringLiteral("Updated: ") + isoText(conversation.updatedAt) + '\n';
  for (const auto& message : conversation.messages) {
    if (message.type != AgentMessageType::user && message.type != AgentMessageType::assistant) continue;
    out += '\n';
    out += (message.type == AgentMessageType::user ? QStringLiteral("User") : QStringLiteral("Assistant")) +
           QStringLiteral(" (") + isoText(message.timestamp) + QStringLiteral(")\n");
    const QString text = message.shownContent();
    const auto error = message.shownError();
    // "(empty)" stands in for a blank message only when there is no error; with one, the error
    // line alone tells what happened.
    if (!text.trimmed().isEmpty() || !error) out += (text.trimmed().isEmpty() ? QStringLiteral("(empty)") : text) + '\n';
    if (error) out += QStringLiteral("Error: ") + *error + '\n';
    if (!message.attachments.empty()) {
      out += QStringLiteral("\nAttachments:\n");
      for (const auto& a : message.attachments) out += QStringLiteral("- ") + (a.title.isEmpty() ? a.id : a.title) + '\n';
    }
    if (!message.toolResults.empty()) {
      out += QStringLiteral("\nTool Results:\n");
      for (const auto& r : message.toolResults) {
        Json entry = Json::object();
        entry["tool"] = r.toolName.toStdString();
        entry["success"] = r.success;
        if (r.arguments && !r.arguments->empty()) entry["arguments"] = *r.arguments;
        if (!r.result.is_null()) entry["result"] = r.result;
        if (r.error) entry["error"] = r.error->toStdString();
        if (r.messageToUser) entry["messageToUser"] = r.messageToUser->toStdString();
        // With `replace`, bytes that are not valid UTF-8 become replacement characters; the
        // default handler would throw and lose the whole copy.
        out += QString::fromStdString(entry.dump(2, ' ', false, Json::error_handler_t::replace)) + '\n';
      }
    }
  }
  while (!out.isEmpty() && out.back().isSpace()) out.chop(1);
  return out;
}

std::vector<std::pair<QString, std::vector<ConversationMetadata>>> groupConversationsByDate(
    const std::vector<ConversationMetadata>& conversations, const QDate& today) {
  const QDate yesterday = today.addDays(-1);
  // dayOfWeek() is 1 for Monday, so on a Wednesday (3) this goes back 2 days, to that week's
  // Monday.
  const QDate weekStart = today.addDays(-(today.dayOfWeek() - 1));
  std::vector<std::pair<QString, std::vector<ConversationMetadata>>> groups = {
      {l10n::uiText(l10n::PlanningText::planningToday), {}}, {l10n::uiText(l10n::ChatText::chatGroupYesterday), {}}, {l10n::uiText(l10n::ChatText::chatGroupThisWeek), {}}, {l10n::uiText(l10n::ChatText::chatGroupOlder), {}}};
  for (const auto& c : conversations) {
    // Days are compared in local time, or an entry from around midnight could land in the wrong
    // group.
    const DateTime local = c.updatedAt.toLocal();
    const QDate day(local.year(), local.month(), local.day());
    if (day == today) {
      groups[0].second.push_back(c);
    } else if (day == yesterday) {
      // Tested before the week, so on a Monday the Sunday before still counts as yesterday
      // although it lies before weekStart. A date after today falls through to this week's group.
      groups[1].second.push_back(c);
    } else if (day >= weekStart) {
      groups[2].second.push_back(c);
    } else {
      groups[3].second.push_back(c);
    }
  }
  // Empty groups go only now, because the loop above finds its groups by fixed index.
  std::erase_if(groups, [](const auto& g) { return g.second.empty(); });
  return groups;
}

std::vector<ConversationMetadata> searchConversations(const std::vector<ConversationMetadata>& conversations,
                                                      const QString& query) {
  if (query.isEmpty()) return conversations;
  const QString q = query.toLower();
  std::vector<ConversationMetadata> out;
  for (const auto& c : conversations) {
    if (c.title.toLower().contains(q) || (c.preview && c.preview->toLower().contains(q))) out.push_back(c);
  }
  return out;
}

}  // namespace vadavuv::assistant
