/*
 * Resets assistant messages that have stayed in the tool-progress state too long. The constructor
 * subscribes to the shared progress channel and arms a timer; its callback runs a cleanup pass and
 * then arms the next one, until dispose cancels it. A pass edits a copy of the current
 * conversation and hands it to the notifier only when some message changed. Channel events are
 * merely counted and do not affect which messages are reset.
 */
#include "features/assistant/engine/agent_progress_tracker.h"

#include "features/assistant/state/agent_chat_state.h"
#include "http/http_timers.h"
#include "vadavuv_logger/log_manager.h"

namespace vadavuv::assistant {

ToolExecutionProgressController& toolExecutionProgressController() {
  static auto* controller = new ToolExecutionProgressController;  // never destroyed: trackers may outlive statics
  return *controller;
}

AgentProgressTracker::AgentProgressTracker(AgentChatStateNotifier* notifier, std::shared_ptr<http::HttpTimers> timers,
                                           std::function<DateTime()> now, QObject* parent)
    : QObject(parent),
      notifier_(notifier),
      timers_(timers ? std::move(timers) : http::realHttpTimers()),
      now_(now ? std::move(now) : [] { return DateTime::now(); }) {
  progress_ = connect(&toolExecutionProgressController(), &ToolExecutionProgressController::stream, this,
                      [this](const ToolExecutionProgressEvent&) { ++progressEvents_; });
  schedule();
}

AgentProgressTracker::~AgentProgressTracker() { dispose(); }

void AgentProgressTracker::schedule() {
  timer_ = timers_->start(kInterval, this, [this] {
    cleanupStuckProgressStates();
    schedule();
  });
}

// The destructor calls this too; after an earlier explicit call timer_ is empty, so nothing is
// cancelled twice.
void AgentProgressTracker::dispose() {
  QObject::disconnect(progress_);
  if (timer_) timer_->cancel();
  timer_.reset();
}

int AgentProgressTracker::cleanupStuckProgressStates() {
  const auto* conversation = notifier_ ? notifier_->current() : nullptr;
  if (!conversation) return 0;
  const DateTime now = now_();
  AgentConversation changed = *conversation;
  int count = 0;
  for (auto& m : changed.messages) {
    if (m.type != AgentMessageType::assistant || m.status != AgentMessageStatus::toolProgress) continue;
    // The count is divided as microseconds and the fraction is dropped: 60.9 s becomes 60 and is
    // left alone, 61 s is reset.
    const qint64 seconds = now.difference(m.timestamp).count() / 1'000'000;
    if (seconds <= kStuckSeconds) continue;
    getLogger().warning(QStringLiteral("Cleaning up stuck progress state for message %1, stuck for %2s").arg(m.id).arg(seconds));
    m.status = AgentMessageStatus::processing;
    m.currentToolName.reset();
    m.currentToolIndex.reset();
    m.totalTools.reset();
    m.progressPercentage.reset();
    ++count;
  }
  // A pass that reset nothing leaves the revision alone; otherwise it rises by one, however many
  // messages were reset.
  if (count > 0) {
    changed.updatedAt = DateTime::now();
    ++changed.conversationRevision;
    notifier_->updateConversation(changed);
  }
  return count;
}

}  // namespace vadavuv::assistant

#include "moc_agent_progress_tracker.cpp"
