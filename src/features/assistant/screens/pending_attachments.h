#pragma once

#include "features/assistant/model/agent_attachment.h"

#include <algorithm>
#include <vector>

namespace vadavuv::assistant {

// What the next message takes along: what the host hands in (each once, however often it hands
// it again) and what the user chose. The changing calls say whether anything changed.
class PendingAttachments {
 public:
  const std::vector<AgentAttachment>& items() const { return items_; }

  bool takeFromHost(const std::vector<AgentAttachment>& attachments) {
    bool changed = false;
    for (const auto& attachment : attachments) {
      if (std::find(seen_.begin(), seen_.end(), attachment.id) != seen_.end()) continue;
      seen_.push_back(attachment.id);
      items_.push_back(attachment);
      changed = true;
    }
    return changed;
  }

  // The user's choice: added unless already attached.
  bool add(const std::vector<AgentAttachment>& attachments) {
    bool changed = false;
    for (const auto& attachment : attachments) {
      if (std::any_of(items_.begin(), items_.end(), [&](const AgentAttachment& a) { return a.id == attachment.id; })) continue;
      items_.push_back(attachment);
      changed = true;
    }
    return changed;
  }

  // A retried message's, as they were.
  void restore(const std::vector<AgentAttachment>& attachments) { items_.insert(items_.end(), attachments.begin(), attachments.end()); }

  bool remove(const QString& id) { return std::erase_if(items_, [&](const AgentAttachment& a) { return a.id == id; }) > 0; }

  // Sent: the host's are still known, so they are not taken again.
  void clear() { items_.clear(); }

  // A new conversation: the host's may come again.
  void reset() {
    items_.clear();
    seen_.clear();
  }

 private:
  std::vector<AgentAttachment> items_;
  std::vector<QString> seen_;
};

}  // namespace vadavuv::assistant
