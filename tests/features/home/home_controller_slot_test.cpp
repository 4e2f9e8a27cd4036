#include "features/home/controllers/home_controller_slot.h"
#include "features/home/controllers/home_page_controller.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace vadavuv::home {
namespace {

// A slot whose maker makes (and keeps, as the registry does) one controller per call.
struct Maker {
  std::vector<std::shared_ptr<HomePageController>> made;
  bool hands = true;
  HomeControllerSlot::Maker over(HomeControllerSlot& slot) {
    return [this, &slot] {
      auto controller = std::make_shared<HomePageController>(HomePageServices{});
      made.push_back(controller);
      if (hands) slot.fill(controller);
      return controller;
    };
  }
};

// Nothing is made before Home's wiring gives the maker, the first need makes it once, and every
// user (the one asking, the one waiting, the one coming later) gets that one.
TEST(HomeControllerSlotTest, MakesTheControllerOnceAtItsFirstNeedAndHandsItToEveryUser) {
  for (const bool makerHandsItOver : {true, false}) {
    SCOPED_TRACE(makerHandsItOver ? "the maker fills the slot" : "the maker only returns it");
    HomeControllerSlot slot;
    QSignalSpy ready(&slot, &HomeControllerSlot::ready);
    QObject waiter;
    std::vector<HomePageController*> waited;
    slot.whenReady(&waiter, [&](const std::shared_ptr<HomePageController>& c) { waited.push_back(c.get()); });
    EXPECT_EQ(slot.make(), nullptr) << "no maker yet: nothing to make";
    EXPECT_FALSE(slot.canMake());

    Maker maker;
    maker.hands = makerHandsItOver;
    slot.setMaker(maker.over(slot));
    EXPECT_EQ(slot.current(), nullptr) << "setting the maker makes nothing";
    EXPECT_TRUE(maker.made.empty());

    const auto first = slot.make();
    ASSERT_TRUE(first);
    EXPECT_EQ(slot.make(), first);
    EXPECT_EQ(slot.current(), first);
    EXPECT_EQ(maker.made.size(), 1u);
    EXPECT_EQ(ready.count(), 1);
    EXPECT_EQ(waited, std::vector<HomePageController*>{first.get()});

    std::vector<HomePageController*> late;
    slot.whenReady(&waiter, [&](const std::shared_ptr<HomePageController>& c) { late.push_back(c.get()); });
    EXPECT_EQ(late, std::vector<HomePageController*>{first.get()}) << "a user coming later gets it at once";
  }
}

// The slot does not keep the controller alive: its owner closes it at the end of the run, and a
// waiter whose context went is not called.
TEST(HomeControllerSlotTest, HoldsTheControllerOnlyWhileItsOwnerDoes) {
  HomeControllerSlot slot;
  Maker maker;
  slot.setMaker(maker.over(slot));
  int calls = 0;
  {
    QObject gone;
    slot.whenReady(&gone, [&](const std::shared_ptr<HomePageController>&) { ++calls; });
  }
  ASSERT_TRUE(slot.make());
  EXPECT_EQ(calls, 0);
  maker.made.clear();
  EXPECT_EQ(slot.current(), nullptr);
  // The next need makes a new one.
  EXPECT_TRUE(slot.make());
  EXPECT_EQ(maker.made.size(), 1u);
}

}  // namespace
}  // namespace vadavuv::home
