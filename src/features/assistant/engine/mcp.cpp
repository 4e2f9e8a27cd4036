/*
 * Keeps the assistant's tools by name and turns a call into exactly one kind of outcome, a
 * ToolExecutionResult. execute strips the name prefix, picks an override or the registered
 * function, checks nesting depth, unwraps the arguments, runs the tool and passes its reply
 * through toolResultOf. Plain tools are wrapped as asynchronous ones at registration, so both
 * kinds share that path. argumentError applies the same unwrapping without running the tool.
 * Cancel listeners are kept apart from the tools, behind their own mutex.
 */
#include "features/assistant/engine/mcp.h"

#include "utils/date_time_json.h"

#include "features/assistant/engine/agent_widget_manager.h"
#include "features/assistant/model/agent_records.h"
#include "utils/json_reader.h"
#include "vadavuv_logger/log_manager.h"

#include <QStringList>

#include <mutex>

namespace vadavuv::assistant {

// Held through a shared pointer, so the const methods can change it, and a copied MCP shares its
// listeners while getting its own tool list.
struct MCP::Listeners {
  std::mutex mutex;
  int next = 1;
  std::map<int, std::function<void()>> byId;
};

MCP::MCP() : listeners_(std::make_shared<Listeners>()), widgetStream_(std::make_shared<AgentWidgetRenderStream>()) {}

namespace {

// A string is taken as it is, because dump would put quotes around it; any other value becomes its
// JSON text.
QString textOf(const Json& value) {
  return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString::fromStdString(value.dump());
}

}  // namespace

Json ToolCall::toJson() const {
  Json out{{"tool_name", toolName.toStdString()}, {"arguments", arguments}};
  if (toolCallId) out["tool_call_id"] = toolCallId->toStdString();
  return out;
}

QString ToolCall::toString() const {
  return QStringLiteral("ToolCall(toolName: %1, arguments: %2)").arg(toolName, QString::fromStdString(arguments.dump()));
}

Json ToolExecutionResult::toJson() const {
  // "error" is written even when there is none, as null, whereas "metadata" and "tool_call_id" are
  // left out when absent.
  Json out{{"tool_name", toolName.toStdString()},
           {"result", makeJsonEncodable(result)},
           {"error", error ? Json(error->toStdString()) : Json(nullptr)},
           {"timestamp", isoText(timestamp).toStdString()},
           {"success", success()}};
  if (metadata) out["metadata"] = makeJsonEncodable(*metadata);
  out["arguments"] = makeJsonEncodable(arguments);
  if (toolCallId) out["tool_call_id"] = toolCallId->toStdString();
  return out;
}

void MCP::registerTool(const QString& name, AgentTool tool) {
  AsyncAgentTool run = [tool](const Json& arguments, ToolDone done) { done(ToolReply::of(tool(arguments))); };
  for (auto& e : tools_) {
    if (e.name == name) {
      // The entry is replaced in place, so the tool keeps its position in toolNames. The old check
      // goes, since it was set for the function being replaced.
      e.run = std::move(run);
      e.plain = std::move(tool);
      e.check = nullptr;
      return;
    }
  }
  tools_.push_back(Entry{name, std::move(run), std::move(tool), nullptr});
}

void MCP::registerAsyncTool(const QString& name, AsyncAgentTool tool) {
  for (auto& e : tools_) {
    if (e.name == name) {
      e.run = std::move(tool);
      // Clearing the plain function makes getTool answer none for this name, even if a plain tool
      // held it before.
      e.plain = nullptr;
      e.check = nullptr;
      return;
    }
  }
  tools_.push_back(Entry{name, std::move(tool), nullptr, nullptr});
}

const MCP::Entry* MCP::find(const QString& name) const {
  for (const auto& e : tools_) {
    // An entry registered with an empty function counts as unknown. The returned pointer points
    // into tools_, so it must not be kept across a registration, which can move the entries.
    if (e.name == name && e.run) return &e;
  }
  return nullptr;
}

std::optional<AgentTool> MCP::getTool(const QString& name) const {
  const Entry* e = find(name);
  if (!e || !e->plain) return std::nullopt;
  return e->plain;
}

void MCP::setArgumentCheck(const QString& name, AgentToolArgumentCheck check) {
  for (auto& e : tools_) {
    if (e.name == name) e.check = std::move(check);
  }
}

namespace {

// Tools and overrides are looked up by the bare name: "mcp.show" becomes "show". One prefix is
// removed, no more.
QString bareToolName(const QString& name) { return name.startsWith(QLatin1String("mcp.")) ? name.mid(4) : name; }

}  // namespace

// Unwraps while the object's sole key is "arguments" and holds an object: {"arguments":
// {"arguments": {"x": 1}}} gives {"x": 1}. {"arguments": {"x": 1}, "y": 2} is refused, and
// {"arguments": 5} stays as it is, since 5 may be a real parameter value.
EffectiveToolArguments effectiveToolArguments(const Json& arguments) {
  EffectiveToolArguments out{arguments, std::nullopt};
  // A wrapper of a wrapper is read through as well, so that what is shown is what runs.
  for (std::size_t depth = 0; depth < kDefaultJsonLimits.maxDepth && out.arguments.is_object(); ++depth) {
    const auto it = out.arguments.find("arguments");
    if (it == out.arguments.end() || !it->is_object()) break;
    if (out.arguments.size() != 1) {
      out.refusal = QStringLiteral("Invalid argument(s): the call gives its arguments both inside \"arguments\" and beside it");
      break;
    }
    // The inner object lives inside out.arguments, so it is taken out before its owner is
    // overwritten.
    Json inner = *it;
    out.arguments = std::move(inner);
  }
  return out;
}

std::optional<QString> MCP::argumentError(const ToolCall& call, const AgentToolOverrides* overrides) const {
  const QString name = bareToolName(call.toolName);
  if (overrides && overrides->count(name) && overrides->at(name)) return std::nullopt;
  const Entry* e = find(name);
  if (!jsonDepthWithin(call.arguments, kDefaultJsonLimits.maxDepth)) return std::nullopt;
  const EffectiveToolArguments effective = effectiveToolArguments(call.arguments);
  // An ambiguous call is refused before the check is looked at, so this applies to tools without a
  // check too.
  if (effective.refusal) return effective.refusal;
  if (!e || !e->check) return std::nullopt;
  try {
    return e->check(effective.arguments);
  } catch (const std::exception& ex) {
    return QString::fromUtf8(ex.what());
  }
}

QStringList MCP::toolNames() const {
  QStringList out;
  for (const auto& e : tools_) out << e.name;
  return out;
}

// A reply ends in one of four ways: a raised text becomes the error; an object with "success"
// false becomes an error with a null result; an object with "data" gives that value alone;
// anything else is the result whole. So {"success": true, "data": [1, 2]} yields [1, 2], while
// {"count": 3} yields the entire object. The result keeps the name and arguments as the call gave
// them, prefix and wrapper included.
ToolExecutionResult toolResultOf(const ToolCall& call, const ToolReply& reply) {
  ToolExecutionResult r;
  r.toolName = call.toolName;
  r.arguments = call.arguments;
  r.toolCallId = call.toolCallId;
  r.timestamp = DateTime::now();
  QString name = call.toolName;
  if (name.startsWith(QLatin1String("mcp."))) name = name.mid(4);
  if (reply.raised) {
    r.error = QStringLiteral("Error executing tool ") + name + QStringLiteral(": ") + *reply.raised;
    getLogger().error(QStringLiteral("Error executing tool ") + name, *reply.raised);
    return r;
  }
  const Json& answer = reply.value;
  if (answer.is_object()) {
    if (const auto it = answer.find("success"); it != answer.end() && *it == false) {
      // Without an "error", the tool's own message (a refusal with the user's feedback) is
      // what the assistant must hear.
      auto e = answer.find("error");
      // A null "error" is treated like a missing one, so "message" is tried before the fixed text.
      if (e == answer.end() || e->is_null()) e = answer.find("message");
      r.error = e != answer.end() && !e->is_null() ? textOf(*e) : QStringLiteral("Tool execution failed");
      if (const auto m = answer.find("metadata"); m != answer.end() && m->is_object()) r.metadata = *m;
      getLogger().error(QStringLiteral("MCP tool %1 failed: %2").arg(call.toolName, *r.error));
      return r;
    }
    getLogger().debug(QStringLiteral("MCP tool %1 executed successfully").arg(call.toolName));
    if (const auto m = answer.find("metadata"); m != answer.end() && m->is_object()) {
      r.metadata = *m;
      makeDateTimesIso(*r.metadata);
    }
    if (const auto d = answer.find("data"); d != answer.end()) {
      r.result = *d;
      // The engine's date-times go to the backend, the chat, the code and the card as text.
      makeDateTimesIso(r.result);
      return r;
    }
  }
  r.result = answer;
  makeDateTimesIso(r.result);
  return r;
}

void MCP::execute(const ToolCall& call, const AgentToolOverrides* overrides,
                  std::function<void(ToolExecutionResult)> done) const {
  getLogger().debug(QStringLiteral("Executing MCP tool: %1 with args: %2").arg(call.toolName, QString::fromStdString(call.arguments.dump())));
  const QString name = bareToolName(call.toolName);
  if (name != call.toolName) getLogger().debug(QStringLiteral("Removed mcp. prefix from tool name: %1 -> %2").arg(call.toolName, name));
  AsyncAgentTool tool;
  if (overrides) {
    // An override needs no registered tool behind it; one holding an empty function is passed over
    // and the registered tool runs.
    if (const auto it = overrides->find(name); it != overrides->end() && it->second) {
      getLogger().debug(QStringLiteral("Using override for tool: ") + name);
      AgentTool plain = it->second;
      tool = [plain](const Json& arguments, ToolDone d) { d(ToolReply::of(plain(arguments))); };
    }
  }
  if (!tool) {
    // The function is copied, so it stays alive even if the tool registers something under its own
    // name while running.
    if (const Entry* e = find(name)) tool = e->run;
  }
  if (!tool) {
    ToolExecutionResult r;
    r.toolName = call.toolName;
    r.arguments = call.arguments;
    r.toolCallId = call.toolCallId;
    r.timestamp = DateTime::now();
    r.error = QStringLiteral("Unknown tool: ") + call.toolName;
    getLogger().error(*r.error);
    done(std::move(r));
    return;
  }
  // Checked before anything walks the arguments (the tools recurse).
  if (!jsonDepthWithin(call.arguments, kDefaultJsonLimits.maxDepth)) {
    done(toolResultOf(call, ToolReply::error(QStringLiteral("the arguments are nested too deeply"))));
    return;
  }
  EffectiveToolArguments effective = effectiveToolArguments(call.arguments);
  if (effective.refusal) {
    done(toolResultOf(call, ToolReply::error(*effective.refusal)));
    return;
  }
  // This local ends when execute returns, so a tool that answers later must copy what it needs
  // from its arguments.
  const Json arguments = std::move(effective.arguments);
  // Copies of the reply callback share this flag, and the first answer wins. If a tool answers and
  // then throws, the catch below calls reply again and that second answer is dropped.
  auto once = std::make_shared<bool>(false);
  // The call is captured by value because the caller's object may be gone when an asynchronous
  // tool answers.
  ToolDone reply = [call, done, once](ToolReply answer) {
    if (*once) return;
    *once = true;
    done(toolResultOf(call, answer));
  };
  try {
    tool(arguments, reply);
  } catch (const std::exception& e) {
    reply(ToolReply::error(QString::fromUtf8(e.what())));
  } catch (...) {
    reply(ToolReply::error(QStringLiteral("unknown error")));
  }
}

ToolExecutionResult MCP::execute(const ToolCall& call, const AgentToolOverrides* overrides) const {
  // The slot is shared with the callback, so an answer arriving after this has returned still
  // writes to live memory; nobody reads it then.
  auto out = std::make_shared<std::optional<ToolExecutionResult>>();
  execute(call, overrides, [out](ToolExecutionResult r) { *out = std::move(r); });
  if (*out) return **out;
  // The tool answers later: whoever waits for it must use the asynchronous form.
  return toolResultOf(call, ToolReply::error(QStringLiteral("the tool did not answer at once")));
}

void MCP::cancelRunningCode() const {
  // The listeners are copied under the lock and called after it is released. Calling them while
  // holding the mutex would deadlock a listener that removes itself. One removed after the copy
  // was taken is still called this time.
  std::vector<std::function<void()>> calls;
  {
    std::lock_guard lock(listeners_->mutex);
    for (const auto& [id, f] : listeners_->byId) calls.push_back(f);
  }
  for (const auto& f : calls) f();
}

int MCP::addCancelListener(std::function<void()> listener) const {
  std::lock_guard lock(listeners_->mutex);
  const int id = listeners_->next++;
  listeners_->byId[id] = std::move(listener);
  return id;
}

void MCP::removeCancelListener(int id) const {
  std::lock_guard lock(listeners_->mutex);
  listeners_->byId.erase(id);
}

}  // namespace vadavuv::assistant
