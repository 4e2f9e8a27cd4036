#include "utils/store_change_gate.h"

#include <QObject>
#include <QTimer>

#include <gtest/gtest.h>

namespace vadavuv {
namespace {

// A page's gate on a clock the test moves; the burst's timer fires when the test says.
class StoreChangeGateTest : public ::testing::Test {
 protected:
  void advance(qint64 ms) { nowMs += ms; }
  // The timer's time came: it fires as the event loop would fire it.
  void fireTimer() {
    ASSERT_TRUE(gate.timer()->isActive());
    gate.timer()->stop();
    QMetaObject::invokeMethod(gate.timer(), "timeout", Qt::DirectConnection);
  }

  QObject owner;
  qint64 nowMs = 10'000;
  int refreshes = 0;
  qint64 refreshedAt = 0;
  StoreChangeGate gate{&owner,
                       [this] {
                         ++refreshes;
                         refreshedAt = nowMs;
                       },
                       [this] { return nowMs; }};
};

TEST_F(StoreChangeGateTest, ABurstOfChangesRefreshesAtOnceThenOnceAtTheEndOfEachSecond) {
  gate.changed();
  EXPECT_EQ(refreshes, 1);  // the first change after a quiet spell shows at once
  // An import's commits, 30 ms apart for three seconds.
  for (int commit = 0; commit < 100; ++commit) {
    advance(30);
    gate.changed();
    if (gate.timer()->isActive() && nowMs >= refreshedAt + StoreChangeGate::kIntervalMs) fireTimer();
  }
  EXPECT_EQ(refreshes, 3);
  EXPECT_TRUE(gate.waiting());  // the burst's last changes still show
  fireTimer();
  EXPECT_EQ(refreshes, 4);
  EXPECT_FALSE(gate.waiting());
  // Quiet for a second: the next change shows at once again.
  advance(StoreChangeGate::kIntervalMs);
  gate.changed();
  EXPECT_EQ(refreshes, 5);
  EXPECT_FALSE(gate.timer()->isActive());
}

TEST_F(StoreChangeGateTest, APageOutOfSightRefreshesOnlyWhenShownAgainAndThenOnce) {
  gate.changed();
  ASSERT_EQ(refreshes, 1);
  advance(100);
  gate.changed();  // waits for the second's end
  ASSERT_TRUE(gate.timer()->isActive());
  gate.setShown(false);
  EXPECT_FALSE(gate.timer()->isActive());
  for (int commit = 0; commit < 200; ++commit) {
    advance(700);
    gate.changed();
  }
  EXPECT_EQ(refreshes, 1);
  EXPECT_FALSE(gate.timer()->isActive());
  gate.setShown(true);
  EXPECT_EQ(refreshes, 2);
  EXPECT_FALSE(gate.waiting());
  // Hidden and shown again with nothing changed meanwhile: nothing to load.
  gate.setShown(false);
  gate.setShown(true);
  EXPECT_EQ(refreshes, 2);
}

TEST_F(StoreChangeGateTest, ATimerThatComesDueWhileHiddenLeavesTheRefreshForTheShow) {
  gate.changed();
  advance(10);
  gate.changed();
  // The page goes out of sight between the timer's firing being queued and its delivery.
  gate.setShown(false);
  QMetaObject::invokeMethod(gate.timer(), "timeout", Qt::DirectConnection);
  EXPECT_EQ(refreshes, 1);
  gate.setShown(true);
  EXPECT_EQ(refreshes, 2);
}

}  // namespace
}  // namespace vadavuv
