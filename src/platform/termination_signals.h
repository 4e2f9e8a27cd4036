#pragma once

#include <QString>

#include <signal.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QSocketNotifier;
class QTimer;

namespace vadavuv::platform {

// SIGTERM, SIGINT and SIGHUP (the session's end at logout, kill, a terminal's Ctrl+C or its
// closing) end the run as a quit does, not at once: the handler only writes the signal's number
// to a socket pair, which the thread that made this object reads in its event loop before it
// calls `quit` (by default the application's exit with status 0, also when it is read in a
// start-up's loop before the application's own runs; never a dialog, as the session ending
// waits on none). A second of them from then on ends the process at once, as the signal
// ends it by default. A signal the process was started with ignored (nohup) stays ignored.
// One installation per process at a time; the dispositions before it come back when it goes.
class TerminationSignals {
 public:
  explicit TerminationSignals(std::function<void(int signalNumber)> quit = {});
  ~TerminationSignals();
  TerminationSignals(const TerminationSignals&) = delete;
  TerminationSignals& operator=(const TerminationSignals&) = delete;

  // Why the signals still end the process at once; none when they end it through the quit.
  std::optional<QString> problem() const { return problem_; }

 private:
  void readSignals();
  void exitApplication();

  std::function<void(int)> quit_;
  std::optional<QString> problem_;
  int readEnd_ = -1;
  int writeEnd_ = -1;
  std::unique_ptr<QSocketNotifier> notifier_;
  std::unique_ptr<QTimer> exitAgain_;
  bool quitting_ = false;
  struct Previous {
    int signalNumber;
    struct sigaction action;
  };
  std::vector<Previous> previous_;
};

}  // namespace vadavuv::platform
