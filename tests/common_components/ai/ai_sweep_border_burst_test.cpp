#include "common_components/ai/ai_sweep_border_burst.h"
#include "support/event_driving.h"

#include <QPointer>
#include <QTimer>
#include <QVariantAnimation>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace vadavuv::ui::components {
namespace {

// The arc runs on the test's clock; the burst's end is its timer, fired here.
TEST(AiSweepBorderBurst, ASecondTriggerRestartsTheArcAndTheBurstAndDisposalStopsBoth) {
  test::FrozenAnimationClock clock;
  QWidget host;
  host.resize(300, 80);
  auto* burst = new AiSweepBorderBurst(&host, 12, QMargins(4, 4, 4, 4));
  QPointer<QTimer> timer = burst->findChild<QTimer*>("burstTimer");
  ASSERT_TRUE(timer);
  host.show();
  burst->trigger();
  EXPECT_FALSE(burst->isVisible()) << "no request is running: no border";

  burst->setBurstEnabled(true);
  burst->trigger();
  test::processPendingEvents();
  ASSERT_TRUE(burst->isVisible());
  // Inset by the padding, over the host.
  EXPECT_EQ(burst->geometry(), QRect(4, 4, 292, 72));
  clock.advance(1000);
  EXPECT_NEAR(burst->progress(), 1000.0 / AiSweepBorderBurst::kSweepMs, 0.01);
  // A second request: the arc starts again and the burst gets its full length anew.
  burst->trigger();
  test::processPendingEvents();
  EXPECT_DOUBLE_EQ(burst->progress(), 0.0);
  ASSERT_TRUE(timer->isActive());
  EXPECT_EQ(timer->interval(), AiSweepBorderBurst::kBurstMs);
  clock.advance(AiSweepBorderBurst::kSweepMs + 300);
  EXPECT_NEAR(burst->progress(), 300.0 / AiSweepBorderBurst::kSweepMs, 0.01) << "the arc repeats, never reverses";
  test::fireTimers(burst);
  EXPECT_FALSE(burst->isVisible()) << "the arc goes at once";
  EXPECT_NE(burst->sweep()->state(), QAbstractAnimation::Running);

  // Gone during a burst: its timer and arc go with it.
  burst->trigger();
  QPointer<QVariantAnimation> sweep = burst->sweep();
  delete burst;
  EXPECT_FALSE(timer);
  EXPECT_FALSE(sweep);
}

}  // namespace
}  // namespace vadavuv::ui::components
