#include "http/background_call.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QObject>
#include <QThreadPool>

#include <functional>
#include <future>
#include <memory>
#include <string>

#include "support/event_driving.h"
#include "utils/latest_answer.h"

namespace vadavuv {
namespace {

// Qt shares out painting and image work on its global pool and waits for it on the window's
// thread. Background work of ours that waits (a network answer, a long read) must leave that
// pool a thread: kept there on a one-core machine, a call waiting for a loopback peer that answers
// on the window's thread froze the window for good (the connection flow's consent page never
// opened), and any waiting call left the window unpainted until its answer came.
struct WaitingWork {
  const char* what;
  // Starts work that waits for `answer` and then reports through `done`; what it returns asked
  // for the work and is kept while the test runs.
  std::function<std::shared_ptr<void>(std::shared_future<void> answer, std::function<void()> done)> start;
};

class WaitingBackgroundWork : public ::testing::TestWithParam<WaitingWork> {};

TEST_P(WaitingBackgroundWork, LeavesQtsPoolAThreadWhileItWaits) {
  QThreadPool* qt = QThreadPool::globalInstance();
  const int threads = qt->maxThreadCount();
  qt->setMaxThreadCount(1);  // a one-core machine's
  std::promise<void> answer;
  bool done = false;
  const std::shared_ptr<void> asker = GetParam().start(answer.get_future().share(), [&done] { done = true; });

  EXPECT_TRUE(qt->tryStart([] {})) << "the waiting work holds Qt's only thread";

  answer.set_value();
  EXPECT_TRUE(test::pumpUntil([&] { return done; }));
  qt->waitForDone();
  qt->setMaxThreadCount(threads);
}

INSTANTIATE_TEST_SUITE_P(
    NetworkCallsAndScreenReads, WaitingBackgroundWork,
    ::testing::Values(
        WaitingWork{"ACallToAPeer",
                    [](std::shared_future<void> answer, std::function<void()> done) -> std::shared_ptr<void> {
                      auto receiver = std::make_shared<QObject>();
                      http::callInBackground<int>(
                          receiver.get(), [answer] { return answer.wait(), 1; }, [done](int) { done(); }, {});
                      return receiver;
                    }},
        WaitingWork{"AScreensRead",
                    [](std::shared_future<void> answer, std::function<void()> done) -> std::shared_ptr<void> {
                      auto latest = std::make_shared<LatestAnswer<int>>();
                      latest->ask([answer] { return answer.wait(), 1; }, [done](int) { done(); });
                      return latest;
                    }}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace vadavuv
