#pragma once

#include <QString>

#include <chrono>
#include <functional>
#include <map>
#include <mutex>

namespace vadavuv::local_http_api {

// Refusals any local program can cause at will, logged in aggregate: the first few of a kind in
// a minute one by one, the rest as one line telling how many there were, written with the next
// refusal of the kind after the minute or when the log ends. A flood of bad requests costs the
// log a few lines a minute.
class RefusalLog {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr int kSingleLines = 5;
  static constexpr std::chrono::seconds kWindow{60};

  // `clock` none: the steady clock (tests move their own).
  explicit RefusalLog(std::function<Clock::time_point()> clock = {});
  ~RefusalLog();
  RefusalLog(const RefusalLog&) = delete;
  RefusalLog& operator=(const RefusalLog&) = delete;

  // One refusal, whose warning line is `what` ("HTTP API: Missing Authorization header").
  void note(const QString& what);

 private:
  struct Tally {
    Clock::time_point since;
    int inWindow = 0;
    int untold = 0;
  };
  Clock::time_point now() const;
  static void tell(const QString& what, const Tally& tally);

  std::function<Clock::time_point()> clock_;
  std::mutex mutex_;
  std::map<QString, Tally> tallies_;
};

}  // namespace vadavuv::local_http_api
