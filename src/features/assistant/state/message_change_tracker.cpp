/*
 * Compares a message list with the state remembered per message id from the call before, and
 * reports whether anything shown differs.
 */
#include "features/assistant/state/message_change_tracker.h"

#include <set>

namespace vadavuv::assistant {

// Lists are compared by length only, so a tool result replaced by another one does not count as a
// change.
MessageState MessageState::fromMessage(const AgentMessage& m) {
  return MessageState{m.content,
                      m.status,
                      m.toolResults.size(),
                      m.renderedWidgets.size(),
                      m.assistantContentBlocks.size(),
                      m.thinkingSteps.size(),
                      m.currentToolName,
                      m.progressPercentage,
                      m.currentToolIndex,
                      m.totalTools};
}

bool MessageChangeTracker::hasSignificantChanges(const std::vector<AgentMessage>& messages) {
  std::set<QString> ids;
  for (const auto& m : messages) ids.insert(m.id);
  std::set<QString> known;
  for (const auto& [id, state] : seen_) known.insert(id);
  // Catches removed messages, which the loop below never visits.
  bool changed = ids != known;
  for (const auto& m : messages) {
    MessageState state = MessageState::fromMessage(m);
    const auto it = seen_.find(m.id);
    if (it != seen_.end() && it->second == state) continue;
    seen_[m.id] = std::move(state);
    changed = true;
  }
  // Forgetting removed ids makes a removal count once, not on every later call.
  std::erase_if(seen_, [&](const auto& entry) { return !ids.count(entry.first); });
  return changed;
}

}  // namespace vadavuv::assistant
