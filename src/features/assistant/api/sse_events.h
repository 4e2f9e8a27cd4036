#pragma once

#include "features/assistant/model/agent_records.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace vadavuv::assistant {

enum class SSEEventType {
  assistantMessageStart,
  assistantTextDelta,
  assistantWidget,
  assistantQuestionPrompt,
  assistantMessageDone,
  thinking,
  workflowStart,
  workflowUpdate,
  toolInstruction,
  response,
  done,
  error,
  confirmationRequest
};

struct ThinkingContent {
  std::optional<QString> title;
  std::optional<QString> content;
  std::optional<QString> statusKey;
};

// One event of a streamed turn; failures of the request arrive as events of type error.
struct SSEEvent {
  SSEEventType type = SSEEventType::error;
  std::optional<QString> message;
  std::optional<QString> delta;
  std::optional<QString> toolCallId;
  std::optional<QString> tool;
  std::optional<Json> arguments;
  std::optional<Json> tokenUsage;
  std::optional<ThinkingType> thinkingType;
  std::optional<ThinkingContent> thinkingContent;
  std::optional<std::vector<PlanStep>> plan;
  std::optional<Json> confirmationRequest;
  std::optional<AssistantContentBlock> contentBlock;
  // The object received, or the failure's details.
  Json rawSseEventData = Json::object();

  // Throws AgentRecordError for a field of the wrong kind.
  static SSEEvent fromJson(const Json& json);
  // The same, keeping `json` itself as the raw data rather than a copy of it.
  static SSEEvent fromJson(Json&& json);
  static SSEEvent failure(const QString& message, Json raw);
};

// Splits a byte stream into "data: " payloads: lines end at LF, CR or CRLF (also across reads),
// bytes must be UTF-8, comments and other fields are skipped, "[DONE]" is skipped. A line longer
// than the limit is refused (bounded memory) and reported once.
class SseLineReader {
 public:
  struct Item {
    // A parsed event, or an error event for a payload that could not be read.
    SSEEvent event;
  };

  explicit SseLineReader(qsizetype maxLineBytes = 8 * 1024 * 1024) : maxLine_(maxLineBytes) {}
  // The events the new bytes complete, in order.
  std::vector<SSEEvent> feed(const QByteArray& bytes);
  // The same in two steps: the lines the new bytes complete, in order (after a line over the
  // limit none more, and failed() is set; its error is lineTooLong())...
  std::vector<QByteArray> lines(const QByteArray& bytes);
  // ...and the event of one line, if it carries one; `unreadable` is set for bytes that are not
  // UTF-8, after which nothing more may be read. Safe on any thread.
  static std::optional<SSEEvent> readLine(const QByteArray& line, bool* unreadable);
  static SSEEvent lineTooLong();
  // The end of the body. A last line without its line break never completed its event: it is
  // dropped, not read; true when there was one.
  bool finish();
  bool failed() const { return failed_; }
  // Bytes of a line whose end has not come (a body cut there ends in the middle of an event).
  bool inMidLine() const { return !failed_ && !pending_.isEmpty(); }

 private:
  void takeLine(const QByteArray& line, std::vector<SSEEvent>& out);

  QByteArray pending_;
  bool lastWasCr_ = false;
  bool failed_ = false;
  qsizetype maxLine_;
};

}  // namespace vadavuv::assistant
