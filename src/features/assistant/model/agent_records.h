#pragma once

#include "features/assistant/model/agent_attachment.h"
#include "features/assistant/model/agent_record_error.h"
#include "utils/date_time.h"
#include "utils/json.h"

#include <QString>

#include <optional>
#include <stdexcept>
#include <vector>

namespace vadavuv::assistant {

enum class AgentMessageType { user, assistant, system, tool, error, elicitation };
enum class AgentMessageStatus { sending, sent, processing, streaming, toolProgress, pendingApproval, completed, failed, cancelled };
enum class ToolCallApprovalStatus { pending, approved, rejected };
enum class PlanStepStatus { pending, inProgress, completed };
enum class ThinkingType { classification, promptBuilding, modelSelection, agentStep, reasoning };

QString memberName(AgentMessageType value);
QString memberName(AgentMessageStatus value);
QString memberName(ToolCallApprovalStatus value);
QString memberName(PlanStepStatus value);
QString memberName(ThinkingType value);

// Local time, milliseconds (six decimals when microseconds are set), no zone for local values.
QString isoText(const DateTime& value);
// None stays none, date-times are already texts in Json; maps keep text keys.
Json makeJsonEncodable(const Json& value);
// An empty object with room for `members`: the ordered object type keeps its members in a
// vector whose elements are copied, not moved, when it grows (the keys are const), so an
// object that takes a large value gets its room before it.
Json jsonObjectWithRoom(std::size_t members);

struct AssistantContentBlock {
  enum class Kind { text, widget, questionPrompt };
  Kind kind = Kind::text;
  QString text;
  QString widgetId;
  std::optional<Json> widgetConfig;
  QString promptId;
  Json model = Json::object();

  QString type() const;
  Json toJson() const;
  static AssistantContentBlock fromJson(const Json& json);
  bool operator==(const AssistantContentBlock&) const = default;
};

struct PendingToolCall {
  QString id;
  QString toolName;
  Json arguments = Json::object();
  ToolCallApprovalStatus status = ToolCallApprovalStatus::pending;
  DateTime timestamp;
  std::optional<QString> description;
  std::optional<Json> metadata;
  std::optional<QString> toolCallId;

  Json toJson() const;
  static PendingToolCall fromJson(const Json& json);
  bool operator==(const PendingToolCall&) const = default;
};

struct AgentToolResult {
  QString toolName;
  bool success = false;
  Json result;  // null when none
  std::optional<QString> error;
  DateTime timestamp;
  std::optional<Json> metadata;
  std::optional<QString> messageToUser;
  std::optional<Json> arguments;
  std::optional<QString> toolCallId;

  Json toJson() const&;
  // The same, its values moved into the JSON rather than copied.
  Json toJson() &&;
  static AgentToolResult fromJson(const Json& json);
  bool operator==(const AgentToolResult&) const = default;
};

struct PlanStep {
  QString id;
  QString title;
  PlanStepStatus status = PlanStepStatus::pending;

  Json toJson() const;
  static PlanStep fromJson(const Json& json);
  bool operator==(const PlanStep&) const = default;
};

struct ThinkingStep {
  ThinkingType type = ThinkingType::reasoning;
  QString title;
  std::optional<QString> content;
  DateTime timestamp;
  std::optional<QString> statusKey;

  std::optional<QString> statusKeyGroup() const;
  bool isHeartbeat() const;
  Json toJson() const;
  static ThinkingStep fromJson(const Json& json);
  bool operator==(const ThinkingStep&) const = default;
};

enum class ConfirmationRequestStatus { pending, submitting, answered, failed, expired };
QString memberName(ConfirmationRequestStatus value);

struct ConfirmationOption {
  QString id;
  QString label;
  std::optional<QString> description;

  Json toJson() const;
  static ConfirmationOption fromJson(const Json& json);
  bool operator==(const ConfirmationOption&) const = default;
};

// A question with fixed answers the assistant asks; a message carries it in its JSON form.
struct ConfirmationRequestData {
  QString confirmationId;
  std::optional<QString> confirmationPurpose;
  QString confirmationPrompt;
  std::vector<ConfirmationOption> confirmationOptions;
  std::optional<QString> selectedOptionId;
  ConfirmationRequestStatus status = ConfirmationRequestStatus::pending;

  ConfirmationRequestData withSubmitting(const QString& optionId) const;
  ConfirmationRequestData withAnswered(const QString& optionId) const;
  ConfirmationRequestData withFailure(const QString& optionId) const;
  ConfirmationRequestData expire() const;
  const ConfirmationOption* option(const QString& id) const;

