/*
 * Turns conversations and their messages into JSON and back, and derives changed copies of them.
 * Reading goes down from the conversation through its messages to their tool results, steps and
 * confirmations; small field readers check each value's type, and a value they reject raises
 * AgentRecordError, which ends the whole read. Writing mirrors that path, and rvalue toJson()
 * calls hand large JSON values over instead of copying them. Changes to a conversation give back a
 * new value, with a raised conversationRevision when its messages were touched. Two counters for
 * the whole process keep generated ids apart.
 */
#include "features/assistant/model/agent_records.h"

#include <QDateTime>
#include <QRandomGenerator>

#include <algorithm>
#include <array>
#include <type_traits>
#include <utility>

namespace vadavuv::assistant {
namespace {

std::string rs(const QString& text) { return text.toStdString(); }
// Callers check is_string() first: get<std::string>() on another type throws the JSON library's
// own exception, which is not an AgentRecordError.
QString rq(const Json& value) { return QString::fromStdString(value.get<std::string>()); }

// Being noreturn lets the readers use a value straight after the check, and lets byName() end
// without a return.
[[noreturn]] void fail(const std::string& what) { throw AgentRecordError(what); }

// Treats a missing key and an explicit null alike, as nullptr. The pointer goes into `json`, so it
// holds only while that object lives and is unchanged.
const Json* field(const Json& json, const char* key) {
  const auto it = json.find(key);
  return it == json.end() || it->is_null() ? nullptr : &*it;
}

// Null fails here just like a missing key, since it is not a string; an empty text passes.
QString requiredText(const Json& json, const char* key) {
  const auto it = json.find(key);
  if (it == json.end() || !it->is_string()) fail(std::string("\"") + key + "\" must be text");
  return rq(*it);
}

std::optional<QString> optionalText(const Json& json, const char* key) {
  const Json* v = field(json, key);
  if (!v) return std::nullopt;
  if (!v->is_string()) fail(std::string("\"") + key + "\" must be text or null");
  return rq(*v);
}

// A number written with a fraction, such as 3.0, is parsed as floating point and is refused here,
// even though its value is whole.
std::optional<qint64> optionalInt(const Json& json, const char* key) {
  const Json* v = field(json, key);
  if (!v) return std::nullopt;
  if (!v->is_number_integer()) fail(std::string("\"") + key + "\" must be an integer or null");
  return v->get<qint64>();
}

std::optional<Json> optionalObject(const Json& json, const char* key) {
  const Json* v = field(json, key);
  if (!v) return std::nullopt;
  if (!v->is_object()) fail(std::string("\"") + key + "\" must be an object or null");
  return *v;
}

// Only a missing or null value takes the fallback; 0, 1 or "true" is an error.
bool flag(const Json& json, const char* key, bool fallback) {
  const Json* v = field(json, key);
  if (!v) return fallback;
  if (!v->is_boolean()) fail(std::string("\"") + key + "\" must be true or false");
  return v->get<bool>();
}

// Fails with one message for a value that is not text and another for text that does not parse, so
// the error tells which it was.
DateTime requiredTime(const Json& json, const char* key) {
  const auto it = json.find(key);
  if (it == json.end() || !it->is_string()) fail(std::string("\"") + key + "\" must be a date-time text");
  const auto value = DateTime::tryParse(rq(*it));
  if (!value) fail(std::string("\"") + key + "\" is not an ISO-8601 date-time");
  return *value;
}

// Absent or null gives none, but a value that is present must pass the same checks as a required
// time; a malformed one is not quietly dropped.
std::optional<DateTime> optionalTime(const Json& json, const char* key) {
  if (!field(json, key)) return std::nullopt;
  return requiredTime(json, key);
}

// Returns a reference, so the empty array is static: a local one would be gone before the caller's
// loop ran. A missing or null list therefore reads as a list without elements.
const Json& arrayOrEmpty(const Json& json, const char* key) {
  static const Json empty = Json::array();
  const Json* v = field(json, key);
  if (!v) return empty;
  if (!v->is_array()) fail(std::string("\"") + key + "\" must be an array");
  return *v;
}

// Elements keep their order. An exception from `read` passes through, so one bad element rejects
// the whole list rather than being skipped.
template <class T, class Read>
std::vector<T> readList(const Json& json, const char* key, Read read) {
  std::vector<T> out;
  for (const auto& element : arrayOrEmpty(json, key)) {
    if (!element.is_object()) fail(std::string("every element of \"") + key + "\" must be an object");
    out.push_back(read(element));
  }
  return out;
}

// The items are const here, so a type with two toJson() overloads uses the copying one;
// writeTakenList() is the variant that can move.
template <class T>
Json writeList(const std::vector<T>& list) {
  Json out = Json::array();
  for (const auto& item : list) out.push_back(item.toJson());
  return out;
}

// A member of a record written to JSON: moved out of a record given away (`Self` not a
// reference), copied otherwise.
template <class Self, class T>
decltype(auto) taken(T& value) {
  // `Self` is the type deduced for a forwarding parameter: `const X&` when the record was passed
  // as an lvalue, plain `X` when it was passed with std::move. It must be named explicitly in the
  // call, because inside the function the parameter is an lvalue either way.
  if constexpr (std::is_lvalue_reference_v<Self>) {
    return static_cast<const T&>(value);
  } else {
    return std::move(value);
  }
}

// For a record given away, taken() makes each item an rvalue, so its `toJson() &&` is chosen and
// the items' own large values are moved too. Reserving first spares moving finished elements while
// the array grows.
template <class Self, class List>
Json writeTakenList(List& list) {
  Json out = Json::array();
  out.get_ref<Json::array_t&>().reserve(list.size());
  for (auto& item : list) out.push_back(taken<Self>(item).toJson());
  return out;
}

Json textOrNull(const std::optional<QString>& value) { return value ? Json(rs(*value)) : Json(nullptr); }
Json intOrNull(const std::optional<qint64>& value) { return value ? Json(*value) : Json(nullptr); }

// Compares with memberName(), so reading accepts exactly the names that writing produces. A name
// outside `members` throws, which makes the record holding it unreadable.
template <class E, std::size_t N>
E byName(const std::array<E, N>& members, const QString& name, const char* what) {
  for (E member : members) {
    if (memberName(member) == name) return member;
  }
  fail(std::string("unknown ") + what + " \"" + rs(name) + "\"");
}

// Each enum member has to be listed in these arrays. One left out could still be written by
// memberName(), but byName() would refuse it on reading, and a thinking type would come back as
// reasoning.
constexpr std::array kTypes{AgentMessageType::user,   AgentMessageType::assistant, AgentMessageType::system,
                            AgentMessageType::tool,   AgentMessageType::error,     AgentMessageType::elicitation};
constexpr std::array kStatuses{AgentMessageStatus::sending,    AgentMessageStatus::sent,
                               AgentMessageStatus::processing, AgentMessageStatus::streaming,
                               AgentMessageStatus::toolProgress, AgentMessageStatus::pendingApproval,
                               AgentMessageStatus::completed,  AgentMessageStatus::failed,
                               AgentMessageStatus::cancelled};
constexpr std::array kThinkingTypes{ThinkingType::classification, ThinkingType::promptBuilding,
                                    ThinkingType::modelSelection, ThinkingType::agentStep, ThinkingType::reasoning};

// Both start from 0 in each run of the process, so the ids built from them also contain the
// clock's milliseconds.
qint64 lastConversationId = 0;
qint64 idCounter = 0;

}  // namespace

// The enum's value is the index, so the names must stand in the order of the enum's declaration.
// They are also the texts stored in JSON: changing one makes records written with the old name
// fail to read.
QString memberName(AgentMessageType value) {
  static const char* names[] = {"user", "assistant", "system", "tool", "error", "elicitation"};
  return QString::fromLatin1(names[static_cast<int>(value)]);
}
QString memberName(AgentMessageStatus value) {
  static const char* names[] = {"sending",   "sent",      "processing", "streaming", "toolProgress",
                                "pendingApproval", "completed", "failed", "cancelled"};
  return QString::fromLatin1(names[static_cast<int>(value)]);
}
QString memberName(ToolCallApprovalStatus value) {
  static const char* names[] = {"pending", "approved", "rejected"};
  return QString::fromLatin1(names[static_cast<int>(value)]);
}
// Writes "inProgress", while PlanStep::fromJson() also takes "in_progress".
QString memberName(PlanStepStatus value) {
  static const char* names[] = {"pending", "inProgress", "completed"};
  return QString::fromLatin1(names[static_cast<int>(value)]);
}
QString memberName(ThinkingType value) {
  static const char* names[] = {"classification", "promptBuilding", "modelSelection", "agentStep", "reasoning"};
  return QString::fromLatin1(names[static_cast<int>(value)]);
}

QString isoText(const DateTime& value) { return value.toIso8601String(); }

// get_ref reaches the object's underlying container, since the JSON class itself offers no
// reserve.
Json jsonObjectWithRoom(std::size_t members) {
  Json out = Json::object();
  out.get_ref<Json::object_t&>().reserve(members);
  return out;
}

Json makeJsonEncodable(const Json& value) {
  // Our values are already JSON (date-times enter as texts); a copy keeps the caller's intact.
  return value;
}

// With prefix "user", time 1700000000000, counter 0 and random 42 the id is
// "user_1700000000000_0_42". The counter separates ids made in the same millisecond of one run;
// the random part, 0 to 9998, helps between runs. The prefix is joined outside the arg() chain, so
// a "%1" in it would stay as it is.
QString generateAgentId(const QString& prefix) {
  const qint64 ms = QDateTime::currentMSecsSinceEpoch();
  const qint64 counter = idCounter++;
  const int random = static_cast<int>(QRandomGenerator::global()->bounded(9999));
  return prefix + QStringLiteral("_%1_%2_%3").arg(ms).arg(counter).arg(random);
}

// ---- content blocks ----

QString AssistantContentBlock::type() const {
  switch (kind) {
    case Kind::text: return QStringLiteral("text");
    case Kind::widget: return QStringLiteral("widget");
    case Kind::questionPrompt: return QStringLiteral("question_prompt");
  }
  return {};
}

// Writes just the members of the block's own kind; values left in the fields of another kind are
// not stored. An unset widgetConfig is omitted, while a question prompt has its model written even
// when it is empty.
Json AssistantContentBlock::toJson() const {
  Json out{{"type", rs(type())}};
  switch (kind) {
    case Kind::text: out["text"] = rs(text); break;
    case Kind::widget:
      out["widgetId"] = rs(widgetId);
      if (widgetConfig) out["widgetConfig"] = *widgetConfig;
      break;
    case Kind::questionPrompt:
      out["promptId"] = rs(promptId);
      out["model"] = model;
      break;
  }
  return out;
}

AssistantContentBlock AssistantContentBlock::fromJson(const Json& json) {
  AssistantContentBlock b;
  const Json* type = field(json, "type");
  // A type that is missing, null or not text is reported as "null" in the error below.
  const QString name = type && type->is_string() ? rq(*type) : QStringLiteral("null");
  // The texts must match those of type(). An unknown type throws, because there is no kind to fall
  // back on, but a known block lacking its text or id is read with an empty one.
  if (name == QLatin1String("text")) {
    b.kind = Kind::text;
    b.text = optionalText(json, "text").value_or(QString());
  } else if (name == QLatin1String("widget")) {
    b.kind = Kind::widget;
    b.widgetId = optionalText(json, "widgetId").value_or(QString());
    b.widgetConfig = optionalObject(json, "widgetConfig");
  } else if (name == QLatin1String("question_prompt")) {
    b.kind = Kind::questionPrompt;
    b.promptId = optionalText(json, "promptId").value_or(QString());
    b.model = optionalObject(json, "model").value_or(Json::object());
  } else {
    fail("Unknown AssistantContentBlock type: " + rs(name));
  }
  return b;
}

// ---- tool calls and results ----

Json PendingToolCall::toJson() const {
  // The optional members are left out when unset rather than written as null; fromJson() reads
  // both as none.
  Json out{{"id", rs(id)},
           {"toolName", rs(toolName)},
           {"arguments", makeJsonEncodable(arguments)},
           {"status", rs(memberName(status))},
           {"timestamp", rs(isoText(timestamp))}};
  if (description) out["description"] = rs(*description);
  if (metadata) out["metadata"] = makeJsonEncodable(*metadata);
  if (toolCallId) out["toolCallId"] = rs(*toolCallId);
  return out;
}

PendingToolCall PendingToolCall::fromJson(const Json& json) {
  PendingToolCall p;
  p.id = requiredText(json, "id");
  p.toolName = requiredText(json, "toolName");
  // Looked up directly rather than through optionalObject(), because a call without arguments must
  // be refused; an empty object is accepted.
  const auto args = json.find("arguments");
  if (args == json.end() || !args->is_object()) fail("\"arguments\" must be an object");
  p.arguments = *args;
  // Unrecognised text, like a missing status, becomes pending, so a call counts as approved only
  // when the record says exactly "approved". A status that is neither text nor null still throws.
  const auto status = optionalText(json, "status").value_or(QString());
  p.status = status == QLatin1String("approved")   ? ToolCallApprovalStatus::approved
             : status == QLatin1String("rejected") ? ToolCallApprovalStatus::rejected
                                                   : ToolCallApprovalStatus::pending;
  p.timestamp = requiredTime(json, "timestamp");
  p.description = optionalText(json, "description");
  p.metadata = optionalObject(json, "metadata");
  p.toolCallId = optionalText(json, "toolCallId");
  return p;
}

namespace {

// One body serves both toJson() overloads. The room for 9 matches the 9 members that can be
// written; a new member needs the number raised, or the object may grow and copy the large values
// already put in it.
template <class Self>
Json toolResultJson(Self&& r) {
  Json out = jsonObjectWithRoom(9);
  out["toolName"] = rs(r.toolName);
  out["success"] = r.success;
  out["result"] = taken<Self>(r.result);
  // Written as null when there is no error, whereas the optional members further down are omitted.
  out["error"] = textOrNull(r.error);
  out["timestamp"] = rs(isoText(r.timestamp));
  if (r.metadata) out["metadata"] = taken<Self>(*r.metadata);
  if (r.messageToUser) out["messageToUser"] = rs(*r.messageToUser);
  if (r.arguments) out["arguments"] = taken<Self>(*r.arguments);
  if (r.toolCallId) out["toolCallId"] = rs(*r.toolCallId);
  return out;
}

}  // namespace

Json AgentToolResult::toJson() const& { return toolResultJson(*this); }
// The record's result, metadata and arguments are left moved-from, so it should not be read
// afterwards.
Json AgentToolResult::toJson() && { return toolResultJson(std::move(*this)); }

AgentToolResult AgentToolResult::fromJson(const Json& json) {
  AgentToolResult r;
  r.toolName = requiredText(json, "toolName");
  // Success has no default: a result that does not say how it ended is refused.
  const auto success = json.find("success");
  if (success == json.end() || !success->is_boolean()) fail("\"success\" must be true or false");
  r.success = success->get<bool>();
  // Any kind of JSON is accepted, null included; without the key the result stays null.
  if (const auto it = json.find("result"); it != json.end()) r.result = *it;
  r.error = optionalText(json, "error");
  r.timestamp = requiredTime(json, "timestamp");
  r.metadata = optionalObject(json, "metadata");
  r.messageToUser = optionalText(json, "messageToUser");
  r.arguments = optionalObject(json, "arguments");
  r.toolCallId = optionalText(json, "toolCallId");
  return r;
}

// ---- plan and thinking ----

Json PlanStep::toJson() const { return Json{{"id", rs(id)}, {"title", rs(title)}, {"status", rs(memberName(status))}}; }

PlanStep PlanStep::fromJson(const Json& json) {
  PlanStep p;
  p.id = requiredText(json, "id");
  p.title = requiredText(json, "title");
  // Read through field() rather than optionalText(), so a status of the wrong type gives pending
  // instead of an error.
  const Json* status = field(json, "status");
  const QString name = status && status->is_string() ? rq(*status) : QString();
  p.status = name == QLatin1String("completed")                                              ? PlanStepStatus::completed
             : name == QLatin1String("in_progress") || name == QLatin1String("inProgress") ? PlanStepStatus::inProgress
                                                                                            : PlanStepStatus::pending;
  return p;
}

// The part before the first dot: "tool.search.start" gives "tool". With no dot (index -1) or a
// leading dot (index 0) there is no group name, so the result is none.
std::optional<QString> ThinkingStep::statusKeyGroup() const {
  if (!statusKey) return std::nullopt;
  const qsizetype dot = statusKey->indexOf(QLatin1Char('.'));
  if (dot <= 0) return std::nullopt;
  return statusKey->left(dot);
}

// The dot is part of the match: "agent.heartbeat" is one, a bare "heartbeat" is not.
bool ThinkingStep::isHeartbeat() const { return statusKey && statusKey->endsWith(QLatin1String(".heartbeat")); }

Json ThinkingStep::toJson() const {
  Json out{{"type", rs(memberName(type))}, {"title", rs(title)}};
  if (content) out["content"] = rs(*content);
  out["timestamp"] = rs(isoText(timestamp));
  if (statusKey) out["statusKey"] = rs(*statusKey);
  return out;
}

ThinkingStep ThinkingStep::fromJson(const Json& json) {
  ThinkingStep t;
  const Json* type = field(json, "type");
  // Set before the lookup so that an absent, non-text or unknown type keeps it. Unlike a message
  // type, an unfamiliar thinking type does not make the record unreadable.
  t.type = ThinkingType::reasoning;
  if (type && type->is_string()) {
    for (ThinkingType member : kThinkingTypes) {
      if (memberName(member) == rq(*type)) t.type = member;
    }
  }
  t.title = requiredText(json, "title");
  t.content = optionalText(json, "content");
  t.timestamp = requiredTime(json, "timestamp");
  t.statusKey = optionalText(json, "statusKey");
  return t;
}

// ---- confirmations ----

QString memberName(ConfirmationRequestStatus value) {
  static const char* names[] = {"pending", "submitting", "answered", "failed", "expired"};
  return QString::fromLatin1(names[static_cast<int>(value)]);
}

Json ConfirmationOption::toJson() const {
  Json out{{"id", rs(id)}, {"label", rs(label)}};
  if (description) out["description"] = rs(*description);
  return out;
}

ConfirmationOption ConfirmationOption::fromJson(const Json& json) {
  ConfirmationOption o;
  o.id = requiredText(json, "id");
  o.label = requiredText(json, "label");
  o.description = optionalText(json, "description");
  return o;
}

namespace {
// Works on its own copy, so the caller's request is unchanged. An empty `option` means keep the
// earlier choice: expiring a request with "yes" selected leaves "yes" selected.
ConfirmationRequestData withStatus(ConfirmationRequestData c, std::optional<QString> option, ConfirmationRequestStatus status) {
  if (option) c.selectedOptionId = std::move(option);
  c.status = status;
  return c;
}
}  // namespace

// The id is stored as given, without looking it up in confirmationOptions; option() tells whether
// it is one of them.
ConfirmationRequestData ConfirmationRequestData::withSubmitting(const QString& optionId) const {
  return withStatus(*this, optionId, ConfirmationRequestStatus::submitting);
}
ConfirmationRequestData ConfirmationRequestData::withAnswered(const QString& optionId) const {
  return withStatus(*this, optionId, ConfirmationRequestStatus::answered);
}
ConfirmationRequestData ConfirmationRequestData::withFailure(const QString& optionId) const {
  return withStatus(*this, optionId, ConfirmationRequestStatus::failed);
}
ConfirmationRequestData ConfirmationRequestData::expire() const {
  return withStatus(*this, std::nullopt, ConfirmationRequestStatus::expired);
}

// Gives the first match or nullptr. The pointer goes into confirmationOptions, so it ends with
// this object or when that list changes.
const ConfirmationOption* ConfirmationRequestData::option(const QString& optionId) const {
  for (const auto& o : confirmationOptions) {
    if (o.id == optionId) return &o;
  }
  return nullptr;
}

Json ConfirmationRequestData::toJson() const {
  Json out{{"confirmationId", rs(confirmationId)}};
  if (confirmationPurpose) out["confirmationPurpose"] = rs(*confirmationPurpose);
  out["confirmationPrompt"] = rs(confirmationPrompt);
  out["confirmationOptions"] = writeList(confirmationOptions);
  if (selectedOptionId) out["selectedOptionId"] = rs(*selectedOptionId);
  out["status"] = rs(memberName(status));
  return out;
}

ConfirmationRequestData ConfirmationRequestData::fromJson(const Json& json) {
  if (!json.is_object()) fail("a confirmation request must be an object");
  ConfirmationRequestData c;
  c.confirmationId = requiredText(json, "confirmationId");
  c.confirmationPurpose = optionalText(json, "confirmationPurpose");
  c.confirmationPrompt = optionalText(json, "confirmationPrompt").value_or(QString());
  c.confirmationOptions = readList<ConfirmationOption>(json, "confirmationOptions", ConfirmationOption::fromJson);
  c.selectedOptionId = optionalText(json, "selectedOptionId");
  // This guess stands unless a known status name replaces it below. With "yes" selected and a
  // status of "done", which matches no member, the request stays answered.
  c.status = c.selectedOptionId ? ConfirmationRequestStatus::answered : ConfirmationRequestStatus::pending;
  if (const Json* status = field(json, "status"); status && status->is_string()) {
    for (auto member : {ConfirmationRequestStatus::pending, ConfirmationRequestStatus::submitting, ConfirmationRequestStatus::answered,
                        ConfirmationRequestStatus::failed, ConfirmationRequestStatus::expired}) {
      if (memberName(member) == rq(*status)) c.status = member;
    }
  }
  return c;
}

// ---- messages ----

std::optional<ConfirmationRequestData> AgentMessage::confirmation() const {
  // The request is parsed anew on each call, since the message holds it as JSON. One that cannot
  // be read gives none here, the same as no request; callers that must tell them apart also look
  // at confirmationRequest.
  if (!confirmationRequest) return std::nullopt;
  try {
    return ConfirmationRequestData::fromJson(*confirmationRequest);
  } catch (const AgentRecordError&) {
    return std::nullopt;
  }
}

namespace {
const QString kOldErrorPrefix = QStringLiteral("❌ Error: ");
}

// A set streamError wins, even an empty one. Otherwise the content "❌ Error: timeout" gives
// "timeout".
std::optional<QString> AgentMessage::shownError() const {
  if (streamError) return streamError;
  if (content.startsWith(kOldErrorPrefix)) return content.mid(kOldErrorPrefix.size());
  return std::nullopt;
}

// The prefix counts as an old error only while streamError is unset; with it set, the content is
// shown in full even if it starts that way. This keeps the same text from appearing as both
// content and error.
QString AgentMessage::shownContent() const {
  return !streamError && content.startsWith(kOldErrorPrefix) ? QString() : content;
}

// Trimming serves only the test for blank text; the text itself is returned with its spaces. For
// the content "❌ Error: timeout" without a streamError, shownContent() is empty and the summary is
// "timeout".
QString AgentMessage::summaryText() const {
  const QString text = shownContent();
  return text.trimmed().isEmpty() ? shownError().value_or(text) : text;
}

bool AgentMessage::hasPendingConfirmation() const {
  if (!confirmationRequest) return false;
  const auto c = confirmation();
  return !c || c->status != ConfirmationRequestStatus::answered;
}

AgentMessage AgentMessage::user(const QString& content) {
  AgentMessage m;
  m.id = generateAgentId(QStringLiteral("user"));
  m.type = AgentMessageType::user;
  m.content = content;
  m.status = AgentMessageStatus::sent;
  m.timestamp = DateTime::now();
  return m;
}

// Starts with empty content; status and isStreaming are set together, and markInterrupted()
// likewise resets both.
AgentMessage AgentMessage::assistant() {
  AgentMessage m;
  m.id = generateAgentId(QStringLiteral("assistant"));
  m.type = AgentMessageType::assistant;
  m.status = AgentMessageStatus::streaming;
  m.isStreaming = true;
  m.timestamp = DateTime::now();
  return m;
}

AgentMessage AgentMessage::error(const QString& content, std::optional<Json> metadata) {
  AgentMessage m;
  m.id = generateAgentId(QStringLiteral("error"));
  m.type = AgentMessageType::error;
  m.status = AgentMessageStatus::failed;
  m.content = content;
  m.metadata = std::move(metadata);
  m.timestamp = DateTime::now();
  return m;
}

// A marker of another JSON type compares unequal, so it simply gives false.
bool AgentMessage::isAssistantV2() const {
  if (!metadata) return false;
  const auto it = metadata->find("streamProtocol");
  return it != metadata->end() && *it == "assistant-v2";
}

// Starts from the present metadata, so its other keys survive; a message without any gets a new
// object.
void AgentMessage::markV2() {
  Json m = metadata.value_or(Json::object());
  m["streamProtocol"] = "assistant-v2";
  metadata = std::move(m);
}

bool AgentMessage::needsInterruptionMarker() const {
  // The other statuses (sending, processing, streaming, toolProgress, pendingApproval) mean that
  // work was still under way.
  const bool settled = status == AgentMessageStatus::sent || status == AgentMessageStatus::completed ||
                       status == AgentMessageStatus::failed || status == AgentMessageStatus::cancelled;
  if (!settled) return true;
  // Even a settled message needs the marker while one of its tool calls still waits for a
  // decision.
  for (const auto& call : pendingToolCalls) {
    if (call.status == ToolCallApprovalStatus::pending) return true;
  }
  return hasPendingConfirmation();
}

AgentMessage AgentMessage::markInterrupted() const {
  if (!needsInterruptionMarker()) return *this;
  AgentMessage m = *this;
  // Metadata and status are taken from this message, not from the copy `m`, so previousStatus
  // holds the status from before the change to cancelled.
  Json meta = metadata.value_or(Json::object());
  meta["wasInterrupted"] = true;
  meta["interruptionReason"] = kInterruptionNotice;
  meta["interruptedAt"] = rs(isoText(DateTime::now()));
  meta["previousStatus"] = rs(memberName(status));
  m.metadata = std::move(meta);
  // Only undecided calls are rejected; an approved one keeps its approval as a record.
  for (auto& call : m.pendingToolCalls) {
    if (call.status == ToolCallApprovalStatus::pending) call.status = ToolCallApprovalStatus::rejected;
  }
  const QString notice = QString::fromLatin1(kInterruptionNotice);
  // Partial text is kept and the notice follows after a blank line: "Half" becomes "Half", an
  // empty line, then the notice. The contains() test keeps a notice already there from being added
  // twice.
  if (m.content.isEmpty()) {
    m.content = notice;
  } else if (!m.content.contains(notice)) {
    m.content += QStringLiteral("\n\n") + notice;
  }
  m.status = AgentMessageStatus::cancelled;
  m.isStreaming = false;
  // What only made sense during the run is cleared; text held in streamingContent is not carried
  // over into the content.
  m.streamingContent.reset();
  m.currentToolMessage.reset();
  if (const auto c = confirmation()) {
    m.confirmationRequest = c->expire().toJson();
  } else if (m.confirmationRequest) {
    (*m.confirmationRequest)["status"] = "expired";
  }
  return m;
}

namespace {

// The 24 matches the members that can be written, so raise it when adding one. renderedWidgets is
// left out on purpose of its contract: it exists only while the chat is open.
template <class Self>
Json messageJson(Self&& m) {
  Json out = jsonObjectWithRoom(24);
  out["id"] = rs(m.id);
  out["type"] = rs(memberName(m.type));
  out["content"] = rs(m.content);
  out["status"] = rs(memberName(m.status));
  out["timestamp"] = rs(isoText(m.timestamp));
  // Tool results can carry large JSON, so they are moved when the message is given away; the lists
  // written with writeList() are copied either way.
  out["toolResults"] = writeTakenList<Self>(m.toolResults);
  out["assistantContentBlocks"] = writeList(m.assistantContentBlocks);
  out["pendingToolCalls"] = writeList(m.pendingToolCalls);
  out["processingTime"] = intOrNull(m.processingTimeMs);
  if (m.metadata) out["metadata"] = taken<Self>(*m.metadata);
  out["currentToolName"] = textOrNull(m.currentToolName);
  out["currentToolIndex"] = intOrNull(m.currentToolIndex);
  out["totalTools"] = intOrNull(m.totalTools);
  out["progressPercentage"] = m.progressPercentage ? Json(*m.progressPercentage) : Json(nullptr);
  out["streamingContent"] = textOrNull(m.streamingContent);
  out["isStreaming"] = m.isStreaming;
  if (m.elicitationData) out["elicitationData"] = taken<Self>(*m.elicitationData);
  out["attachments"] = writeList(m.attachments);
  if (m.tokenUsage) out["tokenUsage"] = taken<Self>(*m.tokenUsage);
  out["thinkingSteps"] = writeList(m.thinkingSteps);
  out["currentToolMessage"] = textOrNull(m.currentToolMessage);
  out["planSteps"] = writeList(m.planSteps);
  if (m.confirmationRequest) out["confirmationRequest"] = taken<Self>(*m.confirmationRequest);
  if (m.streamError) out["streamError"] = rs(*m.streamError);
  return out;
}

}  // namespace

Json AgentMessage::toJson() const& { return messageJson(*this); }
Json AgentMessage::toJson() && { return messageJson(std::move(*this)); }

AgentMessage AgentMessage::fromJson(const Json& json) {
  if (!json.is_object()) fail("a message must be an object");
  AgentMessage m;
  // The id, type, content, status and time are required, and an unknown type or status name
  // throws. Most of what follows may be missing or null, but a value of the wrong type still
  // fails.
  m.id = requiredText(json, "id");
  m.type = byName(kTypes, requiredText(json, "type"), "message type");
  m.content = requiredText(json, "content");
  m.status = byName(kStatuses, requiredText(json, "status"), "message status");
  m.timestamp = requiredTime(json, "timestamp");
  m.toolResults = readList<AgentToolResult>(json, "toolResults", AgentToolResult::fromJson);
  m.assistantContentBlocks = readList<AssistantContentBlock>(json, "assistantContentBlocks", AssistantContentBlock::fromJson);
  m.pendingToolCalls = readList<PendingToolCall>(json, "pendingToolCalls", PendingToolCall::fromJson);
  m.processingTimeMs = optionalInt(json, "processingTime");
  m.metadata = optionalObject(json, "metadata");
  m.currentToolName = optionalText(json, "currentToolName");
  m.currentToolIndex = optionalInt(json, "currentToolIndex");
  m.totalTools = optionalInt(json, "totalTools");
  // Whole numbers are accepted too: 50 is read as 50.0.
  if (const Json* p = field(json, "progressPercentage")) {
    if (!p->is_number()) fail("\"progressPercentage\" must be a number or null");
    m.progressPercentage = p->get<double>();
  }
  m.streamingContent = optionalText(json, "streamingContent");
  m.isStreaming = flag(json, "isStreaming", false);
  m.elicitationData = optionalObject(json, "elicitationData");
  m.attachments = readList<AgentAttachment>(json, "attachments", AgentAttachment::fromJson);
  m.tokenUsage = optionalObject(json, "tokenUsage");
  m.thinkingSteps = readList<ThinkingStep>(json, "thinkingSteps", ThinkingStep::fromJson);
  m.currentToolMessage = optionalText(json, "currentToolMessage");
  m.planSteps = readList<PlanStep>(json, "planSteps", PlanStep::fromJson);
  // Parsing and writing the request again leaves a uniform form: the status is filled in, so a
  // selected option without a status is stored as "answered", and unknown members are dropped. An
  // unreadable request throws here and takes the whole message with it.
  if (const auto request = optionalObject(json, "confirmationRequest")) {
    m.confirmationRequest = ConfirmationRequestData::fromJson(*request).toJson();
  }
  m.streamError = optionalText(json, "streamError");
  return m;
}

// ---- conversations ----

AgentConversation AgentConversation::create(std::optional<Json> context) {
  AgentConversation c;
  // If the last id was 1000 and the clock still says 1000, the new id is 1001. Taking the larger
  // value also keeps ids rising within a run when the clock is set back.
  const qint64 ms = std::max(QDateTime::currentMSecsSinceEpoch(), lastConversationId + 1);
  lastConversationId = ms;
  c.id = QString::number(ms);
  c.title = QStringLiteral("New Chat");
  // One reading of the clock serves both, so a new conversation has equal times.
  c.createdAt = c.updatedAt = DateTime::now();
  c.context = std::move(context);
  return c;
}

// Gives the first match or nullptr; the pointer goes into `messages` and is lost once that list
// changes.
const AgentMessage* AgentConversation::message(const QString& messageId) const {
  for (const auto& m : messages) {
    if (m.id == messageId) return &m;
  }
  return nullptr;
}

AgentConversation AgentConversation::addMessage(const AgentMessage& message) const& {
  // The temporary copy is an rvalue, so this picks the other overload and does not call itself.
  return AgentConversation(*this).addMessage(message);
}

// Empties the conversation it is called on; only the returned value may be used as the
// conversation afterwards.
AgentConversation AgentConversation::addMessage(AgentMessage message) && {
  messages.push_back(std::move(message));
  updatedAt = DateTime::now();
  ++conversationRevision;
  return std::move(*this);
}

// Replaces each message with that id by the given one, whose own id is stored as it stands. Time
// and revision advance even when nothing matched.
AgentConversation AgentConversation::updateMessage(const QString& messageId, const AgentMessage& message) const {
  AgentConversation c = *this;
  for (auto& m : c.messages) {
    if (m.id == messageId) m = message;
  }
  c.updatedAt = DateTime::now();
  ++c.conversationRevision;
  return c;
}

AgentConversation AgentConversation::removeMessage(const QString& messageId) const {
  AgentConversation c = *this;
  std::erase_if(c.messages, [&](const AgentMessage& m) { return m.id == messageId; });
  c.updatedAt = DateTime::now();
  ++c.conversationRevision;
  return c;
}

AgentConversation AgentConversation::removeMessagesFromPoint(const QString& messageId) const {
  // The iterator belongs to this conversation's list, so the copy is cut by assigning the range
  // before it. With a, b, c, d and the id of c, the result holds a and b.
  const auto at = std::find_if(messages.begin(), messages.end(), [&](const AgentMessage& m) { return m.id == messageId; });
  if (at == messages.end()) return *this;
  AgentConversation c = *this;
  c.messages.assign(messages.begin(), at);
  c.updatedAt = DateTime::now();
  ++c.conversationRevision;
  return c;
}

// Notes the current revision without raising it, so lastHydratedRevision equals
// conversationRevision until a later change to the messages moves them apart.
AgentConversation AgentConversation::withHydratedSession(const DateTime& at, const QString& sessionId) const {
  AgentConversation c = *this;
  c.lastHydratedAt = at;
  c.lastHydratedRevision = conversationRevision;
  c.lastHydratedSessionId = sessionId;
  c.updatedAt = at;
  return c;
}

// However many messages are closed, the revision rises by one. The test is made here as well as in
// markInterrupted() because `any` decides whether there is a changed conversation to return.
std::optional<AgentConversation> AgentConversation::markInterruptedTurns() const {
  bool any = false;
  AgentConversation c = *this;
  for (auto& m : c.messages) {
    if (!m.needsInterruptionMarker()) continue;
    m = m.markInterrupted();
    any = true;
  }
  if (!any) return std::nullopt;
  c.updatedAt = DateTime::now();
  ++c.conversationRevision;
  return c;
}

namespace {

// The 12 covers each member written below. Given an rvalue, the move reaches down through the
// messages to the JSON values in their tool results.
template <class Self>
Json conversationJson(Self&& c) {
  Json out = jsonObjectWithRoom(12);
  out["schemaVersion"] = c.schemaVersion;
  out["id"] = rs(c.id);
  out["title"] = rs(c.title);
  out["messages"] = writeTakenList<Self>(c.messages);
  out["createdAt"] = rs(isoText(c.createdAt));
  out["updatedAt"] = rs(isoText(c.updatedAt));
  out["isActive"] = c.isActive;
  if (c.context) out["context"] = taken<Self>(*c.context);
  out["conversationRevision"] = c.conversationRevision;
  out["lastHydratedAt"] = c.lastHydratedAt ? Json(rs(isoText(*c.lastHydratedAt))) : Json(nullptr);
  out["lastHydratedRevision"] = intOrNull(c.lastHydratedRevision);
  out["lastHydratedSessionId"] = textOrNull(c.lastHydratedSessionId);
  return out;
}

}  // namespace

Json AgentConversation::toJson() const& { return conversationJson(*this); }
Json AgentConversation::toJson() && { return conversationJson(std::move(*this)); }

AgentConversation AgentConversation::fromJson(const Json& json) {
  if (!json.is_object()) fail("a conversation must be an object");
  AgentConversation c;
  // A record without a version counts as version 1, while a conversation created here starts with
  // 2.
  c.schemaVersion = static_cast<int>(optionalInt(json, "schemaVersion").value_or(1));
  c.id = requiredText(json, "id");
  c.title = requiredText(json, "title");
  // Unlike the lists inside a message, this one is required: a missing or null "messages" is an
  // error, not an empty chat.
  const auto list = json.find("messages");
  if (list == json.end() || !list->is_array()) fail("\"messages\" must be an array");
  for (const auto& m : *list) c.messages.push_back(AgentMessage::fromJson(m));
  c.createdAt = requiredTime(json, "createdAt");
  c.updatedAt = requiredTime(json, "updatedAt");
  c.isActive = flag(json, "isActive", true);
  c.context = optionalObject(json, "context");
  // Without a stored revision the number of messages stands in, so five messages give revision 5,
  // as if each had been added once.
  c.conversationRevision = optionalInt(json, "conversationRevision").value_or(static_cast<qint64>(c.messages.size()));
  c.lastHydratedAt = optionalTime(json, "lastHydratedAt");
  c.lastHydratedRevision = optionalInt(json, "lastHydratedRevision");
  c.lastHydratedSessionId = optionalText(json, "lastHydratedSessionId");
  return c;
}

}  // namespace vadavuv::assistant
