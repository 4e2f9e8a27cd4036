/*
 * Checks that of several overlapping asks only the newest reaches its callback, and that dropping
 * the ask or destroying its owner silences it. Work started by ask() runs on the pool, and its
 * answer comes back through the event loop of the asking thread, so the tests first wait for the
 * pool and then process posted events. await() takes a future directly, which lets a test choose
 * the finishing order by hand. settle() is the one way shown here to get the answer without the
 * event loop.
 */
#include "utils/latest_answer.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPromise>
#include <QSemaphore>
#include <QThread>

#include <memory>
#include <stdexcept>
#include <vector>

#include "utils/work_pool.h"

namespace vadavuv {
namespace {

// Lets the watchers hear the futures that finished: their word comes as posted events.
void deliverPosted() {
  // A pass returns once nothing is queued instead of waiting, so the later passes pick up events
  // posted in the meantime.
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
}

// Waits for the pool's work, then lets the answers in.
void finishPool() {
  // The wait must come first: work still running could post its answer after the passes were over,
  // and the test would look too early.
  waitForWorkPool();
  deliverPosted();
}

struct Order {
  const char* name;
  bool olderFinishesFirst;
};

class LatestAnswerOrder : public ::testing::TestWithParam<Order> {};

TEST_P(LatestAnswerOrder, OnlyTheNewestAskShowsWhicheverFinishesFirst) {
  LatestAnswer<int> latest;
  std::vector<int> shown;
  QPromise<int> older;
  QPromise<int> newer;
  older.start();
  newer.start();
  latest.await(older.future(), [&](int v) { shown.push_back(v); });
  latest.await(newer.future(), [&](int v) { shown.push_back(v); });
  // Only the finishing order changes with the parameter. The value stays tied to the ask, 1 for
  // the older and 2 for the newer, so both orders must show exactly {2}.
  QPromise<int>& first = GetParam().olderFinishesFirst ? older : newer;
  QPromise<int>& second = GetParam().olderFinishesFirst ? newer : older;
  first.addResult(&first == &older ? 1 : 2);
  first.finish();
  deliverPosted();
  second.addResult(&second == &older ? 1 : 2);
  second.finish();
  deliverPosted();
  EXPECT_EQ(shown, std::vector<int>{2});
  EXPECT_FALSE(latest.pending());
}

INSTANTIATE_TEST_SUITE_P(Orders, LatestAnswerOrder,
                         ::testing::Values(Order{"olderFirst", true}, Order{"olderLate", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LatestAnswer, RunsTheWorkOffTheCallersThreadAndShowsOnIt) {
  LatestAnswer<QThread*> latest;
  QThread* ranOn = nullptr;
  QThread* shownOn = nullptr;
  // The work's result is the thread it ran on, so both pointers are written in the callback and
  // none from the pool.
  latest.ask([] { return QThread::currentThread(); }, [&](QThread* t) {
    ranOn = t;
    shownOn = QThread::currentThread();
  });
  finishPool();
  ASSERT_NE(ranOn, nullptr);
  EXPECT_NE(ranOn, QThread::currentThread());
  EXPECT_EQ(shownOn, QThread::currentThread());
}

TEST(LatestAnswer, AThrowGoesToFailWithItsText) {
  LatestAnswer<int> latest;
  bool shown = false;
  QString failure;
  // The return type is spelled out because a lambda that only throws would otherwise deduce void,
  // not int.
  latest.ask([]() -> int { throw std::runtime_error("disk gone"); }, [&](int) { shown = true; },
             [&](const QString& text) { failure = text; });
  finishPool();
  EXPECT_FALSE(shown);
  EXPECT_EQ(failure, QStringLiteral("disk gone"));
}

TEST(LatestAnswer, AnOwnerDestroyedWhileTheWorkRunsHearsNothing) {
  struct Owner {
    LatestAnswer<int> latest;
  };
  auto owner = std::make_unique<Owner>();
  // The lambdas hold copies of these shared pointers, so the flags and the semaphore live as long
  // as the work or callback that uses them.
  auto shown = std::make_shared<bool>(false);
  auto release = std::make_shared<QSemaphore>();
  auto ran = std::make_shared<bool>(false);
  owner->latest.ask([release, ran] {
    release->acquire();
    *ran = true;
    return 7;
  }, [shown](int) { *shown = true; });
  // The work cannot pass acquire() before the release below, so the answer is still outstanding
  // here. A destructor that waited for the work would hang.
  owner.reset();
  release->release();
  finishPool();
  // Shows that the work did finish, so the silence does not come from work that never ran.
  EXPECT_TRUE(*ran);
  EXPECT_FALSE(*shown);
}

TEST(LatestAnswer, SettleShowsThePendingAnswerOnceWithoutTheEventLoop) {
  LatestAnswer<int> latest;
  std::vector<int> shown;
  QSemaphore release;
  latest.ask([&release] {
    release.acquire();
    return 5;
  }, [&](int v) { shown.push_back(v); });
  EXPECT_TRUE(latest.pending());
  // The permit must be given before settle(), which needs the finished answer; the other way round
  // the work would stay blocked in acquire().
  release.release();
  latest.settle();
  EXPECT_EQ(shown, std::vector<int>{5});
  // Lets any notice still posted for the finished work arrive; it must not show 5 a second time.
  finishPool();
  EXPECT_EQ(shown, std::vector<int>{5});
}

TEST(LatestAnswer, ADroppedAskShowsNothing) {
  LatestAnswer<int> latest;
  bool shown = false;
  latest.ask([] { return 1; }, [&](int) { shown = true; });
  latest.drop();
  finishPool();
  EXPECT_FALSE(shown);
  EXPECT_FALSE(latest.pending());
}

}  // namespace
}  // namespace vadavuv
