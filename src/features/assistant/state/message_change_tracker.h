#pragma once

#include "features/assistant/model/agent_records.h"

#include <map>
#include <optional>
#include <vector>

namespace vadavuv::assistant {

// What a message shows, as far as scrolling to it is concerned.
struct MessageState {
  QString content;
  AgentMessageStatus status = AgentMessageStatus::sent;
  std::size_t toolResultCount = 0;
  std::size_t renderedWidgetCount = 0;
  std::size_t contentBlockCount = 0;
  std::size_t thinkingStepCount = 0;
  std::optional<QString> currentToolName;
  std::optional<double> progressPercentage;
  std::optional<qint64> currentToolIndex;
  std::optional<qint64> totalTools;

  static MessageState fromMessage(const AgentMessage& message);
  bool operator==(const MessageState&) const = default;
};

// Tells the chat screen whether the message list changed in a way worth scrolling for.
class MessageChangeTracker {
 public:
  // True when a message came or went or shows something new; remembers what it saw.
  bool hasSignificantChanges(const std::vector<AgentMessage>& messages);
  void clear() { seen_.clear(); }

 private:
  std::map<QString, MessageState> seen_;
};

}  // namespace vadavuv::assistant