  Json toJson() const;
  // Without "status": answered when an option is selected, else pending.
  static ConfirmationRequestData fromJson(const Json& json);
  bool operator==(const ConfirmationRequestData&) const = default;
};

// A widget the show-widget tool built for a message while the chat is open; never stored.
struct AgentRenderedWidget {
  QString widgetId;
  // The widget specification map; the screen builds the view from it.
  Json vadavuvWidget = Json::object();
  DateTime renderedAt;
  bool operator==(const AgentRenderedWidget&) const = default;
};

struct AgentMessage {
  QString id;
  AgentMessageType type = AgentMessageType::user;
  QString content;
  AgentMessageStatus status = AgentMessageStatus::sent;
  DateTime timestamp;
  std::vector<AgentToolResult> toolResults;
  // Not stored: empty after reading.
  std::vector<AgentRenderedWidget> renderedWidgets;
  std::vector<AssistantContentBlock> assistantContentBlocks;
  std::vector<PendingToolCall> pendingToolCalls;
  std::optional<qint64> processingTimeMs;
  std::optional<Json> metadata;
  std::optional<QString> currentToolName;
  std::optional<qint64> currentToolIndex;
  std::optional<qint64> totalTools;
  std::optional<double> progressPercentage;
  std::optional<QString> streamingContent;
  bool isStreaming = false;
  // Carried through the file as stored (nothing in the app makes one).
  std::optional<Json> elicitationData;
  std::vector<AgentAttachment> attachments;
  std::optional<Json> tokenUsage;
  std::vector<ThinkingStep> thinkingSteps;
  std::optional<QString> currentToolMessage;
  std::vector<PlanStep> planSteps;
  std::optional<Json> confirmationRequest;
  // What went wrong in the stream, kept apart from the text it showed ("streamError").
  std::optional<QString> streamError;

  std::optional<ConfirmationRequestData> confirmation() const;
  // The stream's error as the message shows it: its own, or, in a file written before it was
  // kept apart, what the content holds after "❌ Error: ".
  std::optional<QString> shownError() const;
  // The content without such an old error.
  QString shownContent() const;
  // What stands for the message in a list or a copy: its text, or its error when it has none.
  QString summaryText() const;
  bool hasPendingConfirmation() const;

  static AgentMessage user(const QString& content);
  static AgentMessage assistant();
  static AgentMessage error(const QString& content, std::optional<Json> metadata);

  bool isAssistantV2() const;
  void markV2();
  bool needsInterruptionMarker() const;
  AgentMessage markInterrupted() const;

  Json toJson() const&;
  // The same, its values moved into the JSON rather than copied.
  Json toJson() &&;
  static AgentMessage fromJson(const Json& json);
  bool operator==(const AgentMessage&) const = default;
};

struct AgentConversation {
  int schemaVersion = 2;
  QString id;
  QString title;
  std::vector<AgentMessage> messages;
  DateTime createdAt;
  DateTime updatedAt;
  bool isActive = true;
  std::optional<Json> context;
  qint64 conversationRevision = 0;
  std::optional<DateTime> lastHydratedAt;
  std::optional<qint64> lastHydratedRevision;
  std::optional<QString> lastHydratedSessionId;

  // The id is the creation's milliseconds; a second conversation in the same millisecond takes
  // the next one, so two conversations never share a file.
  static AgentConversation create(std::optional<Json> context);

  const AgentMessage* message(const QString& id) const;
  AgentConversation addMessage(const AgentMessage& message) const&;
  // The same without copying the messages there are (c = std::move(c).addMessage(m)).
  AgentConversation addMessage(AgentMessage message) &&;
  AgentConversation updateMessage(const QString& id, const AgentMessage& message) const;
  AgentConversation removeMessage(const QString& id) const;
  // Only the messages before the first with that id; unchanged (same revision) when none has it.
  AgentConversation removeMessagesFromPoint(const QString& id) const;
  AgentConversation withHydratedSession(const DateTime& at, const QString& sessionId) const;
  // Turns left running by a crash or a quit are closed with a notice; nullopt when none was.
  std::optional<AgentConversation> markInterruptedTurns() const;

  Json toJson() const&;
  // The same, its values moved into the JSON rather than copied.
  Json toJson() &&;
  static AgentConversation fromJson(const Json& json);
  bool operator==(const AgentConversation&) const = default;
};

inline constexpr const char* kInterruptionNotice = "This turn was interrupted before completion. Retry to continue.";

// "prefix_<ms>_<counter>_<random>"
QString generateAgentId(const QString& prefix);

}  // namespace vadavuv::assistant
