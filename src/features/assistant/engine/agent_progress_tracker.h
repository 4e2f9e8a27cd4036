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

// A tool's progress report. No tool reports progress yet, so it carries nothing; the channel is
// there so a tool that does can reach every open chat's tracker.
struct ToolExecutionProgressEvent {};

// The process-wide channel of tool progress reports.
class ToolExecutionProgressController : public QObject {
  Q_OBJECT

 public:
  void publish(const ToolExecutionProgressEvent& event) { Q_EMIT stream(event); }

 Q_SIGNALS:
  void stream(const vadavuv::assistant::ToolExecutionProgressEvent& event);
};

// Created on first use; lives as long as the process.
ToolExecutionProgressController& toolExecutionProgressController();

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

  // Reports of the progress channel seen since construction.
  int progressEventsSeen() const { return progressEvents_; }

  // One pass (the timer runs it); the number of messages reset.
  int cleanupStuckProgressStates();
  void dispose();

 private:
  void schedule();

  AgentChatStateNotifier* notifier_;
  std::shared_ptr<http::HttpTimers> timers_;
  std::function<DateTime()> now_;
  std::unique_ptr<http::HttpTimer> timer_;
  QMetaObject::Connection progress_;
  int progressEvents_ = 0;
};

}  // namespace vadavuv::assistant
