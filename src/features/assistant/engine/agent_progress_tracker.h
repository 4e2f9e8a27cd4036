#pragma once

#include "utils/date_time.h"

#include <QObject>

#include <chrono>
#include <functional>
#include <memory>

namespace vadavuv::http {
class HttpTimer;
class HttpTimers;
}  // namespace vadavuv::http

namespace vadavuv::assistant {

class AgentChatStateNotifier;

// Every 30 s, an assistant message that has shown tool progress for more than a minute since
// it was made (a tool that never answered, a turn cut off) goes back to "processing" without
// its tool counters, so the chat does not show a tool running forever.
class AgentProgressTracker : public QObject {
  Q_OBJECT

 public:
  static constexpr std::chrono::milliseconds kInterval{30000};
  static constexpr qint64 kStuckSeconds = 60;

  AgentProgressTracker(AgentChatStateNotifier* notifier, std::shared_ptr<http::HttpTimers> timers,
                       std::function<DateTime()> now = {}, QObject* parent = nullptr);
  ~AgentProgressTracker() override;

  // One pass (the timer runs it); the number of messages reset.
  int cleanupStuckProgressStates();
  void dispose();

 private:
  void schedule();

  AgentChatStateNotifier* notifier_;
  std::shared_ptr<http::HttpTimers> timers_;
  std::function<DateTime()> now_;
  std::unique_ptr<http::HttpTimer> timer_;
};

}  // namespace vadavuv::assistant
