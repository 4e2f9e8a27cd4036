/*
 * Pins how a stored tile height reads as one of three presets, how the presets cycle, and how high
 * a frame becomes for a view at a preset. The checks are plain function calls on values, with no
 * widget built.
 */
#include "features/home/phone/mobile_dashboard_list.h"

#include <gtest/gtest.h>

namespace vadavuv::home {
namespace {

using ui::WidgetView;

TEST(MobileDashboardList, StoredHeightsReadAsPresetsAndCycle) {
  using P = MobileResizePreset;
  struct Case {
    std::optional<qint64> stored;
    P preset;
  };
  // A missing height reads as normal. The steps lie between 2 and 3 and between 4 and 5, and 9
  // still counts as tall.
  for (const auto& c : std::vector<Case>{{std::nullopt, P::normal}, {1, P::compact}, {2, P::compact}, {3, P::normal},
                                         {4, P::normal}, {5, P::tall}, {9, P::tall}}) {
    EXPECT_EQ(mobilePresetForHeight(c.stored), c.preset) << c.stored.value_or(-1);
  }
  // Cycling from compact stores 4, then 6, then 2.
  P p = P::compact;
  std::vector<qint64> stored;
  for (int i = 0; i < 3; ++i) {
    p = nextMobilePreset(p);
    stored.push_back(mobilePresetHeight(p));
  }
  EXPECT_EQ(stored, (std::vector<qint64>{4, 6, 2}));
  EXPECT_EQ(mobilePresetLabel(P::tall), "Tall");
}

TEST(MobileDashboardList, OnlyLargeViewsResizeAndFramesFollowThePreset) {
  EXPECT_TRUE(mobileFrameSupportsResize(WidgetView::chart));
  EXPECT_TRUE(mobileFrameSupportsResize(WidgetView::table));
  EXPECT_FALSE(mobileFrameSupportsResize(WidgetView::statCard));
  EXPECT_FALSE(mobileFrameSupportsResize(WidgetView::progressBar));
  EXPECT_EQ(mobileFrameHeight(WidgetView::chart, MobileResizePreset::compact, 400), 220);
  EXPECT_EQ(mobileFrameHeight(WidgetView::chart, MobileResizePreset::normal, 400), 300);
  EXPECT_EQ(mobileFrameHeight(WidgetView::chart, MobileResizePreset::tall, 400), 480);
  // With the same last argument of 400, the tall session map gets 380 where the tall chart gets
  // 480, so the view matters as well as the preset.
  EXPECT_EQ(mobileFrameHeight(WidgetView::sessionMap, MobileResizePreset::tall, 400), 380);
  EXPECT_EQ(mobileFrameHeight(WidgetView::table, MobileResizePreset::compact, 400), 220);
}

}  // namespace
}  // namespace vadavuv::home
