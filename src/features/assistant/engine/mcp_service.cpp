/*
 * Adds the user's integrations and sport types to a chat turn, decides when a lost backend session
 * should be recovered, and holds tool calls until the user has answered for them. MCPService gets
 * the sport types by running a tool through the shared registry, and a failure there only makes
 * the turn plainer. ToolApprovalManager keeps a map from tool call id to decision callback.
 * createPendingToolCall has to make the entry before waitForApproval can fill it, and approving,
 * rejecting or clearing takes the entry out before its callback runs.
 */
#include "features/assistant/engine/mcp_service.h"

#include "features/assistant/api/assistant_backend.h"
#include "l10n/texts/chat_texts.h"
#include "vadavuv_logger/log_manager.h"

namespace vadavuv::assistant {
namespace {

// Needs "session" and one of the four words in any case: "Session expired" matches, while "file
// not found" and "session started" do not.
bool mentionsLostSession(const QString& text) {
  const QString lower = text.toLower();
  if (!lower.contains(QLatin1String("session"))) return false;
  for (const char* word : {"expired", "missing", "not found", "invalid"}) {
    if (lower.contains(QLatin1String(word))) return true;
  }
  return false;
}

// "MCP.Create_Note" becomes "create_note". Only one leading "mcp." is cut.
QString bareName(const QString& name) {
  QString lower = name.toLower();
  if (lower.startsWith(QLatin1String("mcp."))) lower = lower.mid(4);
  return lower;
}

}  // namespace

MCPService::MCPService(std::shared_ptr<MCP> mcp, std::shared_ptr<AssistantBackend> backend,
                       std::function<QStringList()> integrationsWithData)
    : mcp_(std::move(mcp)), backend_(std::move(backend)), integrations_(std::move(integrationsWithData)) {}

QString MCPService::prepareUserInput(const QString& text) const {
  QStringList integrations;
  // The callback may be empty, and a std::exception from it is only logged: the user's message
  // still goes out, without the integrations.
  if (integrations_) {
    try {
      integrations = integrations_();
    } catch (const std::exception& e) {
      getLogger().warning(QStringLiteral("Could not read the integrations with data"), QString::fromUtf8(e.what()));
    }
  }
  QString sportTypes;
  ToolCall call{QString::fromLatin1(kUsersSportTypesToolName), Json::object(), std::nullopt};
  const ToolExecutionResult types = mcp_->execute(call);
  // A failed call, a result that is not an object and an empty object all leave sportTypes empty,
  // so the turn is sent without that part.
  if (types.success() && types.result.is_object() && !types.result.empty()) {
    QStringList entries;
    for (const auto& [integration, list] : types.result.items()) {
      QStringList names;
      // A value that is not an array still gives an entry, and elements that are not text are
      // dropped: {"a": ["run", 5], "b": null} becomes "{a: [run], b: []}".
      if (list.is_array()) {
        for (const auto& n : list) {
          if (n.is_string()) names << QString::fromStdString(n.get<std::string>());
        }
      }
      entries << QString::fromStdString(integration) + QStringLiteral(": [") + names.join(QStringLiteral(", ")) + QLatin1Char(']');
    }
    sportTypes = QLatin1Char('{') + entries.join(QStringLiteral(", ")) + QLatin1Char('}');
  }
  if (integrations.isEmpty() && sportTypes.isEmpty()) return text;
  QString out = QStringLiteral("<user_query>") + text + QStringLiteral("</user_query>");
  if (!integrations.isEmpty()) out += QStringLiteral(" integrations: ") + integrations.join(QStringLiteral(", "));
  if (!sportTypes.isEmpty()) out += QStringLiteral(" sport_types: ") + sportTypes;
  return out;
}

bool MCPService::shouldRecoverSessionFromEvent(const SSEEvent& event) {
  if (event.type != SSEEventType::error) return false;
  // The integer check comes before get<int>, which would throw on a text value. Any other status
  // falls through to the message, so a 500 saying "session expired" still asks for recovery.
  if (const auto it = event.rawSseEventData.find("statusCode"); it != event.rawSseEventData.end() && it->is_number_integer()) {
    const int status = it->get<int>();
    if (status == 404 || status == 409 || status == 410) return true;
  }
  return mentionsLostSession(event.message.value_or(QString()));
}

bool MCPService::shouldRecoverSessionFromError(const QString& error) { return mentionsLostSession(error); }

SSEEvent MCPService::failureEvent(const QString& error) {
  getLogger().error(QStringLiteral("Error in streaming message processing"), error);
  QString message;
  // Tested before the 404 branch because "404: session not found" fits both, and only this message
  // tells the user that retrying with the local history may help. The raw error goes to the log
  // and the event carries a fixed text.
  if (shouldRecoverSessionFromError(error)) {
    message = QStringLiteral("The chat session expired. Retrying with local history may help.");
  } else if (error.contains(QLatin1String("404")) || error.contains(QLatin1String("Not Found"))) {
    message = QStringLiteral("Streaming service is not available. Please try again later.");
  } else {
    message = QStringLiteral("An error occurred during streaming. Please try again.");
  }
  return SSEEvent::failure(message, Json{{"source", "mcp_service_exception"}});
}

bool isWritingTool(const QString& name) {
  const QString n = bareName(name);
  static const char* const exact[] = {"vadavuv_query",           "vadavuv_query_tool",      "get_vadavuv_query",
                                      "create_training_template", "schedule_training_session", "run_code"};
  for (const char* e : exact) {
    if (n == QLatin1String(e)) return true;
  }
  // Prefixes also catch longer names that the exact list lacks, such as
  // "create_training_template_tool". A new tool that changes data but starts with none of these
  // has to be added to the exact list, or it runs without a question.
  static const char* const writes[] = {"create_", "update_", "delete_", "schedule_", "reschedule_",
                                       "remove_", "add_",    "assign_", "tag_",      "untag_"};
  for (const char* w : writes) {
    if (n.startsWith(QLatin1String(w))) return true;
  }
  return false;
}

QString toolDescription(const QString& toolName) {
  const QString n = toolName.toLower();
  if (n == QLatin1String("vadavuv_query") || n == QLatin1String("vadavuv_query_tool") || n == QLatin1String("get_vadavuv_query")) {
    return l10n::uiText(l10n::ChatText::chatToolDescQuery);
  }
  if (n == QLatin1String("get_users_sport_types_tool")) return l10n::uiText(l10n::ChatText::chatToolDescSportTypes);
  if (n == QLatin1String("sqlite_query_tool")) return l10n::uiText(l10n::ChatText::chatToolDescDatabase);
  if (n == QLatin1String("show_widget_tool")) return l10n::uiText(l10n::ChatText::chatToolDescShowWidget);
  if (n == QLatin1String("create_training_template_tool")) return l10n::uiText(l10n::ChatText::chatToolDescTemplate);
  if (n == QLatin1String("schedule_training_session_tool")) return l10n::uiText(l10n::ChatText::chatToolDescSchedule);
  return l10n::uiText(l10n::ChatText::chatToolDescOther);
}

ToolApprovalManager::ToolApprovalManager(std::function<bool()> autoApprove, std::function<void()> enableAutoApprove)
    : autoApprove_(std::move(autoApprove)), enableAutoApprove_(std::move(enableAutoApprove)) {}

bool ToolApprovalManager::requiresApproval(const QString& toolName) const {
  // Asked at each call, so switching automatic approval on or off takes effect from the next tool.
  if (autoApprove_ && autoApprove_()) return false;
  // The set keeps names as they were given, so both forms are looked up: an entry "foo" matches
  // "MCP.Foo" through the bare name, an entry "MCP.Foo" only that exact spelling.
  if (selfConfirming_.count(bareName(toolName)) || selfConfirming_.count(toolName)) return false;
  return isWritingTool(toolName);
}

PendingToolCall ToolApprovalManager::createPendingToolCall(const Json& arguments, const QString& toolCallId,
                                                           const QString& toolName) {
  PendingToolCall call;
  call.id = toolCallId;
  call.toolName = toolName;
  // Null or array arguments are replaced by an empty object, so whoever reads the pending call can
  // count on an object.
  call.arguments = arguments.is_object() ? arguments : Json::object();
  call.status = ToolCallApprovalStatus::pending;
  call.timestamp = DateTime::now();
  call.description = toolDescription(toolName);
  call.toolCallId = toolCallId;
  // Opens the entry with no callback yet; waitForApproval accepts only ids registered here.
  pending_[toolCallId] = nullptr;
  return call;
}

void ToolApprovalManager::waitForApproval(const QString& id, Decision decision) {
  const auto it = pending_.find(id);
  if (it == pending_.end()) {
    getLogger().warning(QStringLiteral("Pending tool call not found: ") + id);
    // An unknown id is answered as a rejection, so the caller is not left waiting and the tool
    // does not run.
    if (decision) decision(false, std::nullopt);
    return;
  }
  it->second = std::move(decision);
}

void ToolApprovalManager::complete(const QString& id, bool approved, std::optional<QString> instructions) {
  const auto it = pending_.find(id);
  if (it == pending_.end()) {
    getLogger().warning((approved ? QStringLiteral("Cannot approve - pending tool call not found: ")
                                  : QStringLiteral("Cannot reject - pending tool call not found: ")) + id);
    return;
  }
  // The callback is moved out and its entry erased before it runs, because it may call back into
  // this manager and change the map. A second answer for the same id then finds nothing and only
  // logs a warning.
  Decision decision = std::move(it->second);
  pending_.erase(it);
  if (decision) decision(approved, std::move(instructions));
}

void ToolApprovalManager::approveToolCall(const QString& id) { complete(id, true, std::nullopt); }

void ToolApprovalManager::rejectToolCall(const QString& id, std::optional<QString> instructions) {
  complete(id, false, std::move(instructions));
}

void ToolApprovalManager::approveAndDontAskAgain(const QString& id) {
  // Checked here as well as in complete(), so that an id no longer pending cannot switch automatic
  // approval on.
  if (!pending_.count(id)) {
    getLogger().warning(QStringLiteral("Cannot approve - pending tool call not found: ") + id);
    return;
  }
  if (enableAutoApprove_) enableAutoApprove_();
  complete(id, true, std::nullopt);
}

void ToolApprovalManager::clearAllPending() {
  // The callbacks run from a local map, so one that registers a new call does not disturb the
  // loop, and that call stays pending. A moved-from map has no specified content, hence the
  // clear().
  auto pending = std::move(pending_);
  pending_.clear();
  for (auto& [id, decision] : pending) {
    if (decision) decision(false, std::nullopt);
  }
}

}  // namespace vadavuv::assistant
